// The document's basket commands: forwarders to the baskets module.
#include "app/document/BarDoc.h"
#include "app/document/BasketsModule.h"

namespace qel {

BasketSends &CBarDoc::Baskets() { return m_baskets->Sends(); }
void CBarDoc::SetBasketPorts(const BasketPorts &ports) { m_baskets->Sends().SetPorts(ports); }
void CBarDoc::OnBasketOrder() { m_baskets->Sends().OnBasketOrder(); }
void CBarDoc::DoBasketOrder() { m_baskets->Sends().DoBasketOrder(); }
void CBarDoc::OnChangeBasket() { m_baskets->Sends().OnChangeBasket(); }
void CBarDoc::OnBasketsBackout() { m_baskets->Sends().OnBasketsBackout(); }
BasketCreditVerdict CBarDoc::CheckBasketCredit(const dov::CreditCheckBatch &batch, const std::string &account,
                                               uint32_t extraFlags, BasketCreditCaller caller) {
  return m_baskets->CheckCredit(batch, account, extraFlags, caller);
}
void CBarDoc::SetBatchCreditChecker(BatchCreditChecker *checker) { m_baskets->SetBatchCreditChecker(checker); }

} // namespace qel
