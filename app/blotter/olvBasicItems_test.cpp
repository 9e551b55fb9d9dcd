#include "app/blotter/olvBasicItems.h"

#include <gtest/gtest.h>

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

} // namespace

} // namespace qel
