/*
 * Checks how blotter rows work out their state, tab, colour, text, sort order and menu, and how a
 * child list keeps its rows in order. A test builds a manager over fake document, view and factory
 * objects, makes orders with m_orders, wraps them in rows and compares the results with a table of
 * cases. Rows hold what was last worked out, so a test changes an order or setting first, then
 * calls UpdateState, UpdateTab or Refresh, then reads. Group rows have no order of their own and
 * draw state and tab from their children. The later tests cover the free functions that read
 * numbers and times from cell text.
 */
#include "app/blotter/olvItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// Googletest builds a fresh fixture for each test, but the cases looped over inside one test share
// its clock, document, view and orders. Members are destroyed in reverse order of declaration, so
// the order below matters.
class OlvItemTest : public ::testing::Test {
protected:
  // Settings go in at construction, so a test that varies them calls this once per case. Each call
  // replaces the previous manager and leaves references to it dangling; rows built on it must be
  // gone by then, which is why the loops declare their rows inside the loop body.
  olvItemManager &Manager(BlotterSettings settings = {}) {
    m_manager = std::make_unique<olvItemManager>(&m_document, &m_view, m_factory, std::move(settings));
    return *m_manager;
  }

  plat::FakeClock m_clock;
  // Takes m_clock by name in its initialiser, so it has to stay declared after it.
  plat::ScopedClock m_scoped{m_clock};
  FakeBlotterDocument m_document;
  FakeBlotterView m_view;
  FakeItemFactory m_factory;
  TestOrders m_orders;
  // Declared last so that it is destroyed first, while the document, view and factory it was given
  // still exist.
  std::unique_ptr<olvItemManager> m_manager;
};

// Pins both ends of the column range: 47 is a real column and 48 already answers kNone with an
// empty header. Of the negative columns tested, -4 and -6 have a cell type but still no header
// text, so an empty header does not imply kNone.
TEST_F(OlvItemTest, ColumnTypesAndHeaders) {
  struct Case {
    int column;
    olvCellType type;
    const char *header;
  } const kCases[] = {
      {0, olvCellType::kNone, "Tree"},      {4, olvCellType::kInteger, "Seq"},    {5, olvCellType::kTime, "Time"},
      {9, olvCellType::kNumber, "Price"},   {29, olvCellType::kNumber, "% Comp"}, {42, olvCellType::kInteger, "LiqInd"},
      {47, olvCellType::kText, "Not Held"}, {48, olvCellType::kNone, ""},         {-1, olvCellType::kNone, ""},
      {-3, olvCellType::kNone, ""},         {-4, olvCellType::kText, ""},         {-6, olvCellType::kText, ""},
      {-7, olvCellType::kNone, ""},
  };
  for (const Case &c : kCases) {
    EXPECT_EQ(GetColumnCellType(c.column), c.type) << c.column;
    EXPECT_STREQ(GetColumnHeader(c.column), c.header) << c.column;
  }
}

// Reads a row straight after construction, with no update call, so these values must come from the
// constructor or from member defaults.
TEST_F(OlvItemTest, NewRowDefaults) {
  olvItemManager &manager = Manager();
  TestGroupRow row(manager, kOlvBasket, "B1");
  EXPECT_EQ(row.GetDisplayLine(), kLineNeverLaidOut);
  EXPECT_EQ(row.GetTab(), kTabOpen);
  EXPECT_EQ(row.GetShownTab(), kTabOpen);
  EXPECT_TRUE(row.IsOpen());
  EXPECT_TRUE(row.IsLayoutPending());
  EXPECT_FALSE(row.IsDone() || row.IsCancelled() || row.IsFilteredOut() || row.IsTicketed());
  EXPECT_EQ(row.GetState(), kTabOpen);
}

// What is open is the quantity less executed less cancelled. With 100/40/60 nothing is open, and
// the 40 executed make the row done although the larger part was cancelled; 100/40/0 leaves 60
// open, so a partial fill stays open.
TEST_F(OlvItemTest, StateOfAnOrderRow) {
  struct Case {
    int quantity, executed, cancelled;
    int16_t state;
  } const kCases[] = {
      {100, 0, 0, kTabOpen},
      {100, 40, 0, kTabOpen},
      {100, 100, 0, kTabDone},
      {100, 40, 60, kTabDone},
      {100, 0, 100, kTabCancelled},
      // Nothing open and nothing done: cancelled only when the whole
      // quantity is; a zero quantity counts as cancelled.
      {0, 0, 0, kTabCancelled},
  };
  olvItemManager &manager = Manager();
  for (const Case &c : kCases) {
    DotOrder &order = m_orders.Make({.quantity = c.quantity, .executed = c.executed, .cancelled = c.cancelled});
    TestOrderRow row(manager, &manager.GetRoot(), &order, kOlvStandAloneOrder);
    row.UpdateState();
    EXPECT_EQ(row.GetState(), c.state) << c.quantity << "/" << c.executed << "/" << c.cancelled;
  }
}

