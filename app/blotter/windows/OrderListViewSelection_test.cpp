// The blotter view's selection, its flags and enabling table, the row
// context menu, the clicks and the commands on the selection, over rows
// whose cells the tests write and the blotter logic on its recording host.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/logic/testing/FakeBlotterLogicHost.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/ui/controls/ColumnLayout.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/WindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// A row whose cells the test writes; an order row also reads its order.
class SelTestRow : public olvParentItem {
public:
  // A null order makes a group row. The order is only linked, not owned, so the fixture has to
  // keep it alive for as long as the row.
  SelTestRow(olvItemManager &manager, olvItem *parent, int kind, DotOrder *order, std::map<int, std::string> cells)
      : olvParentItem(manager, parent), m_kind(kind), m_cells(std::move(cells)) {
    m_link.order = order;
  }
  std::string GetText(int column) override {
    auto found = m_cells.find(column);
    return found == m_cells.end() ? std::string() : found->second;
  }
  int GetKind() const override { return m_kind; }
  // Without an order the link is null, so group rows count as rows without an order when the flags
  // are worked out.
  olvOrderLink *GetOrderLink() override { return m_link.order ? &m_link : nullptr; }
  int GetContextMenu() override { return menu; }
  void OnDoubleClick() override { ++doubleClicks; }
  void OnRightDoubleClick() override { ++rightDoubleClicks; }
  void OnRightClick() override { ++rightClicks; }
  void SetCell(int column, std::string text) { m_cells[column] = std::move(text); }
  // Changes the row's state and leaves its cells alone, so a test can have a row that is marked
  // done while its leaves cell still shows shares.
  void MarkDone() { SetState(kDone); }

  int menu = 0;
  int doubleClicks = 0;
  int rightDoubleClicks = 0;
  int rightClicks = 0;

private:
  int m_kind;
  std::map<int, std::string> m_cells;
  olvOrderLink m_link;
};

// Stands in for the document side of the view. It has no quotes, strategy values or stored orders,
// so nothing a test sees can come from there; the answers that tests steer are the fields at the
// end.
class SelTestViewHost : public OrderListViewHost {
public:
  // A document present, and start-up mode denied below, let UpdateVisiblePage get past its first
  // test.
  bool HasDocument() override { return true; }
  bool DisableViewHeaderLClick() override { return disableHeaderClick; }
  std::optional<BlotterQuote> QuoteByIndex(int32_t) override { return std::nullopt; }
  void UnadviseQuotes(int32_t, plat::WindowId, int64_t) override {}
  std::string QuoteTextOf(const std::string &) override { return {}; }
  std::optional<double> StrategyValueOf(DotOrder &) override { return std::nullopt; }
  void SetCopiedOrders(const std::vector<DotOrder *> &) override {}
  DotOrder *FindOrderByKey(const std::string &) override { return nullptr; }
  std::vector<DotOrder *> AllOrders() override { return {}; }
  bool RunColumnPicker(const std::vector<std::string> &, const std::vector<std::string> &, std::string &,
                       std::string &) override {
    return false;
  }
  // Without keys this acts like a dialog that was cancelled. With keys it fills all three sort
  // slots of the layout, the primary key first, and reports acceptance.
  bool RunSortDialog(ColumnLayout &layout, const plat::ListHeader &) override {
    if (!sortKeys)
      return false;
    for (int key = 0; key < 3; ++key) {
      layout.m_nSortColumn[key] = (*sortKeys)[static_cast<size_t>(key)].first;
      layout.m_bSortAscending[key] = (*sortKeys)[static_cast<size_t>(key)].second;
    }
    return true;
  }
  bool PostToReporter(DotOrder *, const std::string &) override {
    ++reporterPosts;
    return true;
  }
  void SelectTab(int tab) override { tabs.push_back(tab); }
  // Asked while a sort lays the rows out again: a nested loop's click then.
  bool IsStartUpMode() override {
    // UpdateVisiblePage asks for start-up mode, which gives a test a place to step in during a
    // layout. The callback runs on every such question until the test clears it, and its answers
    // are collected here.
    if (nestedClick)
      nestedResults.push_back(nestedClick());
    return false;
  }

  bool disableHeaderClick = false;
  std::vector<int> tabs;
  int reporterPosts = 0;
  std::optional<std::array<std::pair<int, bool>, 3>> sortKeys;
  std::function<bool()> nestedClick;
  std::vector<bool> nestedResults;
};

// Requests that act on something are written down as text in the order they come, so one
// comparison of the list checks which calls were made, in what order, and that there were no
// others. Questions such as a price or a setting leave no entry.
class SelTestSelectionHost : public COrderListView::SelectionHost {
public:
  // Answers at once with the prepared pick, as if the user had chosen it; 0 stands for a menu
  // closed without a choice. The menu is kept so that a test can look at its entries.
  int TrackPopupMenu(const std::vector<COrderListView::MenuEntry> &menu, int, int) override {
    shown = menu;
    return pick;
  }
  void RouteCommand(int command) override { calls.push_back("route " + std::to_string(command)); }
  void SetCurrentSecurity(const std::string &symbol) override { calls.push_back("security " + symbol); }
  void OpenCustomerPL(const std::string &account) override { calls.push_back("pl " + account); }
  void OpenPointAndClickForItem(olvItem &) override { calls.push_back("pnc"); }
  void ClearCurrentGroups() override { calls.push_back("clear groups"); }
  // The kind alone decides whether a group is known, and the attempt is recorded before the
  // answer, so refused tries show up in the list too.
  bool SetCurrentGroup(const GroupKey &key) override {
    calls.push_back("group? " + std::to_string(key.kind) + " " + key.id);
    return knownGroups.count(key.kind) != 0;
  }
  void ChangeOrderQuantity(DotOrder &order) override { calls.push_back("quantity " + order.GetOrderKey()); }
  void ChangeOrderDetails(DotOrder &order, void *) override { calls.push_back("details " + order.GetOrderKey()); }
  void SendBustOnTheStreet(DotOrder &order) override { calls.push_back("bust " + order.GetOrderKey()); }
  void OpenOrderDetails(DotOrder &order) override { calls.push_back("window " + order.GetOrderKey()); }
  // A symbol without an entry has no price at all, which differs from an entry holding zero;
  // HitTheBidStopsAtTheFirstRowWithoutAPrice uses both.
  std::optional<double> RealTimePrice(const std::string &symbol, bool bid) override {
    auto found = quotes.find(symbol);
    if (found == quotes.end())
      return std::nullopt;
    return bid ? found->second.first : found->second.second;
  }
  void ShowError(const std::string &text) override { calls.push_back("error " + text); }
  bool AllowDuplicateCancels() override { return duplicateCancels; }
  bool ConfirmOrderTransmit() override { return false; }

  int pick = 0;
  bool duplicateCancels = false;
  std::set<int> knownGroups;
  std::map<std::string, std::pair<double, double>> quotes; // symbol -> bid, ask
  std::vector<COrderListView::MenuEntry> shown;
  std::vector<std::string> calls;
};

// Builds flags by name so the tables below stay readable. The names have to match this list: an
// unlisted one, "AnyMarket" for instance, fails the running test with the name shown instead of
// being dropped silently.
COrderListView::SelectionFlags SelFlagsOf(std::initializer_list<const char *> names) {
  COrderListView::SelectionFlags f;
  const std::pair<const char *, bool *> fields[] = {
      {"AllManual", &f.m_bSelAllManual},
      {"AllOpen", &f.m_bSelAllOpen},
      {"AllExecuted", &f.m_bSelAllExecuted},
      {"AllDone", &f.m_bSelAllDone},
      {"AllListRows", &f.m_bSelAllListRows},
      {"AllList", &f.m_bSelAllList},
      {"AllParent", &f.m_bSelAllParent},
      {"AllShortSale", &f.m_bSelAllShortSale},
      {"AllSpread", &f.m_bSelAllSpread},
      {"AllHaveStrategy", &f.m_bSelAllHaveStrategy},
      {"AllStrategyRunning", &f.m_bSelAllStrategyRunning},
      {"PairsActive", &f.m_bSelPairsActive},
      {"PairsKnown", &f.m_bSelPairsKnown},
      {"AllStrategyReady", &f.m_bSelAllStrategyReady},
      {"AnyOpen", &f.m_bSelAnyOpen},
      {"AnyChild", &f.m_bSelAnyChild},
      {"AnySpread", &f.m_bSelAnySpread},
      {"AnyCrossLeg", &f.m_bSelAnyCrossLeg},
      {"Crossable", &f.m_bSelCrossable},
      {"AnyStock", &f.m_bSelAnyStock},
      {"AllInChain", &f.m_bSelAllInChain},
      {"AllPlainLimit", &f.m_bSelAllPlainLimit},
      {"AllStockOrOption", &f.m_bSelAllStockOrOption},
      {"SameUnderlying", &f.m_bSelSameUnderlying},
  };
  for (const char *name : names) {
    bool known = false;
    for (const auto &[fieldName, field] : fields)
      if (std::string(fieldName) == name)
        *field = known = true;
    EXPECT_TRUE(known) << name;
  }
  return f;
}

