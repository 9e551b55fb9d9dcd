#include "app/blotter/olvBasicItems.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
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

// Two plain execution or bust rows compare as the base comparison of their
// cells says, on every column (the kind answers without making the texts
// where they read alike), and so do they with other kinds of row; a price
// changed after it was read is read again.
TEST(OlvBasicItemsTest, ExecutionRowsCompareAsTheirCellsDo) {
  TestOrders orders;
  FakeBlotterDocument document;
  olvBasicItemFactory factory;
  olvItemManager manager(&document, nullptr, factory, BlotterSettings{});
  DotOrder &first = orders.Make({.sequence = 1, .symbol = "ABC", .account = "A1", .executed = 700});
  DotOrder &second = orders.Make({.sequence = 2, .symbol = "abd", .account = "a1", .executed = 300});
  DotOrder &third = orders.Make({.sequence = 3, .symbol = "ABC", .account = "A1"});
  TestOrders::AddFill(first, 300);
  TestOrders::AddFill(first, 300, kFillBusted);
  TestOrders::AddFill(first, 100);
  TestOrders::AddFill(second, 300);
  TestOrders::AddFill(second, 300);
  first.GetFill(2)->price = 10.25;
  second.GetFill(1)->price = 9.999999;
  first.SetEntryFileTime(134'000'000'000'000'000LL);
  std::vector<olvItem *> rows;
  for (DotOrder *order : {&first, &second, &third}) {
    olvItem *row = manager.AddOrder(*order);
    ASSERT_NE(row, nullptr);
    rows.push_back(row);
    for (int i = 0; i < row->GetChildCount(); ++i)
      rows.push_back(row->GetChild(i));
  }
  ASSERT_EQ(rows.size(), 8u);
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
}

} // namespace

} // namespace qel
