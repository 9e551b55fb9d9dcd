/*
 * Keeps one stock order at a pricing model's price by sending, replacing and cancelling it as
 * prices and router answers come in. StartWatching registers for executions, order states and a
 * timer under the order's tag, then asks the model to update; the model answers through
 * UpdatePrice, which sends a first order or changes the working one. m_orderOut is set while an
 * answer is awaited, and no other price goes out until OnStockOrderState clears it. A price
 * arriving meanwhile only leaves a note to ask the model again after the acknowledgement. Reaching
 * done or failed through SetState drops the watches.
 */
#include "app/orders/conditional/FloatingOrder.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderRepricer.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/FloatingOrderPorts.h"
#include "app/orders/conditional/PricingModels.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kFloatingOrderSource = "COFloatingOrder";
constexpr int kFloatingTimerMs = 1000;
constexpr size_t kOrderTextWidth = 95;

// A field filled to its last character has no terminator, so the length is bounded by the array.
template <size_t N> std::string FloatingFieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Only spaces are stripped, at both ends; a text of nothing but spaces becomes empty.
std::string TrimmedText(const std::string &text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string WithFloatingTag(const std::string &text, const std::string &tag) {
  // Taking the old item out first keeps tags from piling up: "ABC CO-OLD" with the tag "NEW"
  // becomes "ABC CO-NEW". The trim drops the leading space left when the text was empty.
  std::string tagged = TrimmedText(RemoveTokenValue(text, "CO") + " CO-" + tag);
  if (tagged.size() > kOrderTextWidth)
    tagged.resize(kOrderTextWidth);
  return tagged;
}

bool ReadExecutionQuantity(double quantity, int &count) {
  // The range is checked before the cast, because converting a NaN, an infinity or a number beyond
  // int is undefined in C++.
  if (!std::isfinite(quantity) || quantity < 1 || quantity > static_cast<double>(INT_MAX)) {
    BugOutLog(1, kFloatingOrderSource, __LINE__, "COFloatingOrder: execution quantity %g refused", quantity);
    return false;
  }
  count = static_cast<int>(quantity);
  return true;
}

// Works on its own copy of the request, so later changes to price and text never touch the
// caller's. Nothing is watched or sent until StartWatching.
COFloatingOrder::COFloatingOrder(ConditionalOrderManager &manager, FloatingOrderServices &services,
                                 const NewOrderRequest &request, std::unique_ptr<COPricingModel> model)
    : ConditionalOrder(manager, &request), m_services(services), m_request(std::make_unique<NewOrderRequest>(request)),
      m_model(std::move(model)) {
  BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::COFloatingOrder() called");
  if (m_model)
    m_model->SetFloatingOrder(this);
  // The tag ties router events to this order and is built once: branch "B", trader "T", station
  // "S" and id "X" give "B-T-S-X". Registering and unregistering both depend on it staying the
  // same.
  m_tag = m_request->GetBranch() + "-" + FloatingFieldText(m_request->Fields().trader) + "-" + m_request->GetStation() +
          "-" + GetId();
}

// The watches go first, so the manager keeps no registration for a dead order; then the model is
// unregistered and its pointer back to this order cleared before the model itself is destroyed.
COFloatingOrder::~COFloatingOrder() {
  if (m_watching)
    UnregisterAll();
  if (m_model) {
    m_model->Unregister();
    m_model->SetFloatingOrder(nullptr);
  }
}

void COFloatingOrder::StartWatching() {
  const COEExecution execution(m_tag);
  const COEOrderState orderState(m_tag);
  const COETimer timer(kFloatingTimerMs);
  Manager().Register(this, &execution);
  Manager().Register(this, &orderState);
  Manager().Register(this, &timer);
  m_watching = true;
  // The state must be active before the model updates, since UpdatePrice ignores prices in any
  // other state.
  m_state = kCoActive;
  m_stateText = "Started";
  if (m_model)
    m_model->Update();
}

// The events are made again from the same tag and interval as in StartWatching; a change to one
// method must be made in the other.
void COFloatingOrder::UnregisterAll() {
  const COEExecution execution(m_tag);
  const COEOrderState orderState(m_tag);
  const COETimer timer(kFloatingTimerMs);
  Manager().Unregister(this, &execution);
  Manager().Unregister(this, &orderState);
  Manager().Unregister(this, &timer);
  m_watching = false;
}

void COFloatingOrder::SetState(int state, std::string text) {
  // The m_watching test lets a final state be set more than once without unregistering twice.
  if ((state == kCoDone || state == kCoFailed) && m_watching)
    UnregisterAll();
  m_state = state;
  m_stateText = std::move(text);
}

int COFloatingOrder::GetState(std::string *text) const {
  if (text)
    *text = m_stateText;
  return m_state;
}

bool COFloatingOrder::CanChangePrice() const { return m_model && m_model->CanChangePrice(); }

std::string COFloatingOrder::GetModelCurrency() const { return m_model ? m_model->GetCurrency() : std::string(); }

// The order is looked up by name on each use, so no pointer is kept to an order that may have
// gone. Null until a first acknowledgement has named one.
DotOrder *COFloatingOrder::GetCurrentOrder() {
  return m_currentOrderName.empty() ? nullptr : m_services.FindOrder(m_currentOrderName);
}

EchoAttributes COFloatingOrder::GetEchoAttributes() {
  NewOrderRequest &request = *m_request;
  return {
      {"Ty", "FO"},
      {"Sym", request.GetSecurityKey(nullptr)},
      {"Br", request.GetBranch()},
      {"Sd", request.GetSideText()},
      {"Sta", Manager().GetHost().GetStationId()},
      {"Grp", GetId()},
      {"Route", request.GetRoute()},
      {"Acct", request.GetCustomer()},
      {"Tr", FloatingFieldText(request.Fields().trader)},
      {"Quant", std::to_string(request.GetQuantity())},
      {"Desc", m_model ? m_model->GetDescription() : std::string()},
  };
}

// Only asks for the cancel; the order becomes done later, when the router's answer is handled in
// OnStockOrderState. With an answer still awaited, the name held may be empty or about to be
// replaced, so ProcessStockEvent cancels whichever order is acknowledged.
bool COFloatingOrder::CancelOrder(bool confirm) {
  (void)confirm;
  m_state = kCoCancelPending;
  m_stateText = "Canceling";
  if (m_orderOut)
    return true; // the acknowledgement cancels it
  if (DotOrder *current = GetCurrentOrder())
    m_services.CancelOrder(*current);
  return true;
}

double COFloatingOrder::RoundForSide(double price, bool buy) const {
  const std::string symbol = m_request->GetSymbol();
  double rounded = 0;
  // A symbol with a hyphen skips the security's own tick and goes to the cent rounding below, as
  // does one for which the service answers 0.
  if (symbol.find('-') == std::string::npos) {
    const std::string side = m_request->GetSideText();
    rounded = m_services.RoundToSecurityTick(symbol, price, side.empty() ? ' ' : side[0]);
  }
  if (rounded == 0)
    rounded = RoundToTick(price, 0.01F, 2, !buy);
  return rounded;
}

bool COFloatingOrder::UpdatePrice(double buyPrice, double sellPrice) {
  // The counter belongs to the manager, so a price arriving while any of its floating orders is
  // inside this method is passed over, not just one for this order. The guard counts down on every
  // return.
  const InProgressScope guard(Manager().FloatingUpdateCounter());
  if (!guard.IsFirst()) {
    BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::UpdatePrice(): Already in function. Exiting.");
    return true;
  }
  if (m_state != kCoActive)
    return true;
  if (m_orderOut) {
    BugOutLog(4, kFloatingOrderSource, __LINE__,
              "COFloatingOrder::UpdatePrice(): We have an order out there.  Waiting");
    // The price itself is not kept: after the acknowledgement the model is asked again and gives
    // its price of that moment.
    m_repricePending = true;
    return true;
  }
  const std::string side = m_request->GetSideText();
  // A missing side, or one that doesn't start with B, takes the sell price.
  const bool buy = !side.empty() && side[0] == 'B';
  double price = buy ? buyPrice : sellPrice;
  // No quote gives no price: an order at 0 would be a market order or
  // nonsense; the next tick tries again.
  if (!(price > 0) || !std::isfinite(price)) {
    BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::UpdatePrice(): No price for %s; nothing sent.",
              m_tag.c_str());
    return true;
  }
  // Set before anything is sent, so an answer that came back during the send would already be
  // expected. Each path below that sends nothing clears it again.
  m_orderOut = true;
  if (const double rounded = RoundForSide(price, buy); rounded > 0)
    price = rounded;
  // The price goes through its text form and back, so the number compared with the working limit
  // is the one the request carries.
  price = std::strtod(dov::FormatPriceText(price).c_str(), nullptr);
  m_request->SetPriceText(dov::FormatPriceText(price).c_str());

  DotOrder *working = GetCurrentOrder();
  if (working) {
    BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::UpdatePrice(): We already have existing order.");
    if (!ChangeWorkingOrder(*working, price))
      m_orderOut = false;
    return true;
  }
  BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::UpdatePrice(): We need to send a new order.");
  if (!SendNewStockOrder()) {
    // Nothing went out, so no answer will come to clear the flag. A failed first send ends the
    // order, while a price change that isn't sent leaves it active.
    m_orderOut = false;
    SetState(kCoFailed, "Failed to send order");
  }
  return true;
}

