/*
 * Works a floating stock order together with the currency orders that pay for it. The manager's
 * Add functions build a pricing model and an order and keep the order under its key. Router events
 * and timer ticks then reach ProcessEvent, which tells the two legs apart by symbol: a stock fill
 * goes to SendFXOrder, and the end of a currency order goes to OnFxState, which may send it once
 * more. Both paths reuse one stored currency request and share the filled and sent totals that
 * decide when the order is done. A failed currency leg stops all further event handling.
 */
#include <atomic>
#include <cmath>
#include <optional>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/FloatingOrder.h"
#include "app/orders/conditional/FloatingOrderPorts.h"
#include "app/orders/conditional/PricingModels.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kAutoFxSource = "COFloatingOrderWithAutoFX";

} // namespace

// The base takes the stock request and the model, while the currency request is copied. The copy
// matters because SendFXOrder rewrites its price, quantity and items on each send, which must not
// reach the caller's request.
COFloatingOrderWithAutoFX::COFloatingOrderWithAutoFX(ConditionalOrderManager &manager, FloatingOrderServices &services,
                                                     const NewOrderRequest &stockRequest,
                                                     const NewOrderRequest &fxRequest, std::string entryCurrency,
                                                     bool tPlus3, std::unique_ptr<COPricingModel> model)
    : COFloatingOrder(manager, services, stockRequest, std::move(model)),
      m_fxRequest(std::make_unique<NewOrderRequest>(fxRequest)), m_fxQuantity(fxRequest.GetQuantity()),
      m_entryCurrency(std::move(entryCurrency)), m_stockSymbol(stockRequest.GetSymbol()), m_tPlus3(tPlus3) {
  // The request's group id (its "G" item, 7 characters) ties the currency
  // orders to this order in the router's records.
  m_fxRequest->SetPingID(GetId().substr(0, 7));
}

COFloatingOrderWithAutoFX::~COFloatingOrderWithAutoFX() = default;

EchoAttributes COFloatingOrderWithAutoFX::GetEchoAttributes() {
  EchoAttributes attributes = COFloatingOrder::GetEchoAttributes();
  attributes["FxSym"] = m_fxRequest->GetSecurityKey(nullptr);
  return attributes;
}

// Ends the currency leg for good: ProcessEvent returns early once m_fxState has left kCoActive, so
// later fills, order states and timer ticks are ignored.
void COFloatingOrderWithAutoFX::SetFxFailed(const char *why) {
  m_fxState = kCoFailed;
  // The currency leg failing leaves a stock position unpaid for: the trader
  // must know at once, not when reading the trace.
  BugOutLog(1, kAutoFxSource, __LINE__, "COFloatingOrderWithAutoFX %s: currency order failed (%s); %s %d %s",
            GetKey().c_str(), why, m_fxRequest->GetSideText().c_str(), m_fxRequest->GetQuantity(),
            m_fxRequest->GetSymbol().c_str());
  // Called while an event is being handled, so the box has to be the posted kind that appears
  // after the event ends.
  Services().PostFailureBox("Failed to send currency order: " + m_fxRequest->GetSideText() + " " +
                            std::to_string(m_fxRequest->GetQuantity()) + " " + m_fxRequest->GetSymbol());
}

