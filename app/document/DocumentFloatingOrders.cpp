/*
 * Carries out what the floating orders ask by forwarding each call to one of the parts handed over
 * at construction. A part may be null, and the method that needs it then answers with null, false,
 * 0 or nothing instead of failing. Quotes and tick rounding share one private lookup, so both
 * reach a security under the same subscriber name. Orders leave in two ways: new order requests go
 * through the trading part, while ready-made currency messages go straight to the router.
 */
#include "app/document/DocumentFloatingOrders.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OptionUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/conditional/StopOrderSupport.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/SendContext.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kFloatingOrdersSource = "DocumentFloatingOrders";
// The subscriber name the floating orders' securities are asked under.
constexpr const char *kFloatingSubscriber = "COFloatingOrder";

} // namespace

FloatingSecurity DescribeFloatingSecurity(const Security &security) {
  FloatingSecurity described{.bid = security.GetBid(), .ask = security.GetAsk()};
  described.currency = security.GetCurrencyOfTrade();
  // The quoted currency is replaced only when the security names one; otherwise the default of
  // FloatingSecurity stays in place.
  if (const std::string quoted = security.GetCurrency(); !quoted.empty())
    described.quotedCurrency = quoted;
  return described;
}

// Asks the station for its collection at each call instead of keeping the pointer. No station, no
// collection or an empty symbol gives null, which both callers check.
Security *DocumentFloatingOrders::FindOrAdd(const std::string &symbol) {
  Securities *securities = m_parts.station ? m_parts.station->GetSecurities() : nullptr;
  if (!securities || symbol.empty())
    return nullptr;
  return securities->FindOrAdd(symbol, kFloatingSubscriber, 0, false);
}

std::optional<FloatingSecurity> DocumentFloatingOrders::FindOrAddSecurity(const std::string &symbol) {
  const Security *security = FindOrAdd(symbol);
  if (!security)
    return std::nullopt;
  return DescribeFloatingSecurity(*security);
}

double DocumentFloatingOrders::RoundToSecurityTick(const std::string &symbol, double price, char side) {
  const Security *security = FindOrAdd(symbol);
  // 0 means that no security was found and must not be taken for a rounded price.
  return security ? security->RoundPriceForSide(price, side) : 0;
}

bool DocumentFloatingOrders::IsCurrencyQuotedBeforeUsd(const std::string &currency) {
  return m_parts.station && m_parts.station->IsKnownFxPair(currency);
}

double DocumentFloatingOrders::GetCurrencyConversionRate(const std::string &from, const std::string &to) {
  // 0 is the answer when there is no send path, so it is not a usable rate.
  return m_parts.send ? m_parts.send->Host().GetCurrencyConversionRate(from, to) : 0;
}

DotOrder *DocumentFloatingOrders::FindOrder(const std::string &name) {
  if (!m_parts.desk || name.empty())
    return nullptr;
  // Only the desk's main orders are searched, by the order's key.
  return m_parts.desk->MainOrders().FindOrderByKey(name.c_str());
}

bool DocumentFloatingOrders::SendNewOrder(NewOrderRequest &request) {
  if (!m_parts.trading)
    return false;
  // The route is read from the request itself, so it must be set there before the call.
  return SendStopRequest(request, request.GetRoute(), *m_parts.trading);
}

bool DocumentFloatingOrders::CancelOrder(DotOrder &order) {
  if (!m_parts.commands)
    return false;
  // Only kSent counts as success; every other outcome of the cancel is reported as false.
  return m_parts.commands->CancelOrderOutcome(&order, false) == CancelOutcome::kSent;
}

int DocumentFloatingOrders::SendMessageToRouter(const CurrencyOrderMessage &message) {
  if (!m_parts.send) {
    // The caller sees nothing but a 0, so the log entry is what tells which security's message was
    // dropped.
    BugOutLog(1, kFloatingOrdersSource, __LINE__, "SendMessageToRouter(): no send path; %s not sent",
              message.securityKey.c_str());
    return 0;
  }
  // Fields not named here keep the defaults of SendRequest, and the named ones must follow its
  // order of declaration. The price travels twice, as text and as a number, both taken unchanged
  // from the message, so the two have to agree before they get here. Credit and limit checks are
  // requested for each message.
  return m_parts.send->Transmission().SendMessageToRouter(SendRequest{.orderText = message.text,
                                                                      .side = message.side,
                                                                      .quantity = message.quantity,
                                                                      .symbol = message.securityKey,
                                                                      .priceText = message.priceText,
                                                                      .customer = message.account,
                                                                      .route = message.route,
                                                                      .timeInForce = message.timeInForce,
                                                                      .branch = message.branch,
                                                                      .rateLimitFlag = 1,
                                                                      .priceNumber = message.sendPrice,
                                                                      .creditCheck = true,
                                                                      .limitCheck = true});
}

void DocumentFloatingOrders::PostFailureBox(const std::string &text) {
  // Without a callback the text is dropped silently.
  if (m_parts.postBox)
    m_parts.postBox(text);
}

// Order ids carry the router's day, which is New York's.
std::string DocumentFloatingOrders::GetDateCode() {
  plat::SystemTime now;
  // The machine's local time is the fallback when New York's cannot be had; near midnight its day
  // may differ from the router's.
  if (!dov::GetNewYorkSystemTime(now))
    plat::GetLocalTime(now);
  // Packs year, month and day into one decimal number: month 3 and day 5 add 300 + 5, so the last
  // four digits are 0305.
  return EncodeDateCode(now.wYear * 10000 + now.wMonth * 100 + now.wDay);
}

} // namespace qel