class OrderListViewSelectionTest : public ::testing::Test {
protected:
  // The manager is built from the fakes declared before it, and the view gets manager and logic
  // before anything else is called on it. The selection host follows, since commands and menus go
  // through it.
  OrderListViewSelectionTest() : m_manager(&m_document, &m_blotterView, m_factory, BlotterSettings{}) {
    m_view.OnInitialUpdate(&m_manager, &m_logic);
    m_view.SetSelectionHost(&m_selectionHost);
    m_host.parentOrders = true;
  }

  // An order row on the next list row; open holds cell 13 (leaves).
  SelTestRow *Order(const TestOrderSpec &spec, int kind = kOlvStandAloneOrder, olvItem *parent = nullptr) {
    // The leaves cell is worked out from the spec: a quantity of 100 with 30 executed and 20
    // cancelled shows 50. The flags read this cell for open and the order itself for executed and
    // done, so the two have to agree.
    DotOrderImpl &order = m_orders.Make(spec);
    const int leaves = spec.quantity - spec.executed - spec.cancelled;
    SelTestRow *row = Keep(
        std::make_unique<SelTestRow>(m_manager, parent, kind, &order,
                                     std::map<int, std::string>{{olvColumn::kOrderName, order.GetOrderKey()},
                                                                {olvColumn::kLvsQuan, std::to_string(leaves)},
                                                                {olvColumn::kExQuan, std::to_string(spec.executed)},
                                                                {olvColumn::kSide, spec.side},
                                                                {olvColumn::kSecurityKey, spec.symbol},
                                                                {olvColumn::kBranch, spec.branch},
                                                                {olvColumn::kStation, spec.station},
                                                                {olvColumn::kID, spec.basketId}}));
    // The link back from order to row; RowsOf drops a given order that has none.
    order.SetBlotterItem(row);
    return row;
  }
  SelTestRow *Group(int kind, const std::string &id, std::map<int, std::string> cells = {}) {
    // emplace keeps a cell the caller has already set, so these values are only defaults; even the
    // id cell can be overridden that way.
    cells.emplace(olvColumn::kID, id);
    cells.emplace(olvColumn::kBranch, "ABC");
    cells.emplace(olvColumn::kStation, "ST1");
    cells.emplace(olvColumn::kOrderName, id);
    return Keep(std::make_unique<SelTestRow>(m_manager, nullptr, kind, nullptr, std::move(cells)));
  }
  // A row's list line equals its index in m_rows, and rows are never taken out, which is what lets
  // Select and LineOf turn a row into a line. The vector holds pointers, so rows stay in place
  // when it grows.
  SelTestRow *Keep(std::unique_ptr<SelTestRow> row) {
    m_rows.push_back(std::move(row));
    SelTestRow *item = m_rows.back().get();
    const int line = static_cast<int>(m_rows.size()) - 1;
    m_manager.SetRow(line, item);
    m_manager.SetRowCount(line + 1);
    return item;
  }
  DotOrder &OrderOf(olvItem *row) { return *row->GetOrder(); }
  // The fixture owns the parent orders; the order gets a bare pointer. The number in the name
  // keeps them apart: PAR0, PAR1 and so on. Symbol and side are fixed, whatever the row holds.
  MasterOrder &ParentFor(olvItem *row) {
    m_parents.push_back(std::make_unique<MasterOrder>("PAR" + std::to_string(m_parents.size()), "IBM", "BUY"));
    OrderOf(row).SetMasterOrder(m_parents.back().get());
    return *m_parents.back();
  }
  // Replaces the selection. Rows that did not come through Keep are passed over, so rows filed by
  // the registry are selected with SetRowSelected instead. The stale mark at the end makes the
  // next reading of the flags compute them from this selection.
  void Select(std::initializer_list<olvItem *> rows) {
    m_view.DeselectAll();
    for (olvItem *row : rows)
      for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].get() == row)
          m_view.SetRowSelected(static_cast<int>(i), true);
    m_view.MarkSelectionStale();
  }
  int LineOf(olvItem *row) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
      if (m_rows[i].get() == row)
        return static_cast<int>(i);
    return -1;
  }

  // A scratch working folder: the right click reads and writes a setting.
  testkit::StationEnv m_env;
  // The declaration order counts here. Members are built from top to bottom and destroyed in
  // reverse, so the view goes first, then the logic, the rows and the manager, each before the
  // objects it was given.
  FakeBlotterDocument m_document;
  FakeBlotterView m_blotterView;
  FakeItemFactory m_factory;
  // The orders outlive the registry, which tells them it goes.
  TestOrders m_orders;
  std::vector<std::unique_ptr<MasterOrder>> m_parents;
  olvItemManager m_manager;
  std::vector<std::unique_ptr<SelTestRow>> m_rows;
  FakeBlotterLogicHost m_host;
  olvBusinessLogic m_logic{m_host.Roles()};
  SelTestViewHost m_viewHost;
  SelTestSelectionHost m_selectionHost;
  COrderListView m_view{m_viewHost};
};

// --- The flags

TEST_F(OrderListViewSelectionTest, FlagsOfOrderFacts) {
  // Each case lists the complete set of names, so a flag that comes on unasked fails as surely as
  // one that is missing. The names stand in the order SelectionFlagNames gives them.
  struct Case {
    const char *name;
    std::vector<TestOrderSpec> orders;
    std::vector<std::string> expected;
  } cases[] = {
      {"nothing selected", {}, {}},
      {"one open stock limit order",
       {{.price = "12.50"}},
       {"AllOpen", "AnyOpen", "AnyStock", "AllPlainLimit", "AllStockOrOption", "SameUnderlying"}},
      {"a stop price is no plain limit",
       {{.price = "12.50 STP 12.00"}},
       {"AllOpen", "AnyOpen", "AnyStock", "AllStockOrOption", "SameUnderlying"}},
      {"EXCZ stays plain",
       {{.price = "12.50 EXCZ"}},
       {"AllOpen", "AnyOpen", "AnyStock", "AllPlainLimit", "AllStockOrOption", "SameUnderlying"}},
      {"market order",
       {{.price = "MKT"}},
       {"AllOpen", "AnyOpen", "AnyMarket", "AnyStock", "AllStockOrOption", "SameUnderlying"}},
      {"no price text counts as plain",
       {{.price = ""}},
       {"AllOpen", "AnyOpen", "AnyStock", "AllPlainLimit", "AllStockOrOption", "SameUnderlying"}},
      {"executed and finished",
       {{.executed = 100}},
       {"AllExecuted", "AnyStock", "AllPlainLimit", "AllStockOrOption", "SameUnderlying"}},
      {"cancelled without a fill is done",
       {{.cancelled = 100}},
       {"AllDone", "AnyStock", "AllPlainLimit", "AllStockOrOption", "SameUnderlying"}},
      {"basket id M12",
       {{.basketId = "M12"}},
       {"AllOpen", "AllBasket", "AnyOpen", "AnyStock", "AllPlainLimit", "AllStockOrOption", "SameUnderlying"}},
      {"list ids NA1 and Q07",
       {{.sequence = 1, .basketId = "NA1"}, {.sequence = 2, .basketId = "Q07"}},
       {"AllOpen", "AllList", "AnyOpen", "AnyStock", "AllPlainLimit", "AllStockOrOption", "SameUnderlying"}},
      {"an empty id makes both false",
       {{.sequence = 1, .basketId = "M12"}, {.sequence = 2, .basketId = ""}},
       {"AllOpen", "AnyOpen", "AnyStock", "AllPlainLimit", "AllStockOrOption", "SameUnderlying"}},
      {"short sales",
       {{.side = "SSHRT"}},
       {"AllOpen", "AllShortSale", "AnyOpen", "AnyStock", "AllPlainLimit", "AllStockOrOption", "SameUnderlying"}},
      {"cross leg",
       {{.groupId = "C17"}},
       {"AllOpen", "AnyOpen", "AnyCrossLeg", "AnyStock", "AllPlainLimit", "AllStockOrOption", "SameUnderlying"}},
      {"two symbols",
       {{.sequence = 1, .symbol = "XYZ"}, {.sequence = 2, .symbol = "ABC"}},
       {"AllOpen", "AnyOpen", "AnyStock", "AllPlainLimit", "AllStockOrOption"}},
  };
  // Rows of earlier cases stay in the fixture, but only the rows of the current case are handed
  // over; the view's selection plays no part.
  for (const Case &c : cases) {
    olvRowList rows;
    for (const TestOrderSpec &spec : c.orders)
      rows.push_back(Order(spec));
    EXPECT_EQ(COrderListView::SelectionFlagNames(COrderListView::ComputeSelectionFlags(rows, &m_logic)), c.expected)
        << c.name;
  }
}

