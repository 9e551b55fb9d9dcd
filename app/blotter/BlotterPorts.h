#pragma once
// What the blotter's rows and registry need from outside, as narrow ports:
// the settings read once, the document's answers, the view, and the maker
// of the row kinds. The document and the view implement them; tests use the
// fakes in testing/.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class DotOrder;
class olvItem;
class olvItemManager;

// One extra field of the view: column 48 + its index.
struct olvExtraField {
  std::string tag;    // the customer-extra item the column shows
  std::string header; // the column's header
  int type = 0;       // 1 "String", 2 "Long", 0 any other word
  bool operator==(const olvExtraField &) const = default;
};

// The blotter's settings, read once: the colours and extra fields by the
// blotter's own rows (ReadBlotterSettings), the auto-moves and the refresh
// rate from the document's.
struct BlotterSettings {
  // Colour classes 0..17 (0x00BBGGRR); index 13 stays 0.
  std::array<uint32_t, 18> colors{16711680, 255, 0,     8421504, 11711154, 8421440, 65280, 9109504, 9306254,
                                  16711935, 139, 25600, 35723,   0,        36095,   25600, 55295,   14737632};
  bool autoMoveToDone = false;            // "Input" / "AutoMoveToDone"
  bool autoMoveToCancel = false;          // "Input" / "AutoMoveToCancel"
  double refreshRateInSeconds = 0;        // "Display" / "RefreshRateInSeconds"
  std::vector<olvExtraField> extraFields; // "COrderListView" / "ExtraField0".."ExtraField15"
};

// The document, as the blotter asks it.
class BlotterDocument {
public:
  virtual ~BlotterDocument() = default;
  virtual bool IsStartUpMode() = 0;
  virtual bool IsMyCustomer(const std::string &account) = 0;
  virtual bool IsMyAllocationAccount(const std::string &account) = 0;
  // Moves on whenever the two answers above may have changed: a row keeps
  // its account's answer while this stands. 0: nothing may be kept.
  virtual uint64_t AccountListsVersion() = 0;
};

// The list view, as the registry drives it. A headless document has none.
class BlotterView {
public:
  virtual ~BlotterView() = default;
  virtual void RedrawRow(int32_t line) = 0;
  // First and last line of the page on screen (both included).
  virtual void GetPageLines(int32_t &first, int32_t &last) = 0;
  virtual int32_t GetItemCount() = 0;
  virtual void SetItemCount(int32_t count) = 0;
  // The tab the view shows: 1 to 3 for the order tabs, other numbers for
  // the view's other pages.
  virtual int GetTabSelection() = 0;
  virtual void SaveSelection() = 0;
  virtual void RestoreSelection() = 0;
  // An order's row was refreshed by the order change fan-out (the one road
  // an order change takes to the rows), between SaveSelection and this
  // call: the totals and what the selection allows are worked out again,
  // and the saved selection comes back.
  virtual void OnOrderRowRefreshed() = 0;
};

// What a double click on an order row opens, answered by the list view that
// shows the rows: whether Shift is held, the point-and-click window of the
// row (through the blotter's logic), and the order details and strategy
// status windows. A headless registry has none, and a double click opens
// nothing.
class BlotterRowActions {
public:
  virtual ~BlotterRowActions() = default;
  virtual bool IsShiftDown() = 0;
  virtual void LaunchPointNClickForRow(olvItem &row) = 0;
  virtual void OpenOrderDetails(DotOrder &order) = 0;
  virtual void ShowStrategyStatus(olvItem &row) = 0;
};

// The blotter as the executions export sees it. The blotter's window answers
// it while it shows the document's rows; until then the export has nothing
// to choose orders with.
class BlotterTabView {
public:
  virtual ~BlotterTabView() = default;
  // True when the order has a blotter row on the tab the blotter shows (open,
  // done or cancelled), the row carries neither hide mark, and the order has
  // no linked parent record; false for null.
  virtual bool IsOrderOnCurrentTab(DotOrder *order) = 0;
};

// Makes the row kinds. Group makers answer null when the order's group has
// no model object; a group item comes back with the key of its kind's map.
class olvItemFactory {
public:
  virtual ~olvItemFactory() = default;
  virtual std::unique_ptr<olvItem> MakeStandAloneOrder(olvItemManager &manager, olvItem *parent, DotOrder &order) = 0;
  // A parent-order row by the order, or (order null) by name, symbol and
  // side text.
  virtual std::unique_ptr<olvItem> MakeMasterOrder(olvItemManager &manager, olvItem *parent, DotOrder *order,
                                                   const std::string &name, const std::string &symbol,
                                                   const std::string &sideText) = 0;
  // A parent-queue order met again on its parent-order row: the row's
  // parent order takes it when it has none, and the row links it when it
  // has no order yet.
  virtual void AttachMasterOrder(olvItem &masterItem, DotOrder &order) = 0;
  // A child order's row under its parent-order row; null when the parent
  // order has no place for it.
  virtual std::unique_ptr<olvItem> MakeSlaveOrder(olvItemManager &manager, olvItem &masterItem, DotOrder &order) = 0;
  // Execution (kind 13) or bust (kind 14) row of an execution of the
  // parent's order.
  virtual std::unique_ptr<olvItem> MakeExecution(olvItemManager &manager, olvItem &parent, int kind,
                                                 int32_t executionIndex) = 0;
  struct GroupItem {
    std::unique_ptr<olvItem> item;
    std::string key; // the model object's key, for its kind's map
  };
  // A group row of the kind (10, 11, 16, 17, 18, 19, 20, 21, 22) for the
  // order's group; no item when there is no model object.
  virtual GroupItem MakeGroupItem(olvItemManager &manager, int kind, DotOrder &order) = 0;
};

} // namespace qel
