#include "app/orders/conditional/COStopOrder.h"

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

constexpr const char *kCOStopOrderSource = "COStopOrder";

// The stop's order goes at the price the trader chose, not at market.
NewOrderRequest BuildPricedStopRequest(const NewOrderRequest &given, const std::string &trader,
                                       const std::string &station) {
  NewOrderRequest request = BuildStopRequest({.given = given, .trader = trader, .station = station});
  NewOrderRequest copy = given; // GetPriceText rebuilds the text; the caller's stays untouched
  const std::string price = copy.GetPriceText();
  request.SetPriceText(price.c_str());
  return request;
}

} // namespace

COStopOrder::COStopOrder(ConditionalOrderManager &manager, ConditionalOrderTrading &trading,
                         const NewOrderRequest &request, std::string route, double stopPrice)
    : ConditionalOrder(manager, &request), m_trading(trading),
      m_request(BuildPricedStopRequest(request, trading.GetTraderId(), manager.GetHost().GetStationId())),
      m_routeName(std::move(route)) {
  BugOutLog(4, kCOStopOrderSource, __LINE__, "COStopOrder::COStopOrder() called for %p", static_cast<void *>(this));
  m_security = m_trading.FindOrAddSecurity(RequestSecurityKey(m_request, nullptr));
  m_stopPrice = stopPrice;
}

COStopOrder::~COStopOrder() {
  BugOutLog(4, kCOStopOrderSource, __LINE__, "COStopOrder::~COStopOrder() called for %p", static_cast<void *>(this));
  if (m_watching) {
    const COEPriceChange watch(m_security);
    Manager().Unregister(this, &watch);
  }
}

void COStopOrder::StartWatching() {
  if (!m_security || m_watching)
    return;
  const COEPriceChange watch(m_security);
  Manager().Register(this, &watch);
  m_watching = true;
}

EchoAttributes COStopOrder::GetEchoAttributes() {
  EchoAttributes attributes = StopEchoAttributes(m_request, m_routeName, GetId());
  attributes["Ty"] = "Stop";
  attributes["StopPx"] = FormatEchoPrice(m_stopPrice);
  attributes["OrderPx"] = m_request.GetPriceText();
  return attributes;
}

bool COStopOrder::ProcessEvent(const ConditionalOrderEvent &event) {
  if (IsWatchedEvent(event) && IsTimeToAct(event))
    DoAction();
  return true;
}

bool COStopOrder::IsWatchedEvent(const ConditionalOrderEvent &event) const {
  if (event.GetType() != kCoePriceChange)
    return false;
  const auto *change = dynamic_cast<const COEPriceChange *>(&event);
  return change && m_security && change->GetSecurity() == m_security;
}

bool COStopOrder::IsTimeToAct(const ConditionalOrderEvent &) {
  if (m_state != kCoActive || !m_security || !IsStopFeedUp(*m_security, m_trading))
    return false;
  const double price = m_security->GetLastTrade();
  if (price == 0)
    return false;
  const bool fire = IsBuyStop(m_request) ? price >= m_stopPrice : price <= m_stopPrice;
  if (fire)
    BugOutLog(3, kCOStopOrderSource, __LINE__, "COStopOrder::IsTimeToAct(): %p firing on price %f",
              static_cast<void *>(this), price);
  return fire;
}

void COStopOrder::DoAction() {
  BugOutLog(4, kCOStopOrderSource, __LINE__, "COStopOrder::DoAction() called for %p", static_cast<void *>(this));
  bool sent = false;
  {
    const KindSendGuard guard(Manager(), kCoStopOrder);
    if (!guard.Entered())
      return;
    // Whatever went wrong inside the send, the stop never fires a second
    // order: it counts as not sent.
    try {
      sent = SendStopRequest(m_request, m_routeName, m_trading);
    } catch (const std::exception &error) {
      BugOutLog(1, kCOStopOrderSource, __LINE__, "COStopOrder::DoAction() %p send failed: %s",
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

int COStopOrder::GetState(std::string *text) const {
  if (text)
    *text = m_stateText;
  return m_state;
}

bool COStopOrder::CancelOrder(bool confirm) {
  BugOutLog(4, kCOStopOrderSource, __LINE__, "COStopOrder::CancelOrder() called for %p", static_cast<void *>(this));
  if (m_state != kCoActive)
    return false;
  if (confirm && !m_trading.AskYesNo("Are you sure you want to cancel this stop?"))
    return false;
  m_state = kCoCancelled;
  return true;
}

} // namespace qel