TEST_F(OrderListViewSelectionTest, FlagsOfInstrumentsRoutesChainsAndRows) {
  // A stock order and a put on XYZ share the underlying; a bond spoils it.
  SelTestRow *stock = Order({.sequence = 1});
  SelTestRow *put = Order({.sequence = 2});
  // The letter decides the kind of instrument; the orders of this test are stocks until it is
  // changed.
  OrderOf(put).SetInstrumentLetter('P');
  SelTestRow *bond = Order({.sequence = 3});
  OrderOf(bond).SetInstrumentLetter('B');
  auto flags = [&](olvRowList rows) { return COrderListView::ComputeSelectionFlags(rows, &m_logic); };
  EXPECT_TRUE(flags({stock, put}).m_bSelSameUnderlying);
  EXPECT_TRUE(flags({stock, put}).m_bSelAllStockOrOption);
  EXPECT_FALSE(flags({stock, put, bond}).m_bSelSameUnderlying);
  EXPECT_FALSE(flags({stock, put, bond}).m_bSelAllStockOrOption);

  // Destination "MAN" in any letter case.
  SelTestRow *manual = Order({.sequence = 4});
  OrderOf(manual).SetRoute("man");
  EXPECT_TRUE(flags({manual}).m_bSelAllManual);
  EXPECT_FALSE(flags({manual, stock}).m_bSelAllManual);
  // A longer route that merely begins with the word is no match: the lengths have to agree.
  OrderOf(stock).SetRoute("MANX");
  EXPECT_FALSE(flags({stock}).m_bSelAllManual);

  // A cancel-replace link either way.
  SelTestRow *replaced = Order({.sequence = 5});
  SelTestRow *replacing = Order({.sequence = 6});
  // Each of the two is linked in one direction only: the replacing order knows what it replaced,
  // the replaced one what replaces it. Either link is enough for the flag.
  OrderOf(replacing).SetReplacedOrder(&OrderOf(replaced));
  OrderOf(replaced).SetReplacingOrder(&OrderOf(replacing));
  EXPECT_TRUE(flags({replaced, replacing}).m_bSelAllInChain);
  EXPECT_FALSE(flags({replaced, bond}).m_bSelAllInChain);

  // Row kinds: spreads and pairs count their legs; lists by kind.
  SelTestRow *spread = Group(kOlvSpreadOrder, "B001");
  // The leg itself is a stand-alone order row and counts as a spread only through its parent.
  SelTestRow *leg = Order({.sequence = 7}, kOlvStandAloneOrder, spread);
  EXPECT_TRUE(flags({spread, leg}).m_bSelAllSpread);
  EXPECT_TRUE(flags({leg, bond}).m_bSelAnySpread);
  EXPECT_FALSE(flags({leg, bond}).m_bSelAllSpread);
  SelTestRow *pair = Group(kOlvPair, "A001");
  EXPECT_TRUE(flags({pair}).m_bSelAllPair);
  SelTestRow *list = Group(kOlvLizt, "NA1");
  EXPECT_TRUE(flags({list}).m_bSelAllListRows);
  // An order row is not of the list kind, and it is tested like any other row, so the flag goes
  // off.
  EXPECT_FALSE(flags({list, stock}).m_bSelAllListRows);
}

TEST_F(OrderListViewSelectionTest, FlagsOfParentOrdersStrategiesAndCrossing) {
  SelTestRow *lone = Order({.sequence = 1, .symbol = "IBM"});
  SelTestRow *buy = Order({.sequence = 2, .side = "BUY", .symbol = "IBM"}, kOlvMasterOrder);
  SelTestRow *sell = Order({.sequence = 3, .side = "SELL", .symbol = "IBM"}, kOlvMasterOrder);
  // The kind of the row does not make it a parent order; the flags look for the parent object that
  // this call attaches.
  ParentFor(buy);
  ParentFor(sell);
  auto flags = [&](olvRowList rows) { return COrderListView::ComputeSelectionFlags(rows, &m_logic); };

  // A stand-alone order with a parent order.
  EXPECT_FALSE(flags({lone, buy}).m_bSelAllParent);
  EXPECT_TRUE(flags({lone, buy}).m_bSelAnyParent);
  EXPECT_TRUE(flags({buy, sell}).m_bSelAllParent);

  // Two unexecuted parents on opposite sides of one security cross; a
  // third row or one share executed does not.
  EXPECT_TRUE(flags({buy, sell}).m_bSelCrossable);
  EXPECT_FALSE(flags({buy, sell, lone}).m_bSelCrossable);
  SelTestRow *filledSell = Order({.sequence = 4, .side = "SELL", .symbol = "IBM", .executed = 1}, kOlvMasterOrder);
  ParentFor(filledSell);
  EXPECT_FALSE(flags({buy, filledSell}).m_bSelCrossable);

  // Strategies: none, one paused, both running.
  EXPECT_FALSE(flags({buy, sell}).m_bSelAllHaveStrategy);
  // States are kept by order key: 2 is a running strategy and 1 a paused one. An order without an
  // entry has no strategy, as the check just above relies on.
  m_host.strategyStates[OrderOf(buy).GetOrderKey()] = 2;
  m_host.strategyStates[OrderOf(sell).GetOrderKey()] = 1;
  EXPECT_TRUE(flags({buy, sell}).m_bSelAllHaveStrategy);
  EXPECT_FALSE(flags({buy, sell}).m_bSelAllStrategyRunning);
  m_host.strategyStates[OrderOf(sell).GetOrderKey()] = 2;
  EXPECT_TRUE(flags({buy, sell}).m_bSelAllStrategyRunning);

  // Ready for a strategy: stock parents only.
  EXPECT_TRUE(flags({buy, sell}).m_bSelAllStrategyReady);
  EXPECT_FALSE(flags({buy, lone}).m_bSelAllStrategyReady);
  // The parent order is still there; the changed letter alone is what fails the stock test.
  OrderOf(sell).SetInstrumentLetter('C');
  EXPECT_FALSE(flags({buy, sell}).m_bSelAllStrategyReady);
}

TEST_F(OrderListViewSelectionTest, TheViewReadsItsSelectionAndRecomputesOnlyWhenStale) {
  SelTestRow *order = Order({.sequence = 1});
  // The execution row shares its parent's order object. That is why the selection below holds one
  // row and one order, yet no row that commands would work on.
  SelTestRow *execution = Keep(
      std::make_unique<SelTestRow>(m_manager, order, kOlvExecution, &OrderOf(order), std::map<int, std::string>{}));
  // Only an execution row: the command selection is empty, every flag off.
  Select({execution});
  EXPECT_EQ(m_view.GetSelectedItems().size(), 1u);
  EXPECT_TRUE(m_view.GetSelectedOrderItems().empty());
  EXPECT_EQ(m_view.GetSelectedOrders().size(), 1u);
  EXPECT_EQ(m_view.GetSelectionFlags(), COrderListView::SelectionFlags{});

  Select({order, execution});
  // Asking for a flag after Select triggers the recomputation, and only then is the stale mark
  // gone.
  EXPECT_TRUE(m_view.IsSelectionAllOpen());
  EXPECT_FALSE(m_view.IsSelectionStale());
  // A row past the vector is skipped.
  m_view.SetRowSelected(40, true);
  EXPECT_EQ(m_view.GetSelectedItems().size(), 2u);

  // Given orders stand in for the selection, in their own order.
  SelTestRow *second = Order({.sequence = 2});
  // Listed in reverse of their rows, which shows that RowsOf follows the given list and not the
  // display.
  std::vector<DotOrder *> given = {&OrderOf(second), &OrderOf(order)};
  EXPECT_EQ(m_view.RowsOf(&given), (olvRowList{second, order}));
}

