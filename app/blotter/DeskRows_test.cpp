/*
 * Checks the cross, spray and ping rows first on their own and then as filed by a registry. The
 * first fixture builds rows directly over fake model objects and hangs stub children with fixed
 * cells under them, so a test can change a model field or a cell and read the row again. The
 * second fixture and the last test put olvDeskRowFactory behind the order-row factory and add real
 * test orders, which shows the grouping, removal and tab moves. Stub rows do not refresh their
 * parent's state in these tests; where the state matters, UpdateState or Refresh is called
 * explicitly.
 */
#include "app/blotter/DeskRows.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/blotter/GroupRows.h"
#include "app/blotter/OrderRows.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/FakeBlotterGroups.h"
#include "app/blotter/testing/FakeGroupRows.h"
#include "app/blotter/testing/FakeOrderRowHost.h"
#include "app/blotter/testing/TestOrders.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// An order of the group, the rest of it the test orders' defaults.
TestOrderSpec GroupOrder(int sequence, const char *groupId, int quantity = 100, const char *side = "BUY") {
  // The sequence number has to differ between orders of one test, while a shared groupId is what
  // brings them under the same row.
  TestOrderSpec spec;
  spec.sequence = sequence;
  spec.groupId = groupId;
  spec.quantity = quantity;
  spec.side = side;
  return spec;
}

using Cells = std::map<int, std::string>;

// Child cells by what the child is: working (leaves), executed, cancelled.
Cells Working(const char *time) { return {{5, time}, {13, "100"}, {24, "100"}}; }
// Column 14 is the executed quantity. Columns 13 and 24 are left out, so the child reads as having
// nothing working.
Cells Executed(const char *time) { return {{5, time}, {14, "100"}}; }
// Column 16 is the cancelled quantity; with neither 14 nor 24 set, the colour rules reach their
// last test.
Cells Cancelled(const char *time) { return {{5, time}, {16, "100"}}; }

class DeskRowsTest : public ::testing::Test {
protected:
  // Pins the start of today to midnight on 5 January 2026, so the choice between clock time and
  // date in a time cell does not depend on the day the test runs.
  DeskRowsTest() { m_context.todayStart = FileTimeOf(2026, 1, 5, 0, 0); }

  static int64_t FileTimeOf(int year, int month, int day, int hour, int minute) {
    plat::SystemTime when{};
    when.wYear = static_cast<uint16_t>(year);
    when.wMonth = static_cast<uint16_t>(month);
    when.wDay = static_cast<uint16_t>(day);
    when.wHour = static_cast<uint16_t>(hour);
    when.wMinute = static_cast<uint16_t>(minute);
    plat::FileTime ft = 0;
    plat::SystemTimeToFileTime(when, ft);
    return static_cast<int64_t>(ft);
  }

  // A child row under the group row, kept by the test.
  CellStubRow &Child(olvItem &parent, Cells cells) {
    // The vector holds pointers and not the rows themselves, so the returned references and the
    // parent's raw child pointers stay valid when it grows.
    m_children.push_back(std::make_unique<CellStubRow>(m_manager, &parent, std::move(cells)));
    parent.AddChild(m_children.back().get());
    return *m_children.back();
  }

  void Children(olvItem &parent, const std::vector<Cells> &cells) {
    for (const Cells &c : cells)
      Child(parent, c);
  }

  FakeBlotterDocument m_document;
  FakeBlotterView m_view;
  FakeItemFactory m_factory;
  // Members are built in the order they are declared, so the document, the view and the factory
  // must stay above the manager that is given them.
  olvItemManager m_manager{&m_document, &m_view, m_factory, BlotterSettings{}};
  // Cross rows keep a reference to this context, not a copy, so it has to live as long as they do.
  OrderCellContext m_context;
  FakeGroupRowSource m_source;
  FakeCross m_cross;
  FakeSpray m_spray;
  FakePing m_ping;
  std::vector<std::unique_ptr<CellStubRow>> m_children;
};

