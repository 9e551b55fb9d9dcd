// The document's basket commands and its basket engine: forwarders to the
// baskets module.
#include "app/document/BarDocState.h"
#include "app/tools/baskets/BasketsModule.h"
#include "app/tools/baskets/DocumentBaskets.h"

namespace qel {

namespace {

// Folds two cases into one null: no baskets module, or a module without an engine. Callers then
// need a single test.
DocumentBaskets *EngineOf(BasketsModule *module) { return module ? module->Engine() : nullptr; }

} // namespace

void CBarDoc::OnBasketOrder() { Baskets().OnBasketOrder(); }
void CBarDoc::DoBasketOrder() { Baskets().DoBasketOrder(); }
void CBarDoc::OnChangeBasket() { Baskets().OnChangeBasket(); }
void CBarDoc::OnBasketsBackout() { Baskets().OnBasketsBackout(); }
void CBarDoc::SendBasketTypeXMessage(Basket *basket) {
  // Without an engine the call does nothing and the caller is not told.
  if (DocumentBaskets *engine = EngineOf(m_state->m_baskets))
    engine->SendBasketTypeXMessage(basket);
}

// Null means there is no engine at the moment, so test the result at each use. The same holds for
// the three lookups below. The engine is looked up afresh every time, so a pointer kept from an
// earlier call may no longer match what this returns.
BasketTemplateStore *BarDocServices::GetBasketTemplates() {
  DocumentBaskets *engine = EngineOf(Doc().m_state->m_baskets);
  return engine ? engine->Templates() : nullptr;
}
BasketCollection *BarDocServices::GetBasketCollection() {
  DocumentBaskets *engine = EngineOf(Doc().m_state->m_baskets);
  return engine ? engine->Collection() : nullptr;
}
StreamingQuoteTemplateCollection *BarDocServices::GetStreamingQuoteTemplates() {
  DocumentBaskets *engine = EngineOf(Doc().m_state->m_baskets);
  return engine ? engine->QuoteTemplates() : nullptr;
}
StreamingQuoteCollection *BarDocServices::GetStreamingQuotes() {
  DocumentBaskets *engine = EngineOf(Doc().m_state->m_baskets);
  return engine ? engine->Quotes() : nullptr;
}

} // namespace qel