// --- The enabling table

TEST_F(OrderListViewSelectionTest, EnablingTable) {
  using Flags = COrderListView::SelectionFlags;
  // Only flags and row counts go in, so the rules are checked without a view or a single row.
  // Several commands have one case that passes and one that lacks a single flag, which shows that
  // the flag is needed.
  struct Case {
    int command;
    Flags flags;
    size_t rows;
    bool enabled;
  } cases[] = {
      {20015, SelFlagsOf({"AllOpen"}), 1, true},
      {20015, SelFlagsOf({}), 1, false},
      {20015, SelFlagsOf({"AllOpen"}), 0, false},
      {20016, SelFlagsOf({"AllOpen"}), 2, true},
      {20016, SelFlagsOf({"AllOpen", "AnyChild"}), 2, false},
      {20016, SelFlagsOf({"AllOpen", "AnySpread"}), 2, false},
      {20084, SelFlagsOf({"AllManual", "AllOpen"}), 1, true},
      {20084, SelFlagsOf({"AllManual"}), 1, false},
      {20083, SelFlagsOf({"AllManual", "AllExecuted"}), 1, true},
      {20083, SelFlagsOf({"AllExecuted"}), 1, false},
      {20259, SelFlagsOf({"AllInChain"}), 1, true},
      {20381, SelFlagsOf({"AllParent", "AllShortSale"}), 1, true},
      {20381, SelFlagsOf({"AllShortSale"}), 1, false},
      {20230, SelFlagsOf({"AllParent", "AllHaveStrategy"}), 1, true},
      {20241, SelFlagsOf({"AllParent"}), 1, false},
      {20232, SelFlagsOf({"AllParent", "AllStrategyReady"}), 1, true},
      {21099, SelFlagsOf({"AllParent"}), 1, false},
      {20240, SelFlagsOf({"AllParent"}), 1, true},
      {20244, SelFlagsOf({"AllParent", "AllStrategyRunning"}), 1, false},
      {20244, SelFlagsOf({"AllParent"}), 1, true},
      {20510, SelFlagsOf({"AllOpen", "AllPlainLimit", "AllStockOrOption"}), 3, true},
      {20510, SelFlagsOf({"AllOpen", "AllStockOrOption"}), 3, false},
      {21238, SelFlagsOf({"Crossable"}), 2, true},
      {20336, SelFlagsOf({"AnyCrossLeg"}), 1, false},
      {20336, SelFlagsOf({}), 1, true},
      {20416, SelFlagsOf({"PairsActive"}), 1, true},
      {20419, SelFlagsOf({"PairsActive"}), 1, false},
      {20419, SelFlagsOf({"PairsKnown"}), 1, true},
      {20220, SelFlagsOf({}), 1, true},
      {20220, SelFlagsOf({}), 0, false},
      {20029, SelFlagsOf({}), 0, true},
      {99999, SelFlagsOf({"AllOpen"}), 1, false},
  };
  for (const Case &c : cases) {
    COrderListView::CommandState state;
    state.flags = c.flags;
    // Both counts get the same number. With 0 rows a command with no further rule, 20220, is off
    // while 20029 stays on.
    state.commandRows = c.rows;
    state.plainRows = c.rows;
    EXPECT_EQ(COrderListView::IsCommandEnabledFor(c.command, state), c.enabled) << c.command << " rows " << c.rows;
  }
  // Duplicate cancels keep Cancel on for finished rows; a lone spread row
  // takes the price steps whatever its flags.
  COrderListView::CommandState state;
  // No flag is set in this state, so the cancel passes on the duplicate setting alone and the
  // price step on the lone spread row alone.
  state.commandRows = 1;
  state.allowDuplicateCancels = true;
  EXPECT_TRUE(COrderListView::IsCommandEnabledFor(20042, state));
  state.oneSpreadRow = true;
  EXPECT_TRUE(COrderListView::IsCommandEnabledFor(20505, state));
  // Mark and Move work on execution rows too.
  state = {};
  state.plainRows = 1;
  EXPECT_TRUE(COrderListView::IsCommandEnabledFor(21157, state));
  // The command count is still 0, as when only an execution is selected, so Cancel stays off.
  EXPECT_FALSE(COrderListView::IsCommandEnabledFor(20015, state));
}

// --- The row context menu

std::vector<int> SelMenuIds(const std::vector<COrderListView::MenuEntry> &menu, bool grayed) {
  // Flattens the menu in display order, going into pop-ups. A pop-up's own entry is left out,
  // whatever its grey state, and so are entries with id 0, which carry no command.
  std::vector<int> ids;
  for (const auto &entry : menu) {
    if (!entry.popup.empty()) {
      for (int id : SelMenuIds(entry.popup, grayed))
        ids.push_back(id);
    } else if (entry.id != 0 && entry.grayed == grayed) {
      ids.push_back(entry.id);
    }
  }
  return ids;
}