// An open child keeps the group open whatever the others are. With none open, a single cancelled
// child is enough to make the group cancelled, and it is done when its children are all done. An
// empty group counts as open.
TEST_F(OlvItemTest, StateOfARowWithoutOrderFollowsItsChildren) {
  struct Case {
    const char *name;
    std::vector<std::pair<int, int>> children; // executed, cancelled of 100
    int16_t state;
  } const kCases[] = {
      {"no children", {}, kTabOpen},
      {"done and cancelled", {{100, 0}, {0, 100}}, kTabCancelled},
      {"done only", {{100, 0}, {100, 0}}, kTabDone},
      {"one open among them", {{100, 0}, {0, 100}, {0, 0}}, kTabOpen},
  };
  olvItemManager &manager = Manager();
  for (const Case &c : kCases) {
    TestGroupRow group(manager, kOlvBasket, c.name);
    // The vector owns the rows while the group is handed plain pointers. Holding them through
    // unique_ptr keeps each row at its address when the vector grows.
    std::vector<std::unique_ptr<TestOrderRow>> rows;
    int seq = 1;
    for (auto [executed, cancelled] : c.children) {
      DotOrder &order = m_orders.Make({.sequence = seq++, .executed = executed, .cancelled = cancelled});
      rows.push_back(std::make_unique<TestOrderRow>(manager, &group, &order, kOlvStandAloneOrder));
      group.AddChild(rows.back().get());
    }
    // The test updates the group alone, so the children's states must be right without a separate
    // UpdateState call on them here.
    group.UpdateState();
    EXPECT_EQ(group.GetState(), c.state) << c.name;
  }
}

// Tab and state are separate: a finished row stays on the open tab until a setting or a manual
// move takes it off. The auto-move settings act independently, one for done rows and one for
// cancelled ones. A move to open wins over both. A move to done picks its tab by executions, so an
// untouched order, still open with 0 executed, lands on the cancelled tab.
TEST_F(OlvItemTest, TabFollowsStateSettingsAndMoves) {
  struct Case {
    const char *name;
    bool autoDone, autoCancel;
    int executed, cancelled;
    bool movedToOpen, movedToDone;
    int16_t tab;
  } const kCases[] = {
      {"done stays open without auto-move", false, false, 100, 0, false, false, kTabOpen},
      {"cancelled stays open without auto-move", false, false, 0, 100, false, false, kTabOpen},
      {"auto-move done", true, false, 100, 0, false, false, kTabDone},
      {"auto-move cancel", false, true, 0, 100, false, false, kTabCancelled},
      {"auto-move done leaves a cancelled one", true, false, 0, 100, false, false, kTabOpen},
      {"moved out with an execution", false, false, 40, 60, false, true, kTabDone},
      {"moved out without any", false, false, 0, 0, false, true, kTabCancelled},
      {"moved back to open", true, true, 100, 0, true, false, kTabOpen},
  };
  for (const Case &c : kCases) {
    BlotterSettings settings;
    settings.autoMoveToDone = c.autoDone;
    settings.autoMoveToCancel = c.autoCancel;
    olvItemManager &manager = Manager(settings);
    DotOrder &order = m_orders.Make({.executed = c.executed, .cancelled = c.cancelled});
    TestOrderRow row(manager, &manager.GetRoot(), &order, kOlvStandAloneOrder);
    row.SetMovedToOpen(c.movedToOpen);
    row.SetMovedToDone(c.movedToDone);
    // State before tab: the auto-move cases choose the tab from whether the row is done or
    // cancelled.
    row.UpdateState();
    row.UpdateTab();
    EXPECT_EQ(row.GetTab(), c.tab) << c.name;
  }
}

