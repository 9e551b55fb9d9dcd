/*
 * Answers the option ladders' questions and passes on their subscriptions and cancels through
 * objects linked at construction. Those links are held as pointers or an optional, and each method
 * tests the ones it uses, because Drop clears them while ladder code may still call in. Own orders
 * and position both go through FindSeries, and the order keys handed out by OwnOrders are what
 * OrderRouteName and CancelOrderByName take back. The open ladder windows are held here too and
 * are closed before the links go.
 */
#include "app/ui/frame/FrameOptionLadder.h"

#include "app/document/BarDoc.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/PointNClickColors.h"
#include "app/foundation/SettingsTable.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/OptionGreeks.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/trading/windows/OptionChainStation.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/FrameSettings.h"

namespace qel {

namespace {

// The ladder's own keys; the max show's is shared with the option tickets.
constexpr NumberSettingRow kOptionLadderInitialQuantityRow =
    NumberRow("OptionPointNClick", "InitialQuantity", "10", 0, frame_settings::kMax);
// Read as text and passed to the ladder unparsed, unlike the two quantities, which are numbers
// with bounds.
constexpr TextSettingRow kOptionLadderMaxShowRow = TextRow("OptionPointNClick", "MaxShowQuantity");
// The lower bound is 1 where the initial quantity's is 0: a ladder may start at zero, but a zero
// step is out of range.
constexpr NumberSettingRow kOptionLadderIncrementQuantityRow =
    NumberRow("OptionPointNClick", "IncrementQuantity", "10", 1, frame_settings::kMax);

} // namespace

// The document and the chains arrive as references, so they are set from the start; they become
// pointers only so that Drop can clear them. The other links may be null from the beginning.
FrameOptionLadder::FrameOptionLadder(CBarDoc &doc, const FrameDocumentRoles &roles, Links links)
    : m_doc(&doc), m_roles(roles), m_chains(&links.chains), m_releases(links.releases), m_positions(links.positions),
      m_colours(links.colours), m_pricing(links.pricing), m_ports(links.ports) {}

// Closing in the destructor's body keeps the links usable for a ladder that calls back while it
// closes.
FrameOptionLadder::~FrameOptionLadder() { m_open.CloseAll(); }

// The windows must close first. Were the links cleared before, an UnsubscribeLadder call from a
// closing ladder would find neither releases nor chains and quietly leave its subscription in
// place.
void FrameOptionLadder::Drop() {
  m_open.CloseAll();
  m_doc = nullptr;
  m_roles.reset();
  m_chains = nullptr;
  m_releases = nullptr;
  m_positions = nullptr;
  m_colours = nullptr;
  m_pricing = nullptr;
  m_ports = nullptr;
}

// The ladder's own keys are read even after Drop; the two document flags then keep the struct's
// defaults.
OptionLadderSettings FrameOptionLadder::LadderSettings() {
  OptionLadderSettings settings;
  settings.initialQuantity = static_cast<int32_t>(ReadSetting(kOptionLadderInitialQuantityRow));
  settings.maxShowQuantity = ReadSetting(kOptionLadderMaxShowRow);
  settings.incrementQuantity = static_cast<int32_t>(ReadSetting(kOptionLadderIncrementQuantityRow));
  if (m_roles) {
    const DocumentSettings &document = m_roles->settings;
    // Only the value 1 turns these flags on; a stored 2 reads as off.
    settings.routeAwayByDefault = document.routeAwayByDefault == 1;
    settings.confirmCancel = document.confirmCancel == 1;
  }
  return settings;
}

const OptionChainFeedView *FrameOptionLadder::LadderFeed() { return m_chains ? &m_chains->ChainFeed() : nullptr; }

void FrameOptionLadder::SubscribeLadder(const std::string &symbol, const std::string &key, plat::WindowId window) {
  if (m_chains)
    m_chains->Subscribe(symbol, key, window);
}

// The releases are preferred because they are told the window kind, which the chains' own call has
// no place for. Only one of the two paths runs, so a subscription is not released twice.
void FrameOptionLadder::UnsubscribeLadder(const std::string &symbol, const std::string &key, plat::WindowId window) {
  if (m_releases)
    m_releases->UnsubscribeFor(COptionPointNClickLite::kKind, symbol, key, window);
  else if (m_chains)
    m_chains->Unsubscribe(symbol, key, window, false);
}

// Subscribing goes through the chains in all cases; only dropping a series takes the releases'
// path when they are linked. Without them the chains get the call with subscribe false.
void FrameOptionLadder::SubscribeSeries(const std::string &series, const std::string &key, plat::WindowId window,
                                        bool subscribe) {
  if (!subscribe && m_releases)
    m_releases->DropOptionsFor(COptionPointNClickLite::kKind, {series}, key, window);
  else if (m_chains)
    m_chains->SubscribeOptions({series}, key, window, subscribe);
}

// No positions, an empty account, an unknown customer and a series the customer lacks all give the
// same "none".
std::optional<SeriesPosition> FrameOptionLadder::FindSeries(const std::string &account, const std::string &series) {
  CustomerIndividual *customer = m_positions && !account.empty() ? m_positions->FindCustomer(account.c_str()) : nullptr;
  return customer ? customer->FindSeries(series) : std::nullopt;
}

// Copies the values out of each order, so the ladder keeps no order pointers that could outlive
// the orders. Null entries in the list are skipped.
std::vector<LadderOwnOrder> FrameOptionLadder::OwnOrders(const std::string &account, const std::string &series) {
  std::vector<LadderOwnOrder> orders;
  const std::optional<SeriesPosition> held = FindSeries(account, series);
  if (!held)
    return orders;
  for (DotOrder *order : held->orders) {
    if (!order)
      continue;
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

// A flat position and an unknown series both read as 0.
int64_t FrameOptionLadder::Position(const std::string &account, const std::string &series) {
  const std::optional<SeriesPosition> held = FindSeries(account, series);
  return held ? held->Quantity() : 0;
}

// Turns the order's route back into its display name. With a table entry {"Alpha", "ALPQ"}, an
// order routed to "ALPQ" shows "Alpha"; one routed to an unlisted "XYZ" shows "XYZ". Empty text
// means there is no such order or it has no route.
std::string FrameOptionLadder::OrderRouteName(const std::string &orderName) {
  DotOrder *order = m_roles ? m_roles->mainOrders.FindOrderByKey(orderName.c_str()) : nullptr;
  if (!order)
    return {};
  const std::string route = order->GetRoute();
  if (route.empty())
    return {};
  // The first name wins if several share a queue.
  for (const auto &[name, queue] : m_roles->appliers.Destinations().OptionRoutes())
    if (queue == route)
      return name;
  return route;
}

// True means the order was found and handed to the document, not that it was cancelled: the
// outcome of CancelOrder is not looked at.
bool FrameOptionLadder::CancelOrderByName(const std::string &orderName, bool confirm, plat::WindowId) {
  DotOrder *order = m_roles && m_doc ? m_roles->mainOrders.FindOrderByKey(orderName.c_str()) : nullptr;
  if (!order)
    return false;
  m_doc->CancelOrder(order, confirm);
  return true;
}

// Takes the first colour of each pair. The loop is bounded by the ladder's levels, so the scheme's
// table must hold at least that many entries.
LadderLevelColours FrameOptionLadder::LevelColours() {
  const OptionPointNClickColors table =
      m_colours ? m_colours->OptionPointNClickColorScheme() : OptionPointNClickColorTable("");
  LadderLevelColours colours{};
  for (size_t level = 0; level < colours.size(); ++level)
    colours[level] = table[level].first;
  return colours;
}

std::optional<LadderGreeks> FrameOptionLadder::SeriesGreeks(const std::string &series, double underlyingPrice) {
  RiskOptionPricer *pricer = m_pricing ? m_pricing->GetSharedCalculator() : nullptr;
  OptionGreeks greeks{};
  // CalculateGreeks reports success as 0. It stands last in the test, so it runs only with a
  // calculator and a series, and greeks is read only after it succeeded.
  if (!pricer || series.empty() || pricer->CalculateGreeks(series, underlyingPrice, greeks) != 0)
    return std::nullopt;
  return LadderGreeks{.delta = greeks.delta, .gamma = greeks.gamma, .impliedVolatility = greeks.impliedVolatility};
}

bool FrameOptionLadder::OpenTimeAndSales(const std::string &symbol, const std::string &linkId) {
  return m_ports && m_ports->Open(kTimeAndSalesKind, TimeAndSalesOpen{.symbol = symbol, .linkId = linkId}).opened;
}

// Only redirects a window already open under the link id; false lets the caller decide whether to
// open one with OpenTimeAndSales.
bool FrameOptionLadder::SwitchTimeAndSales(const std::string &symbol, const std::string &linkId) {
  CTimeAndSalesDlgVector *open = m_ports ? m_ports->Context().Find<CTimeAndSalesDlgVector>() : nullptr;
  CTimeAndSalesDlg *linked = open ? open->FindByLinkId(linkId) : nullptr;
  return linked && linked->ShowLinkedSymbol(symbol);
}

} // namespace qel
