// The document's basket commands: forwarders to the baskets module.
#include "app/document/BarDocState.h"
#include "app/document/BasketsModule.h"

namespace qel {

void CBarDoc::OnBasketOrder() { Baskets().OnBasketOrder(); }
void CBarDoc::DoBasketOrder() { Baskets().DoBasketOrder(); }
void CBarDoc::OnChangeBasket() { Baskets().OnChangeBasket(); }
void CBarDoc::OnBasketsBackout() { Baskets().OnBasketsBackout(); }

} // namespace qel
