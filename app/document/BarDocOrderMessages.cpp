// The document's side of the messages about orders already out: street
// busts, account changes of spreads, crosses and baskets, the basket and
// list ids of the station's own orders, and strategy completion notices.
#include "app/document/BarDoc.h"
#include "app/document/OrderAppliers.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/BasketIds.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/tools/BasketLists.h"

namespace qel {

// The blotter and the order windows, as the appliers' hooks reach them.
class AppliedOrderFollowers : public OrderFollowers {
public:
  explicit AppliedOrderFollowers(CBarDoc &doc) : m_doc(doc) {}
  void AddOrderToBlotter(DotOrder &order) override { m_doc.Appliers().Hooks().AddOrderToBlotter(order); }
  void NotifyOrderUpdate(DotOrder &order) override { m_doc.Appliers().Hooks().NotifyOrderUpdate(order); }

private:
  CBarDoc &m_doc;
};

struct CBarDoc::OrderMessagesPart {
  OrderMessagesPart(CBarDoc &doc, TransmissionHost &host)
      : messages(host, doc.Transmission(), OrderMessageSettings::Load()), followers(doc),
        ids(
            [&doc](const std::string &branch, const std::string &station, const std::string &id) {
              return doc.m_basketIds && doc.m_basketIds->HasBasketID(branch, station, id);
            },
            [&doc](const std::string &branch, const std::string &station, const std::string &id) {
              return doc.m_listIds && doc.m_listIds->HasListID(branch, station, id);
            }) {}

  OrderMessages messages;
  AppliedOrderFollowers followers;
  BasketIdSequence ids;
};

void CBarDoc::OrderMessagesPartDeleter::operator()(OrderMessagesPart *part) const { delete part; }

OrderMessages &CBarDoc::Messages() {
  if (!m_orderMessages)
    m_orderMessages.reset(new OrderMessagesPart(*this, SendPathHost()));
  return m_orderMessages->messages;
}

void CBarDoc::SetOrderMessageDialogs(OrderMessageDialogs *dialogs) { Messages().SetDialogs(dialogs); }

void CBarDoc::SetCustomerChangeSender(CustomerChangeSender *sender) { Messages().SetCustomerChangeSender(sender); }

int CBarDoc::SendBustOnTheStreet(DotOrder *order) { return Messages().SendBustOnTheStreet(order); }

void CBarDoc::OnChangeSpreadAccount() { Messages().OnChangeSpreadAccount(); }

void CBarDoc::OnChangeCrossAccount() { Messages().OnChangeCrossAccount(); }

void CBarDoc::OnChangeBasketAccount() { Messages().OnChangeBasketAccount(); }

bool CBarDoc::FormatAccountChangeMessage(int32_t crossDate, const std::string &branch, const std::string &groupId,
                                         const std::string &station, const std::string &account) {
  return Messages().FormatAccountChangeMessage(crossDate, branch, groupId, station, account);
}

void CBarDoc::CheckMyBasketLiztID(DotOrder *order) {
  Messages();
  m_orderMessages->ids.CheckMyBasketLiztID(order);
}

void CBarDoc::OnOwnOrderApplied(DotOrder &order) {
  // Back-out orders carry a three-letter suffix and never move the ids.
  if (AccountSuffix(order.GetAccount()).size() == 2)
    CheckMyBasketLiztID(&order);
}

void CBarDoc::OnStrategyDoneNotice(const Strategy *, StrategyParent *parent, int state) {
  Messages();
  m_orderMessages->messages.OnStrategyDoneNotice(parent, state, m_orderMessages->followers);
}

BasketCreditVerdict CBarDoc::CheckBasketCredit(const dov::CreditCheckBatch &batch, const std::string &account,
                                               uint32_t extraFlags, BasketCreditCaller caller) {
  BasketCreditCheck check(SendPathHost(), Positions(), m_batchCredit);
  return check.Check(batch, account, extraFlags, caller);
}

} // namespace qel
