#include "app/blotter/olvBasicItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/PooledOrderRows.h"
#include "app/blotter/testing/TestOrders.h"

namespace qel {

namespace {

// The registry sorts and filters by the typed cells: a plain execution or
// bust row's numbers are the numbers its texts start with, for every column.
TEST(OlvBasicItemsTest, ExecutionRowNumbersAreTheNumbersOfTheirTexts) {
  TestOrders orders;
  FakeBlotterDocument document;
  olvBasicItemFactory factory;
  olvItemManager manager(&document, nullptr, factory, BlotterSettings{});
  DotOrder &order = orders.Make({.quantity = 2147483647, .executed = 700});
  TestOrders::AddFill(order, 300);
  TestOrders::AddFill(order, 2147483647, kFillBusted);
  TestOrders::AddFill(order, 0);
  olvItem *row = manager.AddOrder(order);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->GetChildCount(), 3);
  for (int child = 0; child < row->GetChildCount(); ++child) {
    olvItem &fill = *row->GetChild(child);
    for (int column = olvColumn::kFirstHidden; column < olvColumn::kFirstExtraField; ++column)
      EXPECT_EQ(fill.GetInt(column), ReadLeadingInt(fill.GetText(column))) << "fill " << child << " column " << column;
  }
}

// Plain order rows take their memory from the registry's pool, as the fill
// rows do: a removed row's slots are taken again by the next rows of their
// sizes.
TEST(OlvBasicItemsTest, OrderRowsComeFromTheRegistrysPoolAndGiveTheirSlotsBack) {
  TestOrders orders;
  FakeBlotterDocument document;
  olvBasicItemFactory factory;
  olvItemManager manager(&document, nullptr, factory, BlotterSettings{});
  ASSERT_NE(manager.AddMasterOrderByName("PAR1-7", "XYZ", "SL", &manager.GetRoot()), nullptr);
  DotOrder &order = orders.Make({.quantity = 300, .executed = 100});
  TestOrders::AddFill(order, 100);
  ExpectOrderRowsReusePoolSlots(manager, order, orders.Make({.quantity = 200}));
}

// Two plain execution or bust rows compare as the base comparison of their
// cells says, on every column (the kind answers without making the texts
// where they read alike: one price, one entry time), and so do they with
// other kinds of row; a price changed after it was read is read again.
TEST(OlvBasicItemsTest, ExecutionRowsCompareAsTheirCellsDo) {
  TestOrders orders;
  FakeBlotterDocument document;
  olvBasicItemFactory factory;
  olvItemManager manager(&document, nullptr, factory, BlotterSettings{});
  DotOrder &first = orders.Make({.sequence = 1, .symbol = "ABC", .account = "A1", .executed = 700});
  DotOrder &second = orders.Make({.sequence = 2, .symbol = "abd", .account = "a1", .executed = 300});
  DotOrder &third = orders.Make({.sequence = 3, .symbol = "ABC", .account = "A1"});
  // Verbs of other sides: an execution form in small letters, a side word
  // of no form (read as it is), and a side word in small letters beside one
  // in capitals.
  DotOrder &fourth = orders.Make({.sequence = 4, .side = "sl plus", .symbol = "ABC", .account = "A1"});
  DotOrder &fifth = orders.Make({.sequence = 5, .side = "Zeta", .symbol = "ABC", .account = "A1"});
  DotOrder &sixth = orders.Make({.sequence = 6, .side = "SSHRT", .symbol = "ABC", .account = "A1"});
  TestOrders::AddFill(fourth, 300);
  TestOrders::AddFill(fourth, 200, kFillBusted);
  TestOrders::AddFill(fifth, 300);
  TestOrders::AddFill(fifth, 300);
  TestOrders::AddFill(sixth, 100);
  TestOrders::AddFill(first, 300);
  TestOrders::AddFill(first, 300, kFillBusted);
  TestOrders::AddFill(first, 100);
  TestOrders::AddFill(second, 300);
  TestOrders::AddFill(second, 300);
  first.GetFill(2)->price = 10.25;
  second.GetFill(1)->price = 9.999999;
  first.SetEntryFileTime(134'000'000'000'000'000LL);
  std::vector<olvItem *> rows;
  for (DotOrder *order : {&first, &second, &third, &fourth, &fifth, &sixth}) {
    olvItem *row = manager.AddOrder(*order);
    ASSERT_NE(row, nullptr);
    rows.push_back(row);
    for (int i = 0; i < row->GetChildCount(); ++i)
      rows.push_back(row->GetChild(i));
  }
  ASSERT_EQ(rows.size(), 16u);
  const auto check = [&rows](const char *when) {
    for (olvItem *a : rows)
      for (olvItem *b : rows)
        for (int column = olvColumn::kFirstHidden; column < olvColumn::kFirstExtraField + 2; ++column)
          EXPECT_EQ(a->Compare(*b, column), a->olvItem::Compare(*b, column))
              << when << ": " << a->GetText(olvColumn::kSide) << " / " << b->GetText(olvColumn::kSide) << " column "
              << column;
  };
  check("as filed");
  first.GetFill(0)->price = 10.5;
  second.GetFill(0)->price = -0.0;
  check("prices changed");
  // Two fills of one order at a price that is not a number, and zeros of
  // either sign.
  first.GetFill(0)->price = std::numeric_limits<double>::quiet_NaN();
  first.GetFill(1)->price = std::numeric_limits<double>::quiet_NaN();
  second.GetFill(1)->price = 0.0;
  check("no number");
}

// Two fill rows compared on every key at once answer as the base
// comparison of their cells key by key: fills of every kind of one order
// and of another (executions alike in every cell, quantities and prices
// apart, a price that is no number, zeros of either sign, busts, next-day,
// out, stopped, corrected and admin fills, an index past the fills), under
// the keys each header click leaves.
TEST(OlvBasicItemsTest, FillRowsCompareOnAllKeysAsOnEachKeyInTurn) {
  TestOrders orders;
  FakeBlotterDocument document;
  olvBasicItemFactory factory;
  olvItemManager manager(&document, nullptr, factory, BlotterSettings{});
  struct Fill {
    int quantity;
    double price;
    uint8_t flags;
    double correctedPrice;
    bool fromAdmin;
  };
  const Fill fills[] = {
      {100, 10, 0, 0, false},
      {100, 10, 0, 0, false},
      {200, 10, 0, 0, false},
      {100, 10.25, 0, 0, false},
      {100, 10, kFillBusted, 0, false},
      {100, 10, kFillNextDay, 0, false},
      {100, 10, kFillOut, 0, false},
      {100, 10, kFillStopped, 0, false},
      {100, 10, 0, 9.5, false},
      {100, 10, 0, 0, true},
      {100, std::numeric_limits<double>::quiet_NaN(), 0, 0, false},
      {100, std::numeric_limits<double>::quiet_NaN(), 0, 0, false},
      {50, 0.0, 0, 0, false},
      {50, -0.0, 0, 0, false},
  };
  std::vector<std::unique_ptr<olvItem>> rows;
  std::vector<olvItem *> orderRows;
  for (const char *side : {"SL", "buy"}) {
    DotOrder &order = orders.Make({.side = side, .account = side});
    for (const Fill &f : fills) {
      TestOrders::AddFill(order, f.quantity, f.flags);
      OrderFill &fill = *order.GetFill(order.GetFillCount() - 1);
      fill.price = f.price;
      fill.correctedPrice = f.correctedPrice;
      fill.fromAdmin = f.fromAdmin;
    }
    olvItem *row = manager.AddOrder(order);
    ASSERT_NE(row, nullptr);
    orderRows.push_back(row);
    for (int32_t index = 0; index <= order.GetFillCount(); ++index)
      rows.push_back(
          std::make_unique<olvPlainExecutionRow>(manager, *row, index % 5 == 4 ? kOlvBust : kOlvExecution, index));
  }
  // The second order has its entry time; the first shows its fills' times.
  orderRows[1]->GetOrder()->SetEntryFileTime(134'000'000'000'000'000LL);
  for (int column : {olvColumn::kTree, olvColumn::kQuan, olvColumn::kSide, olvColumn::kExPrice, olvColumn::kExPrice,
                     olvColumn::kTime, olvColumn::kAcct, olvColumn::kInstr, olvColumn::kExQuan, olvColumn::kPrice}) {
    manager.SetSortColumn(column);
    std::vector<olvSortKey> keys;
    for (size_t k = 0; k < 15; ++k)
      keys.push_back({manager.GetSortColumns()[k], manager.GetSortAscending()[k]});
    for (const auto &a : rows)
      for (const auto &b : rows) {
        int expected = 0;
        for (const olvSortKey &key : keys)
          if (const int result = a->olvItem::Compare(*b, key.column); result != 0) {
            expected = key.ascending ? result : -result;
            break;
          }
        EXPECT_EQ(a->CompareOnKeys(*b, keys), expected)
            << "after column " << column << ": " << a->GetText(olvColumn::kSide) << " "
            << a->GetText(olvColumn::kExPrice) << " / " << b->GetText(olvColumn::kSide) << " "
            << b->GetText(olvColumn::kExPrice);
      }
  }
}

// A day of fill rows under their orders (sides of every verb form, fills
// tying on every cell, quantities and prices apart, busts, next-day fills
// and corrected prices, which make no row, an order of nine fills that the
// long sort reads by its kept cells): filed, and re-sorted by every column
// a fill row shows, each order's rows stand as the base comparison of their
// cells puts them, the creation number parting ties.
TEST(OlvBasicItemsTest, FillRowsStandAsTheBaseComparisonOfTheirCellsPutsThem) {
  TestOrders orders;
  FakeBlotterDocument document;
  olvBasicItemFactory factory;
  olvItemManager manager(&document, nullptr, factory, BlotterSettings{});
  struct Fill {
    int quantity;
    double price;
    uint8_t flags;
    double correctedPrice;
  };
  const std::vector<Fill> fills[] = {
      {{100, 10, 0, 0}, {100, 10, 0, 0}, {100, 10, 0, 0}},
      {{100, 10, 0, 0}, {200, 10, 0, 0}, {50, 10.25, 0, 0}, {100, 10, kFillBusted, 0}},
      {{300, 9.5, 0, 0}, {300, 9.5, kFillNextDay, 0}, {300, 9.5, 0, 9.75}, {300, 9.5, kFillBusted, 0}},
      {{10, 1, 0, 0},
       {20, 2, 0, 0},
       {10, 1, kFillBusted, 0},
       {30, 1, 0, 0},
       {10, 1, 0, 0},
       {20, 0.5, 0, 0},
       {20, 2, kFillBusted, 0},
       {10, 1, 0, 0},
       {5, 1.00001, 0, 0}},
  };
  const char *sides[] = {"BUY", "SL", "sshrt", "bUy*MiNuS", "Zeta", "SSHRT EXEMPT"};
  std::vector<olvItem *> orderRows;
  for (int i = 0; i < 12; ++i) {
    DotOrder &order = orders.Make({.sequence = 1 + i,
                                   .side = sides[i % 6],
                                   .quantity = 1000,
                                   .symbol = i % 2 ? "ABC" : "abd",
                                   .account = "A" + std::to_string(i % 3)});
    // Half the orders have their entry time, which the time cell shows.
    if (i % 2 == 0)
      order.SetEntryFileTime(134'000'000'000'000'000LL + int64_t{i % 3} * 10'000'000);
    for (const Fill &f : fills[i % 4]) {
      TestOrders::AddFill(order, f.quantity, f.flags);
      OrderFill &fill = *order.GetFill(order.GetFillCount() - 1);
      fill.price = f.price;
      fill.correctedPrice = f.correctedPrice;
    }
    olvItem *row = manager.AddOrder(order);
    ASSERT_NE(row, nullptr);
    orderRows.push_back(row);
  }
  const auto baseOrder = [&manager](olvItem *a, olvItem *b) {
    for (size_t k = 0; k < 15; ++k) {
      const int result = a->olvItem::Compare(*b, manager.GetSortColumns()[k]);
      if (result != 0)
        return manager.GetSortAscending()[k] ? result : -result;
    }
    return 0;
  };
  const auto check = [&](bool filed, const std::string &when) {
    int fillRows = 0;
    for (olvItem *row : orderRows) {
      std::vector<olvItem *> children;
      for (int i = 0; i < row->GetChildCount(); ++i)
        children.push_back(row->GetChild(i));
      fillRows += static_cast<int>(children.size());
      // As the base comparison and the creation numbers order them: filed,
      // a row that ties stands before the rows it ties with; sorted, after.
      std::vector<olvItem *> expected = children;
      std::stable_sort(expected.begin(), expected.end(), [&](olvItem *a, olvItem *b) {
        const int order = baseOrder(a, b);
        return order != 0 ? order < 0 : (filed ? a->GetSerial() > b->GetSerial() : a->GetSerial() < b->GetSerial());
      });
      EXPECT_EQ(children, expected) << when << ": " << row->GetText(olvColumn::kOrderName);
    }
    // Every execution and bust makes a row; next-day and corrected fills none.
    EXPECT_EQ(fillRows, 3 * (3 + 4 + 2 + 9)) << when;
  };
  check(true, "filed");
  for (int column : {olvColumn::kTime, olvColumn::kInstr, olvColumn::kSide, olvColumn::kQuan, olvColumn::kExQuan,
                     olvColumn::kPrice, olvColumn::kExPrice, olvColumn::kSymbol, olvColumn::kAcct,
                     olvColumn::kOrderName, olvColumn::kExQuan, olvColumn::kSide}) {
    manager.SetSortColumn(column);
    for (olvItem *row : orderRows)
      row->SortChildren();
    check(false, "sorted on " + std::to_string(column));
  }
}

// Plain group rows compare as the base comparison of their cells says, on
// every column, among each other (names alike but for case, one the start
// of another, equal, empty) and with the other kinds.
TEST(OlvBasicItemsTest, GroupRowsCompareAsTheirCellsDo) {
  TestOrders orders;
  FakeBlotterDocument document;
  olvBasicItemFactory factory;
  olvItemManager manager(&document, nullptr, factory, BlotterSettings{});
  std::vector<std::unique_ptr<olvItem>> groups;
  for (const char *key : {"ABC_ST1_A0001", "abc_st1_a0001", "ABC_ST1_A000", "ABC_ST1_A0002", "", "ABC20260105ST1_BA",
                          "ABC_ST1_A0001", "Z", "\xe9t\xc9"})
    groups.push_back(std::make_unique<olvPlainGroupRow>(manager, kOlvPair, key));
  std::vector<olvItem *> rows;
  for (const auto &group : groups)
    rows.push_back(group.get());
  DotOrder &order = orders.Make({.sequence = 1});
  TestOrders::AddFill(order, 100);
  olvItem *orderRow = manager.AddOrder(order);
  ASSERT_NE(orderRow, nullptr);
  rows.push_back(orderRow);
  rows.push_back(orderRow->GetChild(0));
  for (olvItem *a : rows)
    for (olvItem *b : rows)
      for (int column = olvColumn::kFirstHidden; column < olvColumn::kFirstExtraField + 2; ++column)
        EXPECT_EQ(a->Compare(*b, column), a->olvItem::Compare(*b, column))
            << a->GetText(olvColumn::kOrderName) << " / " << b->GetText(olvColumn::kOrderName) << " column " << column;
}

// A mixed day: plain orders, basket, list, pair, parent-order and order-list
// members, a third of them executed (some twice, some busted), in threes
// entered at one time and in twins alike in every cell. Every child list is
// in the order of the registry's sort keys: as filed, a row filed among rows
// it ties with on every key stands before them (the newest first); sorted,
// the ties are in creation order. Both hold after each header click.
TEST(OlvBasicItemsTest, AMixedDayIsFiledAndSortedInTheOrderOfItsKeys) {
  TestOrders orders;
  FakeBlotterDocument document;
  document.steadyLists = true;
  olvBasicItemFactory factory;
  olvItemManager manager(&document, nullptr, factory, BlotterSettings{});
  constexpr int kOrders = 900;
  for (int i = 0; i < kOrders; ++i) {
    TestOrderSpec spec;
    // Twins: two orders alike in every cell but their fills.
    spec.sequence = 1 + i / 2;
    spec.symbol = "S" + std::to_string(i / 2 % 7);
    spec.side = i / 2 % 2 ? "SL" : "BUY";
    spec.quantity = 100 + (i / 2 % 3) * 100;
    spec.account = "A" + std::to_string(i / 2 % 5);
    switch (i / 2 % 8) {
    case 0:
      spec.basketId = "B" + std::string(1, static_cast<char>('A' + i % 3));
      break;
    case 1:
      spec.basketId = "N" + std::string(1, static_cast<char>('A' + i % 4));
      break;
    case 2:
      spec.groupId = "A" + std::to_string(1000 + i / 6);
      break;
    case 3:
      spec.extra = "Y-P" + std::to_string(i / 20) + "." + std::to_string(i);
      break;
    case 4:
      spec.orderList = "OL" + std::to_string(i % 5);
      break;
    default:
      break;
    }
    DotOrder &order = orders.Make(spec);
    order.SetEntryFileTime(134'000'000'000'000'000LL + int64_t{i / 3} * 10'000'000);
    if (i % 3 == 0) {
      TestOrders::AddFill(order, 25);
      if (i % 2 == 0)
        TestOrders::AddFill(order, 25);
      if (i % 9 == 0)
        TestOrders::AddFill(order, 25, kFillBusted);
    }
    ASSERT_NE(manager.AddOrder(order), nullptr) << i;
  }
  // The first fifteen sort keys, as the registry compares them.
  const auto keyOrder = [&manager](olvItem *a, olvItem *b) {
    for (size_t k = 0; k < 15; ++k) {
      const int result = a->Compare(*b, manager.GetSortColumns()[k]);
      if (result != 0)
        return manager.GetSortAscending()[k] ? result : -result;
    }
    return 0;
  };
  int ties = 0;
  int rows = 0;
  std::function<void(olvItem &, bool, const std::string &)> check = [&](olvItem &parent, bool filed,
                                                                        const std::string &when) {
    for (int i = 0; i < parent.GetChildCount(); ++i) {
      olvItem *row = parent.GetChild(i);
      ++rows;
      if (i > 0) {
        olvItem *before = parent.GetChild(i - 1);
        const int order = keyOrder(before, row);
        if (order == 0) {
          ++ties;
          EXPECT_EQ(before->GetSerial() > row->GetSerial(), filed) << when << ": ties at " << i;
        } else {
          EXPECT_LT(order, 0) << when << ": row " << i << " of " << parent.GetText(olvColumn::kOrderName);
        }
        EXPECT_EQ(before->GetNextSibling(), row) << when;
        EXPECT_EQ(row->GetPrevSibling(), before) << when;
      }
      check(*row, filed, when);
    }
  };
  check(manager.GetRoot(), true, "filed");
  EXPECT_EQ(rows, static_cast<int>(manager.GetItemCount()));
  // Ties among order rows, execution rows and at the top.
  EXPECT_GT(ties, 300);
  // Each child list sorted as a layout of its expanded row sorts it.
  std::function<void(olvItem &)> sortAll = [&](olvItem &parent) {
    parent.SortChildren();
    for (int i = 0; i < parent.GetChildCount(); ++i)
      sortAll(*parent.GetChild(i));
  };
  for (int column : {olvColumn::kSymbol, olvColumn::kQuan, olvColumn::kQuan, olvColumn::kAcct, olvColumn::kPrice,
                     olvColumn::kTime, olvColumn::kSide}) {
    manager.SetSortColumn(column);
    manager.Sort();
    sortAll(manager.GetRoot());
    ties = 0;
    rows = 0;
    check(manager.GetRoot(), false, "sorted on " + std::to_string(column));
    EXPECT_EQ(rows, static_cast<int>(manager.GetItemCount()));
    EXPECT_GT(ties, 300);
  }
}

} // namespace

} // namespace qel
