#pragma once
// What the cancel, change, cancel-all, hot-key and ping-route senders reach
// beyond the send path: the document's lists and switches, the blotter's
// selection, the spreads, crosses and parent orders, the hot-key table, the
// route boxes and the change dialogs. Each neighbour is one narrow interface
// that its own area implements; the document hands them over (each may stay
// null, and the senders then do without) and tests hand fakes.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/OrderEntryDialogs.h"

namespace dov {
class CreditCheckBatch;
}

namespace qel {

class COrderDetails;
class CreditLimitSession;
class CustomerPositionCollection;
class DotOrder;
class MasterOrder;
class StrategyTemplate;

// --- dialogs of the change and cancel commands (result 1 is OK)
struct CancelAllResult : DialogResult {
  std::string branch = "*";
  std::string customer = "*";
  std::string stock = "*";
  std::string trader = "*";
  std::string fromSequence = "*";
  std::string toSequence = "*";
  std::string basket;
  std::string route = "*";
  bool buys = true;
  bool sells = true;
  bool confirmEach = false;
  bool listed = true;
  bool otc = true;
  bool foreign = true;
  bool mexicanLocal = true;
  bool mexicanGlobal = true;
};

struct ChangeQuantityResult : DialogResult {
  // As typed; the sender reads and checks it.
  std::string quantityText;
};

struct ChangeOrderDetailsResult : DialogResult {
  std::string route;
  std::string maxShow;
  std::string peg;
  std::string discretion;
  std::string priceText;
  std::string timeInForce;
  std::string quantityText;
  // What the dialog showed when it opened.
  int32_t openQuantity = 0;
  int32_t executedQuantity = 0;
};

class OrderCommandDialogs {
public:
  virtual ~OrderCommandDialogs() = default;
  virtual CancelAllResult RunCancelAll() = 0;
  virtual ChangeQuantityResult RunChangeQuantity(DotOrder &order) = 0;
  virtual ChangeOrderDetailsResult RunChangeOrderDetails(DotOrder &order) = 0;
  // The send confirmation of one request.
  virtual DialogResult RunTransmitOrderEx(const NewOrderRequest &request) = 0;
};

// --- the blotter (the main frame's order list view)
struct BlotterSelection {
  bool isActiveView = false;
  int selectedRows = 0;
  bool canCancel = false;         // a selected order can be cancelled
  bool allOpen = false;           // every selected order has open quantity
  bool childSelected = false;     // a child order is selected
  bool spreadRowSelected = false; // a spread row is selected
  bool crossSelected = false;     // a cross order is selected
  bool crossableParents = false;  // two open, unexecuted parents of one security on opposite sides
  bool allPlainLimit = false;     // every selected order is a plain limit order
  bool allStockOrOption = false;
};

class OrderBlotter {
public:
  virtual ~OrderBlotter() = default;
  // Recomputes the selection flags first when the blotter marked them stale.
  virtual BlotterSelection GetSelection() = 0;
  virtual void CancelSelectedOrders() = 0;
  virtual void ChangePriceOnSelectedOrders() = 0;
  virtual void ChangeQuantityOnSelectedOrders() = 0;
  virtual void ChangeOrderDetailsOnSelectedOrders() = 0;
  virtual void CopySelectedOrderToPnc() = 0;
  virtual void CrossSelectedParentOrders() = 0;
  virtual void StepPriceOnSelectedOrders(int cents, bool confirm) = 0;
  virtual void HitTheBid(bool confirm) = 0;
  virtual void JoinTheOffer(bool confirm) = 0;
  virtual void RedrawRow(DotOrder &order) = 0;
  virtual void ShowChangePrice(DotOrder &order) = 0;
  // Adds the order's row when the blotter does not show it yet.
  virtual void AddOrder(DotOrder &order) = 0;