bool COFloatingOrderWithAutoFX::ProcessEvent(const ConditionalOrderEvent &event) {
  // The counter belongs to the manager, not to this order, so an event that arrives while another
  // auto-FX order of the same manager is inside this function is also turned away. The nested
  // event is reported as handled and not kept for later.
  const InProgressScope guard(Manager().AutoFxEventCounter());
  if (!guard.IsFirst()) {
    BugOutLog(4, kAutoFxSource, __LINE__, "COFloatingOrderWithAutoFX::ProcessEvent(): Already in function. Exiting.");
    return true;
  }
  if (m_fxState != kCoActive)
    return true;
  switch (event.GetType()) {
  case kCoeExecution: {
    const auto &data = static_cast<const COEExecution &>(event).GetData();
    int quantity = 0;
    if (!data.order || !ReadExecutionQuantity(data.quantity, quantity))
      return true;
    // The event comes before the fill is applied to the order, so the leaves quantity still
    // includes it. With 100 ordered and 40 already applied, leaves is 60 and a fill of 60
    // completes the order.
    const bool completes = quantity == data.order->GetLeavesQuantity();
    if (data.order->GetSymbol() == m_stockSymbol) {
      // The stock leg is marked done before the currency is sent, so a currency fill that follows
      // at once already sees that no more stock will come.
      m_stockFilled += quantity;
      if (completes)
        m_stockState = kCoDone;
      if (!SendFXOrder(&data, nullptr))
        SetFxFailed("not sent after a stock execution");
    } else {
      // A fill shows that currency orders are getting through, so the next reject or cancel is
      // again allowed one resend.
      m_fxRetries = 0;
      m_fxFilled += quantity;
      // Done only when every currency quantity sent is filled and the stock
      // will bring no more: an early fill of one currency order must not
      // end the leg while later executions still need paying for.
      if (m_stockState == kCoDone && m_fxFilled >= m_fxSent)
        m_fxState = kCoDone;
    }
    if (m_fxState == kCoDone && m_stockState == kCoDone)
      SetState(kCoDone, "Done");
    return true;
  }
  case kCoeOrderState: {
    const auto &orderState = static_cast<const COEOrderState &>(event);
    const auto &data = orderState.GetData();
    if (!data.order)
      return true;
    // Stock order states take the ordinary floating order path; what is left belongs to the
    // currency leg.
    if (data.order->GetSymbol() == m_stockSymbol)
      return ProcessStockEvent(event);
    OnFxState(data);
    return true;
  }
  case kCoeTimer:
    // A filled stock leg is not floated again.
    if (COPricingModel *model = GetPricingModel(); model && m_stockState != kCoDone)
      model->Update();
    return true;
  default:
    return true;
  }
}

// Answers the end of a currency order. An acknowledgement is only logged, and states other than a
// reject or a full cancel are ignored. The first end sends the order again; another one with no
// fill in between fails the leg.
void COFloatingOrderWithAutoFX::OnFxState(const COEOrderStateData &data) {
  if (data.state == kOrderAcknowledged) {
    BugOutLog(4, kAutoFxSource, __LINE__,
              "COFloatingOrderWithAutoFX::ProcessEvent() Got ack notification. Updating current fx order");
    return;
  }
  if (data.state != kOrderRejected && data.state != kOrderCancelledInFull)
    return;
  // One order can be reported both rejected and cancelled in full. Remembering its key makes the
  // second report harmless; without it that report would count as the resend's failure.
  if (!m_fxEnded.insert(data.order->GetOrderKey()).second) {
    BugOutLog(4, kAutoFxSource, __LINE__, "COFloatingOrderWithAutoFX::ProcessEvent: end of %s already answered",
              data.order->GetOrderKey().c_str());
    return;
  }
  if (m_fxRetries > 0) {
    BugOutLog(4, kAutoFxSource, __LINE__, "COFloatingOrderWithAutoFX::ProcessEvent: received reject or cancel");
    SetFxFailed(data.text.empty() ? "rejected again" : data.text.c_str());
    return;
  }
  // Counted before sending, so an end of the resent order already finds the retry used up.
  ++m_fxRetries;
  if (!SendFXOrder(nullptr, data.order)) {
    BugOutLog(4, kAutoFxSource, __LINE__, "COFloatingOrderWithAutoFX::ProcessEvent: Failed to send FX order");
    SetFxFailed("not sent again");
  }
}