// A group with children on different tabs has no fixed tab of its own; it shows on the tab being
// viewed if one of its children is there. Here a is on the open tab and b on the done tab, so the
// group can appear on either.
TEST_F(OlvItemTest, AParentTakesTheCurrentTabOfAChild) {
  BlotterSettings settings;
  settings.autoMoveToDone = true;
  olvItemManager &manager = Manager(settings);
  TestGroupRow group(manager, kOlvBasket, "B1");
  DotOrder &open = m_orders.Make({.sequence = 1});
  DotOrder &done = m_orders.Make({.sequence = 2, .executed = 100});
  TestOrderRow a(manager, &group, &open, kOlvStandAloneOrder);
  TestOrderRow b(manager, &group, &done, kOlvStandAloneOrder);
  group.AddChild(&a);
  group.AddChild(&b);
  // Each row is brought up to date when its own order changes.
  a.UpdateState();
  b.UpdateState();
  group.UpdateState();
  group.UpdateTab();
  EXPECT_EQ(group.GetTab(), kTabOpen);
  // Changing the filter is followed by UpdateTab on the group, since its tab depends on the view
  // as well as on its children. No order has changed between the two readings.
  manager.SetViewFilter(kTabDone);
  group.UpdateTab();
  EXPECT_EQ(group.GetTab(), kTabDone) << "shown where its done child is";
  // The test never calls UpdateTab on a or b, so their tabs must have been settled by the calls
  // made on the way to the group's.
  EXPECT_EQ(b.GetTab(), kTabDone);
  EXPECT_EQ(a.GetTab(), kTabOpen);
}

TEST_F(OlvItemTest, AChildsRefreshLeavesTheGroupAsAWholeEvaluationWould) {
  // The group row takes its state and tab from its children as they stand
  // when one of them refreshes; the figures must be those a full
  // evaluation of every child gives.
  struct Case {
    const char *name;
    std::vector<int> executed; // of 100, per child
    int16_t viewTab;
    int changed; // the child whose order is then filled
    int16_t state, tab;
  } const kCases[] = {
      {"the last open child fills", {100, 0}, kTabOpen, 1, kTabDone, kTabDone},
      {"one of two open children fills", {0, 0, 100}, kTabOpen, 0, kTabOpen, kTabOpen},
      {"a fill brings the group to the done view", {0, 0}, kTabDone, 1, kTabOpen, kTabDone},
      {"an open group with a done child stays on the done view", {100, 0, 0}, kTabDone, 2, kTabOpen, kTabDone},
  };
  // In the second case the children start at 0, 0 and 100 executed; filling child 0 gives 100, 0,
  // 100, and child 1 keeps the group open. In the third, filling child 1 leaves the state open,
  // but the done view now has a child to show, so the tab becomes done.
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    BlotterSettings settings;
    settings.autoMoveToDone = true;
    olvItemManager &manager = Manager(settings);
    manager.SetViewFilter(c.viewTab);
    TestGroupRow group(manager, kOlvBasket, "B1");
    // Kept as DotOrderImpl pointers because the quantity is changed through them later. The orders
    // must therefore stay at their addresses while further ones are made.
    std::vector<DotOrderImpl *> orders;
    std::vector<std::unique_ptr<TestOrderRow>> rows;
    for (size_t i = 0; i < c.executed.size(); ++i) {
      orders.push_back(&m_orders.Make({.sequence = static_cast<int>(i) + 1, .executed = c.executed[i]}));
      rows.push_back(std::make_unique<TestOrderRow>(manager, &group, orders.back(), kOlvStandAloneOrder));
      group.AddChild(rows.back().get());
    }
    // Settles the group on the starting figures, so that the values read later can differ from
    // these only if the child's refresh reaches the group.
    group.Refresh();
    orders[static_cast<size_t>(c.changed)]->SetExecutedQuantity(100);
    // Refreshes the child alone; the group is read next without a call of its own, so the child
    // has to pass the change up to its parent.
    rows[static_cast<size_t>(c.changed)]->Refresh();
    EXPECT_EQ(group.GetState(), c.state);
    EXPECT_EQ(group.GetTab(), c.tab);
    const int16_t state = group.GetState();
    const int16_t tab = group.GetTab();
    // Evaluates the group afresh with nothing changed. A difference from the saved values would
    // mean the shortcut taken on a child's refresh disagrees with the full evaluation.
    group.Refresh();
    EXPECT_EQ(group.GetState(), state) << "as a whole evaluation gives";
    EXPECT_EQ(group.GetTab(), tab) << "as a whole evaluation gives";
  }
}

