// The document's basket commands: forwarders to the baskets module.
#include "app/document/BarDocState.h"
#include "app/document/BasketsModule.h"

namespace qel {

BasketSends &CBarDoc::State::Baskets() { return m_baskets->Sends(); }
void CBarDoc::State::OnBasketOrder() { m_baskets->Sends().OnBasketOrder(); }
void CBarDoc::State::DoBasketOrder() { m_baskets->Sends().DoBasketOrder(); }
void CBarDoc::State::OnChangeBasket() { m_baskets->Sends().OnChangeBasket(); }
void CBarDoc::State::OnBasketsBackout() { m_baskets->Sends().OnBasketsBackout(); }
BasketCreditVerdict CBarDoc::State::CheckBasketCredit(const dov::CreditCheckBatch &batch, const std::string &account,
                                                      uint32_t extraFlags, BasketCreditCaller caller) {
  return m_baskets->CheckCredit(batch, account, extraFlags, caller);
}
void CBarDoc::State::SetBatchCreditChecker(BatchCreditChecker *checker) { m_baskets->SetBatchCreditChecker(checker); }

// --- the facade's operations

void CBarDoc::OnBasketOrder() { m_state->OnBasketOrder(); }
void CBarDoc::DoBasketOrder() { m_state->DoBasketOrder(); }
void CBarDoc::OnChangeBasket() { m_state->OnChangeBasket(); }
void CBarDoc::OnBasketsBackout() { m_state->OnBasketsBackout(); }

} // namespace qel
