/*
 * Answers the destination table's questions about a symbol by handing each one on: the three kind
 * questions go to the classification, the route to its callback and the listing letter to the
 * symbol's security. The securities are fetched through their callback at each letter call, so no
 * pointer to them is kept between calls. Without a route callback or securities the answers are an
 * empty route and the letter 0.
 */
#include "app/document/DocumentDestinations.h"

#include <utility>

#include "app/document/OrderClassification.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"

namespace qel {

namespace {

// Null stands for an unset callback, a null collection or an empty symbol alike; both letter
// methods depend on that.
Security *FindSecurity(const std::function<Securities *()> &securities, const std::string &symbol) {
  Securities *all = securities ? securities() : nullptr;
  return all && !symbol.empty() ? all->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
}

} // namespace

DocumentDestinations::DocumentDestinations(OrderClassification &classification,
                                           std::function<Securities *()> securities,
                                           std::function<std::string(const std::string &)> symbolRoute)
    : m_classification(classification), m_securities(std::move(securities)), m_symbolRoute(std::move(symbolRoute)) {}

bool DocumentDestinations::IsBulletinBoardOrPink(const std::string &symbol) {
  return m_classification.IsOtcSymbol(symbol);
}

bool DocumentDestinations::IsNasdaqSymbol(const std::string &symbol) { return m_classification.IsNasdaqSymbol(symbol); }

bool DocumentDestinations::IsExchangeListedSymbol(const std::string &symbol) {
  return m_classification.IsExchangeListedSymbol(symbol);
}

std::string DocumentDestinations::GetSymbolRoute(const std::string &symbol) {
  return m_symbolRoute ? m_symbolRoute(symbol) : std::string();
}

char DocumentDestinations::GetListingLetter(const std::string &symbol) {
  const Security *security = FindSecurity(m_securities, symbol);
  if (!security)
    return 0;
  // A blank code counts as unknown, so callers need to test for 0 alone: ' ' gives 0, 'N' stays
  // 'N'.
  const char letter = security->GetListingMarketCode();
  return letter == ' ' ? 0 : letter;
}

void DocumentDestinations::SetListingLetter(const std::string &symbol, char letter) {
  if (Security *security = FindSecurity(m_securities, symbol))
    security->SetListingMarketOverride(letter);
}

} // namespace qel
