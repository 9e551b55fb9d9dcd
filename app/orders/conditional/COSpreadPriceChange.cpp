/*
 * Changes the price of a working spread by waiting for its legs to be cancelled and then sending a
 * new spread for the cancelled quantity. StartWatching registers for the cancel of each leg,
 * ProcessEvent strikes off legs as their cancels arrive, and the last one triggers SendSpread.
 * That method looks the spread and its legs up again, checks credit, builds the whole replacement
 * and only then sends. Cancelling the legs is not done here. AddSpreadPriceChange, the manager's
 * entry point, first retires earlier changes of the same spread.
 */
#include "app/orders/conditional/COSpreadPriceChange.h"

#include <algorithm>
#include <utility>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/orders/DotOrder.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/SpreadMessage.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kSource = "COSpreadPriceChange";
constexpr const char *kNotHookedUp = "You are not hooked up to the server.  Error sending Spread Order.";
constexpr const char *kNoSpreadIds =
    "You have sent your maximum allowable spread orders for the day.  Please call KTW for more information.";
// The router keeps group, trader and station items of at most 7 characters.
constexpr size_t kMaxItemText = 7;

// Shorter text comes back whole, and "ABCDEFGHI" becomes "ABCDEFG".
std::string Cut(const std::string &text) { return text.substr(0, kMaxItemText); }

} // namespace

COSpreadPriceChange::COSpreadPriceChange(ConditionalOrderManager &manager, SpreadRepriceDesk &desk,
                                         const RepriceSpread &spread, std::string newPrice)
    : ConditionalOrder(manager, nullptr), m_desk(desk), m_spread(spread), m_newPrice(std::move(newPrice)) {}

COSpreadPriceChange::~COSpreadPriceChange() {
  // Walks the legs actually registered, so an object that never started watching withdraws
  // nothing.
  for (const std::string &leg : m_watched) {
    const COECancel watch(leg);
    Manager().Unregister(this, &watch);
  }
}

void COSpreadPriceChange::StartWatching() {
  // m_watched doubles as the started flag, so a second call does not register the legs twice.
  if (!m_watched.empty())
    return;
  for (const std::string &leg : m_spread.legKeys) {
    const COECancel watch(leg);
    Manager().Register(this, &watch);
    m_watched.push_back(leg);
    m_awaiting.insert(leg);
    DotOrder *order = m_desk.FindOrder(leg);
    // A leg with nothing open has nothing to cancel: there is no cancelled
    // quantity to send again.
    if (m_state == kCoActive && (!order || order->GetLeavesQuantity() <= 0)) {
      m_state = kCoCancelled;
      m_stateText = "Spread already done";
    }
  }
}

EchoAttributes COSpreadPriceChange::GetEchoAttributes() {
  return {{"Ty", "SpreadPriceChange"}, {"Br", m_spread.branch},    {"Sta", m_spread.station}, {"Grp", m_spread.group},
          {"Route", m_spread.route},   {"Acct", m_spread.account}, {"NewPrice", m_newPrice}};
}

int COSpreadPriceChange::GetState(std::string *text) const {
  if (text)
    *text = m_stateText;
  return m_state;
}

bool COSpreadPriceChange::CancelOrder(bool confirm) {
  if (m_state != kCoActive)
    return false;
  if (confirm && !m_desk.AskYesNo("Are you sure you want to cancel this spread price change?"))
    return false;
  // Ends the waiting only: leg cancels that arrive later no longer send a replacement, and the
  // legs themselves are left as they are.
  m_state = kCoCancelled;
  return true;
}

// Collects leg cancels until none is awaited. With legs A and B, the cancel of A leaves B in
// m_awaiting and returns; the cancel of B empties the set and sends the spread.
bool COSpreadPriceChange::ProcessEvent(const ConditionalOrderEvent &event) {
  if (m_state != kCoActive)
    return false;
  if (event.GetType() != kCoeCancel)
    return true;
  const auto *cancel = dynamic_cast<const COECancel *>(&event);
  if (!cancel)
    return true;
  const COECancelData &data = cancel->GetData();
  // A cancel with zero quantity gives nothing to send again, so one such leg fails the whole
  // change, whatever the other legs reported.
  if (data.quantity == 0) {
    m_state = kCoFailed;
    m_stateText = "TLTC";
    BugOutLog(4, kSource, __LINE__, "COSpreadPriceChange::ProcessEvent: TLTC for %s", GetKey().c_str());
    return true;
  }
  // Erasing a key that is already gone does nothing, so a repeated cancel of one leg cannot stand
  // in for another.
  m_awaiting.erase(cancel->GetKey());
  if (!m_awaiting.empty())
    return true;
  // The key and quantity of this last cancel go along because SendSpread uses them in place of
  // that leg's own cancelled quantity.
  if (SendSpread(cancel->GetKey(), data.quantity)) {
    m_state = kCoDone;
    m_stateText.clear();
    BugOutLog(4, kSource, __LINE__, "COSpreadPriceChange::ProcessEvent: Spread sent for %s", GetKey().c_str());
  } else {
    m_state = kCoFailed;
    m_stateText = "Could not send spread";
    BugOutLog(4, kSource, __LINE__, "COSpreadPriceChange::ProcessEvent: Error sending spread for %s", GetKey().c_str());
  }
  return true;
}

