#include "app/orders/conditional/COTrailingStop.h"

#include <exception>
#include <utility>

#include "app/marketdata/securities/Security.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/ConditionalOrderTrading.h"
#include "app/orders/conditional/StopOrderSupport.h"
#include "app/orders/transmission/RequestText.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kCOTrailingStopSource = "COTrailingStop";

} // namespace

COTrailingStop::COTrailingStop(ConditionalOrderManager &manager, ConditionalOrderTrading &trading,
                               const NewOrderRequest &request, std::string route, int type, double trailAmount)
    : ConditionalOrder(manager, &request), m_trading(trading), m_type(type),
      m_request(BuildStopRequest(
          {.given = request, .trader = trading.GetTraderId(), .station = manager.GetHost().GetStationId()})),
      m_routeName(std::move(route)) {
  BugOutLog(4, kCOTrailingStopSource, __LINE__, "COTrailingStop::COTrailingStop() called for %p",
            static_cast<void *>(this));
  m_security = m_trading.FindOrAddSecurity(RequestSecurityKey(m_request, nullptr));
  if (m_security)
    UpdateBenchmark(m_security->GetLastTrade());
  m_trailAmount = trailAmount;
}

COTrailingStop::~COTrailingStop() {
  BugOutLog(4, kCOTrailingStopSource, __LINE__, "COTrailingStop::~COTrailingStop() called for %p",
            static_cast<void *>(this));
  if (m_watching) {
    const COEPriceChange watch(m_security);
    Manager().Unregister(this, &watch);
  }
}

void COTrailingStop::StartWatching() {
  if (!m_security || m_watching)
    return;
  const COEPriceChange watch(m_security);
  Manager().Register(this, &watch);
  m_watching = true;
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

bool COTrailingStop::ProcessEvent(const ConditionalOrderEvent &event) {
  if (IsWatchedEvent(event) && IsTimeToAct(event))
    DoAction();
  return true;
}

bool COTrailingStop::IsWatchedEvent(const ConditionalOrderEvent &event) const {
  if (event.GetType() != kCoePriceChange)
    return false;
  const auto *change = dynamic_cast<const COEPriceChange *>(&event);
  return change && m_security && change->GetSecurity() == m_security;
}

bool COTrailingStop::IsBuy() const { return IsBuyStop(m_request); }

void COTrailingStop::UpdateBenchmark(double price) {
  if (price == 0 && m_benchmark == 0)
    return;
  BugOutLog(3, kCOTrailingStopSource, __LINE__,
            "COTrailingStop::UpdateBenchmark(): %p updating benchmark from %f to %f", static_cast<void *>(this),
            m_benchmark, price);
  m_benchmark = price;
}

// 0 for a type that never fires.
double COTrailingStop::Threshold() const {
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
    if (price < m_benchmark)
      UpdateBenchmark(price);
    fire = (m_type == kTrailFixed || m_type == kTrailPercent) && price >= Threshold();
  } else {
    if (price > m_benchmark)
      UpdateBenchmark(price);
    fire = (m_type == kTrailFixed || m_type == kTrailPercent) && price <= Threshold();
  }
  if (fire)
    BugOutLog(3, kCOTrailingStopSource, __LINE__, "COTrailingStop::IsTimeToAct(): %p firing on price %f",
              static_cast<void *>(this), price);
  return fire;
}

void COTrailingStop::DoAction() {
  BugOutLog(4, kCOTrailingStopSource, __LINE__, "COTrailingStop::DoAction() called for %p", static_cast<void *>(this));
  // A send under way (a box it shows runs the loop) keeps every other
  // trailing stop from sending; they stay active and fire on a later price.
  bool sent = false;
  {
    const KindSendGuard guard(Manager(), kCoTrailingStop);
    if (!guard.Entered())
      return;
    // Whatever went wrong inside the send, the stop never fires a second
    // order: it counts as not sent.
    try {
      sent = SendStopRequest(m_request, m_routeName, m_trading);
    } catch (const std::exception &error) {
      BugOutLog(1, kCOTrailingStopSource, __LINE__, "COTrailingStop::DoAction() %p send failed: %s",
                static_cast<void *>(this), error.what());
    }
  }
  if (sent) {
    m_state = kCoDone;
  } else {
    m_state = kCoFailed;
    m_stateText = "Failed to send order";
  }
  if (m_watching) {
    const COEPriceChange watch(m_security);
    Manager().Unregister(this, &watch);
    m_watching = false;
  }
}

double COTrailingStop::GetTriggerPrice() {
  if (m_security && IsStopFeedUp(*m_security, m_trading)) {
    const double last = m_security->GetLastTrade();
    if (m_benchmark == 0)
      UpdateBenchmark(last);
    if (m_state == kCoActive && last > 0 && (IsBuy() ? last < m_benchmark : last > m_benchmark))
      UpdateBenchmark(last);
  }
  return Threshold();
}

int COTrailingStop::GetState(std::string *text) const {
  if (text)
    *text = m_stateText;
  return m_state;
}

bool COTrailingStop::CancelOrder(bool confirm) {
  BugOutLog(4, kCOTrailingStopSource, __LINE__, "COTrailingStop::CancelOrder() called for %p",
            static_cast<void *>(this));
  if (m_state != kCoActive)
    return false;
  if (confirm && !m_trading.AskYesNo("Are you sure you want to cancel this trailing stop?"))
    return false;
  m_state = kCoCancelled;
  return true;
}

} // namespace qel
