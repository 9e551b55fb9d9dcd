/*
 * Measures how much a stock's price has swung and files the result as the default volatility in
 * the stock's dividends record. Request sends the query and files an assumed figure, the bar
 * callback gathers closes in m_bars, and the completion callback replaces the assumption with the
 * measured figure. m_requestId ties these steps together: a callback under another id is dropped,
 * and an empty id means that no answer is awaited.
 */
#include "app/positions/options/OptionVolatilityHistory.h"

#include <cmath>
#include <vector>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/positions/options/OptionAnalytics.h"
#include "app/positions/options/OptionPositions.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kHistorySource = "OptionPositionAnalyticsDlg";
constexpr double kHistoryTradingDays = 252;

} // namespace

// The cast comes before the shift, so the high bits of the frame number are kept while the low 16
// bits are left for the bar's minute. Frame 1, minute 2 gives 65536 + 2 = 65538.
uint64_t IntervalBarPosition(uint32_t intervalNumber, const dov::CTarv5IntervalData &interval) {
  return (static_cast<uint64_t>(intervalNumber) << 16) | interval.Minute();
}

std::optional<double> HistoricalVolatility(const std::map<uint64_t, double> &bars) {
  std::vector<double> returns;
  double previous = 0;
  for (const auto &[position, price] : bars) {
    // A missing close (0) is stepped over: the return runs from the bar
    // before it to the bar after it.
    if (!std::isfinite(price) || price <= 0)
      continue;
    if (previous > 0 && returns.size() < bars.size())
      returns.push_back(std::log(price / previous));
    previous = price;
  }
  const size_t n = returns.size();
  if (n < 2)
    return std::nullopt;
  double sum = 0;
  for (double r : returns)
    sum += r;
  const double mean = sum / static_cast<double>(n);
  double variance = 0;
  for (double r : returns)
    variance += (mean - r) * (mean - r);
  // Dividing by n - 1 gives the sample variance; the check for two returns above keeps the divisor
  // at 1 or more.
  variance /= static_cast<double>(n - 1);
  // The root of 252 scales a daily deviation to a year and 100 makes it a percentage: 0.01 a day
  // gives about 15.9.
  return std::sqrt(std::fabs(variance)) * std::sqrt(kHistoryTradingDays) * 100;
}

int32_t VolatilityStepFor(double volatilityPercent) {
  // This test comes first because a NaN or an infinity has no integer value to cast to; both give
  // step 1, as does a negative figure.
  if (!std::isfinite(volatilityPercent) || volatilityPercent / 10 < 1)
    return 1;
  if (volatilityPercent / 10 >= 10)
    return 10;
  return static_cast<int32_t>(volatilityPercent / 10);
}

OptionVolatilityHistory::OptionVolatilityHistory(COptionPositions &store, std::function<void(int32_t)> onStep)
    : m_store(store), m_onStep(std::move(onStep)) {}

OptionVolatilityHistory::~OptionVolatilityHistory() { Cancel(); }

void OptionVolatilityHistory::Cancel() {
  m_bars.clear();
  // With the id gone first, a callback that arrives while the service drops this client finds no
  // match.
  m_requestId.clear();
  if (dov::CTimeAndSalesService *service = GetService())
    service->RemoveClient(this);
}

bool OptionVolatilityHistory::Request(CTimeAndSalesProcessor *service, const std::string &underlying) {
  Cancel();
  if (!service || underlying.empty())
    return false;
  std::string requestId;
  const int result = service->RequestIntervalTrades(requestId, underlying, kBars, this, 0);
  if (result != 0) {
    BugOutLog(3, kHistorySource, __LINE__,
              "COptionPositionAnalyticsDlg::ApplyUnderlying: history of %s not requested (%d)", underlying.c_str(),
              result);
    return false;
  }
  m_requestId = requestId;
  m_underlying = underlying;
  if (C_Dividends *record = GetStockDividendsRecord(m_store, underlying))
    record->m_defaultVolatility = kAssumedVolatility;
  if (m_onStep)
    m_onStep(kAssumedStep);
  return true;
}

void OptionVolatilityHistory::OnHistoricalIntervalTrade(const std::string &requestId, uint32_t intervalNumber,
                                                        const std::string &, const dov::CTarv5IntervalData &interval) {
  if (requestId.empty() || requestId != m_requestId)
    return;
  m_bars[IntervalBarPosition(intervalNumber, interval)] = interval.Close();
}

void OptionVolatilityHistory::OnHistoricalRequestCompletion(const std::string &requestId, int, uint8_t) {
  if (requestId.empty() || requestId != m_requestId)
    return;
  // The completion code is not looked at: with fewer than two returns, whatever the cause, the
  // assumed volatility and step stay.
  if (const std::optional<double> volatility = HistoricalVolatility(m_bars)) {
    if (C_Dividends *record = GetStockDividendsRecord(m_store, m_underlying)) {
      record->m_defaultVolatility = *volatility;
      if (m_onStep)
        m_onStep(VolatilityStepFor(*volatility));
    }
  }
  m_requestId.clear();
  m_bars.clear();
}

} // namespace qel
