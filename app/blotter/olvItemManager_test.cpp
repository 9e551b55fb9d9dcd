#include "app/blotter/olvItemManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

class OlvItemManagerTest : public ::testing::Test {
protected:
  olvItemManager &Manager(BlotterSettings settings = {}) {
    m_manager = std::make_unique<olvItemManager>(&m_document, &m_view, m_factory, std::move(settings));
    return *m_manager;
  }
  // The items of the row vector after the root, by their key cells.
  std::vector<std::string> RowKeys() {
    std::vector<std::string> keys;
    for (int32_t row = 1; row < m_manager->GetRowCount(); ++row) {
      olvItem *item = m_manager->GetRowItem(row);
      keys.push_back(item ? item->GetText(olvColumn::kOrderName) : "<null>");
    }
    return keys;
  }
  // Layout as the timer does it.
  void Tick() {
    m_clock.AdvanceMs(1000);
    m_manager->OnTimer();
  }

  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  FakeBlotterDocument m_document;
  FakeBlotterView m_view;
  FakeItemFactory m_factory;
  TestOrders m_orders;
  std::unique_ptr<olvItemManager> m_manager;
};

TEST_F(OlvItemManagerTest, FilingByBasketListOrderListAndGroupLetter) {
  struct Case {
    const char *name;
    TestOrderSpec spec;
    int parentKind;
  } const kCases[] = {
      {"plain order", {}, kOlvRoot},
      {"basket id before NA", {.basketId = "MZ"}, kOlvBasket},
      {"list id NA", {.basketId = "NA"}, kOlvLizt},
      {"list id ZZ", {.basketId = "ZZ"}, kOlvLizt},
      {"order list overrides the basket", {.basketId = "MZ", .orderList = "OL1"}, kOlvOrderList},
      {"pair", {.groupId = "A0001"}, kOlvPair},
      {"spread", {.groupId = "B0001"}, kOlvSpreadOrder},
      {"cross", {.groupId = "C0001"}, kOlvCrossOrder},
      {"ping", {.groupId = "F0001"}, kOlvPing},
      {"conditional", {.groupId = "G0001"}, kOlvConditionalOrder},
      {"spray", {.groupId = "K0001"}, kOlvSpray},
      {"unknown group letter", {.groupId = "Q0001"}, kOlvRoot},
  };
  olvItemManager &manager = Manager();
  int sequence = 1;
  for (const Case &c : kCases) {
    TestOrderSpec spec = c.spec;
    spec.sequence = sequence++;
    DotOrder &order = m_orders.Make(spec);
    olvItem *item = manager.AddOrder(order);
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->GetKind(), kOlvStandAloneOrder) << c.name;
    ASSERT_NE(item->GetParent(), nullptr) << c.name;
    EXPECT_EQ(item->GetParent()->GetKind(), c.parentKind) << c.name;
    EXPECT_EQ(order.GetBlotterItem(), item) << c.name;
    EXPECT_EQ(manager.FindItemByOrder(&order), item) << c.name;
    EXPECT_EQ(manager.AddOrder(order), item) << c.name << ": a second add finds the row";
  }
}

TEST_F(OlvItemManagerTest, AnOrdersGroupKeyOfEachKind) {
  struct Case {
    const char *name;
    TestOrderSpec spec;
    int kind;
    const char *key;
  } const kCases[] = {
      {"basket: branch, date, station and the id's first two letters",
       {.basketId = "MZ7"},
       kOlvBasket,
       "ABC20260105ST1_MZ"},
      {"basket of a one-letter id", {.basketId = "M"}, kOlvBasket, "ABC20260105ST1_M"},
      {"basket of another branch and station",
       {.branch = "Q", .basketId = "AB", .station = "S9"},
       kOlvBasket,
       "Q20260105S9_AB"},
      {"list", {.basketId = "XL1"}, kOlvLizt, "ABC_ST1_XL1"},
      {"order list", {.orderList = "OL1"}, kOlvOrderList, "ABC_ST1_OL1"},
      {"pair", {.groupId = "A0001"}, kOlvPair, "ABC_ST1_A0001"},
      {"spread", {.groupId = "B0001"}, kOlvSpreadOrder, "ST1_B0001"},
      {"conditional", {.groupId = "G0001"}, kOlvConditionalOrder, "ST1-G0001"},
      {"a plain row has no group key", {}, kOlvStandAloneOrder, ""},
  };
  olvItemManager &manager = Manager();
  int sequence = 1;
  for (const Case &c : kCases) {
    TestOrderSpec spec = c.spec;
    spec.sequence = sequence++;
    DotOrder &order = m_orders.Make(spec);
    EXPECT_EQ(manager.GroupKeyForOrder(c.kind, order), c.key) << c.name;
    if (c.key[0] == 0)
      continue;
    olvItem *row = manager.AddOrder(order);
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(manager.FindGroupItem(c.kind, c.key), row->GetParent()) << c.name;
    EXPECT_EQ(manager.FindGroupItemForOrder(c.kind, order), row->GetParent()) << c.name;
  }
}

TEST_F(OlvItemManagerTest, OrdersOfOneGroupShareItsRow) {
  olvItemManager &manager = Manager();
  olvItem *a = manager.AddOrder(m_orders.Make({.sequence = 1, .basketId = "MZ"}));
  olvItem *b = manager.AddOrder(m_orders.Make({.sequence = 2, .basketId = "MZ"}));
  olvItem *other = manager.AddOrder(m_orders.Make({.sequence = 3, .basketId = "MY"}));
  EXPECT_EQ(a->GetParent(), b->GetParent());
  EXPECT_NE(a->GetParent(), other->GetParent());
  EXPECT_EQ(m_factory.groupsMade[kOlvBasket], 2);
  EXPECT_EQ(a->GetParent()->GetChildCount(), 2);
}

TEST_F(OlvItemManagerTest, AnUnfoundGroupFilesTheOrderAtTheTopWithALogLine) {
  dov::ScopedTraceLines trace;
  m_factory.missingGroups = {kOlvBasket};
  olvItemManager &manager = Manager();
  olvItem *item = manager.AddOrder(m_orders.Make({.basketId = "AB"}));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetParent(), &manager.GetRoot());
  EXPECT_TRUE(trace.Has("not found; filed at the top"));
}

TEST_F(OlvItemManagerTest, BadRouterInputGetsARowUnderTheRoot) {
  olvItemManager &manager = Manager();
  struct Case {
    const char *name;
    TestOrderSpec spec;
  } const kCases[] = {
      {"empty keys", {.branch = "", .sequence = 0, .side = "", .symbol = "", .account = ""}},
      {"negative quantity", {.sequence = 2, .quantity = -5}},
      {"over-long group id", {.sequence = 3, .groupId = std::string(300, 'Z')}},
  };
  for (const Case &c : kCases) {
    olvItem *item = manager.AddOrder(m_orders.Make(c.spec));
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->GetParent(), &manager.GetRoot()) << c.name;
    EXPECT_NO_THROW(item->GetDescription()) << c.name;
  }
}