// True when a change went out and its acknowledgement is awaited.
bool COFloatingOrder::ChangeWorkingOrder(DotOrder &working, double price) {
  const double limit = working.GetLimitPrice();
  // Both prices are compared in whole cents after adding half a cent. Against a limit of 10.25, a
  // price of 10.254 gives 1025 on both sides and nothing is sent, while 10.256 gives 1026 and goes
  // on to a replace.
  if (static_cast<long long>((limit + 0.005) * 100) == static_cast<long long>((price + 0.005) * 100)) {
    BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::UpdatePrice(): Price hasn't changed.");
    return false;
  }
  DotOrder *replacing = working.GetReplacingOrder();
  // A replace goes only to an order with a time number, shares left and a positive limit, with no
  // cancel pending and no earlier replacement still holding shares. Otherwise the model is told to
  // take its price back, and a later update can try again.
  if (working.GetTimeNumber() == 0 || working.GetLeavesQuantity() <= 0 || !(limit > 0) ||
      working.GetPendingCancelQuantity() >= 1 || (replacing && replacing->GetLeavesQuantity() > 0)) {
    if (m_model)
      m_model->RevertPrice();
    return false;
  }
  BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::UpdatePrice(): Sending Cxl/Replace.");
  // The router reads the price without thousands separators.
  std::string priceText = dov::FormatMoney2(price, false);
  std::erase(priceText, ',');
  OrderRepricer *repricer = Manager().GetHost().GetOrderRepricer();
  // A host without a repricer is handled like a refused change: the model reverts and the caller
  // clears m_orderOut.
  if (repricer && repricer->ChangeOrderPrice(working, priceText)) {
    BugOutLog(4, kFloatingOrderSource, __LINE__,
              "COFloatingOrder::UpdatePrice(): Change price for %s sent with tag %s.", priceText.c_str(),
              m_tag.c_str());
    return true;
  }
  BugOutLog(4, kFloatingOrderSource, __LINE__,
            "COFloatingOrder::UpdatePrice(): Change price for %s with tag %s CANCELLED.  Not sent.", priceText.c_str(),
            m_tag.c_str());
  if (m_model)
    m_model->RevertPrice();
  return false;
}