TEST_F(OlvItemTest, AGroupOfManyChildrenTakesTheStateAChildByChildReadingGives) {
  // On a child's refresh a group without an order reads its children's
  // states in place, over the list as it is kept (a gap in it or not); the
  // state must be the one the child-by-child reading of a whole evaluation
  // gives. Children: 'o' open, 'd' done, 'c' cancelled; the changed child
  // then ends done ('d') or cancelled ('c'). With a gap the second half of
  // the children is filed among the first half (a list of 32 rows or more
  // then keeps a gap where the last one went in).
  const std::string done(40, 'd');
  // In all these cases the changed child starts as 'o', so filling or cancelling its 100 never
  // adds to an earlier fill or cancel. The long runs of 40 done children put the deciding child
  // far from the start, or on either side of a gap, so a reading that stops early or skips a part
  // gives the wrong state.
  struct Case {
    const char *name;
    std::string states;
    bool gap;
    size_t changed;
    char to;
    int16_t state;
  } const kCases[] = {
      {"the one open child among many done ends", done + "o", false, 40, 'd', kTabDone},
      {"the one open child among done and cancelled ends", "c" + done + "o", false, 41, 'd', kTabCancelled},
      {"the one open child of cancelled ones is cancelled", std::string(40, 'c') + "o", false, 40, 'c', kTabCancelled},
      {"another open child stands", "o" + done + "o", false, 41, 'd', kTabOpen},
      {"an open child stands past the gap", done + done + "o" + done + "o", true, 121, 'd', kTabOpen},
      {"an open child stands before the gap", "o" + done + done + done + "o", true, 121, 'c', kTabOpen},
      {"the last open child ends, a gap in the list", done + done + "o", true, 80, 'd', kTabDone},
      {"a cancelled child past the gap", done + "c" + done + "o", true, 81, 'd', kTabCancelled},
      {"a cancelled child before the gap", "c" + done + done + "o", true, 81, 'd', kTabCancelled},
      {"a single child ends", "o", false, 0, 'c', kTabCancelled},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    olvItemManager &manager = Manager();
    TestGroupRow group(manager, kOlvBasket, "B1");
    std::vector<DotOrderImpl *> orders;
    std::vector<std::unique_ptr<TestOrderRow>> rows;
    // With 81 children half is 40: child 40 gets second 1 and goes between child 0 at second 0 and
    // child 1 at second 2, while child 80 gets second 81, past child 39 at 78.
    const size_t half = c.states.size() / 2;
    for (size_t i = 0; i < c.states.size(); ++i) {
      const int executed = c.states[i] == 'd' ? 100 : 0;
      const int cancelled = c.states[i] == 'c' ? 100 : 0;
      DotOrderImpl &order =
          m_orders.Make({.sequence = static_cast<int>(i) + 1, .executed = executed, .cancelled = cancelled});
      // Seconds apart in the order the children are given; with a gap the
      // second half at odd seconds among the first half's even ones.
      const int64_t second = c.gap && i >= half ? 2 * static_cast<int64_t>(i - half) + 1 : 2 * static_cast<int64_t>(i);
      // File times count 100-nanosecond ticks, so 10'000'000 is one second. The time is set before
      // the row is added because the list files rows by it.
      order.SetEntryFileTime(134'000'000'000'000'000LL + second * 10'000'000);
      orders.push_back(&order);
      rows.push_back(std::make_unique<TestOrderRow>(manager, &group, &order, kOlvStandAloneOrder));
      group.AddChild(rows.back().get());
    }
    // Guards the case itself: a second, non-empty run means the list is in two pieces. Without
    // this check a change in how the list makes room could leave the gap cases passing on a list
    // without one.
    if (c.gap)
      ASSERT_FALSE(group.Children().Runs()[1].empty()) << "the list keeps a gap";
    group.Refresh();
    DotOrderImpl &order = *orders[c.changed];
    if (c.to == 'd')
      order.SetExecutedQuantity(100);
    else
      order.SetCancelledQuantity(100);
    rows[c.changed]->Refresh();
    EXPECT_EQ(group.GetState(), c.state);
    const int16_t state = group.GetState();
    // Calls UpdateState on the group directly, so the state is worked out again by the full
    // reading and can be held against the one left by the child's refresh.
    group.UpdateState();
    EXPECT_EQ(group.GetState(), state) << "as the child-by-child reading gives";
  }
}

// Three fills give two rows: the plain one an execution row, the busted one a bust row, and the
// next-day one none. The kinds are compared as a multiset, so the order of the children does not
// matter here.
TEST_F(OlvItemTest, ExecutionRowsAreMadeOnceForExecutionsAndBusts) {
  olvItemManager &manager = Manager();
  DotOrder &order = m_orders.Make({.executed = 100});
  TestOrders::AddFill(order, 100);
  TestOrders::AddFill(order, 50, kFillNextDay);
  TestOrders::AddFill(order, 100, kFillBusted);
  olvItem *row = manager.AddOrder(order);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->GetChildCount(), 2);
  std::multiset<int> kinds;
  for (int i = 0; i < row->GetChildCount(); ++i)
    kinds.insert(row->GetChild(i)->GetKind());
  EXPECT_EQ(kinds, (std::multiset<int>{kOlvExecution, kOlvBust}));
  // AddOrder has already made the rows, so asking again must return 0. The result counts rows
  // added by this call, not rows present, and Refresh must not add duplicates either.
  EXPECT_EQ(row->AddExecutionRows(), 0);
  row->Refresh();
  EXPECT_EQ(row->GetChildCount(), 2);
  // The order's row and its two execution rows.
  EXPECT_EQ(manager.GetItemCount(), 3u);
  // A later fill adds one row, for the new execution only.
  TestOrders::AddFill(order, 10);
  EXPECT_EQ(row->AddExecutionRows(), 1);
  EXPECT_EQ(row->GetChildCount(), 3);
}