// Sends one currency order, sized either from a stock execution or from a currency order that
// ended; the caller passes one and leaves the other null. Returns false when a quote, side,
// quantity or message cannot be made, or the router does not take it. The callers turn false into
// a failed leg.
bool COFloatingOrderWithAutoFX::SendFXOrder(const COEExecutionData *execution, DotOrder *rejected) {
  if (!m_fxRequest || (!execution && !rejected))
    return false;
  FloatingOrderServices &services = Services();
  const std::optional<FloatingSecurity> fx = services.FindOrAddSecurity(CurrencyQuoteSymbol(*m_fxRequest, m_tPlus3));
  const std::optional<FloatingSecurity> stock = services.FindOrAddSecurity(m_stockSymbol);
  if (!stock || !fx)
    return false;
  const std::string quoteCurrency = StockQuoteCurrency(m_entryCurrency, stock->quotedCurrency);
  const bool quoteFirst = services.IsCurrencyQuotedBeforeUsd(quoteCurrency);
  const std::string side = m_fxRequest->GetSideText();
  double fxPrice = 0;
  // Buying a currency quoted before the dollar pays the ask. For one quoted after it, buying the
  // currency means selling dollars, so the bid applies: with USD/JPY at 100 bid and 125 ask, yen
  // are bought at 100. Selling mirrors this.
  if (!side.empty() && side[0] == 'B')
    fxPrice = quoteFirst ? fx->ask : fx->bid;
  else if (!side.empty() && side[0] == 'S')
    fxPrice = quoteFirst ? fx->bid : fx->ask;
  else
    return false;
  // Written as a negated comparison so that NaN is refused too. Zero must not pass, since the
  // price is used as a divisor below.
  if (!(fxPrice > 0) || !std::isfinite(fxPrice))
    return false;
  // Must come before the limit price is read back for the router message.
  m_fxRequest->SetPriceText(dov::FormatPriceText(fxPrice).c_str());

  const bool stockFirst = services.IsCurrencyQuotedBeforeUsd(stock->quotedCurrency);
  bool invert = true;
  // Picks whether the quote multiplies or divides. For a dollar stock entered in euros at EUR/USD
  // 1.25 the rate is inverted, so 1000 dollars become 800 euros. Entered in yen at 100 it is used
  // as it stands, giving 100000 yen.
  if (stockFirst && m_entryCurrency == "USD")
    invert = false;
  else if (stock->quotedCurrency == "USD")
    invert = services.IsCurrencyQuotedBeforeUsd(m_entryCurrency);
  const double conversion = invert ? 1 / fxPrice : fxPrice;

  double quantity = 0;
  if (execution) {
    const bool suffixed = m_stockSymbol.find('-') != std::string::npos;
    // Pence become pounds: 100 shares at 123.4 GBX are 12340 pence, or 123.4 pounds.
    const double multiplier = suffixed && stock->quotedCurrency == "GBX" ? 0.01 : 1;
    quantity = execution->quantity * execution->price * multiplier;
    // Only a stock quoted in dollars with no currency text of its own is converted. Otherwise the
    // fill's value is used as it is: 40 shares at 50 euros need 2000 euros.
    if (stock->currency.empty() && stock->quotedCurrency == "USD")
      quantity *= conversion;
  } else {
    if (rejected->GetSymbol() == m_stockSymbol)
      return false;
    // Repeats only what was cancelled, so a part already filled is not bought twice. An order with
    // no cancelled quantity is repeated whole.
    const int cancelled = rejected->GetCancelledQuantity();
    quantity = cancelled > 0 ? cancelled : rejected->GetQuantity();
  }
  // Checked before the cast, because converting a double beyond the int range is undefined
  // behaviour.
  if (!std::isfinite(quantity) || quantity + 0.5 >= 2147483647.0)
    return false;
  // Rounds to the nearest whole unit, so 123.4 gives 123. Amounts under one half become 0 and are
  // refused.
  const int whole = static_cast<int>(quantity + 0.5);
  if (whole <= 0)
    return false;
  m_fxRequest->SetQuantity(whole);
  // The request keeps its items between sends, so the old FQ item is taken out before the new one
  // is added. The floating tag is what leads the currency order's events back to this order.
  std::string items = RemoveTokenValue(m_fxRequest->GetOtherItems(), "FQ");
  items += " FQ-" + std::to_string(whole);
  m_fxRequest->SetOtherItems(WithFloatingTag(items, GetTag()));

  dov::ZovevOrder record;
  m_fxRequest->ToZovevOrder(record, Manager().GetHost().GetStationId());
  dov::CZovevFIX message(dov::CZovevFIX::kOrder);
  if (message.LoadFromZovevOrder(record) < 0)
    return false;
  // A fill-or-kill currency order at the quoted price.
  message.SetField(dov::tag::kMsgType, "D");
  message.SetField(dov::tag::kOrdType, "F");
  message.SetField(dov::tag::kSecurityType, "FOR");
  message.SetField(dov::tag::kHandlInst, "1");
  message.SetField(dov::tag::kTimeInForce, "4");
  message.SetField(dov::tag::kText, "Pending");
  // The id carries the branch and leaves a placeholder for the sequence, for example
  // C1G-BR1-!SEQ!, so the separate branch and sequence fields are dropped.
  message.SetField(dov::tag::kClOrdID, services.GetDateCode() + "-" + m_fxRequest->GetBranch() + "-!SEQ!");
  message.RemoveField(dov::tag::kBranch);
  message.RemoveField(dov::tag::kSequence);
  if (m_tPlus3)
    message.SetField(dov::tag::kSettlementText, "T+3");
  std::string text;
  message.Format(text, false);
  if (text.empty())
    return false;

  const double limit = m_fxRequest->GetLimitPrice();
  // A currency quoted after the dollar is sent as the reciprocal, so 125 becomes 0.008. A zero
  // limit stays zero instead of being divided by.
  const double sendPrice = quoteFirst || limit == 0 ? limit : 1 / limit;
  const CurrencyOrderMessage out{
      .text = text,
      .side = side,
      .quantity = whole,
      .securityKey = m_fxRequest->GetSecurityKey(nullptr),
      .priceText = m_fxRequest->GetPriceText(),
      .account = m_fxRequest->GetCustomer(),
      .route = m_fxRequest->GetRoute(),
      .timeInForce = m_fxRequest->GetTimeInForce(),
      .branch = m_fxRequest->GetBranch(),
      .sendPrice = sendPrice,
  };
  if (services.SendMessageToRouter(out) != 1)
    return false;
  // Counted only once the router took it, and only for executions. A resend replaces a quantity
  // already in the total; counting it again would leave m_fxFilled short of m_fxSent for ever.
  if (execution)
    m_fxSent += whole;
  return true;
}