bool COFloatingOrder::SendNewStockOrder() {
  // The tag has to be in the order text before the send, since it is what leads the router's
  // answers back here.
  m_request->SetOtherItems(WithFloatingTag(m_request->GetOtherItems(), m_tag));
  if (!m_services.SendNewOrder(*m_request))
    return false;
  BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::UpdatePrice(): Order sent with tag %s.",
            m_tag.c_str());
  return true;
}

bool COFloatingOrder::ProcessEvent(const ConditionalOrderEvent &event) { return ProcessStockEvent(event); }

bool COFloatingOrder::ProcessStockEvent(const ConditionalOrderEvent &event) {
  // A cancel was asked for while an order was out, and this acknowledgement is the first chance to
  // carry it out. The event then goes on to the switch, where OnStockOrderState clears m_orderOut.
  if (m_state == kCoCancelPending && event.GetType() == kCoeOrderState) {
    const auto &data = static_cast<const COEOrderState &>(event).GetData();
    if (data.state == kOrderAcknowledged && data.order) {
      m_currentOrderName = data.order->GetOrderKey();
      m_services.CancelOrder(*data.order);
    }
  }
  // A done or failed order takes no more events and answers false; while it is active or canceling
  // every event is answered true, even one that changes nothing.
  if (m_state != kCoActive && m_state != kCoCancelPending)
    return false;
  switch (event.GetType()) {
  case kCoeExecution: {
    const auto &data = static_cast<const COEExecution &>(event).GetData();
    int quantity = 0;
    if (!data.order || !ReadExecutionQuantity(data.quantity, quantity))
      return true;
    if (data.order->IsStock() && !m_currentOrderName.empty() && data.order->GetOrderKey() == m_currentOrderName) {
      // An execution ends the order only when it equals the shares left: 100 against 100 left is
      // done, 40 against 100 left changes no state here.
      if (quantity == data.order->GetLeavesQuantity())
        SetState(kCoDone, "Done");
    } else {
      BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::ProcessEvent() Unknown execution: %s",
                data.order->GetOrderKey().c_str());
    }
    return true;
  }
  case kCoeOrderState: {
    const auto &data = static_cast<const COEOrderState &>(event).GetData();
    if (data.order && data.order->IsStock())
      OnStockOrderState(data.order, data.state, data.text);
    return true;
  }
  case kCoeTimer:
    // The timer makes the model look again even when no quote has moved, which also retries a
    // price that could not be sent earlier.
    if (m_model)
      m_model->Update();
    return true;
  default:
    return true;
  }
}

