// The document's pair and base currency operations: one-line forwarders to
// the pairs module and the base currency switch.
#include "app/document/BarDocState.h"
#include "app/document/BaseCurrencySwitch.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairsModule.h"

namespace qel {

namespace {

// Answers pair questions from the pairs module's engine and hands base currency requests to the
// document's switch. PairsOf turns a missing module and a missing engine into the same null, so
// each caller needs one test, and the getters then give null or an empty string.
DocumentPairs *PairsOf(PairsModule *module) { return module ? module->Engine() : nullptr; }

} // namespace

ArbTemplateCollection *BarDocServices::GetArbTemplates() {
  DocumentPairs *pairs = PairsOf(Doc().m_state->m_pairs);
  return pairs ? pairs->Templates() : nullptr;
}

ArbCollection *BarDocServices::GetArbCollection() {
  DocumentPairs *pairs = PairsOf(Doc().m_state->m_pairs);
  return pairs ? pairs->Collection() : nullptr;
}

std::string BarDocServices::GetArbKeyOfOrder(DotOrder *order) {
  DocumentPairs *pairs = PairsOf(Doc().m_state->m_pairs);
  return pairs && order ? pairs->ArbKeyOf(*order) : std::string();
}

void BarDocServices::SetBaseCurrency(const std::string &currency) { Doc().m_state->m_baseCurrency->Set(currency); }
BaseCurrencySwitch &BarDocServices::BaseCurrency() { return *Doc().m_state->m_baseCurrency; }

// With a pairs engine the clients become the engine's next ones; only without it do they go
// straight to the quotes module.
void BarDocServices::SetQuoteFeedClients(QuoteFeedClients *clients) {
  if (DocumentPairs *pairs = PairsOf(Doc().m_state->m_pairs))
    pairs->SetNextFeedClients(clients);
  else
    Doc().m_state->m_quotes->SetFeedClients(clients);
}

} // namespace qel