// Without children the cells lent by a child are blank, while those of the cross itself are
// filled. Quantity falls back to the cross's 500, and the cancelled cell is blank because what is
// left and what is executed add up to those 500. No child is a stock, so the security type is O.
TEST_F(DeskRowsTest, CrossCellsWithoutChildren) {
  olvCrossOrder row(m_manager, &m_manager.GetRoot(), &m_cross, m_context, &m_source);
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "ABC-ST1-CAB01"},
      {2, ""},
      {3, "ABC"},
      {5, "0/0/0"},
      {6, "CROSS"},
      {olvColumn::kSide, "CROSS"},
      {7, "500"},
      {8, "XYZ"},
      {olvColumn::kSecurityKey, "XYZ"},
      {10, "DAY"},
      {11, "BUYER/SELLER"},
      {12, "ST1"},
      {olvColumn::kEnteringStation, "ST1"},
      {olvColumn::kStation, "ST1"},
      {13, ""},
      {14, ""},
      {16, ""},
      {19, "CAB01"},
      {20, ""},
      {23, "Open"},
      {24, ""},
      {27, "O"},
      {47, ""},
      {olvColumn::kNameKey, "Cross_CAB01_ST1"},
      {olvColumn::kDateKey, "00000000"},
      {60, ""},
  };
  for (const auto &[column, text] : cases)
    EXPECT_EQ(row.GetText(column), text) << "column " << column;
  EXPECT_GT(m_cross.customerUpdates, 0);
  // The key joins station and group only; the branch appears in the order name cell,
  // ABC-ST1-CAB01, but not here.
  EXPECT_EQ(row.GetKey(), "ST1_CAB01");
}

TEST_F(DeskRowsTest, CrossPriceTimeAndStatusCells) {
  olvCrossOrder row(m_manager, &m_manager.GetRoot(), &m_cross, m_context, &m_source);
  // One price for each way through the cell: a negative number loses its sign and gains two
  // decimals, MKT returns early, zero and empty text come back unchanged, and CLOSE fails to read
  // as a number and is shown as given.
  const std::vector<std::pair<std::string, std::string>> prices = {
      {"-10.5", "10.50"}, {"MKT", "MKT"}, {"0", "0"}, {"", ""}, {"CLOSE", "CLOSE"}, {"12.25", "12.25"}};
  for (const auto &[given, shown] : prices) {
    m_cross.price = given;
    EXPECT_EQ(row.GetText(olvColumn::kPrice), shown) << given;
  }

  // This time is after the pinned midnight, so the cell shows hour and minute; the date key gives
  // the full date regardless of today.
  m_cross.time = FileTimeOf(2026, 1, 5, 9, 35);
  EXPECT_EQ(row.GetText(olvColumn::kTime), "09:35");
  EXPECT_EQ(row.GetText(olvColumn::kDateKey), "20260105");
  // Five days before the pinned day, so the date takes the place of the clock time, with the year
  // cut to two digits.
  m_cross.time = FileTimeOf(2025, 12, 31, 15, 0);
  EXPECT_EQ(row.GetText(olvColumn::kTime), "12/31/25");

  // Quantity less leaves less executed, when not 0.
  m_cross.leaves = 200;
  // 500 less 200 left less 100 executed leaves 200 cancelled, and the one hundred executed is what
  // turns the status to Partial.
  m_cross.done = 100;
  EXPECT_EQ(row.GetText(olvColumn::kCxlQuan), "200");
  EXPECT_EQ(row.GetText(olvColumn::kStatus), "Partial");
  // The row has no children and its state stays open, so the status depends on the executed count
  // alone and falls back to Open at zero.
  m_cross.done = 0;
  EXPECT_EQ(row.GetText(olvColumn::kStatus), "Open");
}

