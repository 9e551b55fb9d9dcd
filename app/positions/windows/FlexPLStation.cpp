/*
 * Answers the flexible P/L window's questions from the live order book, customer records and
 * settings. FactsOf copies one order into a FlexPLOrder, and both the window's walk over the
 * orders and the position notices go through it, so an order looks the same on either path.
 * FindTrackedParent serves the pair rows: it resolves the id that FactsOf stored in
 * trackedOrderId. The station registers itself for base currency changes when constructed,
 * forwards them to its holder, and closes the window and gives the slot back when destroyed.
 */
#include "app/positions/windows/FlexPLStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderFills.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/trading/windows/MessageBox.h"

namespace qel {

namespace {

// A parent's one strategy when it is a VWAP that tracks another parent.
const Strategy_VWAP *FlexPLTracker(MasterOrder &parent) {
  // A parent with two or more strategies is never treated as a tracker, even if one of them is a
  // tracking VWAP.
  if (parent.GetStrategyCount() != 1)
    return nullptr;
  // The cast gives null for a strategy of another class, and the next test then ends the search.
  const auto *vwap = dynamic_cast<const Strategy_VWAP *>(parent.zget_pStrategy());
  if (!vwap || vwap->GetStrategyType() != 1 || !vwap->m_firstSettings.TrackLizt)
    return nullptr;
  return vwap;
}

} // namespace

FlexPLStation::FlexPLStation(plat::WindowServices &services, Roles roles) : m_services(services), m_roles(roles) {
  // Without a listener registry the station still works, but base currency changes do not reach
  // the window.
  if (m_roles.listeners)
    m_roles.listeners->SetListener(BaseCurrencySlot::kFlexPL, this);
}

FlexPLStation::~FlexPLStation() {
  // Closing comes first, while the members the window may still ask through this station are
  // alive.
  m_holder.CloseAll();
  // The slot is cleared only if it still holds this station, so a listener that has since taken it
  // over stays registered.
  if (m_roles.listeners && m_roles.listeners->GetListener(BaseCurrencySlot::kFlexPL) == this)
    m_roles.listeners->SetListener(BaseCurrencySlot::kFlexPL, nullptr);
}

void FlexPLStation::OnOrderPositionChange(DotOrder &order, const std::string &secondAccount) {
  // With no window open the order is not even read, which spares building facts for each fill.
  if (m_holder.Window())
    m_holder.OnOrderPositionChange(FactsOf(order), secondAccount);
}

FlexPLOrder FlexPLStation::FactsOf(DotOrder &order) {
  FlexPLOrder facts;
  // Null for an ordinary order or a child; the rest of the method uses this pointer to choose
  // between the parent's own figures and the order's.
  MasterOrder *parent = order.HasMasterOrder() ? order.GetMasterOrder() : nullptr;
  facts.isParent = parent != nullptr;
  facts.isChild = order.HasSlaveOrder();
  facts.symbol = order.GetSymbol();
  facts.displaySymbol = order.GetDisplaySymbol();
  facts.quoteSymbol = order.GetQuoteSymbol();
  facts.account = order.GetAccount();
  facts.branch = order.GetBranch();
  if (const OrderData *data = order.GetOrderData())
    facts.trader = data->trader;
  facts.side = order.GetSide();
  facts.instruction = order.GetSideTextWithCover();
  // A parent gives its own name, a child gets the one looked up from its customer extra text, or
  // an empty one if the lookup fails. Any other order keeps the empty name.
  if (parent)
    facts.name = parent->GetName();
  else if (facts.isChild)
    facts.name = GetMasterNameOfSlave(order.GetCustomerExtra()).value_or(std::string());
  facts.sequence = order.GetSequence();
  facts.isOption = order.IsOption();
  facts.openClose = order.GetOpenClose();
  const Security *security = order.GetSecurity();
  const std::string currency = security ? security->GetCurrency() : std::string();
  // The option test wins over the currency test. A GBX price is in pence, so for a symbol such as
  // "ABC-X" 100 shares at 250 count as 100 * 250 * 0.01 = 250 pounds. A GBX symbol without '-'
  // keeps 1.
  facts.multiplier = facts.isOption ? 100 : facts.symbol.find('-') != std::string::npos && currency == "GBX" ? 0.01 : 1;
  // Only quantity and value come from the parent; the average price, fills and allocations below
  // are read from the order itself in both cases.
  if (parent) {
    facts.executedQuantity = parent->GetExecutedQuantity();
    facts.executedValue = parent->GetExecutedValue();
  } else {
    facts.executedQuantity = order.GetExecutedQuantity();
    facts.executedValue = order.GetExecutedValue();
  }
  facts.averagePrice = order.GetAveragePrice();
  const int32_t fills = order.GetFillCount();
  for (int32_t i = 0; i < fills; ++i) {
    const std::string status = order.GetFillStatusText(i);
    // Fills that are not to be counted are still copied, with counted false, so the reader has to
    // test that flag. An empty status text becomes 0.
    facts.executions.push_back({.price = order.GetFillPrice(i),
                                .quantity = order.GetFillQuantity(i),
                                .status = status.empty() ? char(0) : status.front(),
                                .counted = !order.IsFillFlagB(i)});
  }
  const int32_t parts = order.GetAllocationEntryCount();
  // Null entries are skipped, so the result can be shorter than the reported count.
  for (int32_t i = 0; i < parts; ++i)
    if (const OrderAllocationEntry *entry = order.GetAllocationEntry(i))
      facts.allocations.push_back({.account = entry->account, .quantity = entry->quantity});
  if (parent)
    if (const Strategy_VWAP *tracker = FlexPLTracker(*parent))
      facts.trackedOrderId = tracker->m_firstSettings.m_TrackLizt_ID;
  return facts;
}

int FlexPLStation::FlexOrderCount() { return m_roles.orders.MainOrders().GetOrderCount(); }

bool FlexPLStation::FlexOrderAt(int index, FlexPLOrder &order) {
  DotOrder *found = m_roles.orders.MainOrders().GetOrderAt(index);
  if (!found)
    return false;
  // The caller's order is written only on success; on false it keeps its former contents.
  order = FactsOf(*found);
  return true;
}

bool FlexPLStation::FindTrackedParent(const std::string &id, FlexPLPairLeg &leg) {
  // The conditional-orders grain is rare and small: a walk over the orders
  // finds the parent filed under the id.
  const int32_t count = m_roles.orders.MainOrders().GetOrderCount();
  for (int32_t i = 0; i < count; ++i) {
    DotOrder *order = m_roles.orders.MainOrders().GetOrderAt(i);
    MasterOrder *parent = order && order->HasMasterOrder() ? order->GetMasterOrder() : nullptr;
    // The first parent whose key equals the id exactly is taken, and orders without a parent are
    // passed over.
    if (!parent || parent->GetKey() != id)
      continue;
    // A leg mixes two sources: name and executed figures come from the parent, symbols and side
    // from the order that holds it.
    leg = FlexPLPairLeg{.name = parent->GetName(),
                        .symbol = order->GetSymbol(),
                        .displaySymbol = order->GetDisplaySymbol(),
                        .quoteSymbol = order->GetQuoteSymbol(),
                        .side = order->GetSide(),
                        .executedQuantity = parent->GetExecutedQuantity(),
                        .executedValue = parent->GetExecutedValue()};
    return true;
  }
  return false;
}

std::optional<FlexPLCustomerIds> FlexPLStation::CustomerIds(const std::string &account) {
  const CustomerRecord *record = m_roles.customers.FindKtwCustomer(account);
  if (!record)
    return std::nullopt;
  return FlexPLCustomerIds{.ownerId = record->owner, .brokerId = record->ib};
}

bool FlexPLStation::IsKnownFxPair(const std::string &pair) { return m_roles.foundation.IsKnownFxPair(pair); }

std::string FlexPLStation::HomeBranch() { return m_roles.settings.branch; }

std::string FlexPLStation::LogonTrader() { return m_roles.foundation.GetTraderName(); }

bool FlexPLStation::ViewsAllQueues() { return m_roles.foundation.GetQueToView() == "ALL"; }

void FlexPLStation::ShowBranchStartWarning() {
  // Nothing here deletes the box: SetAutoDelete makes it delete itself, as it outlives this call.
  auto *box = new CMessageBox(
      m_services, "Results will be inconsistent when filtering on branch and searching for starting positions.",
      "Flex P&L", {});
  // Section and key must match kFlexPLConfirmRow letter for letter, since CFlexPL::OnGo reads that
  // setting before it asks for this warning.
  box->SetDontShowAgain("FlexPL", "ConfimBranchStartPos");
  box->SetAutoDelete(true);
  if (box->Create(0))
    box->ShowWindow(plat::kSwShow);
}

} // namespace qel
