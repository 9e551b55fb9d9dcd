/*
 * Exercises the basket, list, order-list, pair and spread rows through an olvItemManager that
 * stands on a fake document, view, host and set of groups. A row test calls Manager() first, puts
 * figures into m_groups under a model key, makes orders with Order(), which also records that key
 * for the fake, and files them with GroupOf(), which hands back the parent row. Cells read the
 * figures when asked, so tests overwrite the map and ask the same row again. The state flags and
 * tabs are evaluated separately, so the state tests call Refresh() before they look at them.
 */
#include "app/blotter/GroupRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/blotter/OrderRows.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/FakeBlotterGroups.h"
#include "app/blotter/testing/FakeOrderRowHost.h"
#include "app/blotter/testing/TestOrders.h"
#include "app/foundation/OptionUtil.h"
#include "app/orders/OrderData.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// Uses EXPECT and not ASSERT because gtest's ASSERT macros return without a value and so do not
// compile in a function that returns one. A failed conversion marks the test as failed, and the
// caller still gets whatever time then holds.
plat::FileTime GroupTime(int year, int month, int day, int hour, int minute) {
  plat::SystemTime when;
  when.wYear = static_cast<uint16_t>(year);
  when.wMonth = static_cast<uint16_t>(month);
  when.wDay = static_cast<uint16_t>(day);
  when.wHour = static_cast<uint16_t>(hour);
  when.wMinute = static_cast<uint16_t>(minute);
  plat::FileTime time = 0;
  EXPECT_TRUE(plat::SystemTimeToFileTime(when, time));
  return time;
}

// An order of the test's defaults with a few figures changed.
TestOrderSpec SpecWith(int quantity, int executed, int cancelled, const char *price = "10.5") {
  TestOrderSpec spec;
  spec.quantity = quantity;
  spec.executed = executed;
  spec.cancelled = cancelled;
  // The price is text, so a caller can pass "MKT" as well as a number.
  spec.price = price;
  return spec;
}

// Both switches are on so that the state tests can expect a done row on kTabDone and a cancelled
// one on kTabCancelled.
BlotterSettings AutoMoveSettings() {
  BlotterSettings settings;
  settings.autoMoveToDone = true;
  settings.autoMoveToCancel = true;
  return settings;
}

// Fixes the start of today at 5 January 2026, 00:00, whatever the machine's date is. A group made
// at or after that moment shows hours and minutes in its time cell, an earlier one shows a date.
OrderCellContext GroupTestContext() {
  OrderCellContext context;
  context.todayStart = static_cast<int64_t>(GroupTime(2026, 1, 5, 0, 0));
  return context;
}

// The figures are picked so that derived cells can be told apart: 25 of 100 in value gives 25.0%
// done, 4000 sent of 5000 gives 80.0% sent, and 2000 executed with 3000 left gives the status
// Partial.
GroupRowFigures TechBasket() {
  GroupRowFigures f;
  f.branch = "ABC";
  f.station = "ST1";
  f.id = "AB";
  f.creationDate = 20260105;
  f.creationTime = static_cast<int64_t>(GroupTime(2026, 1, 5, 9, 41));
  f.description = "Tech";
  f.customer = "C77";
  f.sideWord = "BUY";
  f.shareTotal = 5000;
  f.openQuantity = 3000;
  f.leavesQuantity = 3000;
  f.executedQuantity = 2000;
  f.cancelledQuantity = 0;
  f.targetQuantity = 5000;
  f.sentQuantity = 4000;
  f.committedQuantity = 4000;
  f.executedValue = 25;
  f.targetValue = 100;
  f.storedMoney = 12345.5;
  return f;
}

class GroupRowsTest : public ::testing::Test {
protected:
  // Must run before GroupOf(), which uses m_manager unchecked. A second call in one test destroys
  // the former manager together with the rows it owns, so row pointers taken earlier would dangle.
  olvItemManager &Manager(BlotterSettings settings = {}) {
    m_manager = std::make_unique<olvItemManager>(&m_document, &m_view, m_orderFactory, std::move(settings));
    return *m_manager;
  }
  // Files the order under the group of the kind whose model object has the key.
  DotOrderImpl &Order(int kind, const std::string &groupId, const std::string &key, TestOrderSpec spec = {}) {
    // Basket and list share basketId, pair and spread share groupId, and the kind itself is not
    // put into the order. Tests that expect a group row therefore keep the ids apart by first
    // letter: A for a basket and X for a list, A for a pair and B for a spread.
    if (kind == kOlvBasket || kind == kOlvLizt)
      spec.basketId = groupId;
    else if (kind == kOlvOrderList)
      spec.orderList = groupId;
    else
      spec.groupId = groupId;
    // A fresh number for each order keeps two orders of one group distinct.
    spec.sequence = ++m_sequence;
    // Tells the fake which model object the group id belongs to. The entry is independent of the
    // figures: a key may be recorded here with no figures in the maps, and an empty key stands for
    // a group that is not known.
    m_groups.groupOfOrder[{kind, groupId}] = key;
    return m_orders.Make(spec);
  }
  // Files the order and returns the group row above it. The result is null when no row was made,
  // and also when the order went straight under the root, because the cast to olvGroupRow then
  // fails.
  olvGroupRow *GroupOf(DotOrder &order) {
    olvItem *row = m_manager->AddOrder(order);
    return row ? dynamic_cast<olvGroupRow *>(row->GetParent()) : nullptr;
  }

  // The declaration order matters. Each factory is declared after what it points to:
  // m_groupFactory after m_groups, m_orderFactory after the host and m_groupFactory. The manager
  // comes after the orders, factories, view and document, so it and its rows are destroyed before
  // the objects they refer to.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  FakeBlotterDocument m_document;
  FakeBlotterView m_view;
  FakeOrderRowHost m_host;
  FakeBlotterGroups m_groups;
  olvGroupRowFactory m_groupFactory{m_groups, GroupTestContext()};
  olvOrderRowFactory m_orderFactory{GroupTestContext(), &m_host, &m_groupFactory};
  TestOrders m_orders;
  std::unique_ptr<olvItemManager> m_manager;
  int m_sequence = 0;
};

// --- filing, keys, images and menus per kind