  // --- The view's selection reads and verbs the document's menu commands
  // call (strategies, street bookings, windows for the selection, filters
  // and copies). The view overrides them under its own names; a blotter
  // that does not answers "nothing selected" and does nothing. Where a verb
  // takes orders, null means the selection; a given set stands in for it,
  // in the set's order.
  using OrderSet = std::vector<DotOrder *>;
  virtual OrderSet GetSelectedOrders() const { return {}; }
  // The orders of the selected list rows, each once; returns their number.
  virtual int GetOrdersOfSelectedLists(std::set<DotOrder *> &orders) {
    orders.clear();
    return 0;
  }
  virtual bool IsSelectionAllOpen() { return false; }
  virtual bool IsSelectionAllExecuted() { return false; }
  virtual bool IsSelectionAllParent() { return false; }
  // Route "MAN" (any case) on every selected order.
  virtual bool IsSelectionAllManual() { return false; }
  // "SSHRT" in every selected order's side text.
  virtual bool IsSelectionAllShortSale() { return false; }
  // Every selected order replaced another or was replaced.
  virtual bool IsSelectionAllInChain() { return false; }
  virtual bool CanApplyStrategy(const OrderSet * /*orders*/) { return false; }
  virtual bool AllOrdersHaveStrategy(const OrderSet * /*orders*/) { return false; }
  virtual bool AllStrategiesRunning(const OrderSet * /*orders*/) { return false; }

  // Strategies of the parent orders; run: 1 execute, 0 pause.
  virtual void SetStateOfStrategyOnSelectedOrders(bool /*run*/, const OrderSet * /*orders*/) {}
  virtual void RemoveStrategyFromSelectedOrders(bool /*cancelOpenOrders*/, const OrderSet * /*orders*/) {}
  // Cancels the open children; markComplete moves a single strategy to Done.
  virtual void ResetStrategyOnSelectedOrders(bool /*markComplete*/, const OrderSet * /*orders*/) {}
  // driver: the driver order's name, null for none; -1: not partial.
  virtual void ApplyStrategyToSelectedOrders(StrategyTemplate * /*strategyTemplate*/, bool /*run*/,
                                             const OrderSet * /*orders*/, const std::string * /*driver*/,
                                             int32_t /*partialQuantity*/, int32_t /*partialPercent*/) {}
  virtual void AdjustStrategyOnSelectedOrders(const OrderSet * /*orders*/) {}
  // mode 0: the child order window asks for the rest.
  virtual void SendManualSlaveOnSelectedOrders(bool /*onTheStreet*/, const OrderSet * /*orders*/, int /*mode*/) {}
  virtual void ShowStrategyAnalysis() {}
  virtual void ShowStrategyCommentary() {}

  // The selected orders' accounts, bookings, details and windows.
  // context: passed through to the change dialogs unchanged.
  virtual void ChangeCustomerOnSelectedOrders(const OrderSet * /*orders*/, void * /*context*/) {}
  virtual void AllocateSelectedOrders() {}
  virtual void FillSelectedOrdersOnTheStreet() {}
  virtual void BustSelectedOrdersOnTheStreet() {}
  virtual void ShowSelectedOrderDetails() {}
  virtual void ShowCancelReplaceChain() {}
  virtual void ApplyShortLocateCodeToSelectedOrders() {}
  virtual void MarkSelectedOrders() {}
  virtual void MoveSelectedOrders() {}
  virtual void LaunchPointNClickForSelection() {}
  virtual void LaunchOptionPointNClickLiteForSelection() {}
  virtual void LaunchStockOrderBarForSelection() {}
  virtual void MakeSpreadOfSelectedOrders() {}

