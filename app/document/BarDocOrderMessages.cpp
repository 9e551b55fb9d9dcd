// The document's side of the messages about orders already out: forwarders
// to the order-messages module.
#include "app/document/BarDoc.h"
#include "app/document/OrderMessagesModule.h"
#include "app/orders/DotOrder.h"
#include "app/tools/BasketLists.h"

namespace qel {

OrderMessages &CBarDoc::Messages() { return m_orderMessages->Messages(); }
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
void CBarDoc::CheckMyBasketLiztID(DotOrder *order) { m_orderMessages->Ids().CheckMyBasketLiztID(order); }

void CBarDoc::OnOwnOrderApplied(DotOrder &order) {
  // Back-out orders carry a three-letter suffix and never move the ids.
  if (AccountSuffix(order.GetAccount()).size() == 2)
    CheckMyBasketLiztID(&order);
}

void CBarDoc::OnStrategyDoneNotice(const Strategy *, StrategyParent *parent, int state) {
  Messages().OnStrategyDoneNotice(parent, state, m_orderMessages->Followers());
}

} // namespace qel