TEST_F(OlvItemManagerTest, ChildOrdersFileUnderTheirParentOrder) {
  olvItemManager &manager = Manager();
  // A child before its parent makes the parent-order row by name first.
  DotOrder &child = m_orders.Make({.sequence = 1, .extra = "Y-PARENT1.1"});
  olvItem *childRow = manager.AddOrder(child);
  ASSERT_NE(childRow, nullptr);
  EXPECT_EQ(childRow->GetKind(), kOlvSlaveOrder);
  olvItem *parentRow = childRow->GetParent();
  ASSERT_NE(parentRow, nullptr);
  EXPECT_EQ(parentRow->GetKind(), kOlvMasterOrder);
  EXPECT_EQ(parentRow->GetParent(), &manager.GetRoot());
  EXPECT_EQ(manager.FindMasterOrderItem("PARENT1", "XYZ", "BUY"), parentRow);
  // A second child of the same parent joins it.
  olvItem *second = manager.AddOrder(m_orders.Make({.sequence = 2, .extra = "Y-PARENT1.2"}));
  EXPECT_EQ(second->GetParent(), parentRow);
  EXPECT_EQ(parentRow->GetChildCount(), 2);
}

// Rows filed under a parent before the first layout ask the branch above
// them to lay itself out again, up to the root, which holds no line: that
// is no failure and is not logged as one; the first tick lays every row out.
TEST_F(OlvItemManagerTest, ChildRowsFiledBeforeTheFirstLayoutAreLaidOutByIt) {
  olvItemManager &manager = Manager();
  dov::ScopedTraceLines trace;
  manager.AddOrder(m_orders.Make({.sequence = 1, .extra = "Y-PARENT1.1"}));
  manager.AddOrder(m_orders.Make({.sequence = 2, .extra = "Y-PARENT1.2"}));
  manager.AddOrder(m_orders.Make({.sequence = 3, .basketId = "BA"}));
  EXPECT_FALSE(trace.Has("FAILED")) << ::testing::PrintToString(trace.Lines());
  Tick();
  const std::vector<std::string> rows = {"G10:ABC20260105ST1_BA", "a15-ABC-3", "PARENT1", "a15-ABC-1", "a15-ABC-2"};
  EXPECT_EQ(RowKeys(), rows);
  for (int32_t row = 1; row < manager.GetRowCount(); ++row)
    EXPECT_EQ(manager.GetRowItem(row)->GetDisplayLine(), row);
}

TEST_F(OlvItemManagerTest, ConvertToMasterOrderReplacesAStandAloneRow) {
  olvItemManager &manager = Manager();
  DotOrder &order = m_orders.Make({});
  olvItem *row = manager.AddOrder(order);
  const std::string key = row->GetText(olvColumn::kOrderName);
  olvItem *master = manager.ConvertToMasterOrder(row, &manager.GetRoot());
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->GetKind(), kOlvMasterOrder);
  EXPECT_EQ(order.GetBlotterItem(), master);
  EXPECT_EQ(manager.FindItemByOrder(&order), master);
  EXPECT_EQ(manager.GetRoot().GetChildCount(), 1);
  // Only stand-alone rows convert.
  EXPECT_EQ(manager.ConvertToMasterOrder(master, &manager.GetRoot()), nullptr);
  EXPECT_EQ(manager.ConvertToMasterOrder(nullptr, &manager.GetRoot()), nullptr);
}

TEST_F(OlvItemManagerTest, RemoveOlvItemTakesTheWholeSubtreeOutOfEveryMap) {
  olvItemManager &manager = Manager();
  DotOrder &order = m_orders.Make({.executed = 100});
  TestOrders::AddFill(order, 60);
  TestOrders::AddFill(order, 40);
  TestOrders::AddFill(order, 40, kFillBusted);
  DotOrder &keep = m_orders.Make({.sequence = 2});
  olvItem *row = manager.AddOrder(order);
  olvItem *kept = manager.AddOrder(keep);
  ASSERT_EQ(row->GetChildCount(), 3);
  manager.SetViewFilter(kTabOpen);
  manager.SetCachedCell(row, olvColumn::kLastPrice, "10.5");
  manager.SetCachedCell(row->GetChild(0), olvColumn::kLastPrice, "10.5");
  const std::string key = row->GetText(olvColumn::kOrderName);
  manager.RemoveOlvItem(key);
  EXPECT_EQ(manager.GetItemCount(), 1u);
  EXPECT_EQ(manager.FindItemByKey(key), nullptr);
  EXPECT_EQ(manager.FindItemByOrder(&order), nullptr);
  EXPECT_EQ(order.GetBlotterItem(), nullptr);
  EXPECT_EQ(manager.GetRoot().GetChildCount(), 1);
  EXPECT_EQ(manager.GetRoot().GetChild(0), kept);
  EXPECT_EQ(kept->GetPrevSibling(), nullptr);
  EXPECT_EQ(kept->GetNextSibling(), nullptr);
  for (olvItem *visible : manager.GetRows())
    EXPECT_TRUE(visible == nullptr || visible == &manager.GetRoot() || visible == kept);
  Tick();
  EXPECT_EQ(RowKeys(), std::vector<std::string>{kept->GetText(olvColumn::kOrderName)});
  // An unknown key changes nothing.
  manager.RemoveOlvItem("no such key");
  EXPECT_EQ(manager.GetItemCount(), 1u);
}

// Quote notices name rows by creation number: a row that went, the root and
// numbers never made (a notice's key read as a huge number) find nothing.
TEST_F(OlvItemManagerTest, CreationNumbersFindOnlyRowsStillFiled) {
  olvItemManager &manager = Manager();
  DotOrder &order = m_orders.Make({.executed = 100});
  TestOrders::AddFill(order, 100);
  DotOrder &keep = m_orders.Make({.sequence = 2});
  olvItem *row = manager.AddOrder(order);
  olvItem *kept = manager.AddOrder(keep);
  ASSERT_EQ(row->GetChildCount(), 1);
  olvItem *fill = row->GetChild(0);
  const uint64_t rowSerial = row->GetSerial();
  const uint64_t fillSerial = fill->GetSerial();
  EXPECT_EQ(manager.FindItemBySerial(rowSerial), row);
  EXPECT_EQ(manager.FindItemBySerial(fillSerial), fill);
  manager.RemoveOlvItem(*row);
  struct Case {
    const char *name;
    uint64_t serial;
    olvItem *found;
  } const kCases[] = {
      {"the removed order row", rowSerial, nullptr},
      {"its execution row", fillSerial, nullptr},
      {"the row kept", kept->GetSerial(), kept},
      {"the root", manager.GetRoot().GetSerial(), nullptr},
      {"the next number", kept->GetSerial() + 1, nullptr},
      {"a negative key", static_cast<uint64_t>(int64_t{-1}), nullptr},
  };
  for (const Case &c : kCases)
    EXPECT_EQ(manager.FindItemBySerial(c.serial), c.found) << c.name;
  // A row made after the removal takes a new number and is found by it.
  DotOrder &later = m_orders.Make({.sequence = 3});
  olvItem *made = manager.AddOrder(later);
  EXPECT_GT(made->GetSerial(), kept->GetSerial());
  EXPECT_EQ(manager.FindItemBySerial(made->GetSerial()), made);
  EXPECT_EQ(manager.FindItemBySerial(rowSerial), nullptr);
}

