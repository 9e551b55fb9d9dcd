// The document's side of the messages about orders already out: forwarders
// to the order-messages module.
#include "app/document/BarDocState.h"
#include "app/document/OrderMessagesModule.h"

namespace qel {

int CBarDoc::SendBustOnTheStreet(DotOrder *order) { return Messages().SendBustOnTheStreet(order); }
void CBarDoc::OnChangeSpreadAccount() { Messages().OnChangeSpreadAccount(); }
void CBarDoc::OnChangeCrossAccount() { Messages().OnChangeCrossAccount(); }
void CBarDoc::OnChangeBasketAccount() { Messages().OnChangeBasketAccount(); }
void CBarDoc::CheckMyBasketLiztID(DotOrder *order) { m_state->m_orderMessages->Ids().CheckMyBasketLiztID(order); }
void CBarDoc::OnStrategyDoneNotice(const Strategy *strategy, StrategyParent *parent, int state) {
  m_state->m_orderMessages->OnStrategyDoneNotice(strategy, parent, state);
}

} // namespace qel
