/*
 * Answers an option ladder's requests by passing each one to the role that owns the data, and
 * turns the replies into the ladder's own small structs. Quote subscriptions go through the chains
 * or, where present, their releases object. Orders and positions both start from FindSeries. Order
 * names handed out by OwnOrders are the keys that OrderRouteName and CancelOrderByName look up
 * again. Optional roles are null-checked, and their absence gives an empty, zero or false answer
 * or a fallback.
 */
#include "app/trading/windows/OptionLadderStation.h"

#include <cstdint>
#include <limits>

#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/PointNClickColors.h"
#include "app/foundation/SettingsTable.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/OptionGreeks.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/trading/windows/OptionChainStation.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/ui/context/CompanionWindows.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowArea.h"

namespace qel {

namespace {

// The largest value that the int32_t casts in LadderSettings can carry.
constexpr int64_t kOptionLadderQuantityMax = std::numeric_limits<int32_t>::max();

// The ladder's own keys; the max show's is shared with the option tickets.
constexpr NumberSettingRow kOptionLadderInitialQuantityRow =
    NumberRow("OptionPointNClick", "InitialQuantity", "10", 0, kOptionLadderQuantityMax);
constexpr TextSettingRow kOptionLadderMaxShowRow = TextRow("OptionPointNClick", "MaxShowQuantity");
// The lower number is 1 here but 0 for the initial quantity, since a step of 0 would leave a
// quantity where it was.
constexpr NumberSettingRow kOptionLadderIncrementQuantityRow =
    NumberRow("OptionPointNClick", "IncrementQuantity", "10", 1, kOptionLadderQuantityMax);

} // namespace

// This body runs before m_open and m_roles are destroyed, so a ladder that calls back while
// closing still finds both.
OptionLadderStation::~OptionLadderStation() { m_open.CloseAll(); }

OptionLadderSettings OptionLadderStation::LadderSettings() {
  OptionLadderSettings settings;
  settings.initialQuantity = static_cast<int32_t>(ReadSetting(kOptionLadderInitialQuantityRow));
  settings.maxShowQuantity = ReadSetting(kOptionLadderMaxShowRow);
  settings.incrementQuantity = static_cast<int32_t>(ReadSetting(kOptionLadderIncrementQuantityRow));
  // Just the value 1 counts as on for these two flags; other values read as off.
  settings.routeAwayByDefault = m_roles.settings.routeAwayByDefault == 1;
  settings.confirmCancel = m_roles.settings.confirmCancel == 1;
  return settings;
}

const OptionChainFeedView *OptionLadderStation::LadderFeed() { return &m_roles.chains.ChainFeed(); }

void OptionLadderStation::SubscribeLadder(const std::string &symbol, const std::string &key, plat::WindowId window) {
  m_roles.chains.Subscribe(symbol, key, window);
}

void OptionLadderStation::UnsubscribeLadder(const std::string &symbol, const std::string &key, plat::WindowId window) {
  // The releases object is told the ladder's window kind, which the chains' own call does not
  // take.
  if (m_roles.releases)
    m_roles.releases->UnsubscribeFor(COptionPointNClickLite::kKind, symbol, key, window);
  else
    m_roles.chains.Unsubscribe(symbol, key, window, false);
}

void OptionLadderStation::SubscribeSeries(const std::string &series, const std::string &key, plat::WindowId window,
                                          bool subscribe) {
  // Only dropping a series goes through the releases object. Subscribing goes to the chains even
  // when that object is present.
  if (!subscribe && m_roles.releases)
    m_roles.releases->DropOptionsFor(COptionPointNClickLite::kKind, {series}, key, window);
  else
    m_roles.chains.SubscribeOptions({series}, key, window, subscribe);
}

std::optional<SeriesPosition> OptionLadderStation::FindSeries(const std::string &account, const std::string &series) {
  // No positions, an empty account and an unknown customer all give nullopt, so OwnOrders returns
  // an empty list and Position returns 0.
  CustomerIndividual *customer =
      m_roles.positions && !account.empty() ? m_roles.positions->FindCustomer(account.c_str()) : nullptr;
  return customer ? customer->FindSeries(series) : std::nullopt;
}

std::vector<LadderOwnOrder> OptionLadderStation::OwnOrders(const std::string &account, const std::string &series) {
  std::vector<LadderOwnOrder> orders;
  const std::optional<SeriesPosition> held = FindSeries(account, series);
  if (!held)
    return orders;
  for (DotOrder *order : held->orders) {
    if (!order)
      continue;
    // The name is the order key, which a ladder can later pass to CancelOrderByName or
    // OrderRouteName.
    orders.push_back({.name = order->GetOrderKey(),
                      .instrument = order->GetInstrumentLetter(),
                      .buy = order->IsBuy(),
                      .priceText = order->GetPriceText(),
                      .leaves = static_cast<int32_t>(order->GetLeavesQuantity()),
                      .hasMaster = order->GetMasterOrder() != nullptr,
                      .route = order->GetRoute(),
                      .boothId = order->GetTag5152()});
  }
  return orders;
}

int64_t OptionLadderStation::Position(const std::string &account, const std::string &series) {
  const std::optional<SeriesPosition> held = FindSeries(account, series);
  return held ? held->Quantity() : 0;
}

std::string OptionLadderStation::OrderRouteName(const std::string &orderName) {
  DotOrder *order = m_roles.orders.FindOrderByKey(orderName.c_str());
  if (!order)
    return {};
  const std::string route = order->GetRoute();
  if (route.empty())
    return {};
  // The table runs from name to queue, so this searches it backwards and the first name with the
  // order's queue wins. A queue with no entry is returned as it stands.
  for (const auto &[name, queue] : m_roles.appliers.Destinations().OptionRoutes())
    if (queue == route)
      return name;
  return route;
}

bool OptionLadderStation::CancelOrderByName(const std::string &orderName, bool confirm, plat::WindowId) {
  // Without the order commands the order is not even looked up. A true result means that the
  // cancel was handed on, not that the order is gone.
  DotOrder *order = m_roles.commands ? m_roles.orders.FindOrderByKey(orderName.c_str()) : nullptr;
  if (!order)
    return false;
  m_roles.commands->CancelOrder(order, confirm);
  return true;
}

LadderLevelColours OptionLadderStation::LevelColours() {
  // Without the colour tables the ladder still gets a full set of colours, from the table built
  // here. The first colour of each pair is used.
  const OptionPointNClickColors table =
      m_roles.colours ? m_roles.colours->OptionPointNClickColorScheme() : OptionPointNClickColorTable("");
  LadderLevelColours colours{};
  for (size_t level = 0; level < colours.size(); ++level)
    colours[level] = table[level].first;
  return colours;
}

std::optional<LadderGreeks> OptionLadderStation::SeriesGreeks(const std::string &series, double underlyingPrice) {
  RiskOptionPricer *pricer = m_roles.pricing ? m_roles.pricing->GetSharedCalculator() : nullptr;
  OptionGreeks greeks{};
  // The tests run left to right, so the calculator is not called when it is null or the series is
  // empty. A result other than 0 counts as failure and the greeks are dropped.
  if (!pricer || series.empty() || pricer->CalculateGreeks(series, underlyingPrice, greeks) != 0)
    return std::nullopt;
  return LadderGreeks{.delta = greeks.delta, .gamma = greeks.gamma, .impliedVolatility = greeks.impliedVolatility};
}

bool OptionLadderStation::OpenTimeAndSales(const std::string &symbol, const std::string &linkId) {
  return m_roles.windows &&
         m_roles.windows->Open(kTimeAndSalesKind, TimeAndSalesOpen{.symbol = symbol, .linkId = linkId}).opened;
}

bool OptionLadderStation::SwitchTimeAndSales(const std::string &symbol, const std::string &linkId) {
  // The time-and-sales windows are the quote watches' area's.
  auto *open = m_roles.windows ? m_roles.windows->FindOffered<TimeAndSalesCompanions>() : nullptr;
  // This redirects a window that is already linked and never opens one. False lets the caller tell
  // that nothing followed.
  return open && open->FollowLinkedSymbol(linkId, symbol);
}

} // namespace qel