TEST_F(OlvItemManagerTest, ParentQueueOrdersShareTheirParentRowUntilItGoes) {
  olvItemManager &manager = Manager();
  DotOrder &parent = m_orders.Make({.sequence = 7});
  parent.SetRoute("QMASTER");
  olvItem *row = manager.AddOrder(parent);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetKind(), kOlvMasterOrder);
  // The same parent order met again (a second order object of it) joins
  // the row instead of making another.
  DotOrder &again = m_orders.Make({.sequence = 7});
  again.SetRoute("QMASTER");
  EXPECT_EQ(manager.AddOrder(again), row);
  EXPECT_EQ(m_factory.attached, std::vector<DotOrder *>{&again});
  EXPECT_EQ(again.GetBlotterItem(), row);
  manager.RemoveOlvItem(row->GetText(olvColumn::kOrderName));
  EXPECT_EQ(parent.GetBlotterItem(), nullptr);
  EXPECT_EQ(again.GetBlotterItem(), nullptr) << "no order points at a removed row";
  EXPECT_EQ(manager.FindItemByOrder(&again), nullptr);
}

// A group's row stays found by its key while its members come and go, and is
// found no more once it goes itself, under each kind's key.
TEST_F(OlvItemManagerTest, AGroupRowIsFoundByItsKeyUntilItGoes) {
  struct Case {
    const char *name;
    TestOrderSpec spec;
    int kind;
  } const kCases[] = {
      {"basket", {.basketId = "MZ"}, kOlvBasket},          {"list", {.basketId = "XL1"}, kOlvLizt},
      {"order list", {.orderList = "OL1"}, kOlvOrderList}, {"pair", {.groupId = "A0001"}, kOlvPair},
      {"spread", {.groupId = "B0001"}, kOlvSpreadOrder},
  };
  olvItemManager &manager = Manager();
  int sequence = 1;
  for (const Case &c : kCases) {
    TestOrderSpec spec = c.spec;
    spec.sequence = sequence++;
    DotOrder &first = m_orders.Make(spec);
    spec.sequence = sequence++;
    DotOrder &second = m_orders.Make(spec);
    olvItem *a = manager.AddOrder(first);
    olvItem *b = manager.AddOrder(second);
    ASSERT_NE(a, nullptr) << c.name;
    olvItem *group = a->GetParent();
    ASSERT_EQ(b->GetParent(), group) << c.name;
    const std::string key = manager.GroupKeyForOrder(c.kind, first);
    manager.RemoveOlvItem(*a);
    EXPECT_EQ(manager.FindGroupItem(c.kind, key), group) << c.name << ": a member went";
    EXPECT_EQ(manager.FindGroupItemForOrder(c.kind, second), group) << c.name;
    manager.RemoveOlvItem(*group);
    EXPECT_EQ(manager.FindGroupItem(c.kind, key), nullptr) << c.name << ": the group went";
    EXPECT_EQ(manager.FindGroupItemForOrder(c.kind, second), nullptr) << c.name;
    EXPECT_EQ(manager.FindItemByOrder(&second), nullptr) << c.name;
  }
  // A parent-order row and a row filed by its own key go the same way.
  DotOrder &parent = m_orders.Make({.sequence = sequence++});
  parent.SetRoute("QMASTER");
  olvItem *parentRow = manager.AddOrder(parent);
  ASSERT_NE(parentRow, nullptr);
  const std::string name = parent.GetOrderKey(), symbol = parent.GetSymbol(), side = parent.GetSide();
  ASSERT_EQ(manager.FindMasterOrderItem(name, symbol, side), parentRow);
  manager.RemoveOlvItem(*manager.AddOrder(m_orders.Make({.sequence = sequence++})));
  EXPECT_EQ(manager.FindMasterOrderItem(name, symbol, side), parentRow) << "a plain row went";
  manager.RemoveOlvItem(*parentRow);
  EXPECT_EQ(manager.FindMasterOrderItem(name, symbol, side), nullptr);
  olvItem *cross = manager.AddGroupRow(kOlvCrossOrder, "ST1_C0009",
                                       std::make_unique<TestGroupRow>(manager, kOlvCrossOrder, "ST1_C0009"));
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(manager.FindGroupItem(kOlvCrossOrder, "ST1_C0009"), cross);
  manager.RemoveOlvItem(*cross);
  EXPECT_EQ(manager.FindGroupItem(kOlvCrossOrder, "ST1_C0009"), nullptr);
}

TEST_F(OlvItemManagerTest, RemovingAGroupMemberLeavesTheGroupConsistent) {
  olvItemManager &manager = Manager();
  olvItem *a = manager.AddOrder(m_orders.Make({.sequence = 1, .basketId = "MZ"}));
  olvItem *b = manager.AddOrder(m_orders.Make({.sequence = 2, .basketId = "MZ"}));
  olvItem *c = manager.AddOrder(m_orders.Make({.sequence = 3, .basketId = "MZ"}));
  olvItem *basket = a->GetParent();
  manager.RemoveOlvItem(b->GetText(olvColumn::kOrderName));
  ASSERT_EQ(basket->GetChildCount(), 2);
  EXPECT_EQ(a->GetNextSibling(), c);
  EXPECT_EQ(c->GetPrevSibling(), a);
  // The basket's state follows the children it keeps.
  a->GetOrder()->SetExecutedQuantity(100);
  a->Refresh();
  EXPECT_TRUE(basket->IsOpen());
  manager.RemoveOlvItem(c->GetText(olvColumn::kOrderName));
  EXPECT_TRUE(basket->IsDone());
  // Removing the group removes its members with it.
  DotOrder *member = a->GetOrder();
  const std::string basketKey = manager.GroupKeyForOrder(kOlvBasket, *member);
  manager.RemoveOlvItem(basket->GetText(olvColumn::kOrderName));
  EXPECT_EQ(manager.GetItemCount(), 0u);
  EXPECT_EQ(manager.FindGroupItem(kOlvBasket, basketKey), nullptr);
  EXPECT_EQ(member->GetBlotterItem(), nullptr);
}

void ExpectRowsMatchLines(olvItemManager &manager);

// What a removal must leave: every row filed is found by its creation number
// and its own order, no order points at a row that went, and the row vector
// holds only rows still filed.
void ExpectFiledOnlyWhereTheyAre(olvItemManager &manager, const std::vector<DotOrder *> &orders,
                                 const std::string &when) {
  std::set<olvItem *> filed;
  for (const auto &owned : manager.GetAllItems()) {
    ASSERT_NE(owned, nullptr) << when;
    filed.insert(owned.get());
    EXPECT_EQ(manager.FindItemBySerial(owned->GetSerial()), owned.get()) << when;
  }
  EXPECT_EQ(filed.size(), manager.GetItemCount()) << when;
  for (DotOrder *order : orders) {
    olvItem *row = manager.FindItemByOrder(order);
    EXPECT_TRUE(row == nullptr || filed.count(row)) << when << ": " << order->GetOrderKey();
    EXPECT_EQ(order->GetBlotterItem(), row) << when << ": " << order->GetOrderKey();
  }
  for (olvItem *row : manager.GetRows())
    EXPECT_TRUE(row == nullptr || row == &manager.GetRoot() || filed.count(row)) << when;
}