TEST_F(DeskRowsTest, CrossCellsFromItsChildren) {
  olvCrossOrder row(m_manager, &m_manager.GetRoot(), &m_cross, m_context, &m_source);
  // The two children differ in nearly every cell, so each expected value tells which child it came
  // from. Column 20 is filled in both to show that a column outside the lent list stays blank.
  Child(row, {{5, "09:00:00"}, {2, "NYSE"}, {7, "200"}, {13, "50"}, {14, "150"}, {27, "O"}, {47, "N"}, {20, "MM"}});
  Child(row, {{5, "09:05:00"}, {2, "ARCA"}, {7, "300"}, {13, "70"}, {14, "230"}, {27, "S"}, {47, "Y"}, {20, "MM"}});
  // Destination comes from the first child, the others mostly from the last: quantity is 300 and
  // not 500, executed 230 and not 380. Column 24 shows 70 although no child has a cell 24, because
  // the cross takes its working quantity from the child's column 13. The type is S since one child
  // is a stock.
  const std::vector<std::pair<int, std::string>> cases = {
      {2, "NYSE"}, {7, "300"}, {13, "70"}, {24, "70"}, {14, "230"}, {27, "S"}, {47, "Y"}, {20, ""}, {6, "CROSS"},
  };
  for (const auto &[column, text] : cases)
    EXPECT_EQ(row.GetText(column), text) << "column " << column;
}

