/*
 * Answers currency questions from the securities collection. A price request may file and
 * subscribe the pair, while a rate request only looks up; nullopt means there is no security.
 */
#include "app/marketdata/securities/SecuritiesCurrencyQuotes.h"

#include "app/marketdata/securities/Securities.h"

namespace qel {

std::optional<double> SecuritiesCurrencyQuotes::FindOrAddPairPrice(const std::string &pairSymbol) {
  Security *security = m_securities.FindOrAdd(pairSymbol, nullptr, 0, false);
  if (!security)
    return std::nullopt;
  const double mid = security->GetMid();
  // A 0 can still come back: the pair exists but has neither a mid nor a fallback yet.
  return mid != 0 ? mid : security->GetFallbackPrice();
}

std::optional<double> SecuritiesCurrencyQuotes::FindCurrencyRate(const std::string &currencySymbol) {
  Security *security = m_securities.Find(currencySymbol, 0);
  if (!security)
    return std::nullopt;
  return security->GetCurrencyRate();
}

} // namespace qel