// A day's rows move from group to group (a row filed at the top, then under
// a pair, a basket, another pair, and back to the top), each move a removal
// and a new filing: each row is found under its group only, a group row that
// goes takes its members with it, and the others stay found.
TEST_F(OlvItemManagerTest, RowsMovedAmongGroupsAreFiledOnlyUnderTheirGroup) {
  olvItemManager &manager = Manager();
  struct Place {
    const char *name;
    const char *basketId;
    const char *groupId;
    int kind; // of the group, kOlvRoot for the top
  } const kPlaces[] = {
      {"the top", "", "", kOlvRoot},         {"pair A0001", "", "A0001", kOlvPair}, {"basket MZ", "MZ", "", kOlvBasket},
      {"pair A0002", "", "A0002", kOlvPair}, {"list XL1", "XL1", "", kOlvLizt},
  };
  constexpr int kOrders = 12;
  std::vector<DotOrder *> orders;
  for (int n = 0; n < kOrders; ++n) {
    DotOrder &order = m_orders.Make({.sequence = n + 1, .executed = n % 3 == 0 ? 100 : 0});
    if (n % 3 == 0)
      TestOrders::AddFill(order, 100);
    order.SetEntryFileTime(1'000'000'000 + n);
    orders.push_back(&order);
    manager.AddOrder(order);
  }
  Tick();
  ExpectFiledOnlyWhereTheyAre(manager, orders, "filed");
  const auto moveTo = [&](DotOrder &order, const Place &place) {
    olvItem *row = manager.FindItemByOrder(&order);
    ASSERT_NE(row, nullptr) << order.GetOrderKey();
    manager.RemoveOlvItem(*row);
    order.SetClearingCode(place.basketId);
    order.SetExtraItemG(place.groupId);
    olvItem *moved = manager.AddOrder(order);
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved->GetParent(), nullptr);
    EXPECT_EQ(moved->GetParent()->GetKind(), place.kind) << order.GetOrderKey() << " to " << place.name;
    EXPECT_EQ(moved->GetChildCount(), order.GetFillCount()) << "its fills came with it";
    if (place.kind != kOlvRoot)
      EXPECT_EQ(manager.FindGroupItemForOrder(place.kind, order), moved->GetParent()) << place.name;
  };
  // Every order moves round the places, each a step ahead of the one before.
  for (int round = 1; round <= 8; ++round) {
    for (int n = 0; n < kOrders; ++n)
      moveTo(*orders[static_cast<size_t>(n)], kPlaces[static_cast<size_t>(round + n) % std::size(kPlaces)]);
    Tick();
    ExpectFiledOnlyWhereTheyAre(manager, orders, "round " + std::to_string(round));
    ExpectRowsMatchLines(manager);
  }
  // The rows are kept in the order they were filed, whatever the removals.
  uint64_t serial = 0;
  for (const auto &owned : manager.GetAllItems()) {
    EXPECT_GT(owned->GetSerial(), serial);
    serial = owned->GetSerial();
  }
  // A group row that goes takes its members and its keys with it; another
  // group of its kind stays.
  DotOrder *member = nullptr;
  DotOrder *other = nullptr;
  for (DotOrder *order : orders) {
    if (order->GetExtraItemG() == "A0001")
      member = order;
    if (order->GetExtraItemG() == "A0002")
      other = order;
  }
  ASSERT_TRUE(member && other);
  olvItem *pair = manager.FindGroupItemForOrder(kOlvPair, *member);
  ASSERT_NE(pair, nullptr);
  const int members = pair->GetChildCount();
  ASSERT_GT(members, 0);
  const size_t before = manager.GetItemCount();
  manager.RemoveOlvItem(*pair);
  EXPECT_EQ(manager.FindGroupItemForOrder(kOlvPair, *member), nullptr);
  EXPECT_EQ(manager.FindItemByOrder(member), nullptr);
  EXPECT_NE(manager.FindGroupItemForOrder(kOlvPair, *other), nullptr);
  EXPECT_LT(manager.GetItemCount(), before - static_cast<size_t>(members));
  ExpectFiledOnlyWhereTheyAre(manager, orders, "the pair went");
  // Filed again, it makes a new group row under the same key.
  olvItem *again = manager.AddOrder(*member);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(manager.FindGroupItemForOrder(kOlvPair, *member), nullptr);
  EXPECT_EQ(again->GetParent(), manager.FindGroupItemForOrder(kOlvPair, *member));
  Tick();
  ExpectFiledOnlyWhereTheyAre(manager, orders, "filed again");
}

// A parent-order row that several orders joined, with child rows and their
// fills laid out under it: a child that goes leaves the parent and its other
// orders filed, and the parent that goes lets every order it held go.
TEST_F(OlvItemManagerTest, AParentRowWithSeveralOrdersLetsEveryOneGo) {
  olvItemManager &manager = Manager();
  std::vector<DotOrder *> orders;
  DotOrder &parent = m_orders.Make({.sequence = 7});
  parent.SetRoute("QMASTER");
  orders.push_back(&parent);
  olvItem *parentRow = manager.AddOrder(parent);
  ASSERT_NE(parentRow, nullptr);
  ASSERT_EQ(parentRow->GetKind(), kOlvMasterOrder);
  for (int copy = 0; copy < 3; ++copy) {
    DotOrder &again = m_orders.Make({.sequence = 7});
    again.SetRoute("QMASTER");
    orders.push_back(&again);
    EXPECT_EQ(manager.AddOrder(again), parentRow);
  }
  const std::string childOf = "Y-" + parent.GetOrderKey() + ".";
  std::vector<DotOrder *> children;
  for (int n = 1; n <= 3; ++n) {
    DotOrder &child = m_orders.Make({.sequence = 20 + n, .extra = childOf + std::to_string(n), .executed = 100});
    TestOrders::AddFill(child, 60);
    TestOrders::AddFill(child, 40);
    orders.push_back(&child);
    children.push_back(&child);
    olvItem *row = manager.AddOrder(child);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetParent(), parentRow);
    row->SetExpanded(true);
  }
  DotOrder &plain = m_orders.Make({.sequence = 40});
  orders.push_back(&plain);
  olvItem *plainRow = manager.AddOrder(plain);
  Tick();
  ExpectFiledOnlyWhereTheyAre(manager, orders, "filed");
  ASSERT_GE(manager.FindItemByOrder(children[1])->GetChild(0)->GetDisplayLine(), 0) << "the fills are laid out";
  manager.RemoveOlvItem(*manager.FindItemByOrder(children[1]));
  EXPECT_EQ(parentRow->GetChildCount(), 2);
  for (size_t o = 0; o < 4; ++o)
    EXPECT_EQ(manager.FindItemByOrder(orders[o]), parentRow) << o;
  EXPECT_EQ(manager.FindMasterOrderItem(parent.GetOrderKey(), parent.GetSymbol(), parent.GetSide()), parentRow);
  ExpectFiledOnlyWhereTheyAre(manager, orders, "a child went");
  manager.RemoveOlvItem(*parentRow);
  for (DotOrder *order : orders)
    if (order != &plain)
      EXPECT_EQ(manager.FindItemByOrder(order), nullptr) << order->GetOrderKey();
  EXPECT_EQ(manager.FindItemByOrder(&plain), plainRow);
  EXPECT_EQ(manager.FindMasterOrderItem(parent.GetOrderKey(), parent.GetSymbol(), parent.GetSide()), nullptr);
  EXPECT_EQ(manager.GetItemCount(), 1u);
  ExpectFiledOnlyWhereTheyAre(manager, orders, "the parent went");
  Tick();
  EXPECT_EQ(RowKeys(), std::vector<std::string>{plainRow->GetText(olvColumn::kOrderName)});
}