// A child list keeps the manager's order and its rows' links to their
// neighbours whether rows go in or out at the front, the middle or the end
// (rows filed near the front take the room kept ahead of the first).
TEST_F(OlvItemTest, AChildListKeepsItsOrderAndLinksThroughInsertsAndRemovals) {
  olvItemManager &manager = Manager();
  TestGroupRow owner(manager, kOlvBasket, "G");
  // A list built by the test itself, so rows go in and out through Add and Remove directly instead
  // of through the group's AddChild.
  olvItemCollection children(manager, owner);
  constexpr int kRows = 400;
  std::vector<std::unique_ptr<TestOrderRow>> rows;
  const auto check = [&](const char *when) {
    // Read by index first (the list as kept, a gap in it maybe), then as
    // one run.
    std::vector<olvItem *> byIndex;
    for (int i = 0; i < children.Count(); ++i) {
      byIndex.push_back(children.At(i));
      EXPECT_EQ(children.IndexOf(byIndex.back()), static_cast<size_t>(i)) << when << " " << i;
    }
    // An item that is not in the list gets the index Count(), one past the last, so callers have
    // to compare with Count() and not with a negative value.
    EXPECT_EQ(children.IndexOf(&owner), static_cast<size_t>(children.Count())) << when;
    const std::span<olvItem *const> items = children.Items();
    EXPECT_EQ(std::vector<olvItem *>(items.begin(), items.end()), byIndex) << when;
    // A fatal failure here returns from the lambda, not from the test; it stops the index loop
    // below from running over lists of different length.
    ASSERT_EQ(static_cast<int>(items.size()), children.Count()) << when;
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(children.At(static_cast<int>(i)), items[i]) << when << " " << i;
      EXPECT_EQ(items[i]->GetPrevSibling(), i == 0 ? nullptr : items[i - 1]) << when << " " << i;
      EXPECT_EQ(items[i]->GetNextSibling(), i + 1 == items.size() ? nullptr : items[i + 1]) << when << " " << i;
      // Strictly less, so two rows that compare equal would fail. That is why the entry times made
      // below must never coincide.
      if (i > 0)
        EXPECT_LT(manager.CompareItems(items[i - 1], items[i]), 0) << when << " " << i;
    }
    EXPECT_EQ(children.At(children.Count()), nullptr);
  };
  // Entry times apart, filed newest first (every row at the front), then
  // oldest first past them (at the end), then scattered among them (odd
  // seconds among even ones).
  const auto add = [&](int second, int64_t past = 0) {
    DotOrder &order = m_orders.Make({.sequence = second});
    order.SetEntryFileTime(134'000'000'000'000'000LL + int64_t{second} * 10'000'000 + past);
    rows.push_back(std::make_unique<TestOrderRow>(manager, &owner, &order, kOlvStandAloneOrder));
    children.Add(rows.back().get());
  };
  // Runs from 4000 down to 3202 in even seconds, 400 rows, each older than the ones before it.
  for (int second = 4000; second > 4000 - 2 * kRows; second -= 2)
    add(second);
  check("filed at the front");
  for (int second = 6000; second < 6000 + 2 * kRows; second += 2)
    add(second);
  check("filed at the end");
  // 7919 shares no factor with 2500, so the remainders do not repeat within 400 steps. The results
  // are odd seconds from 2001 to 6999 and miss the even ones: i = 0 gives 2001, i = 1 gives 2 *
  // 1419 + 1 = 2839.
  for (int i = 0; i < kRows; ++i)
    add(2 * (1000 + (i * 7919) % 2500) + 1);
  check("filed anywhere");
  // As a day files them: rows among the first rows, one after another and
  // now and then further on, between rows at the end; read by index and
  // by link while the rows among the first ones lie apart (half a second
  // and a few ticks past the seconds above: no two rows at one time).
  for (int i = 0; i < kRows; ++i) {
    // Each third row goes to the end, the rest around 3300 or 600 seconds earlier: i = 0 gives
    // 2700, i = 1 gives 3300, i = 2 gives 9002, i = 3 gives 3301, i = 4 gives 3298. Seconds may
    // repeat, but the i ticks added to the half second keep the times apart.
    add(i % 3 == 2 ? 9000 + i : 3300 + (i % 5 == 0 ? -600 : 0) + (i % 2 ? 1 : -1) * (i / 2 % 200), 5'000'000 + i);
    // Samples the first row, one a third of the way in and the last while filing goes on. For the
    // last, At(at + 1) is past the end and gives null, which its next link must match.
    if (i % 37 == 0)
      for (int at : {0, children.Count() / 3, children.Count() - 1})
        EXPECT_EQ(children.At(at)->GetNextSibling(), children.At(at + 1)) << i << " " << at;
  }
  check("filed among the first and at the end");
  // Out again: from the front, from the end, every third of the rest.
  const int count = children.Count();
  for (int i = 0; i < 50; ++i)
    children.Remove(children.At(0));
  for (int i = 0; i < 50; ++i)
    children.Remove(children.At(children.Count() - 1));
  check("the ends removed");
  // Collected before anything is removed, since a removal shifts the indexes behind it. Of the
  // 1600 rows filed, 1500 are left here, so 500 are picked and 1000 remain.
  std::vector<olvItem *> doomed;
  for (int i = 0; i < children.Count(); i += 3)
    doomed.push_back(children.At(i));
  for (olvItem *row : doomed)
    children.Remove(row);
  check("every third removed");
  EXPECT_EQ(children.Count(), count - 100 - static_cast<int>(doomed.size()));
  // A row not in the list changes nothing; the list takes rows again.
  children.Remove(doomed.front());
  EXPECT_EQ(children.Count(), count - 100 - static_cast<int>(doomed.size()));
  // The rows are still owned by the rows vector, so removed ones can be filed again; their
  // neighbour links have to be set anew.
  for (olvItem *row : doomed)
    children.Add(row);
  check("filed again");
  EXPECT_EQ(children.Count(), count - 100);
}

