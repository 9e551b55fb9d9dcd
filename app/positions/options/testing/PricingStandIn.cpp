// Tests: the option analytics base as far as the store's tests need it
// before the pricing lands in this branch: inputs are kept, nothing prices.
#include "app/positions/options/OptionAnalytics.h"
#include "app/positions/options/OptionAnalyticsCalculator.h"
#include "app/positions/options/OptionPositions.h"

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

bool SeriesValuation::Prepare(const std::map<int32_t, double> &, const std::map<double, double> &, int32_t, int32_t,
                              double) {
  return false;
}

bool SeriesValuation::Value(const std::string &, double, double, double[10]) { return false; }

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