// A row whose cell, read by the column filter's walk of every row, removes
// another row (one the walk passed and one it has yet to reach) and files a
// new one: the walk goes on over the rows still filed.
class RemovingRow : public TestOrderRow {
public:
  using TestOrderRow::TestOrderRow;
  std::string GetText(int column) override {
    if (column == olvColumn::kSymbol && onRead) {
      auto once = std::move(onRead);
      onRead = nullptr;
      once();
    }
    return TestOrderRow::GetText(column);
  }
  std::function<void()> onRead;
};

TEST_F(OlvItemManagerTest, ARemovalDuringAWalkOfTheRowsLeavesTheWalkGoing) {
  olvItemManager &manager = Manager();
  std::vector<DotOrder *> orders;
  for (int n = 1; n <= 6; ++n) {
    orders.push_back(&m_orders.Make({.sequence = n, .symbol = n % 2 ? "IBM" : "MSFT"}));
    if (n != 3)
      manager.AddOrder(*orders.back());
    else {
      auto owned = std::make_unique<RemovingRow>(manager, &manager.GetRoot(), orders.back(), kOlvStandAloneOrder);
      RemovingRow *row = owned.get();
      row->onRead = [&] {
        manager.RemoveOlvItem(*manager.FindItemByOrder(orders[0]));
        manager.RemoveOlvItem(*manager.FindItemByOrder(orders[4]));
        manager.AddOrder(m_orders.Make({.sequence = 9, .symbol = "MSFT"}));
      };
      std::lock_guard<plat::CriticalSection> lock(manager.GetLock());
      manager.GetRoot().AddChild(row);
      manager.RegisterItem(std::move(owned));
    }
  }
  manager.SetColumnFilter("IBM", olvColumn::kSymbol);
  EXPECT_EQ(manager.FindItemByOrder(orders[0]), nullptr);
  EXPECT_EQ(manager.FindItemByOrder(orders[4]), nullptr);
  EXPECT_EQ(manager.GetItemCount(), 5u);
  // The rows after the removed ones were still filtered by the walk.
  EXPECT_TRUE(manager.FindItemByOrder(orders[3])->IsFilteredOut());
  EXPECT_TRUE(manager.FindItemByOrder(orders[5])->IsFilteredOut());
  EXPECT_FALSE(manager.FindItemByOrder(orders[2])->IsFilteredOut());
  ExpectFiledOnlyWhereTheyAre(manager, orders, "after the walk");
  EXPECT_EQ(manager.GetAllItems().size(), 5u);
}