// Checks the legs as one batch, so credit is judged for the spread as a whole. legs and quantities
// are parallel: quantities[i] belongs to legs[i].
bool COSpreadPriceChange::CheckCreditLimit(const RepriceSpread &spread, const std::vector<DotOrder *> &legs,
                                           const std::vector<int32_t> &quantities, const std::string &route) {
  dov::CreditCheckBatch batch;
  for (size_t i = 0; i < legs.size(); ++i) {
    NewOrderRequest request = m_desk.LegRequest(*legs[i]);
    const std::string key = request.GetSecurityKey(nullptr);
    const std::string side = request.GetSideText();
    // Any side that does not begin with 'B', an empty one included, is counted as a sale.
    batch.AddOrder(!side.empty() && side[0] == 'B' ? "Buy" : "Sell", quantities[i], key, m_desk.CreditPrice(key),
                   spread.account, route.c_str());
  }
  return m_desk.CheckCredit(batch, {.caller = SpreadCreditCaller::PriceChange,
                                    .account = spread.account,
                                    .branch = spread.branch,
                                    .station = spread.station,
                                    .priceText = spread.priceText,
                                    .destination = route});
}

// Returns true when the replacement went out completely. False does not mean that nothing was
// sent: when legs travel as separate orders, the header and some legs may already be out. The
// caller marks the change failed in both cases.
bool COSpreadPriceChange::SendSpread(const std::string &eventLeg, double eventQuantity) {
  // Looked up by key at sending time, because the spread may have gone while the cancels were
  // awaited. Its quantities, taken from this result, decide the size below.
  const std::optional<RepriceSpread> found = m_desk.FindSpread(m_spread.key);
  if (!found) {
    BugOutLog(1, kSource, __LINE__, "COSpreadPriceChange::SendSpread: spread %s is gone", m_spread.key.c_str());
    return false;
  }
  const RepriceSpread &spread = *found;
  std::vector<DotOrder *> legs;
  std::vector<int32_t> quantities;
  for (const std::string &key : spread.legKeys) {
    DotOrder *leg = m_desk.FindOrder(key);
    if (!leg) {
      BugOutLog(1, kSource, __LINE__, "COSpreadPriceChange::SendSpread: leg %s of %s is gone", key.c_str(),
                spread.key.c_str());
      return false;
    }
    legs.push_back(leg);
    // The leg whose cancel triggered the send takes the event's quantity; the others, whose
    // cancels came earlier, take the cancelled quantity on their orders.
    quantities.push_back(key == eventLeg ? static_cast<int32_t>(eventQuantity) : leg->GetCancelledQuantity());
  }
  const std::string legRoute = m_desk.RouteOfOutQueue(spread.route);
  if (!CheckCreditLimit(spread, legs, quantities, legRoute))
    return false;
  if (!m_desk.PassesCreditGate(spread.branch))
    return false;

  // Drawn after the credit checks, so a spread refused there does not ask for an id. An empty id
  // means none could be had.
  const std::string id = m_desk.MakeSpreadId();
  if (id.empty()) {
    m_desk.ShowError(kNoSpreadIds);
    return false;
  }
  // What was neither executed nor is still working: a spread of 10 with 4 executed and 0 leaves is
  // sent again for 6.
  const int32_t quantity = spread.quantity - spread.leaves - spread.executed;
  if (quantity <= 0) {
    BugOutLog(1, kSource, __LINE__, "COSpreadPriceChange::SendSpread: nothing of %s was cancelled", spread.key.c_str());
    return false;
  }
  const std::string trader = m_desk.GetTraderId();
  const std::string station = m_desk.GetStationId();
  RouterSpreadReplacement replacement{.destination = spread.route,
                                      .fields = {.quantity = quantity,
                                                 .price = m_newPrice,
                                                 .branch = spread.branch,
                                                 .account = spread.account,
                                                 .trader = trader,
                                                 .station = station,
                                                 .group = id,
                                                 .allOrNone = spread.allOrNone,
                                                 .timeInForce = spread.timeInForce,
                                                 .legCount = static_cast<int>(legs.size()),
                                                 .symbol = spread.symbol},
                                      .legsInside = IsSpreadRoute(spread.route),
                                      .legs = {}};
  // Tested before any leg is built; a non-empty answer names the refused field, which is shown to
  // the user.
  if (const std::string refused = RouterOutbox::RefusedSpreadField(replacement.fields); !refused.empty()) {
    m_desk.ShowError(SpreadFieldRefusal(refused));
    return false;
  }

  // Every leg is built before anything leaves: a leg that cannot be built
  // sends nothing.
  std::vector<NewOrderRequest> requests;
  // Starts from the desk's request for the existing leg, then replaces the group, trader, station
  // and quantity. The group item ties the leg to the new spread rather than the old one.
  for (size_t i = 0; i < legs.size(); ++i) {
    NewOrderRequest request = m_desk.LegRequest(*legs[i]);
    request.SetPingID(Cut(id));
    request.SetTrader(Cut(trader));
    request.SetStation(Cut(station));
    request.SetQuantity(quantities[i]);
    request.SetOtherItems(RemoveTokenValue(request.GetOtherItems(), "OT"));
    if (replacement.legsInside) {
      dov::ZovevOrder record;
      if (!request.ToZovevOrder(record, station)) {
        BugOutLog(1, kSource, __LINE__, "COSpreadPriceChange::SendSpread: leg %zu of %s cannot be built; not sent",
                  i + 1, spread.key.c_str());
        return false;
      }
      // Filled only for the form with legs inside; otherwise replacement.legs stays empty and the
      // requests are sent one by one.
      replacement.legs.push_back(std::move(record));
    }
    requests.push_back(std::move(request));
  }

  BugOutLog(2, kSource, __LINE__, "COSpreadPriceChange::SendSpread %s at %s to %s%s", id.c_str(), m_newPrice.c_str(),
            spread.route.c_str(), replacement.legsInside ? " with its legs inside" : "");
  if (const int sent = m_desk.SendReplacement(replacement); sent != RouterOutbox::kSent) {
    // A refused replacement (a leg the dialect could not write) told the
    // user as it refused it.
    if (sent == RouterOutbox::kRefused)
      BugOutLog(1, kSource, __LINE__, "COSpreadPriceChange::SendSpread: %s could not be written; not sent",
                spread.key.c_str());
    else
      m_desk.ShowError(kNotHookedUp);
    return false;
  }
  // The legs went with the message, so falling through to the loop below would send them a second
  // time.
  if (replacement.legsInside)
    return true;
  // The router's order stays: the header, then each leg. A leg that fails
  // stops the rest; what went stays working.
  for (size_t i = 0; i < requests.size(); ++i) {
    // Here i counts the legs already sent: if the third of four fails, i is 2 and the log reads "2
    // of 4 legs".
    if (!m_desk.SendNewOrder(requests[i], legRoute)) {
      BugOutLog(1, kSource, __LINE__, "COSpreadPriceChange::SendSpread: spread %s sent with %zu of %zu legs",
                id.c_str(), i, requests.size());
      return false;
    }
  }
  return true;
}

// Returns an empty string without adding anything when the gate is closed.
std::string ConditionalOrderManager::AddSpreadPriceChange(SpreadRepriceDesk &desk, const RepriceSpread &spread,
                                                          const std::string &newPrice) {
  BugOutLog(4, "ConditionalOrderManager", __LINE__,
            "ConditionalOrderManager::AddSpreadPriceChange() called,changing %s price to %s", spread.key.c_str(),
            newPrice.c_str());
  if (!IsGateOpen())
    return {};
  for (const auto &[key, order] : m_orders) {
    auto *change =
        order && order->GetKind() == kCoSpreadPriceChange ? dynamic_cast<COSpreadPriceChange *>(order.get()) : nullptr;
    if (change && change->GetSpreadKey() == spread.key)
      change->CancelOrder(false);
  }
  return AddConditionalOrder(std::make_unique<COSpreadPriceChange>(*this, desk, spread, newPrice), false);
}

} // namespace qel