TEST_F(GroupRowsTest, EachKindIsFiledUnderItsModelObject) {
  olvItemManager &manager = Manager();
  m_groups.groups[{kOlvBasket, "AB"}] = TechBasket();
  GroupRowFigures list = TechBasket();
  list.id = "XL1";
  m_groups.groups[{kOlvLizt, "XL1"}] = list;
  GroupRowFigures orderList = TechBasket();
  orderList.id = "OL9";
  m_groups.groups[{kOlvOrderList, "OL9"}] = orderList;
  PairRowFigures pair;
  pair.id = "A1";
  pair.station = "ST1";
  // An active pair is open even with no open shares, and the menu 335 expected below is given by
  // an open pair alone.
  pair.active = true;
  m_groups.pairs["P-A1"] = pair;
  SpreadRowFigures spread;
  spread.groupId = "B7";
  spread.station = "ST1";
  // One contract left keeps the spread open, which selects menu 309 and not 446.
  spread.leaves = 1;
  m_groups.spreads["ST1_B7"] = spread;

  struct Case {
    int kind;
    const char *groupId;
    const char *key;
    const char *keyName;
    int image;
    int menu;
  };
  // The pair and the spread have model keys that differ from their group ids ("P-A1" for A1,
  // "ST1_B7" for B7). A row that kept the id in place of the key would pass for the other three
  // kinds and fail here.
  const Case cases[] = {
      {kOlvBasket, "AB", "AB", "Basket_AB_ST1", 13, 244},          {kOlvLizt, "XL1", "XL1", "List_XL1_ST1", 4, 246},
      {kOlvOrderList, "OL9", "OL9", "OrderList_OL9", 22, 452},     {kOlvPair, "A1", "P-A1", "Pair_A1_ST1", 21, 335},
      {kOlvSpreadOrder, "B7", "ST1_B7", "Spread_B7_ST1", 20, 309},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keyName);
    DotOrderImpl &first = Order(c.kind, c.groupId, c.key);
    DotOrderImpl &second = Order(c.kind, c.groupId, c.key);
    olvGroupRow *group = GroupOf(first);
    ASSERT_NE(group, nullptr);
    // The second order has to join the row made for the first. A second group row for the same
    // model object would split the children and break the count of 2 below.
    EXPECT_EQ(GroupOf(second), group);
    EXPECT_EQ(group->GetKind(), c.kind);
    EXPECT_EQ(group->GetParent(), &manager.GetRoot());
    EXPECT_EQ(group->GetModelKey(), c.key);
    EXPECT_EQ(manager.FindGroupItem(c.kind, c.key), group);
    EXPECT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(group->GetText(olvColumn::kNameKey), c.keyName);
    EXPECT_EQ(group->GetImage(), c.image);
    EXPECT_EQ(group->GetContextMenu(), c.menu);
    // A group row stands for several orders, so it links to none of them.
    EXPECT_EQ(group->GetOrderLink(), nullptr);
    EXPECT_FALSE(group->IsExpanded());
    EXPECT_FALSE(group->IsBold());
  }
}

TEST_F(GroupRowsTest, OrderOfAnUnknownGroupIsFiledAtTheTop) {
  olvItemManager &manager = Manager();
  for (int kind : {kOlvBasket, kOlvLizt, kOlvOrderList, kOlvPair, kOlvSpreadOrder}) {
    SCOPED_TRACE(kind);
    // The empty last argument is the model key, so no group row can be made. The order must still
    // appear, directly under the root, which is why five orders give the root exactly five
    // children.
    DotOrderImpl &order = Order(kind, kind == kOlvPair ? "A9" : kind == kOlvSpreadOrder ? "B9" : "ZZ9", "");
    olvItem *row = manager.AddOrder(order);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetParent(), &manager.GetRoot());
  }
  EXPECT_EQ(manager.GetRoot().GetChildCount(), 5);
}

// A cross order is not one of the five kinds this factory makes. With a next factory the request
// is passed on and counted there once; without one the answer is a GroupItem whose item is null.
TEST_F(GroupRowsTest, OtherKindsGoToTheNextFactory) {
  FakeItemFactory next;
  olvGroupRowFactory factory(m_groups, GroupTestContext(), &next);
  olvItemManager &manager = Manager();
  TestOrderSpec spec;
  spec.groupId = "C5";
  DotOrderImpl &order = m_orders.Make(spec);
  olvItemFactory::GroupItem made = factory.MakeGroupItem(manager, kOlvCrossOrder, order);
  ASSERT_NE(made.item, nullptr);
  EXPECT_EQ(made.item->GetKind(), kOlvCrossOrder);
  EXPECT_EQ(next.groupsMade[kOlvCrossOrder], 1);
  olvGroupRowFactory alone(m_groups, GroupTestContext());
  EXPECT_EQ(alone.MakeGroupItem(manager, kOlvCrossOrder, order).item, nullptr);
}

// --- basket, list and order-list cells