// Each pair is compared both ways, and the second result must be the negative of the first.
// Neither order names a quantity, so both have the default and tie on kQuan.
TEST_F(OlvItemTest, CompareByColumn) {
  olvItemManager &manager = Manager();
  DotOrder &market = m_orders.Make({.sequence = 9, .symbol = "abc", .price = "MKT"});
  DotOrder &priced = m_orders.Make({.sequence = 10, .symbol = "ABD", .price = "12.5"});
  TestOrderRow a(manager, &manager.GetRoot(), &market, kOlvStandAloneOrder);
  TestOrderRow b(manager, &manager.GetRoot(), &priced, kOlvStandAloneOrder);
  struct Case {
    int column;
    int expected;
  } const kCases[] = {
      {olvColumn::kPrice, -1},  // "MKT" reads as 0
      {olvColumn::kSeq, -1},    // 9 < 10 as numbers, not as texts
      {olvColumn::kSymbol, -1}, // case-blind
      {olvColumn::kTree, 0},    {olvColumn::kFirstExtraField, 0}, {olvColumn::kDateKey, 0}, {olvColumn::kQuan, 0},
  };
  for (const Case &c : kCases) {
    EXPECT_EQ(a.Compare(b, c.column), c.expected) << c.column;
    EXPECT_EQ(b.Compare(a, c.column), -c.expected) << c.column;
  }
}

