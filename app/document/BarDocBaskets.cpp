// The document's basket commands: the send, change and back-out of a basket
// forward to the basket senders, which share the document's send path, order
// commands and basket credit check.
#include "app/document/BarDoc.h"
#include "app/orders/transmission/BasketSends.h"

namespace qel {

struct CBarDoc::BasketsPart {
  explicit BasketsPart(CBarDoc &doc)
      : sends(
            doc.SendPathHost(), doc.Transmission(), doc.Commands(), doc.CommandHost(),
            [&doc](const dov::CreditCheckBatch &batch, const std::string &account, uint32_t flags,
                   BasketCreditCaller caller) { return doc.CheckBasketCredit(batch, account, flags, caller); },
            BasketSendSettings::Load()) {}
  BasketSends sends;
};

void CBarDoc::BasketsPartDeleter::operator()(BasketsPart *part) const { delete part; }

BasketSends &CBarDoc::Baskets() {
  if (!m_baskets)
    m_baskets.reset(new BasketsPart(*this));
  return m_baskets->sends;
}

void CBarDoc::SetBasketPorts(const BasketPorts &ports) { Baskets().SetPorts(ports); }
void CBarDoc::OnBasketOrder() { Baskets().OnBasketOrder(); }
void CBarDoc::DoBasketOrder() { Baskets().DoBasketOrder(); }
void CBarDoc::OnChangeBasket() { Baskets().OnChangeBasket(); }
void CBarDoc::OnBasketsBackout() { Baskets().OnBasketsBackout(); }

} // namespace qel
