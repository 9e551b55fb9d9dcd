// Tests: the option analytics base as far as the store's tests need it
// before the pricing lands in this branch: inputs are kept, and a series is
// valued by a plain rule (intrinsic value plus a fifth of volatility times
// price; delta 70 or 40 a contract for a call, the put's 100 less; gamma 1)
// that has the lattice's signs and orderings, not its figures.
#include <algorithm>

#include "app/positions/options/OptionAnalytics.h"
#include "app/positions/options/OptionAnalyticsCalculator.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/OptionSymbols.h"

namespace qel {

COptionAnalytics::COptionAnalytics() = default;

void COptionAnalytics::ResetInputs() {
  m_volatilityPoints.clear();
  m_interestRatePoints.clear();
  m_dividends.clear();
  m_stockRate = kStockRateNotSet;
}

bool COptionAnalytics::SetInterestRate(int32_t days, double ratePercent) {
  m_interestRatePoints[days] = ratePercent;
  return true;
}

bool COptionAnalytics::AddDividend(double exDate, double amount) {
  m_dividends[exDate] = amount;
  return true;
}

SeriesValuation::SeriesValuation(COptionPositions &store) : m_store(store) {}

bool SeriesValuation::Prepare(const std::map<int32_t, double> &ratePoints, const std::map<double, double> &, int32_t,
                              int32_t, double) {
  m_failed = ratePoints.empty();
  return !m_failed;
}

bool SeriesValuation::Value(const std::string &seriesSymbol, double underlyingPrice, double volatilityFraction,
                            double results[10]) {
  const OptionSeriesRecord series = m_store.Descriptions().DescribeOptionSeries(seriesSymbol);
  if (m_failed || !(volatilityFraction > 0) || !(series.strike > 0) || !(series.deliverableMultiplier > 0))
    return false;
  const double price = underlyingPrice * series.deliverableMultiplier;
  const double time = volatilityFraction * price * 0.2;
  results[0] = std::max(series.strike - price, 0.0) + time;
  results[1] = std::max(price - series.strike, 0.0) + time;
  results[3] = price > series.strike ? 70 : 40;
  results[2] = results[3] - 100;
  results[4] = 1;
  results[5] = 1;
  return true;
}

C_Dividends *FindStockDividendsRecord(COptionPositions &store, const std::string &stock) {
  if (C_Dividends *record = store.FindStockDividends(stock))
    return record;
  return store.FindStockDividendsInPositions(stock);
}

// The shared calculator is made by its first user, which these tests never
// are: only its type is needed.
COptionAnalyticsCalculator::~COptionAnalyticsCalculator() = default;
int COptionAnalyticsCalculator::RequestHistoricalVolatility(std::string &, const std::string &, int, int) { return -1; }
void COptionAnalyticsCalculator::OnHistoricalIntervalTrade(const std::string &, uint32_t, const std::string &,
                                                           const dov::CTarv5IntervalData &) {}
void COptionAnalyticsCalculator::OnHistoricalRequestCompletion(const std::string &, int, uint8_t) {}

} // namespace qel