TEST_F(OlvItemManagerTest, SortKeysAndSetSortColumn) {
  olvItemManager &manager = Manager();
  const std::array<int, 16> start = {5, 3, 4, 1, 8, 7, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ(manager.GetSortColumns(), start);
  // The primary column clicked twice: ascending, then descending.
  EXPECT_FALSE(manager.SetSortColumn(5));
  EXPECT_TRUE(manager.SetSortColumn(5));
  // A new column moves the others down; one already further down leaves
  // its place, and the freed last place takes the smallest unused column.
  const int generation = manager.GetSortGeneration();
  EXPECT_TRUE(manager.SetSortColumn(8));
  EXPECT_GT(manager.GetSortGeneration(), generation);
  const std::array<int, 16> moved = {8, 5, 3, 4, 1, 7, 6, 7, 8, 9, 10, 11, 12, 13, 14, 2};
  EXPECT_EQ(manager.GetSortColumns(), moved);
  EXPECT_TRUE(manager.SetSortColumn(40));
  const std::array<int, 16> pushed = {40, 8, 5, 3, 4, 1, 7, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  EXPECT_EQ(manager.GetSortColumns(), pushed);
}

TEST_F(OlvItemManagerTest, SortingIsStableAndFollowsThePrimaryKey) {
  olvItemManager &manager = Manager();
  // Equal on every key but their symbol, then fully equal twins.
  std::vector<olvItem *> rows;
  const char *symbols[] = {"CCC", "AAA", "BBB", "AAA", "AAA"};
  for (int i = 0; i < 5; ++i)
    rows.push_back(manager.AddOrder(m_orders.Make({.branch = "", .sequence = 0, .symbol = symbols[i]})));
  manager.SetSortColumn(olvColumn::kSymbol);
  manager.Sort();
  auto order = [&] {
    std::vector<olvItem *> out;
    for (int i = 0; i < manager.GetRoot().GetChildCount(); ++i)
      out.push_back(manager.GetRoot().GetChild(i));
    return out;
  };
  const std::vector<olvItem *> ascending = {rows[1], rows[3], rows[4], rows[2], rows[0]};
  EXPECT_EQ(order(), ascending);
  manager.SetSortColumn(olvColumn::kSymbol);
  manager.Sort();
  // Descending on the symbol; the twins keep their creation order.
  const std::vector<olvItem *> descending = {rows[0], rows[2], rows[1], rows[3], rows[4]};
  EXPECT_EQ(order(), descending);
  for (int run = 0; run < 3; ++run) {
    manager.SetSortColumn(olvColumn::kTree);
    manager.SetSortColumn(olvColumn::kSymbol);
    manager.SetSortColumn(olvColumn::kSymbol);
    manager.Sort();
    EXPECT_EQ(order(), descending) << run;
  }
  // Strict weak ordering: no two different rows compare equal.
  for (olvItem *a : rows)
    for (olvItem *b : rows)
      if (a != b)
        EXPECT_EQ(manager.CompareItems(a, b), -manager.CompareItems(b, a));
}

TEST_F(OlvItemManagerTest, ALongListSortsAsTheRowComparisonOrdersIt) {
  olvItemManager &manager = Manager();
  // Many ties on the symbol, quantities compared as numbers, prices with
  // market orders among them.
  const char *prices[] = {"MKT", "10.5", "9.75", "10.5", "100"};
  for (int i = 0; i < 120; ++i)
    manager.AddOrder(m_orders.Make({.branch = i % 2 ? "B" : "A",
                                    .sequence = 0,
                                    .quantity = (i * 37) % 11 * 100,
                                    .symbol = std::string(1, static_cast<char>('a' + (i * 7) % 5)),
                                    .price = prices[i % 5]}));
  const int keys[][2] = {{olvColumn::kSymbol, 1}, {olvColumn::kQuan, 2}, {olvColumn::kPrice, 1}, {olvColumn::kAcct, 2}};
  for (const auto &[column, clicks] : keys) {
    for (int c = 0; c < clicks; ++c)
      manager.SetSortColumn(column);
    manager.Sort();
    olvItemRoot &root = manager.GetRoot();
    ASSERT_EQ(root.GetChildCount(), 120);
    for (int i = 0; i + 1 < root.GetChildCount(); ++i) {
      EXPECT_LT(manager.CompareItems(root.GetChild(i), root.GetChild(i + 1)), 0) << column << " at " << i;
      EXPECT_EQ(root.GetChild(i)->GetNextSibling(), root.GetChild(i + 1));
    }
  }
}

TEST_F(OlvItemManagerTest, FilterTerms) {
  plat::SystemTime st{};
  st.wYear = 2026;
  st.wMonth = 1;
  st.wDay = 5;
  st.wHour = 12;
  plat::FileTime noon = 0;
  ASSERT_TRUE(plat::SystemTimeToFileTime(st, noon));
  m_clock.SetUtc(noon);
  struct Case {
    const char *filter;
    const char *cell;
    bool passes;
  } const kCases[] = {
      {"^ABC", "abc", false},
      {"^ABC", "abd", true},
      {"<100", "99.5", true},
      {"<100", "100", false},
      {">100", "100.5", true},
      {">100", "-5", false},
      {"A*", "AAPL", true},
      {"A*", "MSFT", false},
      {"IBM,MSFT", "msft", true},
      {"IBM,MSFT", "IBM", true},
      {"IBM,MSFT", "ORCL", false},
      {"IBM", "IBMX", false},
      {"<10:00", "09:30:00", true},
      {"<10:00", "10:30:00", false},
      {">10", "10:30:00", true},
      {"<1/6/26", "01/05/26", true},
      {">M", "N", true},
      {">M", "A", false},
      {"^IBM,^MSFT", "ORCL", true},
      {"^IBM,^MSFT", "IBM", false},
      {"", "anything", true},
      // An empty piece ends the cutting: the rest is one term.
      {"IBM,,MSFT", "IBM", true},
      {"IBM,,MSFT", ",MSFT", true},
      {"IBM,,MSFT", "MSFT", false},
  };
  for (const Case &c : kCases)
    EXPECT_EQ(CellPassesTerms(c.cell, ParseFilterTerms(c.filter)), c.passes) << c.filter << " / " << c.cell;
  const std::vector<olvFilterTerm> terms = ParseFilterTerms("^<" + std::string(40, '9'));
  ASSERT_EQ(terms.size(), 1u);
  EXPECT_TRUE(terms[0].exclude && terms[0].lessThan);
  EXPECT_EQ(terms[0].text.size(), 31u);
}

TEST_F(OlvItemManagerTest, ColumnFiltersHideRowsAndClear) {
  olvItemManager &manager = Manager();
  DotOrder &ibm = m_orders.Make({.sequence = 1, .symbol = "IBM"});
  DotOrder &msft = m_orders.Make({.sequence = 2, .symbol = "MSFT"});
  olvItem *a = manager.AddOrder(ibm);
  olvItem *b = manager.AddOrder(msft);
  manager.SetColumnFilter("IBM", olvColumn::kSymbol);
  EXPECT_FALSE(a->IsFilteredOut());
  EXPECT_TRUE(b->IsFilteredOut());
  EXPECT_FALSE(msft.GetFlagB()) << "the order hears it is not shown";
  EXPECT_EQ(RowKeys(), std::vector<std::string>{a->GetText(olvColumn::kOrderName)});
  // Integer columns filter on plain digits.
  manager.SetColumnFilter(">1", olvColumn::kSeq);
  EXPECT_TRUE(a->IsFilteredOut());
  manager.SetColumnFilter("", -1);
  EXPECT_FALSE(a->IsFilteredOut() || b->IsFilteredOut());
  EXPECT_TRUE(msft.GetFlagB());
  EXPECT_EQ(RowKeys().size(), 2u);
  // A new order is tested against the filters in force.
  manager.SetColumnFilter("^ORCL", olvColumn::kSymbol);
  olvItem *c = manager.AddOrder(m_orders.Make({.sequence = 3, .symbol = "ORCL"}));
  EXPECT_TRUE(c->IsFilteredOut());
}

TEST_F(OlvItemManagerTest, RefilterAndAccountChecksAfterAnOrderChanged) {
  m_document.allAccountsMine = false;
  m_document.customers = {"A100"};
  olvItemManager &manager = Manager();
  DotOrder &order = m_orders.Make({.symbol = "IBM"});
  olvItem *row = manager.AddOrder(order);
  EXPECT_FALSE(row->IsForeign());
  manager.SetColumnFilter("IBM", olvColumn::kSymbol);
  Tick();
  order.SetSymbol("MSFT");
  manager.RefilterItem(row);
  EXPECT_TRUE(row->IsFilteredOut());
  EXPECT_TRUE(manager.IsRebuildAllPending());
  order.SetAccount("B200");
  manager.RecheckAccountFilter(row);
  EXPECT_TRUE(row->IsForeign());
  m_document.allocationAccounts = {"B200"};
  manager.RecheckAccountFilter(row);
  EXPECT_FALSE(row->IsForeign());
  // During start-up the filter is not re-tested.
  m_document.startUpMode = true;
  order.SetSymbol("IBM");
  manager.RefilterItem(row);
  EXPECT_TRUE(row->IsFilteredOut());
  EXPECT_NO_FATAL_FAILURE(manager.RefilterItem(nullptr));
  EXPECT_NO_FATAL_FAILURE(manager.RecheckAccountFilter(nullptr));
}

// An order update re-tests its row against the column filter: with a filter
// in force the mark follows it, without one a marked row is cleared, and a
// row without the mark and without a filter is left alone; during start-up
// nothing is re-tested.
TEST_F(OlvItemManagerTest, AnUpdatedRowsColumnFilterMarkFollowsTheFilterInForce) {
  struct Case {
    const char *filter; // on the symbol column; "" none
    bool marked;        // the row's mark before the update
    bool startUp;
    bool marks; // the mark after it
  };
  const Case cases[] = {
      {"IBM", false, false, false}, {"IBM", true, false, false}, {"MSFT", false, false, true},
      {"MSFT", true, false, true},  {"", false, false, false},   {"", true, false, false},
      {"MSFT", false, true, false}, {"", true, true, true},      {"IBM", true, true, true},
  };
  int sequence = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.filter) + (c.marked ? " marked" : "") + (c.startUp ? " start-up" : ""));
    olvItemManager &manager = Manager();
    DotOrder &order = m_orders.Make({.sequence = sequence++, .symbol = "IBM"});
    olvItem *row = manager.AddOrder(order);
    manager.SetColumnFilter(c.filter, olvColumn::kSymbol);
    Tick();
    row->SetFilteredOut(c.marked);
    m_document.startUpMode = c.startUp;
    manager.RefilterItem(row);
    EXPECT_EQ(row->IsFilteredOut(), c.marks);
    m_document.startUpMode = false;
  }
}

