/*
 * Decides when a stop fires whose trigger follows the market. The benchmark is the best price seen
 * so far, the lowest for a buy and the highest for a sell, and Threshold works out the trigger
 * from it on each call, so no trigger is stored. IsTimeToAct and GetTriggerPrice both move the
 * benchmark, which makes asking for the trigger more than a plain read.
 */
#include "app/orders/conditional/COTrailingStop.h"

#include <exception>
#include <utility>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/ConditionalOrderTrading.h"
#include "app/orders/conditional/StopOrderSupport.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kCOTrailingStopSource = "COTrailingStop";

} // namespace

COTrailingStop::COTrailingStop(ConditionalOrderManager &manager, ConditionalOrderTrading &trading,
                               const NewOrderRequest &request, std::string route, int type, double trailAmount)
    : COStopBase(manager, trading, request,
                 BuildStopRequest(
                     {.given = request, .trader = trading.GetTraderId(), .station = manager.GetHost().GetStationId()}),
                 std::move(route), kCOTrailingStopSource, "trailing stop"),
      m_type(type) {
  // Starts the trail from the last trade at creation. Without a security or a trade the benchmark
  // stays 0, which stands for "not set", and the first price seen later fills it in.
  if (m_security)
    UpdateBenchmark(m_security->GetLastTrade());
  m_trailAmount = trailAmount;
}

EchoAttributes COTrailingStop::GetEchoAttributes() {
  EchoAttributes attributes = StopEchoAttributes(m_request, m_routeName, GetId());
  attributes["Ty"] = "TS";
  if (m_type == kTrailNone)
    attributes["SubTy"] = "NA";
  else if (m_type == kTrailFixed)
    attributes["SubTy"] = "Fixed";
  else if (m_type == kTrailPercent)
    attributes["SubTy"] = "Percent";
  attributes["Trigger"] = FormatEchoPrice(m_trailAmount);
  return attributes;
}

bool COTrailingStop::IsBuy() const { return IsBuyStop(m_request); }

void COTrailingStop::UpdateBenchmark(double price) {
  // Zero over zero changes nothing and is not logged. Callers pass 0 only while the benchmark is
  // still unset, so a benchmark once set is not wiped out.
  if (price == 0 && m_benchmark == 0)
    return;
  BugOutLog(3, kCOTrailingStopSource, __LINE__,
            "COTrailingStop::UpdateBenchmark(): %p updating benchmark from %f to %f", static_cast<void *>(this),
            m_benchmark, price);
  m_benchmark = price;
}

// 0 for a type that never fires.
double COTrailingStop::Threshold() const {
  // With a benchmark of 50 and an amount of 2, a buy triggers at 52 when fixed and at 51 when in
  // percent; a sell triggers at 48 and 49.
  if (IsBuy()) {
    if (m_type == kTrailFixed)
      return m_benchmark + m_trailAmount;
    if (m_type == kTrailPercent)
      return (1 + m_trailAmount / 100) * m_benchmark;
    return 0;
  }
  if (m_type == kTrailFixed)
    return m_benchmark - m_trailAmount;
  if (m_type == kTrailPercent)
    return (1 - m_trailAmount / 100) * m_benchmark;
  return 0;
}

bool COTrailingStop::IsTimeToAct(const ConditionalOrderEvent &) {
  if (m_state != kCoActive || !m_security || !IsStopFeedUp(*m_security, m_trading))
    return false;
  const double price = m_security->GetLastTrade();
  if (m_benchmark == 0)
    UpdateBenchmark(price);
  if (m_benchmark == 0 || price == 0)
    return false;
  bool fire = false;
  if (IsBuy()) {
    // The benchmark moves before the threshold is worked out, and only downwards for a buy. If the
    // low goes from 50 to 48 with a fixed trail of 2, the trigger drops from 52 to 50.
    if (price < m_benchmark)
      UpdateBenchmark(price);
    // The type has to be tested here because Threshold gives 0 for other types, and a buy at any
    // positive price would count as having reached it.
    fire = (m_type == kTrailFixed || m_type == kTrailPercent) && !IsPriceBelowLimit(price, Threshold());
  } else {
    if (price > m_benchmark)
      UpdateBenchmark(price);
    fire = (m_type == kTrailFixed || m_type == kTrailPercent) && !IsPriceAboveLimit(price, Threshold());
  }
  if (fire)
    BugOutLog(3, kCOTrailingStopSource, __LINE__, "COTrailingStop::IsTimeToAct(): %p firing on price %f",
              static_cast<void *>(this), price);
  return fire;
}

double COTrailingStop::GetTriggerPrice() {
  if (m_security && IsStopFeedUp(*m_security, m_trading)) {
    const double last = m_security->GetLastTrade();
    if (m_benchmark == 0)
      UpdateBenchmark(last);
    // Follows the same rule as IsTimeToAct, so the trigger shown is up to date between events.
    // Once the order is no longer active, a benchmark already set stays where it was.
    if (m_state == kCoActive && last > 0 && (IsBuy() ? last < m_benchmark : last > m_benchmark))
      UpdateBenchmark(last);
  }
  return Threshold();
}

} // namespace qel