TEST_F(DeskRowsTest, SprayAndPingCells) {
  // Both kinds get the same children, so the differences in the table below come from the rows
  // themselves.
  olvSpray spray(m_manager, &m_manager.GetRoot(), &m_spray, &m_source);
  olvPing ping(m_manager, &m_manager.GetRoot(), &m_ping, &m_source);
  // Without a child every cell is empty.
  for (int column : {1, 7, 23, 27})
    EXPECT_EQ(spray.GetText(column) + ping.GetText(column), "") << column;

  for (olvItem *row : std::vector<olvItem *>{&spray, &ping}) {
    Child(*row, {{5, "09:00:00"},
                 {2, "NYSE"},
                 {olvColumn::kSide, "BUY"},
                 {olvColumn::kEnteringStation, "ST1"},
                 {8, "XYZ"},
                 {13, "10"},
                 {15, "10.1"},
                 {olvColumn::kNameKey, "first"}});
    Child(*row, {{5, "09:05:00"},
                 {2, "ARCA"},
                 {olvColumn::kSide, "SELL"},
                 {olvColumn::kEnteringStation, "ST2"},
                 {8, "XYZ"},
                 {13, "20"},
                 {15, "10.2"},
                 {olvColumn::kNameKey, "last"}});
  }
  struct Case {
    int column;
    std::string spray;
    std::string ping;
  };
  // The kinds differ in four columns besides the name. The spray takes its time from the first
  // child and its quantity from its own order, and leaves destination and executed price blank;
  // the ping takes time, destination and executed price from the last child and shows no quantity.
  // Leaves, column 13, is blank for both although the children have it.
  const std::vector<Case> cases = {
      {1, "Spray", "Ping"},
      {2, "", "ARCA"},
      {5, "09:00:00", "09:05:00"},
      {6, "SELL", "SELL"},
      {olvColumn::kSide, "SELL", "SELL"},
      {7, "300", ""},
      {8, "XYZ", "XYZ"},
      {12, "ST2", "ST2"},
      {olvColumn::kEnteringStation, "ST2", "ST2"},
      {13, "", ""},
      {15, "", "10.2"},
      {23, "Open", "Open"},
      {27, "S", "S"},
      {olvColumn::kNameKey, "last", "last"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(spray.GetText(c.column), c.spray) << "spray column " << c.column;
    EXPECT_EQ(ping.GetText(c.column), c.ping) << "ping column " << c.column;
  }
  EXPECT_EQ(spray.GetSprayId(), "KAAAB");
}

TEST_F(DeskRowsTest, ColourClassesFollowTheChildren) {
  struct Case {
    const char *name;
    int kind;
    std::vector<Cells> children;
    int colorClass;
  };
  // The children's order is part of each case. For a cross only the last child counts; for a spray
  // the order is irrelevant and any working child wins; for a ping the first working or filled
  // child decides, which is why the same pair gives open one way round and done the other.
  const std::vector<Case> cases = {
      {"cross working", kOlvCrossOrder, {Executed("09:00"), Working("09:01")}, kColorOpenCrossOrder},
      {"cross executed", kOlvCrossOrder, {Executed("09:00")}, kColorDoneOrder},
      {"cross plain", kOlvCrossOrder, {}, kColorOpenOrder},
      {"spray one filled two cancelled",
       kOlvSpray,
       {Executed("09:00"), Cancelled("09:01"), Cancelled("09:02")},
       kColorDoneOrder},
      {"spray one still working",
       kOlvSpray,
       {Executed("09:00"), Cancelled("09:01"), Working("09:02")},
       kColorOpenSpray},
      {"spray only cancelled", kOlvSpray, {Cancelled("09:00"), Cancelled("09:01")}, kColorCxlOrder},
      {"spray without children", kOlvSpray, {}, kColorOpenSpray},
      {"spray of nothing yet", kOlvSpray, {{{5, "09:00"}}}, kColorOpenSpray},
      {"ping cancelled then filled", kOlvPing, {Cancelled("09:00"), Executed("09:01")}, kColorDoneOrder},
      {"ping working then filled", kOlvPing, {Working("09:00"), Executed("09:01")}, kColorOpenPing},
      {"ping filled then working", kOlvPing, {Executed("09:00"), Working("09:01")}, kColorDoneOrder},
      {"ping only cancelled", kOlvPing, {Cancelled("09:00")}, kColorCxlOrder},
      {"ping without children", kOlvPing, {}, kColorOpenPing},
  };
  for (const Case &c : cases) {
    std::unique_ptr<olvItem> row;
    if (c.kind == kOlvCrossOrder)
      row = std::make_unique<olvCrossOrder>(m_manager, &m_manager.GetRoot(), &m_cross, m_context, &m_source);
    else if (c.kind == kOlvSpray)
      row = std::make_unique<olvSpray>(m_manager, &m_manager.GetRoot(), &m_spray, &m_source);
    else
      row = std::make_unique<olvPing>(m_manager, &m_manager.GetRoot(), &m_ping, &m_source);
    // The children go in before the colour is asked for; the class is worked out at each call, so
    // no state update is needed.
    Children(*row, c.children);
    EXPECT_EQ(row->GetColorClass(), c.colorClass) << c.name;
    // None of the rows is ticketed, so the text colour must be that of the kind's own class.
    EXPECT_EQ(row->GetTextColor(), m_manager.GetColor(c.colorClass)) << c.name;
  }

  // A cross whose quantity was neither left nor executed was cancelled.
  m_cross.leaves = 0;
  olvCrossOrder cancelled(m_manager, &m_manager.GetRoot(), &m_cross, m_context, &m_source);
  EXPECT_EQ(cancelled.GetColorClass(), kColorCxlOrder);
}

TEST_F(DeskRowsTest, TicketingTheGroupTicketsItsChildren) {
  olvCrossOrder row(m_manager, &m_manager.GetRoot(), &m_cross, m_context, &m_source);
  CellStubRow &first = Child(row, Working("09:00"));
  CellStubRow &second = Child(row, Working("09:01"));
  // A child is repainted only when it has a display line, so both are given one; the list is then
  // emptied so that it holds only the repaints requested by GetTextColor.
  first.SetDisplayLine(4, true);
  second.SetDisplayLine(5, true);
  m_view.redrawn.clear();

  // Setting the mark on the row is only the first half: the children receive it when the row's
  // text colour is next read, so that call has to come before the checks on them.
  row.SetTicketed(true);
  EXPECT_EQ(row.GetTextColor(), m_manager.GetColor(kColorTicketedOrder));
  EXPECT_TRUE(first.IsTicketed());
  EXPECT_TRUE(second.IsTicketed());
  EXPECT_EQ(m_view.redrawn, (std::vector<int32_t>{4, 5}));

  // Only the children whose mark changed are repainted.
  row.SetTicketed(false);
  second.SetTicketed(false);
  m_view.redrawn.clear();
  EXPECT_EQ(row.GetTextColor(), m_manager.GetColor(kColorOpenCrossOrder));
  EXPECT_FALSE(first.IsTicketed());
  EXPECT_EQ(m_view.redrawn, (std::vector<int32_t>{4}));
}

TEST_F(DeskRowsTest, ClicksMenusAndLooks) {
  olvCrossOrder cross(m_manager, &m_manager.GetRoot(), &m_cross, m_context, &m_source);
  olvSpray spray(m_manager, &m_manager.GetRoot(), &m_spray, &m_source);
  olvPing ping(m_manager, &m_manager.GetRoot(), &m_ping, &m_source);

  EXPECT_EQ(cross.GetKind(), 20);
  EXPECT_EQ(spray.GetKind(), 21);
  EXPECT_EQ(ping.GetKind(), 22);
  EXPECT_EQ(cross.GetImage(), 23);
  EXPECT_EQ(spray.GetImage(), 24);
  EXPECT_EQ(ping.GetImage(), 25);
  // These are the menus of open rows; the cross gets another one further down, once it is done.
  EXPECT_EQ(cross.GetContextMenu(), 483);
  EXPECT_EQ(spray.GetContextMenu(), 182);
  EXPECT_EQ(ping.GetContextMenu(), 1011);
  EXPECT_FALSE(cross.IsStruckOut());
  EXPECT_EQ(cross.GetBackColor(), m_manager.GetColor(kColorBackground));
  EXPECT_EQ(cross.GetSummary(), "Cross: ST1_CAB01 for BUYER/SELLER  500 crosses");
  // The row reads the quantity afresh at each call, so a change in the model drops the crosses
  // part without a refresh.
  m_cross.quantity = 0;
  EXPECT_EQ(cross.GetSummary(), "Cross: ST1_CAB01 for BUYER/SELLER");

  CellStubRow &a = Child(cross, Executed("09:00"));
  CellStubRow &b = Child(cross, Executed("09:01"));
  // One struck-out child of two is not enough; the row is struck out only when the last one is
  // too.
  a.struckOut = true;
  EXPECT_FALSE(cross.IsStruckOut());
  b.struckOut = true;
  EXPECT_TRUE(cross.IsStruckOut());
  b.backColor = 0x123456;
  EXPECT_EQ(cross.GetBackColor(), 0x123456u);
  cross.OnDoubleClick();
  EXPECT_EQ(a.doubleClicks + b.doubleClicks, 2);

  // The context menu depends on the stored state, unlike the colour, so the state has to be
  // brought up to date before the finished menu, 446, can appear.
  cross.UpdateState();
  EXPECT_TRUE(cross.IsDone());
  EXPECT_EQ(cross.GetContextMenu(), 446);

  // Right clicks: the cross moves (double: to the other tab), a spray only
  // when finished, a ping never.
  cross.OnRightDoubleClick();
  cross.OnRightClick();
  spray.OnRightClick();
  // The first click found a spray without children and this one finds a working child. Both give
  // the open spray colour, so neither click moves the row.
  Child(spray, Working("09:00"));
  spray.OnRightClick();
  ping.OnRightClick();
  ping.OnRightDoubleClick();
  // Only the two clicks on the cross got through, each marking the share totals once. The flag
  // tells them apart: false for the double click, true for the single one that stays in its tab.
  ASSERT_EQ(m_source.moves.size(), 2u);
  EXPECT_EQ(m_source.moves[0], std::make_pair(static_cast<olvItem *>(&cross), false));
  EXPECT_EQ(m_source.moves[1], std::make_pair(static_cast<olvItem *>(&cross), true));
  EXPECT_EQ(m_source.staleTotals, 2);
  // The child added last is the spray's, so this fills the spray's only order. The colour class
  // turns to done and the next right click moves the row, without any state update in between.
  m_children.back()->cells = Executed("09:00");
  spray.OnRightClick();
  ASSERT_EQ(m_source.moves.size(), 3u);
  EXPECT_EQ(m_source.moves[2], std::make_pair(static_cast<olvItem *>(&spray), true));

  EXPECT_EQ(spray.GetOrderDetails(), nullptr);
  EXPECT_EQ(ping.GetOrderDetails(), nullptr);
}

// Rows made by the registry: each kind found again by its key, the group's
// orders under it, the state following them.
class GroupFilingTest : public DeskRowsTest {
protected:
  // The source is filled before any order is added, because the factory makes no group row for a
  // model object it cannot find.
  GroupFilingTest() {
    m_source.crosses[m_cross.GetKey()] = &m_cross;
    m_source.sprays["ST1_" + m_spray.id] = &m_spray; // by the row key, station and group
    m_source.pings["ST1_" + m_ping.id] = &m_ping;    // by the row key too
  }

  // The orders outlive the registry that points at them.
  TestOrders m_orders;
  FakeOrderRowHost m_host;
  // The factories and the registry are declared from the inside out: each is handed to the next
  // one, and the registry, being last, is destroyed first. No quotes are supplied.
  olvDeskRowFactory m_groups{m_context, m_source, nullptr};
  olvOrderRowFactory m_rows{OrderCellContext{}, &m_host, &m_groups};
  olvItemManager m_registry{&m_document, &m_view, m_rows, BlotterSettings{}};
};

TEST_F(GroupFilingTest, OrdersOfEachGroupAreFiledUnderItsRow) {
  struct Case {
    const char *groupId;
    int kind;
    const char *key;
  };
  // The keys here are those the rows are filed under. Spray and ping use the bare order ID,
  // although the source was filled under station and group, so the test covers both the lookup and
  // the filing key.
  const std::vector<Case> cases = {
      {"CAB01", kOlvCrossOrder, "ST1_CAB01"},
      {"KAAAB", kOlvSpray, "KAAAB"},
      {"FAAAC", kOlvPing, "FAAAC"},
  };
  int sequence = 1;
  for (const Case &c : cases) {
    olvItem *first = m_registry.AddOrder(m_orders.Make(GroupOrder(sequence++, c.groupId)));
    // The second order must join the row the first one created; a second group row would show up
    // as a child count of 1.
    olvItem *second = m_registry.AddOrder(m_orders.Make(GroupOrder(sequence++, c.groupId)));
    ASSERT_NE(first, nullptr) << c.groupId;
    olvItem *group = m_registry.FindGroupItem(c.kind, c.key);
    ASSERT_NE(group, nullptr) << c.groupId;
    EXPECT_EQ(group->GetKind(), c.kind);
    EXPECT_EQ(first->GetParent(), group) << c.groupId;
    EXPECT_EQ(second->GetParent(), group) << c.groupId;
    EXPECT_EQ(group->GetChildCount(), 2) << c.groupId;
    EXPECT_EQ(group->GetParent(), &m_registry.GetRoot());
  }

  // A group whose model object is unknown is no row: its order goes under
  // the root.
  olvItem *stray = m_registry.AddOrder(m_orders.Make(GroupOrder(50, "CZZ99")));
  ASSERT_NE(stray, nullptr);
  EXPECT_EQ(stray->GetParent(), &m_registry.GetRoot());
}

TEST_F(GroupFilingTest, AddedCrossTakesItsOrdersAndLosesNoneOnRemoval) {
  // The cross is filed before its orders, as happens when it is added first; the later orders must
  // find this row and not create another.
  olvItem *cross = m_groups.AddCross(m_registry, m_cross);
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(m_groups.AddCross(m_registry, m_cross), cross);
  // No order has arrived yet, so the quantity is the cross's own.
  EXPECT_EQ(cross->GetText(olvColumn::kQuan), "500");

  DotOrderImpl &buy = m_orders.Make(GroupOrder(1, "CAB01", 500));
  DotOrderImpl &sell = m_orders.Make(GroupOrder(2, "CAB01", 500, "SELL"));
  olvItem *buyRow = m_registry.AddOrder(buy);
  olvItem *sellRow = m_registry.AddOrder(sell);
  EXPECT_EQ(buyRow->GetParent(), cross);
  EXPECT_EQ(sellRow->GetParent(), cross);

  // Both filled: the cross is done.
  buy.SetExecutedQuantity(500);
  sell.SetExecutedQuantity(500);
  // The fills change only the orders, so the row is refreshed before its state is read.
  cross->Refresh();
  EXPECT_TRUE(cross->IsDone());
  EXPECT_EQ(cross->GetText(olvColumn::kStatus), "Done");

  // Removing a leg takes it out of the cross's children: no row is left
  // pointing at a removed one.
  m_registry.RemoveOlvItem(sellRow->GetText(olvColumn::kOrderName));
  ASSERT_EQ(cross->GetChildCount(), 1);
  EXPECT_EQ(cross->GetChild(0), buyRow);
  // With the sell row gone the buy row is the last child, and the cells the cross borrows follow
  // it.
  EXPECT_EQ(cross->GetText(olvColumn::kQuan), buyRow->GetText(olvColumn::kQuan));

  // The cross goes with its whole subtree; its key no longer finds it.
  m_registry.RemoveOlvItem(cross->GetText(olvColumn::kOrderName));
  EXPECT_EQ(m_registry.FindGroupItem(kOlvCrossOrder, "ST1_CAB01"), nullptr);
  EXPECT_EQ(buy.GetBlotterItem(), nullptr);
  EXPECT_EQ(m_registry.FindItemByOrder(&buy), nullptr);
}

TEST_F(GroupFilingTest, TabsFollowTheStatesAndTheAutoMoveSettings) {
  FakeConditionalOrder stop;
  stop.kind = olvConditionalKind::kStopOrder;
  stop.request = NewOrderRequest();
  // Each pass builds its own registry and orders, since the settings are given to the registry
  // when it is made. The fakes and the factories are shared by both passes.
  for (const bool autoMove : {false, true}) {
    BlotterSettings settings;
    settings.autoMoveToDone = autoMove;
    settings.autoMoveToCancel = autoMove;
    // Declared before the registry, so the orders are destroyed after it.
    TestOrders orders;
    olvItemManager registry{&m_document, &m_view, m_rows, settings};
    const std::string what = autoMove ? "auto-move" : "no auto-move";

    olvItem *cross = m_groups.AddCross(registry, m_cross);
    DotOrderImpl &buy = orders.Make(GroupOrder(1, "CAB01", 500));
    DotOrderImpl &sell = orders.Make(GroupOrder(2, "CAB01", 500, "SELL"));
    registry.AddOrder(buy);
    registry.AddOrder(sell);
    EXPECT_EQ(cross->GetTab(), kTabOpen) << what;
    // Only one of the two legs is filled, so the cross must stay in the open tab even with
    // auto-move on.
    buy.SetExecutedQuantity(500);
    cross->Refresh();
    EXPECT_EQ(cross->GetTab(), kTabOpen) << what << ": a leg still works";
    sell.SetExecutedQuantity(500);
    cross->Refresh();
    EXPECT_EQ(cross->GetTab(), autoMove ? kTabDone : kTabOpen) << what;

    // Set again in each pass, because the previous one left the order in the failed state.
    stop.state = kCondWaiting;
    olvItem *conditional = m_groups.AddConditionalOrder(registry, stop);
    ASSERT_NE(conditional, nullptr);
    EXPECT_EQ(conditional->GetTab(), kTabOpen) << what;
    stop.state = kCondFailed;
    conditional->Refresh();
    // The state changes in both passes; the setting decides only whether the row leaves the open
    // tab.
    EXPECT_TRUE(conditional->IsCancelled()) << what;
    EXPECT_EQ(conditional->GetTab(), autoMove ? kTabCancelled : kTabOpen) << what;
  }
}

// Both group factories in one chain behind the order rows: the order-row
// factory hands group kinds to the basket, list, pair and spread factory,
// which hands the kinds it does not make to the cross, spray, ping and
// conditional factory. A basket and a cross are filed from the one chain, and
// an order of no group stays an order row at the top.
TEST(GroupRowChain, BasketAndCrossRowsFiledFromOneChain) {
  plat::FakeClock clock;
  // The fake clock stands in for as long as this object lives, so it is set up before the rest.
  plat::ScopedClock scoped{clock};
  FakeBlotterDocument document;
  FakeBlotterView view;
  FakeOrderRowHost host;
  OrderCellContext context;

  FakeBlotterGroups baskets;
  GroupRowFigures basket;
  basket.id = "AB";
  basket.station = "ST1";
  baskets.groups[{kOlvBasket, "AB"}] = basket;
  // Ties the order's basket ID to the basket described above; both entries are set before the
  // order is added.
  baskets.groupOfOrder[{kOlvBasket, "AB"}] = "AB";
  FakeGroupRowSource source;
  FakeCross cross;
  source.crosses[cross.GetKey()] = &cross;

  // The chain is built from its end, because each factory takes a pointer to the next one and must
  // be destroyed before it.
  olvDeskRowFactory desk{context, source, nullptr};
  olvGroupRowFactory groups{baskets, context, &desk};
  olvOrderRowFactory rows{context, &host, &groups};
  TestOrders orders;
  olvItemManager registry{&document, &view, rows, BlotterSettings{}};

  TestOrderSpec basketSpec;
  basketSpec.sequence = 1;
  basketSpec.basketId = "AB";
  olvItem *basketOrder = registry.AddOrder(orders.Make(basketSpec));
  olvItem *crossOrder = registry.AddOrder(orders.Make(GroupOrder(2, "CAB01", 500)));
  TestOrderSpec plainSpec;
  // Only the sequence is set, with no basket or group, so this order should pass through without a
  // parent row.
  plainSpec.sequence = 3;
  olvItem *plainOrder = registry.AddOrder(orders.Make(plainSpec));
  ASSERT_NE(basketOrder, nullptr);
  ASSERT_NE(crossOrder, nullptr);
  ASSERT_NE(plainOrder, nullptr);

  olvItem *basketRow = registry.FindGroupItem(kOlvBasket, "AB");
  olvItem *crossRow = registry.FindGroupItem(kOlvCrossOrder, "ST1_CAB01");
  // The cast checks the concrete class, which tells that the right factory of the chain made the
  // row; it also fails if no row was found.
  ASSERT_NE(dynamic_cast<olvBasket *>(basketRow), nullptr);
  ASSERT_NE(dynamic_cast<olvCrossOrder *>(crossRow), nullptr);
  EXPECT_EQ(basketOrder->GetParent(), basketRow);
  EXPECT_EQ(crossOrder->GetParent(), crossRow);
  EXPECT_EQ(basketRow->GetParent(), &registry.GetRoot());
  EXPECT_EQ(crossRow->GetParent(), &registry.GetRoot());
  EXPECT_EQ(plainOrder->GetParent(), &registry.GetRoot());
  // Basket, cross and the plain order make three; the two grouped orders must not appear at the
  // top as well.
  EXPECT_EQ(registry.GetRoot().GetChildCount(), 3);
}

} // namespace
} // namespace qel