// Every order update re-checks its row's account: the answer is kept while
// the account cell and the document's account lists stand, and asked again
// when either moves.
TEST_F(OlvItemManagerTest, ARowKeepsItsAccountVerdictUntilItsAccountOrTheListsChange) {
  m_document.allAccountsMine = false;
  m_document.customers = {"A100"};
  m_document.steadyLists = true;
  olvItemManager &manager = Manager();
  DotOrder &order = m_orders.Make({.symbol = "IBM"});
  olvItem *row = manager.AddOrder(order);
  ASSERT_FALSE(row->IsForeign());
  int asked = m_document.customerQuestions;
  manager.RecheckAccountFilter(row);
  manager.RecheckAccountFilter(row);
  EXPECT_EQ(m_document.customerQuestions, asked);
  EXPECT_FALSE(row->IsForeign());

  struct Case {
    const char *what;
    std::function<void()> change;
    bool foreign;
  };
  const Case cases[] = {
      {"the account changed", [&] { order.SetAccount("B200"); }, true},
      {"an allocation list took the account",
       [&] {
         m_document.allocationAccounts = {"B200"};
         ++m_document.listsVersion;
       },
       false},
      {"the allocation list let it go",
       [&] {
         m_document.allocationAccounts.clear();
         ++m_document.listsVersion;
       },
       true},
      {"the account changed back", [&] { order.SetAccount("A100"); }, false},
  };
  for (const Case &c : cases) {
    c.change();
    manager.RecheckAccountFilter(row);
    EXPECT_EQ(row->IsForeign(), c.foreign) << c.what;
    EXPECT_EQ(m_document.customerQuestions, ++asked) << c.what;
    manager.RecheckAccountFilter(row);
    EXPECT_EQ(m_document.customerQuestions, asked) << c.what << ", asked again";
  }
  // Version 0: the lists cannot say, and nothing is kept.
  m_document.listsVersion = 0;
  manager.RecheckAccountFilter(row);
  manager.RecheckAccountFilter(row);
  EXPECT_EQ(m_document.customerQuestions, asked + 2);
}

TEST_F(OlvItemManagerTest, TimerLaysOutAfterStartUpAndFollowsTheTab) {
  m_document.startUpMode = true;
  BlotterSettings settings;
  settings.autoMoveToDone = true;
  olvItemManager &manager = Manager(settings);
  olvItem *open = manager.AddOrder(m_orders.Make({.sequence = 1, .symbol = "AAA"}));
  olvItem *done = manager.AddOrder(m_orders.Make({.sequence = 2, .symbol = "BBB", .executed = 100}));
  olvItem *basketMember = manager.AddOrder(m_orders.Make({.sequence = 3, .symbol = "CCC", .basketId = "MZ"}));
  Tick();
  EXPECT_EQ(manager.GetRowCount(), 0) << "nothing laid out in start-up mode";
  EXPECT_EQ(open->GetDisplayLine(), kLineNeverLaidOut);
  m_document.startUpMode = false;
  Tick();
  const std::string basketKey = basketMember->GetParent()->GetText(olvColumn::kOrderName);
  // The group row has no branch, so it sorts first on the second key.
  EXPECT_EQ(RowKeys(), (std::vector<std::string>{basketKey, basketMember->GetText(1), open->GetText(1)}));
  EXPECT_EQ(m_view.itemCount, 4);
  EXPECT_EQ(done->GetDisplayLine(), kLineHidden);
  manager.SetViewFilter(kTabDone);
  EXPECT_EQ(RowKeys(), std::vector<std::string>{done->GetText(1)});
  // A collapsed group hides its members.
  manager.SetViewFilter(kTabOpen);
  basketMember->GetParent()->SetExpanded(false);
  manager.LayOutAll();
  EXPECT_EQ(RowKeys(), (std::vector<std::string>{basketKey, open->GetText(1)}));
}

// Every laid-out row sits at its own display line, with nothing stale.
void ExpectRowsMatchLines(olvItemManager &manager) {
  ASSERT_GT(manager.GetRowCount(), 0);
  EXPECT_EQ(manager.GetRowItem(0), &manager.GetRoot());
  for (int32_t row = 1; row < manager.GetRowCount(); ++row) {
    olvItem *item = manager.GetRowItem(row);
    ASSERT_NE(item, nullptr) << row;
    EXPECT_EQ(item->GetDisplayLine(), row) << item->GetText(olvColumn::kOrderName);
  }
  for (const auto &item : manager.GetAllItems())
    if (item->GetDisplayLine() >= 0)
      EXPECT_EQ(manager.GetRowItem(item->GetDisplayLine()), item.get()) << item->GetText(olvColumn::kOrderName);
}