// Acknowledgements and rejects count only while m_orderOut says one is awaited; cancels count only
// for the current order. Any other code changes nothing.
void COFloatingOrder::OnStockOrderState(DotOrder *order, int code, const std::string &text) {
  const std::string name = order->GetOrderKey();
  switch (code) {
  case kOrderAcknowledged:
    BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::ProcessEvent() Got ack notification");
    if (!m_orderOut) {
      BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::ProcessEvent() We did not expect an ack");
      return;
    }
    BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::ProcessEvent() Updating current order");
    // Whichever order was acknowledged becomes the current one, so after a replace the name moves
    // on to the replacement.
    m_currentOrderName = name;
    m_orderOut = false;
    if (m_state == kCoActive && m_repricePending) {
      // Cleared before the update, because the update can send a new price and a further one can
      // then set the flag again. A canceling order skips this and is not repriced.
      m_repricePending = false;
      if (m_model)
        m_model->Update();
    }
    return;
  case kOrderRejected:
    if (!m_orderOut) {
      BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::ProcessEvent() We did not expect a reject");
      return;
    }
    // The first order's reject comes before any acknowledgement names it:
    // with no current order it can only be the pending send.
    if (m_currentOrderName.empty() || name == m_currentOrderName) {
      // With no order left to work at the router, the whole floating order fails and keeps the
      // router's reason in its text.
      m_orderOut = false;
      SetState(kCoFailed, "Rejected: " + text);
      return;
    }
    // A refused price change: the working order stands at its old price
    // and the next update tries again.
    BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::ProcessEvent() Price change %s rejected: %s",
              name.c_str(), text.c_str());
    m_orderOut = false;
    if (m_model)
      m_model->RevertPrice();
    // A cancel asked for while the change was out goes to the order that
    // still works.
    if (m_state == kCoCancelPending) {
      // If the order still has shares they are cancelled and the state waits for that answer; if
      // it is gone or fully used up, nothing remains to cancel and the order is done.
      DotOrder *current = GetCurrentOrder();
      if (current && current->GetLeavesQuantity() > 0)
        m_services.CancelOrder(*current);
      else
        SetState(kCoDone, "Done");
    }
    return;
  case kOrderCancelledInFull:
    // Once a replacement has been acknowledged, a late cancel notice for the order it replaced
    // carries the old name and must not end this one.
    if (name != m_currentOrderName) {
      BugOutLog(4, kFloatingOrderSource, __LINE__,
                "COFloatingOrder::ProcessEvent: cancel received on something other than current order");
      return;
    }
    // While a price change is out, the working order's end is its
    // replacement taking over, and a cancel the trader asked for meanwhile
    // is still owed to the replacement: the change's answer decides.
    if (m_orderOut)
      return;
    if (m_state == kCoCancelPending) {
      SetState(kCoDone, "Done");
      return;
    }
    // Nobody here asked for this cancel, so the order fails and stops watching instead of sending
    // itself again at the next price.
    SetState(kCoFailed, "Unsolicited cancel");
    BugOutLog(4, kFloatingOrderSource, __LINE__, "COFloatingOrder::ProcessEvent: received unsolicited cancel");
    return;
  default:
    return;
  }
}

COFloatingOrder *FindForeignCurrencyFloatingOrder(const ConditionalOrderManager &manager, const std::string &key) {
  // The cast gives null for an unknown key as well as for another kind of order, and it also
  // accepts the automatic-FX kind, which derives from this class.
  auto *order = dynamic_cast<COFloatingOrder *>(manager.FindOrder(key));
  // A basket's fair-price order floats too, in no currency of its own.
  return order && order->GetPricingModel() && !order->GetModelCurrency().empty() ? order : nullptr;
}

} // namespace qel