  // Filters, sorting and copies of what the blotter shows.
  virtual void ClearFilters() {}
  // "Title=filter" pairs joined by "|".
  virtual std::string GetFilterText() const { return {}; }
  virtual void RestoreFilterText(const std::string & /*text*/) {}
  virtual void OnSortOrders() {}
  virtual std::string GetSelectedItemsText() { return {}; }
  virtual std::string GetShownOrdersText() { return {}; }
  // The rows the list shows.
  virtual int32_t GetItemCount() { return 0; }
  // Repaints the whole list (erase: its background too).
  virtual void Invalidate(bool erase) = 0;
  // After the settings sheet: repaints the whole list and, outside start-up
  // mode, shows its tab's orders again with nothing selected and the totals
  // recounted. A tab that is none of open, done and cancelled becomes 0 and
  // is left so.
  virtual void RefreshAfterSettings(bool /*startupMode*/) {}
};

// --- spreads and crosses, by their group identities
struct SpreadFacts {
  std::string key; // station '_' group id
  std::string symbol;
  std::string destination; // empty: "?"
  // The spread's own names, as its cancel carries them.
  std::string branch = {};
  std::string station = {};
  std::string groupId = {};
};

class SpreadBook {
public:
  virtual ~SpreadBook() = default;
  virtual std::optional<SpreadFacts> FindSpread(const std::string &branch, const std::string &groupStation,
                                                const std::string &groupId) = 0;
  // Cancels every leg that still has open quantity.
  virtual void CancelLegs(const std::string &key) = 0;
};

// A cross as its blotter row shows it, read afresh on each use.
struct CrossRowFacts {
  std::string branch{};
  std::string station{};
  std::string group{};
  std::string customerText{}; // buy and sell accounts joined by '/', or one
  std::string priceText{};
  std::string timeInForce{};
  std::string symbol{};
  int64_t time = 0; // file time of the first leg; 0 when unknown
  int32_t quantity = 0;
  int32_t done = 0;
  int32_t open = 0;
  // The cross as an order; valid while the cross book is.
  COrderDetails *details = nullptr;
};

class CrossBook {
public:
  virtual ~CrossBook() = default;
  // The cross's key; nullopt when there is none.
  virtual std::optional<std::string> FindCross(const std::string &groupStation, const std::string &groupId) = 0;
  // Sends the cancel element and cancels the open legs; confirm asks first.
  virtual void CancelCross(const std::string &key, bool confirm) = 0;
  // Nullopt when no cross has the key.
  virtual std::optional<CrossRowFacts> GetCrossFacts(const std::string &key) = 0;
};

// --- parent orders and their strategies
class ParentOrderCommands {
public:
  virtual ~ParentOrderCommands() = default;
  // The unexecuted rest counts as cancelled once no child is open.
  virtual void MarkCancelledByUser(MasterOrder &parent) = 0;
  // The order's blotter row is the parent-order row.
  virtual bool IsParentRow(DotOrder &order) = 0;
  virtual void CancelAllChildren(MasterOrder &parent) = 0;
  // Moves the parent's only strategy to "Done"; nothing for none or several.
  virtual void FinishSingleStrategy(MasterOrder &parent) = 0;
  // A child order whose parent runs a strategy.
  virtual bool HasStrategy(DotOrder &child) = 0;
};

// --- the hot-key table and the strategy templates hot keys link
struct HotKeyOrder {
  NewOrderRequest request;
  int instrumentKind = 1; // 1 stock, 2 option
  std::string strategyTemplate;
};

class HotKeyTable {
public:
  virtual ~HotKeyTable() = default;
  virtual std::optional<HotKeyOrder> FindHotKey(const std::string &name) const = 0;
  // Whether the strategy manager exists and knows the template.
  virtual bool IsKnownStrategyTemplate(const std::string &name) const = 0;
};

// --- the route boxes of the order bar and the point-and-click windows
class RouteBoxes {
public:
  virtual ~RouteBoxes() = default;
  virtual void AddRoute(const std::string &route) = 0;
  // A route option orders can now take, for the option windows' boxes.
  virtual void AddOptionRoute(const std::string & /*route*/) {}
  // The spray routes are loaded again after the ping routes.
  virtual void ReloadSprayRoutes() = 0;
};

struct OrderCommandPorts {
  OrderCommandDialogs *dialogs = nullptr;
  OrderBlotter *blotter = nullptr;
  SpreadBook *spreads = nullptr;
  CrossBook *crosses = nullptr;
  ParentOrderCommands *parents = nullptr;
  HotKeyTable *hotKeys = nullptr;
  RouteBoxes *routeBoxes = nullptr;
};

} // namespace qel