// Shows which rule wins when several apply: ticketing beats done, and a sequence of 0 marks a
// ticketed order as not acknowledged. Side matters for open orders, where a sell has its own
// class. No UpdateState is called, so the class must be right on a newly built row.
TEST_F(OlvItemTest, ColourClasses) {
  olvItemManager &manager = Manager();
  struct Case {
    const char *name;
    TestOrderSpec spec;
    bool ticketed;
    int colorClass;
  } const kCases[] = {
      {"buy", {.side = "BUY"}, false, kColorOpenOrder},
      {"sell", {.side = "SL"}, false, kColorOpenSellOrder},
      {"done", {.side = "SL", .executed = 100}, false, kColorDoneOrder},
      {"cancelled", {.side = "BUY", .cancelled = 100}, false, kColorCxlOrder},
      {"ticketed, acknowledged", {.sequence = 5}, true, kColorTicketedOrder},
      {"ticketed, not acknowledged", {.sequence = 0}, true, kColorUnAckedOrder},
      {"ticketed and done", {.sequence = 5, .executed = 100}, true, kColorTicketedOrder},
  };
  for (const Case &c : kCases) {
    DotOrder &order = m_orders.Make(c.spec);
    TestOrderRow row(manager, &manager.GetRoot(), &order, kOlvStandAloneOrder);
    row.SetTicketed(c.ticketed);
    EXPECT_EQ(row.GetColorClass(), c.colorClass) << c.name;
    EXPECT_EQ(row.GetTextColor(), manager.GetColor(c.colorClass)) << c.name;
  }
  struct KindCase {
    int kind;
    int colorClass;
  } const kKinds[] = {
      {kOlvBasket, 10},    {kOlvLizt, 11}, {kOlvPair, 12}, {kOlvConditionalOrder, 14},   {kOlvOrderList, 15},
      {kOlvCrossOrder, 9}, {kOlvPing, 16}, {kOlvSpray, 5}, {kOlvSpreadOrder, kColorNone}};
  // Rows without an order take their class from the kind alone, and a kind may have none, as
  // kOlvSpreadOrder does.
  for (const KindCase &k : kKinds) {
    TestGroupRow row(manager, k.kind, "g");
    EXPECT_EQ(row.GetColorClass(), k.colorClass) << k.kind;
  }
  // A manual order, and the allocation that overrides everything else.
  DotOrder &manual = m_orders.Make({.side = "SL"});
  // The same row is asked again after each route change with no refresh between, so the class has
  // to be read from the order at the time of the call. "MANUAL" and "AWY" count as manual; "AWAY"
  // does not, and the row falls back to the open sell class.
  manual.SetRoute("MANUAL");
  TestOrderRow manualRow(manager, &manager.GetRoot(), &manual, kOlvStandAloneOrder);
  EXPECT_EQ(manualRow.GetColorClass(), kColorManualOrder);
  manual.SetRoute("AWY");
  EXPECT_EQ(manualRow.GetColorClass(), kColorManualOrder);
  manual.SetRoute("AWAY");
  EXPECT_EQ(manualRow.GetColorClass(), kColorOpenSellOrder);
  // Also fully executed and ticketed, so both of those classes are candidates and the allocation
  // has to override them.
  DotOrder &allocated = m_orders.Make({.executed = 100});
  allocated.SetAllocationId("AL1");
  TestOrderRow allocatedRow(manager, &manager.GetRoot(), &allocated, kOlvStandAloneOrder);
  allocatedRow.SetTicketed(true);
  EXPECT_EQ(allocatedRow.GetColorClass(), kColorAllocatedOrder);
  TestGroupRow plain(manager, kOlvSpreadOrder, "s");
  EXPECT_EQ(plain.GetTextColor(), 0u) << "no class: black";
  EXPECT_EQ(plain.GetBackColor(), manager.GetColor(kColorBackground));
}

// The extra field packs its parts as short codes that the description spells out: "I-5Q200" reads
// as 5 cents and 200 quantity, "P-B-2" as a bid peg 2 cents down, "E-153000" as 15:30:00. Spacing
// in the expected texts is exact, including the double space before "for".
TEST_F(OlvItemTest, Descriptions) {
  olvItemManager &manager = Manager();
  struct Case {
    const char *name;
    TestOrderSpec spec;
    const char *expected;
  } const kCases[] = {
      {"working with discretion",
       {.extra = "I-5Q200"},
       "[-]  BUY 100 XYZ @ 10.5 ( Disc:5 Cents 200 Qty ) "
       " for A100"},
      {"long cents part", {.extra = "I-50Q7"}, "[-]  BUY 100 XYZ @ 10.5 ( Disc:50 Cents 7 Qty )  for A100"},
      {"peg down", {.extra = "P-B-2"}, "[-]  BUY 100 XYZ @ 10.5 ( Peg:Bid Down 2 Cents )  for A100"},
      {"peg alone", {.extra = "P-A"}, "[-]  BUY 100 XYZ @ 10.5 ( Peg:Ask )  for A100"},
      {"max show and good-till",
       {.extra = "M-300 E-153000"},
       "[-]  BUY 100 XYZ @ 10.5 ( Max:300 Good Till: 15:30:00)  for A100"},
  };
  for (const Case &c : kCases) {
    DotOrder &order = m_orders.Make(c.spec);
    TestOrderRow row(manager, &manager.GetRoot(), &order, kOlvStandAloneOrder);
    EXPECT_EQ(row.GetDescription(), c.expected) << c.name;
  }
}

TEST_F(OlvItemTest, DescriptionOfAFinishedSellIsCutAt127) {
  olvItemManager &manager = Manager();
  // A finished order shows its average price with two decimals, 120.5 as 120.50, in place of the
  // order price.
  DotOrder &order = m_orders.Make({.side = "SL", .quantity = 500, .executed = 500});
  order.SetAveragePrice(120.5);
  TestOrderRow row(manager, &manager.GetRoot(), &order, kOlvStandAloneOrder);
  EXPECT_EQ(row.GetDescription(), "[-]  SLD 500 XYZ @ 120.50 for A100");
  // Enough codes and free text to run past the limit, so a size of exactly 127 shows the cut in
  // both the description and the summary.
  DotOrder &chatty = m_orders.Make(
      {.extra = "M-1000 I-5Q200 P-B-2 E-153000 CX-" + std::string(30, 'x') + " AX-" + std::string(30, 'y')});
  TestOrderRow longRow(manager, &manager.GetRoot(), &chatty, kOlvStandAloneOrder);
  EXPECT_EQ(longRow.GetDescription().size(), 127u);
  EXPECT_EQ(longRow.GetSummary().size(), 127u);
}