TEST_F(GroupRowsTest, BasketCells) {
  Manager();
  GroupRowFigures tech = TechBasket();
  m_groups.groups[{kOlvBasket, "AB"}] = tech;
  m_groups.currency = "EUR";
  // The rate of 0.5 shows up in the executed price cell: the stored 12345.5 becomes 6172.7500. The
  // percent-done text further down appends the same stored figure without the rate, as
  // $12,345.5000.
  m_groups.usdRate = 0.5;
  olvGroupRow *basket = GroupOf(Order(kOlvBasket, "AB", "AB"));
  ASSERT_NE(basket, nullptr);
  // The encoded date comes from the same helper the rows' names are compared with, so the expected
  // order name does not spell out the encoding.
  const std::string dateCode = EncodeDateCode(20260105);
  struct Case {
    int column;
    std::string text;
  };
  // A cancelled quantity of 0 gives an empty cell, whereas a leaves quantity of 0 is printed as
  // "0" in the second table. The symbol joins description and id, "Tech" and "AB". The security
  // type comes from the basket's one child, not from the figures.
  const Case cases[] = {
      {olvColumn::kStation, "ST1"},
      {olvColumn::kEnteringStation, "ST1"},
      {olvColumn::kTrader, "ST1"},
      {olvColumn::kSide, "BUY"},
      {olvColumn::kInstr, "BUY"},
      {olvColumn::kSecurityKey, ""},
      {olvColumn::kNameKey, "Basket_AB_ST1"},
      {olvColumn::kDateKey, "20260105"},
      {olvColumn::kTree, ""},
      {olvColumn::kOrderName, dateCode + "-ABC-ST1_AB"},
      {olvColumn::kDest, ""},
      {olvColumn::kBranch, "ABC"},
      {olvColumn::kTime, "09:41"},
      {olvColumn::kQuan, "5000"},
      {olvColumn::kSymbol, "Tech AB"},
      {olvColumn::kPrice, "25.0% done"},
      {olvColumn::kAcct, "C77"},
      {olvColumn::kLvsQuan, "3000"},
      {olvColumn::kWorkingQuan, "3000"},
      {olvColumn::kExQuan, "2000"},
      // 4000 sent and 2000 executed: the stored money figure, at the rate.
      {olvColumn::kExPrice, "6172.7500"},
      {olvColumn::kCxlQuan, ""},
      {olvColumn::kID, "AB"},
      {olvColumn::kStatus, "Partial"},
      {olvColumn::kCurrency, "EUR"},
      {olvColumn::kSecType, "S"},
      {olvColumn::kMktVWAP, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(basket->GetText(c.column), c.text) << "column " << c.column;

  // Without a description, done, made before today, every sent share
  // executed on a basket made elsewhere: the executed value at the rate.
  tech.description.clear();
  // With 100 of 100 in value the percentage is 100.0, and the price cell adds the stored money.
  // The 4000 executed now equal the 4000 sent, so the executed price cell switches from the stored
  // money to the executed value: 100 at the rate of 0.5 is 50.0000.
  tech.executedValue = 100;
  tech.leavesQuantity = 0;
  tech.openQuantity = 0;
  tech.executedQuantity = 4000;
  tech.cancelledQuantity = 1000;
  tech.creationTime = static_cast<int64_t>(GroupTime(2026, 1, 2, 15, 0));
  m_groups.groups[{kOlvBasket, "AB"}] = tech;
  // Has to come after the map holds the new figures: a refresh before the assignment would
  // evaluate the row on the old ones.
  basket->Refresh();
  // With the description cleared, the symbol cell puts the name key in its place and still adds
  // the id. The creation time on 2 January lies before the start of today, so the time cell turns
  // into a date.
  const Case done[] = {
      {olvColumn::kSymbol, "Basket_AB_ST1 AB"},
      {olvColumn::kPrice, "100.0% done ($12,345.5000 )"},
      {olvColumn::kTime, "01/02/26"},
      {olvColumn::kLvsQuan, "0"},
      {olvColumn::kCxlQuan, "1000"},
      {olvColumn::kExPrice, "50.0000"},
      {olvColumn::kStatus, "Done"},
  };
  for (const Case &c : done)
    EXPECT_EQ(basket->GetText(c.column), c.text) << "column " << c.column;
}

TEST_F(GroupRowsTest, ListAndOrderListCellsDifferFromTheBasket) {
  Manager();
  GroupRowFigures figures = TechBasket();
  figures.id = "XL1";
  // Only the open quantity is cleared; the leaves quantity stays at 3000. The empty leaves cells
  // and the status Done expected below therefore show that lists and order lists go by the open
  // quantity, where a basket goes by what it has left.
  figures.openQuantity = 0;
  figures.executedValue = 0;
  m_groups.groups[{kOlvLizt, "XL1"}] = figures;
  figures.id = "OL9";
  // Without a description the order list's symbol cell falls back to its name key and the branch,
  // "OrderList_OL9_ABC".
  figures.description.clear();
  m_groups.groups[{kOlvOrderList, "OL9"}] = figures;
  olvGroupRow *list = GroupOf(Order(kOlvLizt, "XL1", "XL1"));
  olvGroupRow *orderList = GroupOf(Order(kOlvOrderList, "OL9", "OL9"));
  ASSERT_TRUE(list && orderList);
  // The fake clock's date (UTC) gives today's code.
  const std::string today = EncodeDateCode(20260105);
  struct Case {
    int column;
    std::string list;
    std::string orderList;
  };
  // The order list leaves out the station in its name key and order name, and shows no date key
  // and no trader. An executed value of 0 gives "0% done" and an empty executed price, not
  // "0.0000".
  const Case cases[] = {
      {olvColumn::kNameKey, "List_XL1_ST1", "OrderList_OL9"},
      {olvColumn::kDateKey, "20260105", ""},
      {olvColumn::kStation, "ST1", "ST1"},
      {olvColumn::kTrader, "ST1", ""},
      {olvColumn::kSide, "", ""},
      {olvColumn::kInstr, "", ""},
      {olvColumn::kOrderName, today + "-ABC-ST1_XL1", today + "-ABC-OL9"},
      {olvColumn::kQuan, "5000", "5000"},
      {olvColumn::kSymbol, "Tech", "OrderList_OL9_ABC"},
      {olvColumn::kPrice, "0% done", "0% done"},
      {olvColumn::kLvsQuan, "", ""},
      {olvColumn::kExPrice, "", ""},
      {olvColumn::kStatus, "Done", "Done"},
      {olvColumn::kCurrency, "USD", "USD"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(list->GetText(c.column), c.list) << "column " << c.column;
    EXPECT_EQ(orderList->GetText(c.column), c.orderList) << "column " << c.column;
  }
  figures.executedValue = 50;
  figures.openQuantity = 10;
  m_groups.groups[{kOlvOrderList, "OL9"}] = figures;
  // No Refresh() comes between the change of the map and these cells, so the row must read the
  // figures anew: 50 of 100 in value is 50.0%, and the 10 open shares appear although 3000 are
  // still marked as left.
  EXPECT_EQ(orderList->GetText(olvColumn::kPrice), "50.0% done");
  EXPECT_EQ(orderList->GetText(olvColumn::kExPrice), "50.0000");
  EXPECT_EQ(orderList->GetText(olvColumn::kLvsQuan), "10");
}

TEST(GroupRowTexts, PercentDone) {
  struct Case {
    double percent;
    const char *text;
  };
  // The edges are a value under 0.05, which gives "0", and 99.96, which rounds up to "100.0".
  // Values over 100 are not capped, a negative one keeps its sign and loses the leading zero, and
  // infinity, as left by a division by zero, gives "0".
  const Case cases[] = {
      {0, "0"},       {0.04, "0"},      {0.5, ".5"},   {12.34, "12.3"},  {99.96, "100.0"},
      {100, "100.0"}, {250.0, "250.0"}, {-0.5, "-.5"}, {1.0 / 0.0, "0"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FormatPercentDone(c.percent), c.text) << c.percent;
}

TEST(GroupRowTexts, TimeAndDate) {
  const int64_t today = static_cast<int64_t>(GroupTime(2026, 1, 5, 0, 0));
  EXPECT_EQ(FormatGroupTime(0, today), "0/0/0");
  EXPECT_EQ(FormatGroupTime(today, today), "00:00");
  // One tick before the start of today already falls on the day before, so the boundary itself
  // belongs to today. A negative time is treated like no time at all.
  EXPECT_EQ(FormatGroupTime(today - 1, today), "01/04/26");
  EXPECT_EQ(FormatGroupTime(static_cast<int64_t>(GroupTime(2026, 1, 5, 16, 7)), today), "16:07");
  EXPECT_EQ(FormatGroupTime(-5, today), "0/0/0");
  EXPECT_EQ(FormatGroupDate(0), "00000000");
  EXPECT_EQ(FormatGroupDate(static_cast<int64_t>(GroupTime(2025, 12, 31, 23, 59))), "20251231");
}

TEST_F(GroupRowsTest, SecurityTypeComesFromTheChildren) {
  Manager();
  m_groups.groups[{kOlvLizt, "XL1"}] = TechBasket();
  m_groups.groups[{kOlvLizt, "XL2"}] = TechBasket();
  m_groups.groups[{kOlvLizt, "XL3"}] = TechBasket();
  struct Case {
    const char *list;
    std::vector<char> instruments;
    const char *type;
  };
  // 'S' alone brings in the "S" and the other codes do not: S, C and P together give "S/O", while
  // P with '$' gives a plain "O".
  const Case cases[] = {
      {"XL1", {'S', 'S'}, "S"},
      {"XL2", {'S', 'C', 'P'}, "S/O"},
      {"XL3", {'P', '$'}, "O"},
  };
  for (const Case &c : cases) {
    olvGroupRow *list = nullptr;
    for (char instrument : c.instruments) {
      DotOrderImpl &order = Order(kOlvLizt, c.list, c.list);
      // Set before the order is filed, so the child row has the instrument from the start. Each
      // list has its own id, which keeps the children of one case out of the next.
      order.GetOrderData()->instrument = instrument;
      list = GroupOf(order);
    }
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetText(olvColumn::kSecType), c.type) << c.list;
  }
}

// --- summaries

TEST_F(GroupRowsTest, Summaries) {
  Manager();
  GroupRowFigures f = TechBasket();
  m_groups.groups[{kOlvBasket, "AB"}] = f;
  f.id = "XL1";
  m_groups.groups[{kOlvLizt, "XL1"}] = f;
  f.id = "OL9";
  f.description.clear();
  f.sentQuantity = 0;
  m_groups.groups[{kOlvOrderList, "OL9"}] = f;
  // Both lines show 80.0% sent, from 4000 of 5000. A basket also names the side and the share
  // total, a list names neither. The order list has no station in its head, and with nothing sent
  // and no description its text ends after the customer.
  EXPECT_EQ(GroupOf(Order(kOlvBasket, "AB", "AB"))->GetSummary(),
            "Basket: ABC_ST1_AB BUY for C77 Tech  5000 shares  80.0% sent");
  EXPECT_EQ(GroupOf(Order(kOlvLizt, "XL1", "XL1"))->GetSummary(), "List: ABC_ST1_XL1 for C77 Tech  80.0% sent");
  EXPECT_EQ(GroupOf(Order(kOlvOrderList, "OL9", "OL9"))->GetSummary(), "OrderList: ABC_OL9 for C77");

  f = TechBasket();
  f.id = "AC";
  // A description of 200 characters is longer than the whole summary may be; the result is cut at
  // 128 characters, head included.
  f.description = std::string(200, 'd');
  m_groups.groups[{kOlvBasket, "AC"}] = f;
  EXPECT_EQ(GroupOf(Order(kOlvBasket, "AC", "AC"))->GetSummary().size(), 128u);
}

// --- states and tabs

TEST_F(GroupRowsTest, BasketListAndOrderListStates) {
  Manager(AutoMoveSettings());
  struct Case {
    int kind;
    int64_t open, leaves, executed, cancelled, target, shareTotal;
    int state;
    int16_t tab;
  };
  // State 0 means that no flag is set. A list with 50 of 100 cancelled and nothing open or
  // executed is such a case: the cancels do not reach the total, and the row stays on the open
  // tab. The order lists have a target of 0, so an outcome of 3 for 200 cancelled and 0 for 100
  // can only come from the share total of 200.
  const Case cases[] = {
      // Basket: open while something is left or nothing is executed; never
      // cancelled.
      {kOlvBasket, 0, 0, 0, 0, 100, 100, 1, kTabOpen},
      {kOlvBasket, 0, 10, 90, 0, 100, 100, 1, kTabOpen},
      {kOlvBasket, 0, 0, 90, 10, 100, 100, 2, kTabDone},
      {kOlvBasket, 0, 0, 0, 100, 100, 100, 1, kTabOpen},
      // List: cancelled when nothing is executed and the target is cancelled.
      {kOlvLizt, 5, 5, 0, 0, 100, 100, 1, kTabOpen},
      {kOlvLizt, 0, 0, 1, 99, 100, 100, 2, kTabDone},
      {kOlvLizt, 0, 0, 0, 100, 100, 100, 3, kTabCancelled},
      {kOlvLizt, 0, 0, 0, 50, 100, 100, 0, kTabOpen},
      // Order list: the same on its share total.
      {kOlvOrderList, 0, 0, 0, 200, 0, 200, 3, kTabCancelled},
      {kOlvOrderList, 0, 0, 0, 100, 0, 200, 0, kTabOpen},
      {kOlvOrderList, 0, 0, 7, 0, 0, 200, 2, kTabDone},
  };
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(n);
    // The running number gives each case its own group, so neither figures nor children carry
    // over. The first letter separates baskets from the two list kinds.
    const std::string id = (c.kind == kOlvBasket ? "A" : "X") + std::to_string(n++);
    GroupRowFigures f;
    f.id = id;
    f.openQuantity = c.open;
    f.leavesQuantity = c.leaves;
    f.executedQuantity = c.executed;
    f.cancelledQuantity = c.cancelled;
    f.targetQuantity = c.target;
    f.shareTotal = c.shareTotal;
    m_groups.groups[{c.kind, id}] = f;
    // The one child is fully executed in each case. An expected state of open or cancelled can
    // therefore not have come from the child; it has to come from the group's figures.
    DotOrderImpl &order = Order(c.kind, id, id, SpecWith(100, 100, 0));
    olvGroupRow *group = GroupOf(order);
    ASSERT_NE(group, nullptr);
    group->Refresh();
    // The sum equals the state number as long as at most one flag is set: 1 open, 2 done, 3
    // cancelled, 0 none.
    const int state = group->IsOpen() + 2 * group->IsDone() + 3 * group->IsCancelled();
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(group->GetTab(), c.tab);
    // GetStateFromFlags() answers 1 both for an open row and for one without flags, so it cannot
    // be compared when the expected state is 0.
    if (c.state != 0) {
      EXPECT_EQ(group->GetStateFromFlags(), c.state);
    }
  }
}

// On a child's refresh a basket, list, order-list or pair row takes its
// state from the figures without reading its children, and from its
// children only without figures: the state and tab must be those a whole
// evaluation of the row gives, for every kind, with and without figures,
// whatever the changed child comes to.
TEST_F(GroupRowsTest, AGroupRowAfterAChildsRefreshIsAsAWholeEvaluationLeavesIt) {
  Manager(AutoMoveSettings());
  struct Figures {
    const char *name;
    bool known;                                // the model has figures for the group
    int64_t open, leaves, executed, cancelled; // a list's and a basket's
    bool active;                               // a pair's
    int32_t status;
  } const kFigures[] = {
      {"no figures", false, 0, 0, 0, 0, false, 0},
      {"open", true, 5, 5, 0, 0, true, 2},
      {"done", true, 0, 0, 90, 10, false, 5},
      {"cancelled", true, 0, 0, 0, 100, false, 5},
      {"partly cancelled", true, 0, 0, 0, 50, false, 2},
  };
  struct Child {
    const char *name;
    int executed, cancelled; // of 100, what the changed child comes to
  } const kChildren[] = {{"still open", 40, 0}, {"done", 100, 0}, {"cancelled", 0, 100}};
  const int kKinds[] = {kOlvBasket, kOlvLizt, kOlvOrderList, kOlvPair};
  int n = 0;
  // Four kinds, five sets of figures and three outcomes of the child make 60 combinations, each
  // with a group of its own.
  for (const int kind : kKinds)
    for (const Figures &fig : kFigures)
      for (const Child &child : kChildren) {
        SCOPED_TRACE(std::to_string(kind) + ", " + fig.name + ", the child " + child.name);
        const std::string id = (kind == kOlvBasket || kind == kOlvPair ? "A" : "X") + std::to_string(n++);
        // When known is false nothing is put into either map. Order() still records the key below,
        // so the group row is made and has to work without figures.
        if (fig.known && kind == kOlvPair) {
          PairRowFigures f;
          f.id = id;
          f.active = fig.active;
          f.status = fig.status;
          f.legs[0].open = {fig.open, 0};
          f.legs[0].executed = {0, fig.executed};
          m_groups.pairs[id] = f;
        } else if (fig.known) {
          GroupRowFigures f;
          f.id = id;
          f.openQuantity = fig.open;
          f.leavesQuantity = fig.leaves;
          f.executedQuantity = fig.executed;
          f.cancelledQuantity = fig.cancelled;
          f.targetQuantity = 100;
          f.shareTotal = 100;
          m_groups.groups[{kind, id}] = f;
        }
        DotOrderImpl &changed = Order(kind, id, id, SpecWith(100, 0, 0));
        // This child is done from the start. Without figures the row's state then turns on the
        // other child alone: one still open keeps it from being done.
        DotOrderImpl &other = Order(kind, id, id, SpecWith(100, 100, 0));
        olvGroupRow *group = GroupOf(changed);
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(GroupOf(other), group);
        // Settles the row on the children as first filed, so that the later refresh of the one
        // child has an earlier state to move away from.
        group->Refresh();
        changed.SetExecutedQuantity(child.executed);
        changed.SetCancelledQuantity(child.cancelled);
        // Refreshes the child's row and not the group. The group has to follow through the child,
        // which is the path this test compares with a whole evaluation.
        m_manager->FindItemByOrder(&changed)->Refresh();
        // The weights 1, 2 and 4 give each combination of flags its own sum, so a wrong mixture
        // cannot pass for another state. State and tab must be read before the next Refresh(),
        // which would overwrite what the child's refresh left.
        const int state = group->IsOpen() + 2 * group->IsDone() + 4 * group->IsCancelled();
        const int16_t tab = group->GetTab();
        group->Refresh();
        EXPECT_EQ(group->IsOpen() + 2 * group->IsDone() + 4 * group->IsCancelled(), state);
        EXPECT_EQ(group->GetTab(), tab);
      }
}

TEST_F(GroupRowsTest, PairStatesAndSpreadStates) {
  Manager(AutoMoveSettings());
  struct PairCase {
    int64_t open0, open1, executedA, executedB;
    bool active;
    int32_t status;
    int state;
  };
  // Open shares in either leg or the active mark make a pair open, whatever its status. Otherwise
  // status 5 closes it: done with 3 executed, cancelled with none. With status 2 and 3 executed it
  // gets no flag.
  const PairCase pairs[] = {
      {1, 0, 0, 0, false, 5, 1}, {0, 0, 0, 0, true, 5, 1},  {0, 0, 0, 0, false, 5, 3},
      {0, 0, 3, 0, false, 5, 2}, {0, 0, 3, 0, false, 2, 0}, {0, 2, 0, 0, false, 5, 1},
  };
  int n = 0;
  for (const PairCase &c : pairs) {
    SCOPED_TRACE(n);
    const std::string id = "A" + std::to_string(n++);
    PairRowFigures f;
    f.id = id;
    f.active = c.active;
    f.status = c.status;
    // The open shares sit in the first count of one leg and the second count of the other, so the
    // cases with 1 and with 2 show that both legs and both counts are looked at.
    f.legs[0].open = {c.open0, 0};
    f.legs[1].open = {0, c.open1};
    // The row adds the second executed counts of the legs.
    f.legs[0].executed = {99, c.executedA};
    // The 99 in the first counts must not be added. If it were, the third case, with 0 in both
    // second counts, would come out done and not cancelled.
    f.legs[1].executed = {99, c.executedB};
    m_groups.pairs[id] = f;
    olvGroupRow *pair = GroupOf(Order(kOlvPair, id, id));
    ASSERT_NE(pair, nullptr);
    pair->Refresh();
    EXPECT_EQ(pair->IsOpen() + 2 * pair->IsDone() + 3 * pair->IsCancelled(), c.state);
    // A pair without flags still reads "Open" but has no menu, because the menu goes by the open
    // flag and the text does not.
    EXPECT_EQ(pair->GetText(olvColumn::kStatus), c.state == 2 ? "Done" : c.state == 3 ? "Cxl" : "Open");
    EXPECT_EQ(pair->GetContextMenu(), c.state == 1 ? 335 : 0);
  }

  struct SpreadCase {
    int64_t leaves, executed, cancelled;
    int state;
    const char *status;
    int menu;
  };
  // Leaves decide first: while 5 are left the spread is open, and executions only change the text
  // to Partial. With none left, 2 executed outweigh 3 cancelled and give done. A spread with no
  // counts at all is cancelled.
  const SpreadCase spreads[] = {
      {5, 0, 0, 1, "Open", 309}, {5, 2, 0, 1, "Partial", 309}, {0, 2, 3, 2, "Done", 446},
      {0, 0, 3, 3, "Cxl", 446},  {0, 0, 0, 3, "Cxl", 446},
  };
  for (const SpreadCase &c : spreads) {
    SCOPED_TRACE(n);
    const std::string id = "B" + std::to_string(n++);
    SpreadRowFigures f;
    f.groupId = id;
    f.leaves = c.leaves;
    f.executed = c.executed;
    f.cancelled = c.cancelled;
    m_groups.spreads[id] = f;
    olvGroupRow *spread = GroupOf(Order(kOlvSpreadOrder, id, id));
    ASSERT_NE(spread, nullptr);
    spread->Refresh();
    EXPECT_EQ(spread->IsOpen() + 2 * spread->IsDone() + 3 * spread->IsCancelled(), c.state);
    EXPECT_EQ(spread->GetText(olvColumn::kStatus), c.status);
    EXPECT_EQ(spread->GetContextMenu(), c.menu);
  }
}

// --- colour classes

TEST_F(GroupRowsTest, ColourClasses) {
  olvItemManager &manager = Manager();
  GroupRowFigures f;
  m_groups.groups[{kOlvBasket, "AB"}] = f;
  m_groups.groups[{kOlvLizt, "XL1"}] = f;
  m_groups.pairs["A1"] = PairRowFigures{};
  EXPECT_EQ(GroupOf(Order(kOlvBasket, "AB", "AB"))->GetColorClass(), kColorBasketOrder);
  EXPECT_EQ(GroupOf(Order(kOlvLizt, "XL1", "XL1"))->GetColorClass(), kColorLiztOrder);
  olvGroupRow *pair = GroupOf(Order(kOlvPair, "A1", "A1"));
  EXPECT_EQ(pair->GetColorClass(), kColorPairsOrder);
  EXPECT_EQ(pair->GetTextColor(), manager.GetColor(kColorPairsOrder));

  struct ListCase {
    int64_t open, executed, cancelled;
    int colorClass;
  };
  // Open shares keep the order list's own class even when some are executed and cancelled. With
  // nothing open, executed ranks above cancelled, and a list with no counts gets the open class.
  const ListCase lists[] = {
      {5, 5, 5, kColorOrderListOrder},
      {0, 5, 5, kColorDoneOrder},
      {0, 0, 0, kColorOpenOrder},
      {0, 0, 5, kColorCxlOrder},
  };
  int n = 0;
  for (const ListCase &c : lists) {
    const std::string id = "OL" + std::to_string(n++);
    f.openQuantity = c.open;
    f.executedQuantity = c.executed;
    f.cancelledQuantity = c.cancelled;
    m_groups.groups[{kOlvOrderList, id}] = f;
    olvGroupRow *list = GroupOf(Order(kOlvOrderList, id, id));
    EXPECT_EQ(list->GetColorClass(), c.colorClass) << id;
    // The list has this one child, so ticketing it leaves no unticketed child and the ticketed
    // class replaces the one checked above.
    list->GetChild(0)->SetTicketed(true);
    EXPECT_EQ(list->GetColorClass(), kColorTicketedOrder) << id;
  }

  struct SpreadCase {
    const char *price;
    int64_t leaves, executed, cancelled;
    int colorClass;
  };
  // A price above 0 gives the sell class while something is left. A negative price, "MKT" and a
  // text that holds no number give the plain open class. Once nothing is left the price no longer
  // matters: the last three cases keep "0.5" and still come out done, cancelled and open.
  const SpreadCase spreads[] = {
      {"0.5", 1, 0, 0, kColorOpenSellOrder}, {"-1.25", 1, 0, 0, kColorOpenOrder}, {"MKT", 1, 0, 0, kColorOpenOrder},
      {"abc", 1, 0, 0, kColorOpenOrder},     {"0.5", 0, 1, 0, kColorDoneOrder},   {"0.5", 0, 0, 1, kColorCxlOrder},
      {"0.5", 0, 0, 0, kColorOpenOrder},
  };
  for (const SpreadCase &c : spreads) {
    const std::string id = "B" + std::to_string(n++);
    SpreadRowFigures s;
    s.priceText = c.price;
    s.leaves = c.leaves;
    s.executed = c.executed;
    s.cancelled = c.cancelled;
    m_groups.spreads[id] = s;
    olvGroupRow *spread = GroupOf(Order(kOlvSpreadOrder, id, id));
    EXPECT_EQ(spread->GetColorClass(), c.colorClass) << id;
    EXPECT_EQ(spread->GetTextColor(), manager.GetColor(c.colorClass)) << id;
    spread->GetChild(0)->SetTicketed(true);
    EXPECT_EQ(spread->GetColorClass(), kColorTicketedOrder) << id;
  }
}

TEST_F(GroupRowsTest, OrderListWithoutChildrenIsTicketedAndNotStruckOut) {
  olvItemManager &manager = Manager();
  GroupRowFigures f;
  f.openQuantity = 5;
  m_groups.groups[{kOlvOrderList, "OL1"}] = f;
  DotOrderImpl &order = Order(kOlvOrderList, "OL1", "OL1");
  olvGroupRow *list = GroupOf(order);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->IsStruckOut());
  // The child (an unanswered order) draws its own background; the group takes it.
  EXPECT_EQ(list->GetBackColor(), list->GetChild(0)->GetBackColor());
  EXPECT_NE(list->GetBackColor(), manager.GetColor(kColorBackground));
  // The child is removed by its order name, the key it was filed under. The group row stays in
  // place without children, so the pointer to it remains usable.
  manager.RemoveOlvItem(list->GetChild(0)->GetText(olvColumn::kOrderName));
  ASSERT_EQ(list->GetChildCount(), 0);
  // With no children there is no unticketed one, so the row counts as ticketed even though its 5
  // open shares would give the order-list class. Being struck out is different: it requires at
  // least one child.
  EXPECT_EQ(list->GetColorClass(), kColorTicketedOrder);
  EXPECT_FALSE(list->IsStruckOut());
  EXPECT_EQ(list->GetBackColor(), manager.GetColor(kColorBackground));
}

TEST_F(GroupRowsTest, StruckOutWhenEveryChildIsCancelledWithoutFill) {
  Manager();
  m_groups.spreads["B1"] = SpreadRowFigures{};
  DotOrderImpl &legA = Order(kOlvSpreadOrder, "B1", "B1", SpecWith(100, 0, 100));
  DotOrderImpl &legB = Order(kOlvSpreadOrder, "B1", "B1", SpecWith(100, 0, 0));
  olvGroupRow *spread = GroupOf(legA);
  GroupOf(legB);
  EXPECT_FALSE(spread->IsStruckOut());
  // The change is made on the order alone, with no refresh. The group must ask its children again,
  // and with both legs cancelled without a fill the answer turns to true.
  legB.SetCancelledQuantity(100);
  EXPECT_TRUE(spread->IsStruckOut());
  // A basket row is never struck out.
  m_groups.groups[{kOlvBasket, "AB"}] = GroupRowFigures{};
  EXPECT_FALSE(GroupOf(Order(kOlvBasket, "AB", "AB", SpecWith(100, 0, 100)))->IsStruckOut());
}

// --- pair cells

TEST_F(GroupRowsTest, PairCells) {
  Manager();
  // Set on the group factory's context; the order factory was given a context of its own. R1 has a
  // name here and R2 has none, so the destination cell reads "Route One/R2", with the bare route
  // for the second leg.
  m_groupFactory.Context().destinationNames = {{"R1", "Route One"}};
  PairRowFigures f;
  f.branch = "ABC";
  f.station = "ST1";
  f.id = "A1";
  f.creationTime = static_cast<int64_t>(GroupTime(2026, 1, 5, 10, 2));
  f.secondName = "IBM vs MSFT";
  // The leaves cell takes the first open count alone, so the 7 does not show: "300-200". Executed
  // and cancelled cells add both counts: 100 and 50 give 150, and 5 and 5 give 10.
  f.legs[0] = {
      .symbol = "IBM", .route = "R1", .account = "AC1", .open = {300, 7}, .executed = {100, 50}, .cancelled = {0, 0}};
  f.legs[1] = {
      .symbol = "MSFT", .route = "R2", .account = "AC1", .open = {200, 0}, .executed = {1500, 0}, .cancelled = {5, 5}};
  // The currency that is set is appended to the symbols, and the empty one adds nothing, not even
  // a slash: "IBM/MSFT/EUR".
  f.hedgeCurrencies = {"EUR", ""};
  f.statusText = "Working 40%";
  f.executedSpreadText = "1.25";
  m_groups.pairs["A1"] = f;
  olvGroupRow *pair = GroupOf(Order(kOlvPair, "A1", "A1"));
  ASSERT_NE(pair, nullptr);
  struct Case {
    int column;
    std::string text;
  };
  const Case undefined[] = {
      {olvColumn::kNameKey, "Pair_A1_ST1"},
      {olvColumn::kDateKey, "20260105"},
      {olvColumn::kStation, "ST1"},
      {olvColumn::kTrader, "ST1"},
      {olvColumn::kSide, "PAIR"},
      {olvColumn::kInstr, "PAIR"},
      {olvColumn::kOrderName, "ABC-ST1-A1"},
      {olvColumn::kDest, "Route One/R2"},
      {olvColumn::kBranch, "ABC"},
      {olvColumn::kTime, "10:02"},
      {olvColumn::kQuan, ""},
      {olvColumn::kSymbol, "IBM/MSFT/EUR"},
      {olvColumn::kPrice, ""},
      {olvColumn::kTIF, "DAY"},
      {olvColumn::kAcct, "AC1"},
      {olvColumn::kLvsQuan, "300-200"},
      {olvColumn::kWorkingQuan, "300-200"},
      {olvColumn::kExQuan, "150-1,500"},
      {olvColumn::kExPrice, ""},
      {olvColumn::kCxlQuan, "0-10"},
      {olvColumn::kID, "A1"},
      {olvColumn::kStatus, "Open"},
      {olvColumn::kCurrency, ""},
  };
  for (const Case &c : undefined)
    EXPECT_EQ(pair->GetText(c.column), c.text) << "column " << c.column;
  // The summary names both accounts even when they are equal, whereas the account cell shows an
  // equal one once. The status text is not used until the pair is defined.
  EXPECT_EQ(pair->GetSummary(), "Pair: IBM vs MSFT for AC1/AC1");

  f.name = "Tech pair";
  // From here the price cells are filled and the status text becomes the summary. The required
  // spread is written with four decimals and no thousands separator, the executed one as the text
  // it came as.
  f.defined = true;
  f.requiredSpread = 1234.5;
  f.legs[1].account = "AC2";
  f.creationTime = 0;
  m_groups.pairs["A1"] = f;
  const Case defined[] = {
      {olvColumn::kSymbol, "Tech pair"}, {olvColumn::kPrice, "Req'd: 1234.5000"}, {olvColumn::kExPrice, "Real: 1.25"},
      {olvColumn::kAcct, "AC1/AC2"},     {olvColumn::kDateKey, "00000000"},       {olvColumn::kTime, "0/0/0"},
  };
  for (const Case &c : defined)
    EXPECT_EQ(pair->GetText(c.column), c.text) << "column " << c.column;
  EXPECT_EQ(pair->GetSummary(), "Working 40%");
}

// --- spread cells

TEST_F(GroupRowsTest, SpreadCells) {
  Manager();
  SpreadRowFigures f;
  f.key = "ST1_B7";
  f.branch = "ABC";
  f.station = "ST1";
  f.groupId = "B7";
  f.customer = "C9";
  // The sign decides the word and is then dropped: below 0 is a debit, so -1.25 reads "1.25
  // Debit", and 0.5 reads "0.50 Credit".
  f.priceText = "-1.25";
  f.timeInForce = "DAY";
  f.quantity = 10;
  f.creationTime = static_cast<int64_t>(GroupTime(2026, 1, 4, 23, 0));
  f.legSymbols = "IBM JAN 150 C/IBM JAN 160 C";
  f.netExecutedPrice = 0.5;
  // Leaves differ from the quantity of 10 on purpose: the leaves cell must show 20, while the
  // summary counts 10 spreads.
  f.leaves = 20;
  f.executed = 0;
  m_groups.spreads["ST1_B7"] = f;
  // The figures above are given no underlying, so the row has to have it worked out by the
  // collections before it can show "IBM" in the symbol and security key cells.
  m_groups.workedOutUnderlying = "IBM";
  DotOrderImpl &leg = Order(kOlvSpreadOrder, "B7", "ST1_B7");
  leg.GetOrderData()->instrument = 'C';
  olvGroupRow *spread = GroupOf(leg);
  ASSERT_NE(spread, nullptr);
  struct Case {
    int column;
    std::string text;
  };
  const Case cases[] = {
      {olvColumn::kSymbol, "IBM - IBM JAN 150 C/IBM JAN 160 C"},
      {olvColumn::kSecurityKey, "IBM"},
      {olvColumn::kStation, "ST1"},
      {olvColumn::kSide, "SPREAD"},
      {olvColumn::kNameKey, "Spread_B7_ST1"},
      {olvColumn::kDateKey, "20260104"},
      {olvColumn::kOrderName, "ABC-ST1-B7"},
      {olvColumn::kDest, spread->GetChild(0)->GetText(olvColumn::kDest)},
      {olvColumn::kTime, "01/04/26"},
      {olvColumn::kQuan, "10"},
      {olvColumn::kPrice, "1.25 Debit"},
      {olvColumn::kTIF, "DAY"},
      {olvColumn::kAcct, "C9"},
      {olvColumn::kLvsQuan, "20"},
      {olvColumn::kExQuan, ""},
      {olvColumn::kExPrice, "0.50 Credit"},
      {olvColumn::kCxlQuan, ""},
      {olvColumn::kID, "B7"},
      {olvColumn::kStatus, "Open"},
      {olvColumn::kSecType, "O"},
      {olvColumn::kMktVWAP, ""},
      {-7, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(spread->GetText(c.column), c.text) << "column " << c.column;
  // Both the symbol and the security key cell show the underlying, yet it is worked out once; the
  // second cell finds the result in place.
  EXPECT_EQ(m_groups.underlyingUpdates, 1);
  EXPECT_EQ(spread->GetSummary(), "Spread: ST1_B7 for C9  10 spreads");

  struct PriceCase {
    const char *text;
    const char *cell;
  };
  // Text that holds no number is shown as written, and so is zero, with the decimals it came with.
  // "2.5x" is read up to where the number ends, which gives 2.50.
  const PriceCase prices[] = {
      {"0.5", "0.50 Credit"}, {"-1.25", "1.25 Debit"}, {"MKT", "MKT"}, {"0", "0"}, {"0.00", "0.00"}, {"", ""},
      {"abc", "abc"},         {"2.5x", "2.50 Credit"},
  };
  for (const PriceCase &c : prices) {
    m_groups.spreads["ST1_B7"].priceText = c.text;
    EXPECT_EQ(spread->GetText(olvColumn::kPrice), c.cell) << c.text;
  }

  DotOrderImpl &stockLeg = Order(kOlvSpreadOrder, "B7", "ST1_B7");
  // A stock leg beside the option leg changes the type from "O" to "S/O".
  stockLeg.GetOrderData()->instrument = 'S';
  GroupOf(stockLeg);
  EXPECT_EQ(spread->GetText(olvColumn::kSecType), "S/O");
}

// --- what the rows ask of the collections

TEST_F(GroupRowsTest, VisibilityRegistersTheMainWindow) {
  Manager();
  m_groups.groups[{kOlvBasket, "AB"}] = GroupRowFigures{};
  m_groups.groups[{kOlvOrderList, "OL1"}] = GroupRowFigures{};
  m_groups.pairs["A1"] = PairRowFigures{};
  m_groups.spreads["B1"] = SpreadRowFigures{};
  olvGroupRow *basket = GroupOf(Order(kOlvBasket, "AB", "AB"));
  olvGroupRow *orderList = GroupOf(Order(kOlvOrderList, "OL1", "OL1"));
  olvGroupRow *pair = GroupOf(Order(kOlvPair, "A1", "A1"));
  olvGroupRow *spread = GroupOf(Order(kOlvSpreadOrder, "B1", "B1"));
  basket->OnPageVisibilityChanged(true);
  orderList->OnPageVisibilityChanged(true);
  pair->OnPageVisibilityChanged(true);
  spread->OnPageVisibilityChanged(true);
  basket->OnPageVisibilityChanged(false);
  pair->OnPageVisibilityChanged(false);
  // Once the collection has let the pair go, nothing is asked of it.
  m_groups.droppedPairs["A1"] = true;
  pair->OnPageVisibilityChanged(true);
  pair->OnPageVisibilityChanged(false);
  // The spread has no entry because it asks nothing when shown or hidden. The list is compared
  // whole and in order, so an additional call would fail the test too.
  const std::vector<std::string> expected = {"register 10:AB", "register 19:OL1", "register 17:A1", "remove 10:AB",
                                             "remove 17:A1"};
  EXPECT_EQ(m_groups.calls, expected);
}

TEST_F(GroupRowsTest, DoubleClicksAndPriceSteps) {
  Manager();
  m_groups.groups[{kOlvBasket, "AB"}] = GroupRowFigures{};
  m_groups.groups[{kOlvLizt, "XL1"}] = GroupRowFigures{};
  m_groups.groups[{kOlvOrderList, "OL1"}] = GroupRowFigures{};
  m_groups.pairs["A1"] = PairRowFigures{};
  DotOrderImpl &priced = Order(kOlvBasket, "AB", "AB", SpecWith(100, 0, 0, "10.5"));
  DotOrderImpl &market = Order(kOlvBasket, "AB", "AB", SpecWith(100, 0, 0, "MKT"));
  // The cast is needed because stepping prices is a method of olvBasket and not of the group rows
  // in general.
  auto *basket = dynamic_cast<olvBasket *>(GroupOf(priced));
  GroupOf(market);
  ASSERT_NE(basket, nullptr);
  basket->OnDoubleClick();
  GroupOf(Order(kOlvLizt, "XL1", "XL1"))->OnDoubleClick();
  GroupOf(Order(kOlvOrderList, "OL1", "OL1"))->OnDoubleClick();
  GroupOf(Order(kOlvPair, "A1", "A1"))->OnDoubleClick();
  basket->ChangePricesByCents(-5, true);
  // The order list's double click leaves no entry. The step of -5 cents takes 10.5 to 10.45, and
  // the "MKT" order of the same basket gets no price call, having no number to step.
  const std::vector<std::string> expected = {"open 10:AB", "open 11:XL1", "details A1",
                                             "price " + priced.GetOrderKey() + " 10.45 confirm"};
  EXPECT_EQ(m_groups.calls, expected);
}

// --- removal and lost model objects

TEST_F(GroupRowsTest, RemovedChildLeavesTheGroupAndAGoneObjectShowsNothing) {
  olvItemManager &manager = Manager();
  SpreadRowFigures f;
  f.groupId = "B1";
  f.leaves = 5;
  m_groups.spreads["B1"] = f;
  DotOrderImpl &leg = Order(kOlvSpreadOrder, "B1", "B1");
  olvGroupRow *spread = GroupOf(leg);
  ASSERT_NE(spread, nullptr);
  // Removes the leg's row but not the order, which belongs to m_orders; its link to the row must
  // be cleared, or it would point at a destroyed row.
  manager.RemoveOlvItem(spread->GetChild(0)->GetText(olvColumn::kOrderName));
  EXPECT_EQ(spread->GetChildCount(), 0);
  EXPECT_EQ(leg.GetBlotterItem(), nullptr);
  // The destination comes from the first child, so it is empty without one, while the type of a
  // spread falls back to "O".
  EXPECT_EQ(spread->GetText(olvColumn::kDest), "");
  EXPECT_EQ(spread->GetText(olvColumn::kSecType), "O");
  // Nothing is checked here: the point is that a spread without legs survives a double click.
  spread->OnDoubleClick();

  // The collection drops the spread: empty figures, nothing read from it.
  const std::string key = spread->GetText(olvColumn::kOrderName);
  // The name was read just before this line because it is built from the figures. Afterwards the
  // cell would no longer contain the group id "B1", and the removal at the end would not find the
  // row under it.
  m_groups.spreads.clear();
  EXPECT_EQ(spread->GetText(olvColumn::kID), "");
  // Empty figures print a quantity of 0 as "0", while the text cells go blank.
  EXPECT_EQ(spread->GetText(olvColumn::kQuan), "0");
  spread->Refresh();
  EXPECT_EQ(spread->GetColorClass(), kColorTicketedOrder);

  // Removing the group takes it out of its kind's map.
  manager.RemoveOlvItem(key);
  EXPECT_EQ(manager.FindGroupItem(kOlvSpreadOrder, "B1"), nullptr);
}

// A list row's name cell carries today's date code: filed before midnight
// and removed after it, the row goes by the key it was filed under, from
// every map, the row vector and the quote cache.
TEST_F(GroupRowsTest, ListRowFiledBeforeMidnightIsRemovedAfterIt) {
  plat::SystemTime before{};
  before.wYear = 2026;
  before.wMonth = 1;
  before.wDay = 5;
  before.wHour = 23;
  before.wMinute = 59;
  before.wSecond = 50;
  // The clock has to stand at 23:59:50 on 5 January before the list is filed, so that the filed
  // key gets that day's code.
  m_clock.SetUtc(before);
  olvItemManager &manager = Manager();
  GroupRowFigures figures = TechBasket();
  figures.id = "XL1";
  m_groups.groups[{kOlvLizt, "XL1"}] = figures;
  DotOrderImpl &leg = Order(kOlvLizt, "XL1", "XL1");
  olvGroupRow *list = GroupOf(leg);
  ASSERT_NE(list, nullptr);
  const std::string filed = list->GetFiledKey();
  EXPECT_EQ(filed, EncodeDateCode(20260105) + "-ABC-ST1_XL1");
  EXPECT_EQ(manager.FindItemByKey(filed), list);
  // Expanded, the list gives its leg a display line of its own, so the check of the row vector at
  // the end covers both rows.
  list->SetExpanded(true);
  manager.LayOutAll();
  ASSERT_GE(list->GetDisplayLine(), 1);
  // Gives the list an entry in the quote cache; without one the later check that the cache is
  // empty would prove nothing.
  manager.SetCachedCell(list, olvColumn::kLastPrice, "12.5");
  const uint64_t serial = list->GetSerial();
  olvItem *legRow = leg.GetBlotterItem();
  ASSERT_NE(legRow, nullptr);
  const size_t items = manager.GetItemCount();
  // Lines, serial and count are taken while the rows exist. After the removal both pointers dangle
  // and may be compared or passed as keys, but not followed.
  const int32_t lastLine = std::max(list->GetDisplayLine(), legRow->GetDisplayLine());

  // Twenty seconds on from 23:59:50 is 00:00:10 on 6 January, so the name cell now has another
  // date code than the filed key.
  m_clock.AdvanceMs(20'000);
  ASSERT_NE(list->GetText(olvColumn::kOrderName), filed) << "the name cell moved to the new day";
  // Removing by the current name must do nothing, since the maps know the row by its filed key;
  // the unchanged count shows it.
  manager.RemoveOlvItem(list->GetText(olvColumn::kOrderName));
  EXPECT_EQ(manager.GetItemCount(), items) << "no row is filed under today's name";

  manager.RemoveOlvItem(filed);
  // Two fewer: the list and the leg under it, because removing a group takes its children along.
  EXPECT_EQ(manager.GetItemCount(), items - 2);
  EXPECT_EQ(manager.FindItemByKey(filed), nullptr);
  EXPECT_EQ(manager.FindGroupItem(kOlvLizt, "XL1"), nullptr);
  EXPECT_EQ(manager.FindItemBySerial(serial), nullptr);
  EXPECT_EQ(manager.FindItemByOrder(&leg), nullptr);
  EXPECT_EQ(leg.GetBlotterItem(), nullptr);
  EXPECT_FALSE(manager.HasCachedCells(list));
  // Goes through the lines both rows occupied, the last one included. A line that still named
  // either of them would lead the view to a destroyed row.
  for (int32_t row = 0; row <= lastLine; ++row) {
    EXPECT_NE(manager.GetRowItem(row), list) << row;
    EXPECT_NE(manager.GetRowItem(row), legRow) << row;
  }
  for (const auto &owned : manager.GetAllItems())
    EXPECT_TRUE(owned.get() != list && owned.get() != legRow);
}

} // namespace
} // namespace qel
