/*
 * Answers the cache tables' market questions by passing them to the station's securities and the
 * shared calculator, and turns what comes back into plain values. A missing collection, security
 * or calculator becomes an empty result, a nonzero code or false, so the tables need no pointers
 * from here.
 */
#include "app/positions/options/PMACacheMarket.h"

#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/positions/options/OptionAnalyticsCalculator.h"
#include "app/positions/options/OptionAnalyticsHost.h"
#include "app/positions/options/OptionPositions.h"

namespace qel {

std::optional<PMAMarket::Security> PMACacheMarket::FindOrAdd(const std::string &symbol) {
  Securities *securities = m_store.Host().GetSecurities();
  if (!securities || symbol.empty())
    return std::nullopt;
  const qel::Security *security = securities->FindOrAdd(symbol, nullptr, 0, false);
  if (!security)
    return std::nullopt;
  Security facts;
  // The option feed also serves indexes: an option is one whose symbol
  // names a put or a call.
  facts.isOption = security->IsOption() && IsOptionSymbol(symbol.c_str());
  facts.isStock = security->IsStock();
  // This test is wider than isOption: an index from the option feed also gets its underlying
  // filled in, though isOption stays false.
  if (security->IsOption())
    facts.underlying = security->GetUnderlyingSymbol();
  facts.last = security->GetLast();
  facts.mid = security->GetMid();
  return facts;
}

double PMACacheMarket::GetOptionImpliedVolatility(const std::string &symbol) {
  // The result is not used; the call is there to have the shared calculator made before the
  // volatility is asked for.
  m_calculator.Get();
  return qel::GetOptionImpliedVolatility(m_store, symbol);
}

int PMACacheMarket::CalculatePrice(const std::string &optionSymbol, double underlyingPrice, double volatilityPercent,
                                   double &value) {
  COptionAnalyticsCalculator *calculator = m_calculator.Get();
  // The tables take any nonzero code as failure, so 1 stands for no calculator; value is then left
  // as it was.
  return calculator ? calculator->CalculatePrice(optionSymbol, underlyingPrice, volatilityPercent, value) : 1;
}

bool PMACacheMarket::HasRateCurve() {
  COptionAnalyticsCalculator *calculator = m_calculator.Get();
  return calculator && calculator->HasRateCurve();
}

} // namespace qel
