/*
 * Answers the ticket's questions about master orders from the live order objects, handing back
 * plain structs instead of order pointers. Two methods build lists by walking the main order
 * collection, each with its own filters, while the keyed methods look their parent up again on
 * every call through Parent(). A master that can no longer be found therefore gives an empty or
 * false answer. The station holds nothing but its roles, several of them references, so the
 * objects behind them must outlive it.
 */
#include "app/trading/windows/StockPncMasterStation.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolQuantityOverrides.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/MasterOrderLookup.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/DeskNotices.h"

namespace qel {

namespace {

constexpr NumberSettingRow kStockPncAlertOnClearLinkRow = FlagRow("PointNClick", "AlertOnClearLink", "0");
constexpr NumberSettingRow kStockPncBalanceForMasterRow = FlagRow("PointNClick", "BalanceForMaster", "0");
constexpr NumberSettingRow kStockPncInitialQuantityRow =
    NumberRow("PointNClick", "InitialQuantity", "500", 0, std::numeric_limits<int32_t>::max());

// Key, name, symbol, side, price and quantities come from the parent itself; the rest comes from
// its underlying order, which may be null. Without that order the texts are empty, the sequence is
// 0, openClose is '\0' and covered and uncovered are both false, so one flag being false does not
// imply the other is true.
StockPncMasterFacts StockPncMasterFactsOf(MasterOrder &parent) {
  DotOrder *order = parent.GetOrder();
  return StockPncMasterFacts{.key = parent.GetKey(),
                             .name = parent.GetName(),
                             .symbol = parent.GetSymbol(),
                             .side = parent.GetSide(),
                             .sideDescription = order ? order->GetSideTextWithCover() : std::string(),
                             .priceText = parent.GetPriceText(),
                             .account = order ? order->GetAccount() : std::string(),
                             .branch = order ? order->GetBranch() : std::string(),
                             .sequence = order ? order->GetSequence() : 0,
                             .available = parent.GetAvailableQuantity(),
                             .openOnOpen = parent.GetOpenQuantityOnOpen(),
                             .openOnClose = parent.GetOpenQuantityOnClose(),
                             .customerExtra = order ? order->GetCustomerExtra() : std::string(),
                             .openClose = order ? order->GetOpenClose() : '\0',
                             .covered = order && order->IsCovered(),
                             .uncovered = order && order->IsUncovered()};
}

} // namespace

// An empty key is answered here without asking the lookup. The result may be null, so each caller
// tests it before use.
MasterOrder *StockPncMasterStation::Parent(const std::string &key) {
  return m_roles.parents && !key.empty() ? m_roles.parents->FindMasterOrder(key) : nullptr;
}

std::vector<StockPncMasterFacts> StockPncMasterStation::EligibleMasters(const std::string &symbol) {
  std::vector<StockPncMasterFacts> masters;
  // Without this exit an empty symbol would match orders whose own symbol is empty.
  if (symbol.empty())
    return masters;
  // Asked once with no account named. A yes lifts only the branch test below; the customer test
  // still applies to each order.
  const bool anyAccount = m_roles.rights.CanTradeAccount("");
  DotOrderCollection &orders = m_roles.orders.MainOrders();
  for (int32_t i = 0, n = orders.GetOrderCount(); i < n; ++i) {
    DotOrder *order = orders.GetOrderAt(i);
    // The symbol and the leaves quantity tested are the order's own, while the facts returned are
    // its parent's. An order with 0 leaves is dropped whatever its parent still has available.
    if (!order || order->GetSymbol() != symbol || order->GetLeavesQuantity() < 1)
      continue;
    MasterOrder *parent = order->GetMasterOrder();
    if (!parent || !m_roles.rights.IsMyCustomer(order->GetAccount()))
      continue;
    if (!anyAccount && !m_roles.branches.IsMyBranch(order->GetBranch()))
      continue;
    masters.push_back(StockPncMasterFactsOf(*parent));
  }
  return masters;
}

// Wider than EligibleMasters: there is no symbol, leaves or customer test, so a fully executed
// parent is still offered. Only the branch can exclude one.
std::vector<StockPncLinkOffer> StockPncMasterStation::LinkMasters() {
  std::vector<StockPncLinkOffer> offers;
  const bool anyAccount = m_roles.rights.CanTradeAccount("");
  DotOrderCollection &orders = m_roles.orders.MainOrders();
  for (int32_t i = 0, n = orders.GetOrderCount(); i < n; ++i) {
    DotOrder *order = orders.GetOrderAt(i);
    MasterOrder *parent = order ? order->GetMasterOrder() : nullptr;
    if (!parent)
      continue;
    // The branch rule reads the name's branch part, before its first '-'.
    const std::string &name = parent->GetName();
    // A name "AB-7" is tested as branch "AB". With no '-' the find gives npos and substr returns
    // the whole name, which is then tested as the branch.
    if (!anyAccount && !m_roles.branches.IsMyBranch(name.substr(0, name.find('-'))))
      continue;
    // A zero letter must become an empty string; std::string(1, '\0') would be a one-character
    // text that does not compare equal to "".
    const char instrument = order->GetInstrumentLetter();
    // The parent keeps no baseline of its own: it is worked from nothing.
    offers.push_back({.kind = StockPncLinkOffer::Kind::kMaster,
                      .station = order->GetStationID(),
                      .instrument = instrument ? std::string(1, instrument) : std::string(),
                      .total = parent->GetTotalQuantity(),
                      .baseline = 0,
                      .executed = parent->GetExecutedQuantity(),
                      .symbol = parent->GetSymbol(),
                      .priceText = parent->GetPriceText(),
                      .name = name,
                      .key = parent->GetKey()});
  }
  // Keys compare as text, so "M10" comes before "M2". Offers with equal keys stay in collection
  // order.
  std::stable_sort(offers.begin(), offers.end(),
                   [](const StockPncLinkOffer &a, const StockPncLinkOffer &b) { return a.key < b.key; });
  return offers;
}

std::optional<StockPncMasterFacts> StockPncMasterStation::FindMaster(const std::string &key) {
  MasterOrder *parent = Parent(key);
  if (!parent)
    return std::nullopt;
  return StockPncMasterFactsOf(*parent);
}

// False means either that the price is within the limit or that no parent was found; a caller that
// must tell these apart has to ask FindMaster first.
bool StockPncMasterStation::IsPriceOutside(const std::string &key, const std::string &priceText,
                                           const std::string &discretionItem) {
  MasterOrder *parent = Parent(key);
  return parent && parent->IsPriceOutsideLimit(priceText, discretionItem);
}

// True only when the parent is found, has a manager and returns a child order. The tests run in
// that order, so nothing is sent for a parent without a manager. The params go on by non-const
// reference, so they should not be assumed unchanged afterwards.
bool StockPncMasterStation::SendChild(const std::string &key, SlaveOrderParams &params) {
  MasterOrder *parent = Parent(key);
  return parent && parent->GetManager() && parent->SendNewSlaveOrder(params) != nullptr;
}

// The child option is what sets this apart from an ordinary route lookup in the same destination
// table.
std::string StockPncMasterStation::ResolveChildDestination(const std::string &route, const std::string &symbol) {
  return m_roles.appliers.Destinations().ResolveDestination(route, symbol, {.child = true});
}

void StockPncMasterStation::SendNotice(const std::string &text) {
  if (m_roles.notices)
    m_roles.notices->SendDeskNotice(NoticeArgs{.text = text,
                                               .errorLevel = 4,
                                               .branch = m_roles.foundation.GetBranch(),
                                               .station = m_roles.foundation.GetStationId()});
}

std::optional<std::string> StockPncMasterStation::PerSymbolQuantity(const std::string &symbol) {
  return m_roles.quantities ? m_roles.quantities->InitialQuantityOverride(symbol) : std::nullopt;
}

// The rows are read on each call and nothing is kept here; the two flags turn any nonzero number
// into true.
StockPncMasterSettings StockPncMasterStation::MasterSettings() {
  return {.alertOnClearLink = ReadSetting(kStockPncAlertOnClearLinkRow) != 0,
          .balanceForMaster = ReadSetting(kStockPncBalanceForMasterRow) != 0,
          .initialQuantity = ReadSetting(kStockPncInitialQuantityRow)};
}

} // namespace qel
