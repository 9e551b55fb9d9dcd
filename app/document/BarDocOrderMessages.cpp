// The document's side of the messages about orders already out: forwarders
// to the order-messages module.
#include "app/document/BarDocState.h"
#include "app/document/OrderMessagesModule.h"
#include "app/orders/DotOrder.h"
#include "app/tools/BasketLists.h"

namespace qel {

OrderMessages &CBarDoc::State::Messages() { return m_orderMessages->Messages(); }
int CBarDoc::State::SendBustOnTheStreet(DotOrder *order) { return Messages().SendBustOnTheStreet(order); }
void CBarDoc::State::OnChangeSpreadAccount() { Messages().OnChangeSpreadAccount(); }
void CBarDoc::State::OnChangeCrossAccount() { Messages().OnChangeCrossAccount(); }
void CBarDoc::State::OnChangeBasketAccount() { Messages().OnChangeBasketAccount(); }
bool CBarDoc::State::FormatAccountChangeMessage(int32_t crossDate, const std::string &branch,
                                                const std::string &groupId, const std::string &station,
                                                const std::string &account) {
  return Messages().FormatAccountChangeMessage(crossDate, branch, groupId, station, account);
}
void CBarDoc::State::CheckMyBasketLiztID(DotOrder *order) { m_orderMessages->Ids().CheckMyBasketLiztID(order); }

void CBarDoc::State::OnOwnOrderApplied(DotOrder &order) {
  // Back-out orders carry a three-letter suffix and never move the ids.
  if (AccountSuffix(order.GetAccount()).size() == 2)
    CheckMyBasketLiztID(&order);
}

void CBarDoc::State::OnStrategyDoneNotice(const Strategy *, StrategyParent *parent, int state) {
  Messages().OnStrategyDoneNotice(parent, state, m_orderMessages->Followers());
}

// --- the facade's operations

int CBarDoc::SendBustOnTheStreet(DotOrder *order) { return m_state->SendBustOnTheStreet(order); }
void CBarDoc::OnChangeSpreadAccount() { m_state->OnChangeSpreadAccount(); }
void CBarDoc::OnChangeCrossAccount() { m_state->OnChangeCrossAccount(); }
void CBarDoc::OnChangeBasketAccount() { m_state->OnChangeBasketAccount(); }
void CBarDoc::CheckMyBasketLiztID(DotOrder *order) { m_state->CheckMyBasketLiztID(order); }
void CBarDoc::OnStrategyDoneNotice(const Strategy *strategy, StrategyParent *parent, int state) {
  m_state->OnStrategyDoneNotice(strategy, parent, state);
}

} // namespace qel
