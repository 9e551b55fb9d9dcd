/*
 * Decides when a stop with a fixed trigger price fires and prepares the order that then goes out.
 * The constructor hands COStopBase both the trader's request and the request to send, built from
 * it with its price text put back. After that IsTimeToAct only answers yes or no, reading the
 * price from the security and not from the event.
 */
#include "app/orders/conditional/COStopOrder.h"

#include <exception>
#include <utility>

#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/ConditionalOrderTrading.h"
#include "app/orders/conditional/StopOrderSupport.h"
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

// The base is built before m_stopPrice gets its value, so nothing that runs in the base's
// constructor may count on the stop price.
COStopOrder::COStopOrder(ConditionalOrderManager &manager, ConditionalOrderTrading &trading,
                         const NewOrderRequest &request, std::string route, double stopPrice)
    : COStopBase(manager, trading, request,
                 BuildPricedStopRequest(request, trading.GetTraderId(), manager.GetHost().GetStationId()),
                 std::move(route), kCOStopOrderSource, "stop"),
      m_stopPrice(stopPrice) {}

EchoAttributes COStopOrder::GetEchoAttributes() {
  EchoAttributes attributes = StopEchoAttributes(m_request, m_routeName, GetId());
  attributes["Ty"] = "Stop";
  attributes["StopPx"] = FormatEchoPrice(m_stopPrice);
  attributes["OrderPx"] = m_request.GetPriceText();
  return attributes;
}

bool COStopOrder::IsTimeToAct(const ConditionalOrderEvent &) {
  if (m_state != kCoActive || !m_security || !IsStopFeedUp(*m_security, m_trading))
    return false;
  const double price = m_security->GetLastTrade();
  // Zero means there is no trade to judge by. Without this test a sell stop at 50 would fire at
  // once, because 0 <= 50.
  if (price == 0)
    return false;
  // The comparison is exact and includes the stop itself: at 50, a buy fires on 50.00 or 50.10 and
  // a sell on 50.00 or 49.90.
  const bool fire = IsBuyStop(m_request) ? price >= m_stopPrice : price <= m_stopPrice;
  if (fire)
    BugOutLog(3, kCOStopOrderSource, __LINE__, "COStopOrder::IsTimeToAct(): %p firing on price %f",
              static_cast<void *>(this), price);
  return fire;
}

} // namespace qel