TEST_F(OlvItemManagerTest, ABranchLaysItselfOutAgainAndMovesTheRowsAfterIt) {
  olvItemManager &manager = Manager();
  // Entry times keep the rows in arrival order.
  auto add = [&](TestOrderSpec spec) {
    DotOrder &order = m_orders.Make(spec);
    order.SetEntryFileTime(1'000'000'000 + spec.sequence);
    return manager.AddOrder(order);
  };
  olvItem *first = add({.sequence = 1, .basketId = "MZ"});
  add({.sequence = 2});
  add({.sequence = 3, .basketId = "MY"});
  Tick();
  ExpectRowsMatchLines(manager);
  const int32_t before = manager.GetRowCount();
  // A second member of the first basket: the basket's branch grows by one
  // row at once and every row after it moves down.
  olvItem *second = add({.sequence = 4, .basketId = "MZ"});
  EXPECT_EQ(second->GetParent(), first->GetParent());
  EXPECT_GT(second->GetDisplayLine(), 0) << "laid out without waiting for the timer";
  Tick();
  EXPECT_EQ(manager.GetRowCount(), before + 1);
  ExpectRowsMatchLines(manager);
  // A new top-level row at the top, then one at the end: laid out at once,
  // the same rows a whole rebuild gives.
  add({.sequence = 0});
  add({.sequence = 9});
  Tick();
  EXPECT_EQ(manager.GetRowCount(), before + 3);
  ExpectRowsMatchLines(manager);
  const std::vector<std::string> incremental = RowKeys();
  manager.LayOutAll();
  EXPECT_EQ(RowKeys(), incremental);
  // Collapsing the basket and laying its branch out again hides its rows.
  first->GetParent()->SetExpanded(false);
  first->GetParent()->SetDisplayLine(kLineRelayout, false);
  manager.RecountRows();
  EXPECT_EQ(manager.GetRowCount(), before + 1);
  ExpectRowsMatchLines(manager);
}

class PageWatchRow : public TestOrderRow {
public:
  using TestOrderRow::TestOrderRow;
  void OnPageVisibilityChanged(bool visible) override { calls.push_back(visible); }
  std::vector<bool> calls;
};

TEST_F(OlvItemManagerTest, ARowHearsWhenItEntersAndLeavesThePage) {
  olvItemManager &manager = Manager();
  m_view.pageFirst = 1;
  m_view.pageLast = 2;
  DotOrder &order = m_orders.Make({.sequence = 1});
  order.SetEntryFileTime(2'000'000'000);
  auto owned = std::make_unique<PageWatchRow>(manager, &manager.GetRoot(), &order, kOlvStandAloneOrder);
  PageWatchRow *row = owned.get();
  {
    std::lock_guard<plat::CriticalSection> lock(manager.GetLock());
    manager.GetRoot().AddChild(row);
    manager.RegisterItem(std::move(owned));
  }
  manager.LayOutAll();
  EXPECT_EQ(row->GetDisplayLine(), 1);
  manager.LayOutAll();
  EXPECT_EQ(row->calls, std::vector<bool>{true}) << "once, however often it is laid out";
  // Two earlier rows push it off the page.
  for (int seq = 2; seq <= 3; ++seq) {
    DotOrder &earlier = m_orders.Make({.sequence = seq});
    earlier.SetEntryFileTime(1'000'000'000 + seq);
    manager.AddOrder(earlier);
  }
  manager.LayOutAll();
  EXPECT_EQ(row->GetDisplayLine(), 3);
  EXPECT_EQ(row->calls, (std::vector<bool>{true, false}));
}

TEST_F(OlvItemManagerTest, NewRowsOnTopMoveEveryRowAsAWholeLayoutWould) {
  olvItemManager &manager = Manager();
  m_view.pageFirst = 1;
  m_view.pageLast = 3;
  auto add = [&](TestOrderSpec spec) {
    DotOrder &order = m_orders.Make(spec);
    order.SetEntryFileTime(1'000'000'000 + spec.sequence);
    return manager.AddOrder(order);
  };
  // Newest first: plain rows, an expanded basket of two, a collapsed one.
  manager.SetSortColumn(olvColumn::kTime);
  olvItem *oldest = add({.sequence = 1});
  add({.sequence = 2, .basketId = "MZ"});
  add({.sequence = 3, .basketId = "MZ"});
  olvItem *collapsed = add({.sequence = 4, .basketId = "MY"});
  add({.sequence = 5});
  collapsed->GetParent()->SetExpanded(false);
  manager.SetRebuildAll();
  Tick();
  ExpectRowsMatchLines(manager);
  const int32_t oldestLine = oldest->GetDisplayLine();
  for (int seq = 6; seq <= 8; ++seq) {
    m_view.redrawn.clear();
    olvItem *row = add({.sequence = seq});
    EXPECT_EQ(row->GetDisplayLine(), 1) << "laid out at once, on top";
    EXPECT_EQ(oldest->GetDisplayLine(), oldestLine + seq - 5);
    EXPECT_FALSE(m_view.redrawn.empty()) << "the moved rows are repainted";
    Tick();
    ExpectRowsMatchLines(manager);
    const std::vector<std::string> moved = RowKeys();
    manager.LayOutAll();
    EXPECT_EQ(RowKeys(), moved) << "after order " << seq;
  }
  EXPECT_FALSE(oldest->IsOnPage()) << "pushed off the page";
  // A row whose filter changed without a layout: the next new row does not
  // just move it, the tick lays out every row and leaves it out.
  oldest->SetFilteredOut(true);
  add({.sequence = 9});
  Tick();
  ExpectRowsMatchLines(manager);
  EXPECT_LT(oldest->GetDisplayLine(), 0);
  const std::vector<std::string> rebuilt = RowKeys();
  manager.LayOutAll();
  EXPECT_EQ(RowKeys(), rebuilt);
}

TEST_F(OlvItemManagerTest, RebuildIsThrottledByTheRefreshRate) {
  BlotterSettings settings;
  settings.refreshRateInSeconds = 2;
  olvItemManager &manager = Manager(settings);
  manager.AddOrder(m_orders.Make({.sequence = 1}));
  Tick();
  EXPECT_EQ(manager.GetRowCount(), 2);
  manager.AddOrder(m_orders.Make({.sequence = 2}));
  Tick(); // one second later: too soon
  EXPECT_EQ(manager.GetRowCount(), 2);
  EXPECT_TRUE(manager.IsDirty());
  // A change of sort keys waits for the rebuild too.
  manager.SetSortColumn(olvColumn::kSymbol);
  Tick();
  EXPECT_TRUE(manager.IsRebuildAllPending());
  Tick();
  EXPECT_EQ(manager.GetRowCount(), 3);
  EXPECT_FALSE(manager.IsRebuildAllPending() || manager.IsDirty());
  EXPECT_EQ(m_view.saves, m_view.restores);
  // Not while the view shows another page than the three order tabs.
  manager.AddOrder(m_orders.Make({.sequence = 3}));
  m_view.tabSelection = 5;
  Tick();
  Tick();
  Tick();
  EXPECT_EQ(manager.GetRowCount(), 3);
}

TEST_F(OlvItemManagerTest, ExtraFieldsBeyondSixteenAreDropped) {
  dov::ScopedTraceLines trace;
  BlotterSettings settings;
  for (int i = 0; i < 18; ++i)
    settings.extraFields.push_back({"T" + std::to_string(i), "H", 1});
  olvItemManager &manager = Manager(settings);
  EXPECT_EQ(manager.GetSettings().extraFields.size(), 16u);
  EXPECT_EQ(manager.GetExtraFieldTag(15), "T15");
  EXPECT_EQ(manager.GetExtraFieldTag(16), "");
  EXPECT_EQ(manager.GetExtraFieldTag(-1), "");
  EXPECT_TRUE(trace.Has("T16"));
}

TEST_F(OlvItemManagerTest, OffTheOwnerThreadNothingIsFiled) {
  dov::ScopedTraceLines trace;
  olvItemManager &manager = Manager();
  DotOrder &order = m_orders.Make({});
  olvItem *row = reinterpret_cast<olvItem *>(1);
  std::thread([&] { row = manager.AddOrder(order); }).join();
  EXPECT_EQ(row, nullptr);
  EXPECT_EQ(manager.GetItemCount(), 0u);
  EXPECT_TRUE(trace.Has("QEL_ASSERT(OnOwnerThread())"));
}

// The owner thread's pass holds the lock once: the locks taken inside it (a
// fill's row filed, a layout) let nothing go when they end, and another
// thread waits until the outermost one ends.
TEST_F(OlvItemManagerTest, APassOfTheOwnerHoldsTheLockUntilItsOutermostHoldEnds) {
  olvItemManager &manager = Manager();
  DotOrder &order = m_orders.Make({.executed = 100});
  olvItem *row = manager.AddOrder(order);
  ASSERT_NE(row, nullptr);
  const auto otherThreadTakes = [&] {
    bool taken = false;
    std::thread([&] {
      taken = manager.GetLock().TryEnter();
      if (taken)
        manager.GetLock().Leave();
    }).join();
    return taken;
  };
  EXPECT_TRUE(otherThreadTakes());
  {
    olvItemManager::HeldLock outer(manager);
    EXPECT_FALSE(otherThreadTakes());
    {
      olvItemManager::HeldLock inner(manager);
      // What an update does under its hold: a fill's row filed, the rows
      // laid out.
      TestOrders::AddFill(order, 100);
      row->Refresh();
      manager.LayOutAll();
    }
    EXPECT_EQ(row->GetChildCount(), 1);
    EXPECT_FALSE(otherThreadTakes()) << "an inner hold let the lock go";
  }
  EXPECT_TRUE(otherThreadTakes());
  // Off the owner thread a hold locks, and lets go when it ends.
  std::thread([&] { olvItemManager::HeldLock other(manager); }).join();
  EXPECT_TRUE(otherThreadTakes());
}

} // namespace

} // namespace qel