bool SelHas(const std::vector<int> &ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

TEST_F(OrderListViewSelectionTest, MenuChoice) {
  using Facts = COrderListView::MenuChoiceFacts;
  // Facts left out of a case keep their defaults, so each case names just what drives the choice.
  // A menu id of 0 means that no menu is shown.
  struct Case {
    const char *name;
    Facts facts;
    int menu;
  } cases[] = {
      {"three executed, none working", {.flags = SelFlagsOf({"AllExecuted"}), .selected = 3}, 171},
      {"several done", {.flags = SelFlagsOf({"AllDone"}), .selected = 2}, 446},
      {"several, one not open", {.flags = SelFlagsOf({"AnyOpen"}), .selected = 2}, 0},
      {"three working parents", {.flags = SelFlagsOf({"AllOpen", "AllParent"}), .selected = 3}, 247},
      {"working spread legs", {.flags = SelFlagsOf({"AllOpen", "AllSpread"}), .selected = 2}, 309},
      {"working orders with a cross leg", {.flags = SelFlagsOf({"AllOpen", "AnyCrossLeg"}), .selected = 3}, 483},
      {"working orders", {.flags = SelFlagsOf({"AllOpen"}), .selected = 3}, 243},
      {"one open cross row", {.selected = 1, .rowKind = kOlvCrossOrder, .rowOpen = true}, 483},
      {"a finished cross leg with fills", {.selected = 1, .rowExecuted = 5, .rowSide = "BUY CROSS"}, 171},
      {"a finished cross row", {.selected = 1, .rowKind = kOlvCrossOrder}, 446},
      {"the row's own menu", {.selected = 1, .rowKind = kOlvStandAloneOrder, .rowMenu = 242}, 242},
      {"an execution row", {.selected = 1, .rowKind = kOlvExecution, .rowMenu = 0}, 0},
      {"a pair not open", {.selected = 1, .rowKind = kOlvPair, .rowMenu = 0}, 0},
      {"a list row not ready",
       {.flags = SelFlagsOf({"AllListRows"}),
        .selected = 1,
        .rowKind = kOlvLizt,
        .rowMenu = 246,
        .listRowReady = false},
       0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(COrderListView::ChooseContextMenu(c.facts).menuId, c.menu) << c.name;
}

TEST_F(OrderListViewSelectionTest, MenuAdditionsAndGreying) {
  using Facts = COrderListView::MenuChoiceFacts;
  // Working parent orders without strategies after the close.
  Facts parents{.flags = SelFlagsOf({"AllOpen", "AllParent", "AllStrategyReady", "AllShortSale", "Crossable",
                                     "AllPlainLimit", "AllStockOrOption", "AnyStock"}),
                .selected = 2,
                .afterMarketClose = true};
  // With AllHaveStrategy unset, the commands that need a strategy are grey by their rule. 20232
  // and 20216 are different: the flags they need are set, and it is the close that greys them.
  auto menu = COrderListView::ChooseContextMenu(parents).entries;
  auto grayed = SelMenuIds(menu, true);
  auto shown = SelMenuIds(menu, false);
  for (int id : {20232, 20216, 20231, 20217, 20230, 20229, 20262, 20326, 20241})
    EXPECT_TRUE(SelHas(grayed, id)) << id;
  // 20428 and 20430 share the enabling rule of 20232 but not its closing time, so they stay on
  // after the close.
  for (int id : {20428, 20430, 21099, 21100, 20244, 20381, 21238, 20336, 20312, 21070, 20302, 20359})
    EXPECT_TRUE(SelHas(shown, id)) << id;
  // Before the close with strategies running: Execute and Cancel Open
  // Orders grey, Pause stays.
  parents.afterMarketClose = false;
  // Both flags go on together, as ComputeSelectionFlags would set them: running is never true
  // without having a strategy.
  parents.flags.m_bSelAllHaveStrategy = parents.flags.m_bSelAllStrategyRunning = true;
  menu = COrderListView::ChooseContextMenu(parents).entries;
  grayed = SelMenuIds(menu, true);
  // The whole list is compared, so an entry greyed by mistake fails too. 20244 is grey because its
  // rule wants the strategies not all running.
  EXPECT_EQ(grayed, (std::vector<int>{20231, 20244}));

  // A manual open order: street fill on, bust grey; a child greys Change
  // Quantity; no plain limit greys the eight cent steps.
  Facts manual{.flags = SelFlagsOf({"AllOpen", "AnyOpen", "AllManual", "AnyChild", "AllInChain", "AnyStock"}),
               .selected = 1,
               .rowKind = kOlvStandAloneOrder,
               .rowMenu = 241};
  // 20343, 20344 and 20337 to 20342 need only a selection in the enabling table; the menu greys
  // them itself because the plain-limit flag is missing. 20083 is grey because the executed flag
  // is not set.
  menu = COrderListView::ChooseContextMenu(manual).entries;
  grayed = SelMenuIds(menu, true);
  EXPECT_EQ(grayed, (std::vector<int>{20016, 20343, 20337, 20344, 20338, 20339, 20340, 20341, 20342, 20083}));
  EXPECT_TRUE(SelHas(SelMenuIds(menu, false), 20084));
  EXPECT_TRUE(SelHas(SelMenuIds(menu, false), 20259));

  // List rows: the list's strategy answers grey the list entries; the
  // group menus get no launchers.
  Facts list{.flags = SelFlagsOf({"AllListRows", "AllList"}),
             .selected = 1,
             .rowKind = kOlvLizt,
             .rowMenu = 246,
             .listCanApply = false,
             .listAllHaveStrategy = true,
             .listAllRunning = true};
  menu = COrderListView::ChooseContextMenu(list).entries;
  // The enabling table would allow these for any selection; here the list's own answers decide.
  EXPECT_EQ(SelMenuIds(menu, true), (std::vector<int>{20366, 20367, 20368, 20370}));
  EXPECT_FALSE(SelHas(SelMenuIds(menu, false), 20312));

  // Stock Order Bar greys without a stock; a spray row gets Change
  // Customer but no Copy Order or Show Order Details.
  Facts spray{.selected = 1, .rowKind = kOlvSpray, .rowSecType = "O", .rowMenu = 182};
  menu = COrderListView::ChooseContextMenu(spray).entries;
  shown = SelMenuIds(menu, false);
  EXPECT_EQ(shown, (std::vector<int>{184, 20077, 20312, 21070}));
  EXPECT_EQ(SelMenuIds(menu, true), (std::vector<int>{20302}));

  // Make Spread only with one underlying and the setting at 1.
  Facts options{.flags = SelFlagsOf({"AllOpen", "SameUnderlying", "AllStockOrOption"}), .selected = 2};
  EXPECT_FALSE(SelHas(SelMenuIds(COrderListView::ChooseContextMenu(options).entries, false), 21078));
  options.makeSpread = true;
  EXPECT_TRUE(SelHas(SelMenuIds(COrderListView::ChooseContextMenu(options).entries, false), 21078));
}

TEST_F(OrderListViewSelectionTest, MenusOfSellAndBuyOrdersSwapTheQuoteEntries) {
  // Pulls out the two quote entries with their labels in menu order, because both the wording and
  // the order differ between the sell menu and the buy menu.
  auto labels = [](int menuId) {
    std::vector<std::string> out;
    for (const auto &entry : COrderListView::LoadContextMenu(menuId))
      if (entry.id == 20222 || entry.id == 20223)
        out.push_back(std::to_string(entry.id) + " " + entry.label);
    return out;
  };
  EXPECT_EQ(labels(241), (std::vector<std::string>{"20223 Join the Offer", "20222 Hit the Bid"}));
  EXPECT_EQ(labels(242), (std::vector<std::string>{"20222 Join the Bid", "20223 Take the Offer"}));
  EXPECT_TRUE(COrderListView::LoadContextMenu(999).empty());
}

// --- Clicks

TEST_F(OrderListViewSelectionTest, ExpandButtonHitBox) {
  // The box moves 14 to the right per level and both bounds are exclusive: 5 < x < 21 at level 0
  // and 19 < x < 35 at level 1, which puts 40 well inside at level 2. The cases for the first two
  // levels sit on each side of these edges.
  struct Case {
    int level;
    int x;
    bool hit;
  } cases[] = {{0, 10, true},  {0, 5, false}, {0, 21, false}, {0, 6, true},   {0, 20, true},
               {1, 19, false}, {1, 20, true}, {1, 34, true},  {1, 35, false}, {2, 40, true}};
  for (const Case &c : cases)
    EXPECT_EQ(COrderListView::IsOnExpandButton(c.level, c.x), c.hit) << c.level << " " << c.x;
  // A drag is refused when position 0 is its source or its target, so the first column keeps its
  // place.
  EXPECT_FALSE(COrderListView::OnHeaderDrag(0, 3));
  EXPECT_FALSE(COrderListView::OnHeaderDrag(5, 0));
  EXPECT_TRUE(COrderListView::OnHeaderDrag(5, 2));
}

TEST_F(OrderListViewSelectionTest, ClicksDoubleClicksAndKeys) {
  SelTestRow *order = Order({.symbol = "IBM", .account = "ACC9"});
  ParentFor(order);
  const int line = LineOf(order);

  // The press selects the row and the release completes the click; by the end the row's security
  // has been made current.
  m_view.OnRowPress(line, true, 0);
  m_view.OnRowRelease(line, true, 0, false, 200, 5);
  EXPECT_EQ(m_view.GetSelectedItems(), (olvRowList{order}));
  EXPECT_TRUE(m_view.IsSelectionStale());
  EXPECT_EQ(m_selectionHost.calls.back(), "security IBM");

  m_selectionHost.calls.clear();
  // The account and symbol columns go to the selection host, the price column to the row itself,
  // and a line with no row does nothing. That accounts for two recorded calls and one counted
  // double click.
  m_view.OnDblClick(line, olvColumn::kAcct);
  m_view.OnDblClick(line, olvColumn::kSymbol);
  m_view.OnDblClick(line, olvColumn::kPrice);
  m_view.OnDblClick(99, olvColumn::kPrice);
  EXPECT_EQ(m_selectionHost.calls, (std::vector<std::string>{"pl ACC9", "pnc"}));
  EXPECT_EQ(order->doubleClicks, 1);

  // Right double click moves only a lone finished row, from the open tab
  // to the other side; a cross row moves itself.
  order->MarkDone();
  // The row is marked done, yet its leaves cell still shows shares, so it stays put. Once the cell
  // reads 0 the same click moves it.
  m_view.OnRDblClick(line);
  EXPECT_FALSE(order->IsMovedToDone());
  order->SetCell(olvColumn::kLvsQuan, "0");
  m_view.OnRDblClick(line);
  EXPECT_TRUE(order->IsMovedToDone());
  EXPECT_EQ(order->rightDoubleClicks, 0);
  SelTestRow *cross = Group(kOlvCrossOrder, "C001");
  Select({cross});
  m_view.OnRDblClick(LineOf(cross));
  EXPECT_EQ(cross->rightDoubleClicks, 1);

  // The find request compares cell 1 exactly.
  EXPECT_EQ(m_view.OnODFindItem(OrderOf(order).GetOrderKey()), line);
  EXPECT_EQ(m_view.OnODFindItem("nobody"), -1);
  EXPECT_EQ(m_view.OnODFindItem(""), -1);

  // Ctrl+Page Down and Up step the tab between 1 and 4 (the tabs lay the
  // registry out again: last).
  m_view.SetTab(kTabCancelled);
  // 0x22 and 0x21 are the Windows key codes of Page Down and Page Up; the second argument says
  // that Ctrl is held.
  m_view.OnKeyDown(0x22, true);
  m_view.SetTab(kTabOpen);
  m_view.OnKeyDown(0x21, true);
  EXPECT_EQ(m_viewHost.tabs, (std::vector<int>{4, 1}));
}

TEST_F(OrderListViewSelectionTest, SelectionNoticesAndKeysFollowTheCurrentSecurity) {
  SelTestRow *ibm = Order({.sequence = 1, .symbol = "IBM"});
  SelTestRow *msft = Order({.sequence = 2, .symbol = "MSFT"});
  // Brings the flags up to date first, so that the stale mark checked next can only come from the
  // notice.
  m_view.UpdateSelectionState();
  m_view.OnODStateChanged(LineOf(msft), false);
  EXPECT_TRUE(m_view.IsSelectionStale());
  m_view.OnODStateChanged(LineOf(msft), true);
  // Up and Down move the selection and name the security; Left does not.
  m_view.OnRowPress(LineOf(ibm), true, 0);
  m_view.OnRowKey(plat::kVkDown, 0);
  EXPECT_EQ(m_view.GetSelectedItems(), (olvRowList{msft}));
  m_view.OnKeyUp(plat::kVkLeft);
  // Both entries name the second row's symbol. The press on the first row adds none, and letting
  // go of Left adds none either.
  EXPECT_EQ(m_selectionHost.calls, (std::vector<std::string>{"security MSFT", "security MSFT"}));
}

TEST_F(OrderListViewSelectionTest, TheSendPathReadsTheSelectionThroughItsPort) {
  SelTestRow *a = Order({.sequence = 1, .symbol = "IBM"});
  SelTestRow *b = Order({.sequence = 2, .side = "SELL", .symbol = "IBM"});
  ParentFor(a);
  ParentFor(b);
  EXPECT_EQ(m_view.GetSelection().selectedRows, 0);
  Select({a, b});
  const BlotterSelection s = m_view.GetSelection();
  EXPECT_TRUE(s.isActiveView);
  EXPECT_EQ(s.selectedRows, 2);
  EXPECT_TRUE(s.canCancel && s.allOpen && s.crossableParents && s.allPlainLimit && s.allStockOrOption);
  EXPECT_FALSE(s.childSelected || s.spreadRowSelected || s.crossSelected);
}

TEST_F(OrderListViewSelectionTest, PressesSelectAsAListDoes) {
  SelTestRow *a = Order({.sequence = 1});
  SelTestRow *b = Order({.sequence = 2});
  SelTestRow *c = Order({.sequence = 3});
  m_view.OnRowPress(LineOf(a), true, 0);
  m_view.OnRowPress(LineOf(c), true, 0x04); // Shift
  EXPECT_EQ(m_view.GetSelectedItems(), (olvRowList{a, b, c}));
  m_view.OnRowPress(LineOf(b), true, 0x08); // Ctrl
  EXPECT_EQ(m_view.GetSelectedItems(), (olvRowList{a, c}));
  // A right press inside the selection keeps it, outside selects alone.
  m_view.OnRowPress(LineOf(a), false, 0);
  EXPECT_EQ(m_view.GetSelectedItems(), (olvRowList{a, c}));
  m_view.OnRowPress(LineOf(b), false, 0);
  EXPECT_EQ(m_view.GetSelectedItems(), (olvRowList{b}));
}

TEST_F(OrderListViewSelectionTest, RightClickShowsTheMenuAndRunsThePick) {
  SelTestRow *sell = Order({.sequence = 1, .side = "SELL", .symbol = "IBM", .price = "20"});
  sell->menu = 241;
  sell->SetCell(olvColumn::kSecType, "S");
  m_view.OnRowPress(LineOf(sell), false, 0);

  // A pick the view does not handle goes to the document.
  m_selectionHost.pick = 20343;
  // The return value is the id of the menu shown. The pick reaches RouteCommand because 20343 is
  // not a command the view carries out itself.
  EXPECT_EQ(m_view.OnRClick(LineOf(sell), 10, 10), 241);
  EXPECT_EQ(m_selectionHost.calls.back(), "route 20343");
  EXPECT_FALSE(m_selectionHost.shown.empty());

  // Cancel Order is the view's own: the logic cancels, the selection goes.
  m_selectionHost.pick = 20015;
  m_host.confirmCancel = false;
  m_view.OnRClick(LineOf(sell), 10, 10);
  EXPECT_EQ(m_host.calls.back(), "cancel " + OrderOf(sell).GetOrderKey());
  // A cancel that ran leaves no selection behind, so the next command starts without these orders.
  EXPECT_TRUE(m_view.GetSelectedItems().empty());

  // Nothing under the click, or an execution row: no menu.
  EXPECT_EQ(m_view.OnRClick(77, 0, 0), 0);
}

TEST_F(OrderListViewSelectionTest, MakeSpreadIsOfferedOnlyWhenItsSettingIsOne) {
  SelTestRow *stock = Order({.sequence = 1, .symbol = "XYZ"});
  SelTestRow *put = Order({.sequence = 2, .symbol = "XYZ"});
  OrderOf(put).SetInstrumentLetter('P');
  stock->menu = put->menu = 243;
  struct Case {
    int stored;
    int writtenBack;
    bool offered;
  } cases[] = {{1, 1, true}, {7, 0, false}, {0, 0, false}};
  for (const Case &c : cases) {
    // The setting goes to the scratch folder of m_env. ASSERT stops the test here, since the
    // checks below mean nothing if the write failed.
    ASSERT_TRUE(dov::WriteIniInt("OptionPointNClick", "MakeSpread", c.stored));
    Select({stock, put});
    EXPECT_EQ(m_view.OnRClick(LineOf(stock), 0, 0), 243);
    // The right click reads the setting and writes it back in order: 1 stays 1 and offers the
    // entry, 7 is taken as 0 and stored as 0. The default of -1 would show up if the setting were
    // gone.
    EXPECT_EQ(dov::GetIniInt("OptionPointNClick", "MakeSpread", -1), c.writtenBack) << c.stored;
    EXPECT_EQ(COrderListView::FindMenuCommand(m_selectionHost.shown, 21078) != nullptr, c.offered) << c.stored;
  }
}

TEST_F(OrderListViewSelectionTest, CurrentGroupsFollowTheFirstRowThatYieldsOne) {
  SelTestRow *plain = Order({.sequence = 1});
  SelTestRow *basket = Group(kOlvBasket, "M12", {{olvColumn::kDateKey, "20260105"}});
  SelTestRow *pair = Group(kOlvPair, "A0001");
  Select({plain, basket, pair});
  // Only pairs are known, so the plain order yields nothing and the basket is refused under both
  // kinds before the pair is reached.
  m_selectionHost.knownGroups = {kOlvPair};
  m_view.SetCurrentGroupsFromSelection();
  // Kind 19 is the order list tried first for every id, 10 the basket and 17 the pair. The plain
  // order adds no entry because its id cell is empty.
  EXPECT_EQ(m_selectionHost.calls, (std::vector<std::string>{"clear groups", "group? 19 M12", "group? 10 M12",
                                                             "group? 19 A0001", "group? 17 A0001"}));
}

TEST_F(OrderListViewSelectionTest, HeaderClicksSortUnlessRefused) {
  EXPECT_TRUE(m_view.OnHeaderItemClick(olvColumn::kSymbol));
  EXPECT_EQ(m_manager.GetSortColumns()[0], olvColumn::kSymbol);
  m_viewHost.disableHeaderClick = true;
  EXPECT_FALSE(m_view.OnHeaderItemClick(olvColumn::kPrice));
  EXPECT_EQ(m_manager.GetSortColumns()[0], olvColumn::kSymbol);
}

// --- Commands

TEST_F(OrderListViewSelectionTest, CommandsNeedASelectionAlsoByAccelerator) {
  SelTestRow *open = Order({.sequence = 1});
  SelTestRow *done = Order({.sequence = 2, .executed = 100});
  // Run with nothing selected, each command still returns true: it belongs to the view and is used
  // up, although neither the logic nor the host hears of it.
  for (int command : {20015, 20016, 20017, 20220, 20222, 20223, 20331, 20350}) {
    m_view.DeselectAll();
    m_view.MarkSelectionStale();
    EXPECT_TRUE(m_view.OnSelectionCommand(command));
  }
  EXPECT_TRUE(m_host.calls.empty());
  EXPECT_TRUE(m_selectionHost.calls.empty());
  // Greyed: Cancel on a finished order does nothing, even by its key.
  Select({done});
  // Calling the command directly is the path of an accelerator key, which no greyed menu entry
  // stands in front of. The view therefore tests the enabling itself.
  m_view.OnSelectionCommand(20015);
  EXPECT_TRUE(m_host.calls.empty());
  Select({open});
  m_host.confirmCancel = false;
  m_view.OnSelectionCommand(20015);
  EXPECT_EQ(m_host.calls, (std::vector<std::string>{"cancel " + OrderOf(open).GetOrderKey()}));
  // False hands the command back to the caller; 20343 has an entry in the enabling table but is
  // carried out elsewhere.
  EXPECT_FALSE(m_view.OnSelectionCommand(20343));
}

TEST_F(OrderListViewSelectionTest, CommandsRouteTheirRows) {
  SelTestRow *a = Order({.sequence = 1});
  SelTestRow *b = Order({.sequence = 2});
  const std::string ka = OrderOf(a).GetOrderKey();
  const std::string kb = OrderOf(b).GetOrderKey();
  Select({a, b});
  m_view.ChangeQuantityOfSelectedOrders();
  m_view.ChangeOrderDetailsOnSelectedOrders(nullptr, nullptr);
  m_view.BustSelectedOrdersOnTheStreet();
  EXPECT_EQ(m_selectionHost.calls, (std::vector<std::string>{"quantity " + ka, "quantity " + kb, "details " + ka,
                                                             "details " + kb, "bust " + ka, "bust " + kb}));

  // Details windows stop at ten.
  m_view.DeselectAll();
  for (int i = 0; i < 12; ++i)
    m_view.SetRowSelected(LineOf(Order({.sequence = 10 + i})), true);
  m_selectionHost.calls.clear();
  m_view.ShowSelectedOrderDetails();
  EXPECT_EQ(m_selectionHost.calls.size(), 10u);

  // The partial percent is refused outside 1..100 before anything is sent.
  m_selectionHost.calls.clear();
  StrategyTemplate strategyTemplate{nullptr};
  // 0 and 101 lie just outside the range and -5 well below it. Three equal errors and nothing else
  // show that each call ended at this check.
  for (int percent : {0, 101, -5})
    m_view.ApplyStrategyToSelectedOrders(&strategyTemplate, true, nullptr, nullptr, -1, percent);
  EXPECT_EQ(m_selectionHost.calls, (std::vector<std::string>(3, "error Enter a percent between 1 and 100.")));
}

TEST_F(OrderListViewSelectionTest, HitTheBidStopsAtTheFirstRowWithoutAPrice) {
  SelTestRow *first = Order({.sequence = 1, .symbol = "IBM"});
  SelTestRow *second = Order({.sequence = 2, .symbol = "NOQ"});
  SelTestRow *third = Order({.sequence = 3, .symbol = "IBM"});
  // Bid 19.50 and ask 20.25; the middle order's symbol gets no entry, so its price cannot be
  // found.
  m_selectionHost.quotes["IBM"] = {19.5, 20.25};
  Select({first, second, third});
  // The rows are taken one by one: the first order is sent and leaves the selection, the second
  // stops the run with an error, and the third is not tried although its symbol has a quote.
  m_view.HitTheBid(nullptr, false);
  // The first is re-priced at the bid; the rest keep price and selection.
  EXPECT_EQ(m_host.sent, (std::vector<std::string>{"19.50 NYSE"}));
  EXPECT_EQ(m_selectionHost.calls.back(), "error Order not sent.  Could not obtain real-time price.");
  EXPECT_EQ(m_view.GetSelectedItems(), (olvRowList{second, third}));

  // All priced: every row re-priced at the ask, the selection cleared.
  m_host.sent.clear();
  Select({first, third});
  // The offer side uses the ask, and since no row fails, the whole selection is used up.
  m_view.JoinTheOffer(nullptr, false);
  EXPECT_EQ(m_host.sent, (std::vector<std::string>{"20.25 NYSE", "20.25 NYSE"}));
  EXPECT_TRUE(m_view.GetSelectedItems().empty());

  // A zero bid is no price.
  m_selectionHost.quotes["IBM"] = {0, 20.25};
  m_host.sent.clear();
  Select({first});
  m_view.HitTheBid(nullptr, false);
  // The symbol has an entry this time, but a bid of 0 is turned down like a missing price.
  EXPECT_TRUE(m_host.sent.empty());
}

TEST_F(OrderListViewSelectionTest, GoToMarketOnGivenOrdersClearsTheSelection) {
  SelTestRow *selected = Order({.sequence = 1});
  SelTestRow *given = Order({.sequence = 2});
  Select({selected});
  std::vector<DotOrder *> orders = {&OrderOf(given)};
  // Only one order is sent, and the selection is cleared although the list did not come from it.
  m_view.GoToMarket(&orders);
  EXPECT_EQ(m_host.sent, (std::vector<std::string>{"MKT NYSE"}));
  EXPECT_TRUE(m_view.GetSelectedItems().empty());
}

// --- Rows, filters and sorting on the registry's own rows

class OrderListViewRowsTest : public OrderListViewSelectionTest {
protected:
  // An order filed by the registry (a basket id files it under its
  // basket's row).
  olvItem *Filed(const TestOrderSpec &spec) {
    // Here the registry makes the row itself and decides where it belongs, unlike Order, which
    // places a test row by hand. Display lines come from the layout, so it runs before the row is
    // returned.
    DotOrderImpl &order = m_orders.Make(spec);
    olvItem *row = m_manager.AddOrder(order);
    m_manager.LayOutAll();
    return row;
  }
};

TEST_F(OrderListViewRowsTest, ExpandButtonAndEnterToggleAGroup) {
  olvItem *leg = Filed({.sequence = 1, .basketId = "M12"});
  olvItem *basket = leg->GetParent();
  ASSERT_EQ(basket->GetKind(), kOlvBasket);
  ASSERT_TRUE(basket->IsExpanded());
  const int line = basket->GetDisplayLine();
  ASSERT_EQ(line, 1);
  ASSERT_EQ(m_manager.GetRowCount(), 3);

  // Level 1: the button lies strictly between 19 and 35; the trace level
  // is back afterwards.
  const int level = dov::GetBugOutTraceLevel();
  m_view.OnClick(line, 0, 19);
  EXPECT_TRUE(basket->IsExpanded());
  m_view.SetRowSelected(line, true);
  m_view.OnClick(line, 0, 25);
  EXPECT_FALSE(basket->IsExpanded());
  // The basket's order is hidden, leaving the root and the basket. Collapsing also drops the
  // selection, which is kept by line number while the lines below a group shift.
  EXPECT_EQ(m_manager.GetRowCount(), 2);
  EXPECT_TRUE(m_view.GetSelectedItems().empty());
  EXPECT_EQ(dov::GetBugOutTraceLevel(), level);

  // Enter toggles the first selected row.
  m_view.SetRowSelected(line, true);
  m_view.OnKeyDown(plat::kVkReturn, false);
  EXPECT_TRUE(basket->IsExpanded());
  EXPECT_EQ(m_manager.GetRowCount(), 3);

  // The root collapses every group, and expands the groups again.
  m_view.ToggleExpand(0);
  EXPECT_FALSE(basket->IsExpanded());
  EXPECT_EQ(m_manager.GetRowCount(), 1);
  m_view.ToggleExpand(0);
  EXPECT_TRUE(basket->IsExpanded());
  EXPECT_EQ(m_manager.GetRowCount(), 3);
  // The same item is back on its old line; collapsing hid it without destroying it.
  EXPECT_EQ(m_manager.GetRowItem(2), leg);
  m_view.ToggleExpand(99);
  EXPECT_EQ(dov::GetBugOutTraceLevel(), level);
}

TEST_F(OrderListViewRowsTest, OrderChangesKeepTheSelectionAndStrayPostsChangeNothing) {
  olvItem *row = Filed({.sequence = 1});
  m_view.SetRowSelected(row->GetDisplayLine(), true);
  // Clears the stale mark, so the check after the posts can tell whether they set it.
  m_view.UpdateSelectionState();
  // An order-change post (0x042A) is no road to the view.
  m_view.WindowProc(0x042A, 0, 999'999'999);
  m_view.WindowProc(0x042A, 0, 0);
  EXPECT_FALSE(m_view.IsSelectionStale());
  EXPECT_EQ(m_view.GetSelectedItems(), (olvRowList{row}));
  // The fan-out's refresh keeps the selection and has it worked out again.
  m_view.SaveSelection();
  // The sequence is save, refresh, then OnOrderRowRefreshed, which leaves the saved rows selected
  // and the flags marked stale.
  row->Refresh();
  m_view.OnOrderRowRefreshed();
  EXPECT_TRUE(m_view.IsSelectionStale());
  EXPECT_EQ(m_view.GetSelectedItems(), (olvRowList{row}));
}

// What the fan-out's refresh leaves selected: the rows selected when it
// saved the selection, whatever was selected or unselected in between.
TEST_F(OrderListViewRowsTest, OrderChangesRestoreTheSavedSelectionWhateverChangedBetween) {
  olvItem *a = Filed({.sequence = 1});
  olvItem *b = Filed({.sequence = 2});
  const struct {
    const char *name;
    std::vector<olvItem *> before;  // selected when the selection is saved
    std::vector<olvItem *> between; // selected when the row has refreshed
  } cases[] = {
      {"nothing, nothing", {}, {}}, {"nothing, then one", {}, {a}}, {"one, then none", {a}, {}},
      {"one, the same", {a}, {a}},  {"one, another", {a}, {b}},     {"two, one", {a, b}, {b}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Sets both rows explicitly instead of using Select, which knows only rows from Keep. Flags
    // are updated at the end so that a stale mark seen later comes from the refresh.
    auto select = [&](const std::vector<olvItem *> &rows) {
      for (olvItem *row : {a, b})
        m_view.SetRowSelected(row->GetDisplayLine(), false);
      for (olvItem *row : rows)
        m_view.SetRowSelected(row->GetDisplayLine(), true);
      m_view.UpdateSelectionState();
    };
    select(c.before);
    m_view.SaveSelection();
    select(c.between);
    a->Refresh();
    m_view.OnOrderRowRefreshed();
    EXPECT_TRUE(m_view.IsSelectionStale());
    // The rows saved before win in each case: with a saved and b selected since, a is selected
    // again and b is not.
    EXPECT_EQ(m_view.GetSelectedItems(), olvRowList(c.before.begin(), c.before.end()));
  }
}

TEST_F(OrderListViewRowsTest, FilterEditsReachTheRegistryAndTheReporter) {
  olvItem *ibm = Filed({.sequence = 1, .symbol = "IBM"});
  olvItem *msft = Filed({.sequence = 2, .symbol = "MSFT"});
  m_view.SetRowSelected(msft->GetDisplayLine(), true);
  // Trailing blanks are cut from the filter text before it becomes a term, as the check of its
  // text shows.
  m_view.OnHeaderFilterChange(olvColumn::kSymbol, "MSFT  ");
  const std::vector<olvFilterTerm> *terms = m_manager.GetColumnFilter(olvColumn::kSymbol);
  ASSERT_NE(terms, nullptr);
  ASSERT_EQ(terms->size(), 1u);
  EXPECT_EQ((*terms)[0].text, "MSFT");
  EXPECT_EQ(m_viewHost.reporterPosts, 1);
  // The selection is dropped even though the selected row passes the filter; a filter can change
  // the line a row stands on.
  EXPECT_TRUE(m_view.GetSelectedItems().empty());
  // The report window reads the filter from the rows.
  EXPECT_FALSE(m_view.IsShownInBlotter(*ibm->GetOrder()));
  EXPECT_TRUE(m_view.IsShownInBlotter(*msft->GetOrder()));

  // Clearing the last filter tells the report window too: the reports it
  // hid come back.
  m_view.OnHeaderFilterChange(olvColumn::kSymbol, "");
  EXPECT_EQ(m_viewHost.reporterPosts, 2);
  EXPECT_TRUE(m_view.IsShownInBlotter(*ibm->GetOrder()));
}

TEST_F(OrderListViewRowsTest, HeaderClicksAreRefusedWhileASortRuns) {
  Filed({.sequence = 1, .symbol = "MSFT"});
  Filed({.sequence = 2, .symbol = "IBM"});
  // Set after the rows are filed and taken away again below, so that it clicks only during this
  // one sort.
  m_viewHost.nestedClick = [this] { return m_view.OnHeaderItemClick(olvColumn::kPrice); };
  EXPECT_TRUE(m_view.OnHeaderItemClick(olvColumn::kSymbol));
  // Guards the loop after it: with no nested click at all, the loop would pass without checking
  // anything.
  EXPECT_FALSE(m_viewHost.nestedResults.empty());
  for (bool accepted : m_viewHost.nestedResults)
    EXPECT_FALSE(accepted);
  EXPECT_EQ(m_manager.GetSortColumns()[0], olvColumn::kSymbol);
  // Registry and column layout must both keep the outer click's column; a nested click that got
  // through would have put the price column there.
  EXPECT_EQ(m_view.GetColumnLayout()->m_nSortColumn[0], olvColumn::kSymbol);
  m_viewHost.nestedClick = nullptr;

  // The sort dialog's keys: the first is the primary one, descending when
  // unticked.
  m_viewHost.sortKeys = std::array<std::pair<int, bool>, 3>{
      {{olvColumn::kSymbol, false}, {olvColumn::kQuan, true}, {olvColumn::kPrice, true}}};
  m_view.OnSortOrders();
  EXPECT_EQ(m_manager.GetSortColumns()[0], olvColumn::kSymbol);
  EXPECT_FALSE(m_manager.GetSortAscending()[0]);
  EXPECT_EQ(m_manager.GetSortColumns()[1], olvColumn::kQuan);
  EXPECT_EQ(m_manager.GetSortColumns()[2], olvColumn::kPrice);
  std::vector<std::string> symbols;
  // Starts at 1 to leave out the root row. The symbols come out in falling order because the
  // primary key is unticked.
  for (int row = 1; row < m_manager.GetRowCount(); ++row)
    symbols.push_back(m_manager.GetRowItem(row)->GetText(olvColumn::kSymbol));
  EXPECT_EQ(symbols, (std::vector<std::string>{"MSFT", "IBM"}));
}

TEST_F(OrderListViewRowsTest, ANarrowTreeColumnTakesItsContentsWidthAfterADrag) {
  olvItem *leg = Filed({.sequence = 1, .basketId = "M12"});
  plat::ListHeaderItem *tree = m_view.Header().GetItem(olvColumn::kTree);
  ASSERT_NE(tree, nullptr);
  // The deepest row's box and image: the basket's order, two levels down.
  const int contents = leg->GetDepth() * 14 + 21 + m_view.ImageSize();
  // The dragged widths 200 and 71 are kept; 70 and 10 give way to the content width. At depth 2
  // that is 2 * 14 + 21 = 49 plus the image.
  struct Case {
    int width;
    int after;
  } cases[] = {{200, 200}, {71, 71}, {70, contents}, {10, contents}};
  for (const Case &c : cases) {
    // Writing the width straight into the header item stands for the user's drag; the release then
    // checks it.
    tree->width = c.width;
    m_view.OnHeaderReleasedCapture();
    EXPECT_EQ(m_view.Header().GetItem(olvColumn::kTree)->width, c.after) << c.width;
  }
}

} // namespace
} // namespace qel