// Reading stops at the first character that does not fit the number, and text with no leading
// number gives 0. So "12.5" is 12 as an integer, cut at the point and not rounded.
TEST_F(OlvItemTest, LeadingNumbersOfCells) {
  struct Case {
    const char *text;
    int32_t asInt;
    double asDouble;
  } const kCases[] = {
      {"", 0, 0},
      {"MKT", 0, 0},
      {"12.5", 12, 12.5},
      {"-3", -3, -3},
      {"100 shares", 100, 100},
      // Past 32 bits: refused, not wrapped.
      {"99999999999", 0, 99999999999.0},
  };
  for (const Case &c : kCases) {
    EXPECT_EQ(ReadLeadingInt(c.text), c.asInt) << c.text;
    EXPECT_DOUBLE_EQ(ReadLeadingDouble(c.text), c.asDouble) << c.text;
  }
}

TEST_F(OlvItemTest, CellTimes) {
  plat::SystemTime st{};
  st.wYear = 2026;
  st.wMonth = 1;
  st.wDay = 5;
  plat::FileTime today = 0;
  ASSERT_TRUE(plat::SystemTimeToFileTime(st, today));
  // Sets the clock to noon on 5 January 2026, as today holds midnight. The LL suffix makes the
  // product 64-bit; 432'000'000'000 ticks would overflow a 32-bit int.
  m_clock.SetUtc(today + 12 * 3600LL * 10'000'000);
  auto at = [](int year, int month, int day, int h, int m, int s) {
    plat::SystemTime t{};
    t.wYear = static_cast<uint16_t>(year);
    t.wMonth = static_cast<uint16_t>(month);
    t.wDay = static_cast<uint16_t>(day);
    t.wHour = static_cast<uint16_t>(h);
    t.wMinute = static_cast<uint16_t>(m);
    t.wSecond = static_cast<uint16_t>(s);
    plat::FileTime ft = 0;
    plat::SystemTimeToFileTime(t, ft);
    return ft;
  };
  // A time without a date takes the clock's day, and a date without a time means midnight. "3/4"
  // is month then day in the clock's year; two-digit years 25 and 99 become 2025 and 1999. Empty,
  // unreadable or out-of-range text gives 0, so 0 stands for no time.
  struct Case {
    const char *text;
    int64_t expected;
  } const kCases[] = {
      {"09:30:15", at(2026, 1, 5, 9, 30, 15)},
      {"9:30", at(2026, 1, 5, 9, 30, 0)},
      {"12/24/25", at(2025, 12, 24, 0, 0, 0)},
      {"12/24/99", at(1999, 12, 24, 0, 0, 0)},
      {"3/4", at(2026, 3, 4, 0, 0, 0)},
      {"", 0},
      {"abc", 0},
      {"25:00:00", 0},
      {"13/45/20", 0},
  };
  for (const Case &c : kCases)
    EXPECT_EQ(ReadCellTime(c.text), c.expected) << c.text;
}

// Side picks the menu for an open order, with a separate one for an empty side. Done and cancelled
// orders have their own menus, so the state has to be updated before the menu is asked for.
TEST_F(OlvItemTest, ContextMenus) {
  olvItemManager &manager = Manager();
  struct Case {
    TestOrderSpec spec;
    int menu;
  } const kCases[] = {
      {{.side = "BUY"}, 242},   {{.side = "SL"}, 241},     {{.side = ""}, 243},
      {{.executed = 100}, 171}, {{.cancelled = 100}, 446},
  };
  for (const Case &c : kCases) {
    DotOrder &order = m_orders.Make(c.spec);
    TestOrderRow row(manager, &manager.GetRoot(), &order, kOlvStandAloneOrder);
    row.UpdateState();
    EXPECT_EQ(row.GetContextMenu(), c.menu) << c.spec.side << c.spec.executed << c.spec.cancelled;
  }
  TestGroupRow spread(manager, kOlvSpreadOrder, "sp");
  DotOrder &leg = m_orders.Make({});
  // The leg is never added to the spread's children; the parent given at construction is enough to
  // select the leg menu for an order that is still open.
  TestOrderRow legRow(manager, &spread, &leg, kOlvStandAloneOrder);
  legRow.UpdateState();
  EXPECT_EQ(legRow.GetContextMenu(), 309);
}

} // namespace

} // namespace qel
