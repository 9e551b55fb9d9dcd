#pragma once
// A stock's historical volatility from its recent interval bars: the
// annualised standard deviation of the day-to-day log returns of the bars'
// closes, in percent. The shared calculator asks for it for any stock; an
// option position analytics window asks for its own underlying when the
// stock has no default volatility yet, and keeps its request and bars in an
// OptionVolatilityHistory. User-interface thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "libdov/pubsub/ps5/Ps5Types.h"

namespace qel {

class COptionPositions;
class CTimeAndSalesProcessor;

// A bar's place in the history: the frame's number, then the bar's own key,
// so that ascending order is time order.
uint64_t IntervalBarPosition(uint32_t intervalNumber, const dov::CTarv5IntervalData &interval);

// The volatility (percent) of the bars' positive closes, walked in order;
// none with fewer than two returns.
std::optional<double> HistoricalVolatility(const std::map<uint64_t, double> &bars);

// The volatility step of the analytics windows for a volatility in percent:
// the whole part of a tenth of it, within 1 to 10.
int32_t VolatilityStepFor(double volatilityPercent);

// One analytics window's history request for its underlying.
class OptionVolatilityHistory : public dov::CTimeAndSalesClient {
public:
  // How many bars a request asks for, and the volatility assumed (with its
  // step) while the answer is out.
  static constexpr unsigned long kBars = 62;
  static constexpr double kAssumedVolatility = 23;
  static constexpr int32_t kAssumedStep = 2;

  // `onStep` hears the window's new volatility step (the assumed one when a
  // request goes out, the measured one when it comes back).
  OptionVolatilityHistory(COptionPositions &store, std::function<void(int32_t)> onStep);
  ~OptionVolatilityHistory() override;

  // Forgets the bars, cancels this window's requests and, with a service
  // and an underlying, asks for the bars; true when the request went out,
  // and the underlying's default volatility is then the assumed one.
  bool Request(CTimeAndSalesProcessor *service, const std::string &underlying);
  // Cancels the window's requests at the service (the window goes).
  void Cancel();
  const std::string &PendingRequest() const { return m_requestId; }
  const std::map<uint64_t, double> &Bars() const { return m_bars; }

  void OnHistoricalIntervalTrade(const std::string &requestId, uint32_t intervalNumber, const std::string &topic,
                                 const dov::CTarv5IntervalData &interval) override;
  void OnHistoricalRequestCompletion(const std::string &requestId, int completion, uint8_t dataType) override;

private:
  COptionPositions &m_store;
  std::function<void(int32_t)> m_onStep;
  std::string m_requestId;
  std::string m_underlying;
  std::map<uint64_t, double> m_bars;
};

} // namespace qel