// ---------------------------------------------------------------- the manager's Add operations

namespace {

// An order without a key is dropped and destroyed here, and the caller gets an empty string.
// Otherwise the manager takes ownership and the result is its answer.
std::string KeepFloating(ConditionalOrderManager &manager, std::unique_ptr<COFloatingOrder> order, bool blotterRow) {
  if (order->GetKey().empty())
    return {};
  return manager.AddConditionalOrder(std::move(order), blotterRow);
}

} // namespace

// Floats the stock on a basket's fair price plus the offset. An empty result means that the host
// offers no floating order services or that the order was not kept.
std::string ConditionalOrderManager::AddFloatingOrder(const NewOrderRequest &request, BasketIndexValues &basket,
                                                      double offset, bool blotterRow) {
  FloatingOrderServices *services = m_host.GetFloatingOrderServices();
  if (!services)
    return {};
  auto model = std::make_unique<COPMBasketFairPrice>(*services, basket, offset);
  return KeepFloating(*this, std::make_unique<COFloatingOrder>(*this, *services, request, std::move(model)),
                      blotterRow);
}

// Floats the stock so that its price matches one entered in another currency. The currency request
// serves only the pricing model here; no currency orders are sent.
std::string ConditionalOrderManager::AddFloatingOrderInForeignCurrency(const NewOrderRequest &request, double price,
                                                                       const std::string &entryCurrency,
                                                                       const NewOrderRequest &fxRequest, bool tPlus3,
                                                                       bool blotterRow) {
  FloatingOrderServices *services = m_host.GetFloatingOrderServices();
  if (!services)
    return {};
  auto model =
      std::make_unique<COPMPriceInForeignCurrency>(*services, &request, price, entryCurrency, &fxRequest, tPlus3);
  return KeepFloating(*this, std::make_unique<COFloatingOrder>(*this, *services, request, std::move(model)),
                      blotterRow);
}

// Prices the stock in the same way as the foreign currency variant, but the currency request also
// goes to the order itself, which sends currency as the stock fills.
std::string ConditionalOrderManager::AddFloatingOrderWithAutoFX(const NewOrderRequest &request, double price,
                                                                const std::string &entryCurrency,
                                                                const NewOrderRequest &fxRequest, bool tPlus3,
                                                                bool blotterRow) {
  FloatingOrderServices *services = m_host.GetFloatingOrderServices();
  if (!services)
    return {};
  auto model =
      std::make_unique<COPMPriceInForeignCurrency>(*services, &request, price, entryCurrency, &fxRequest, tPlus3);
  return KeepFloating(*this,
                      std::make_unique<COFloatingOrderWithAutoFX>(*this, *services, request, fxRequest, entryCurrency,
                                                                  tPlus3, std::move(model)),
                      blotterRow);
}

} // namespace qel
