/*
 * Runs the related orders dialog against fake window services and checks what it lists and how a
 * row's texts are formed. A script queued before DoModal plays the user while the dialog is up,
 * and the list is read once DoModal has returned. Row texts come from a static function, so they
 * are checked without going through the window.
 */
#include "app/tools/windows/BookRelatedOrders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class BookRelatedOrdersTest : public ::testing::Test {
protected:
  BookRelatedOrdersTest() { fakes.services.SetLoop(&loop); }

  static BookRelatedOrder Street(const std::string &name, int32_t executed, int32_t open) {
    BookRelatedOrder order;
    order.name = name;
    order.timeText = "09:31:02";
    order.sideText = "Buy";
    order.quantity = 500;
    order.symbol = "IBM";
    order.account = "ACC1";
    order.route = "NYSE";
    order.trader = "JOE";
    // More decimals than priceText has: the average column is expected to keep all seven, while
    // the price column shows 12.35.
    order.averagePrice = 12.3456789;
    order.facts.executed = executed;
    order.facts.open = open;
    order.facts.total = 500;
    order.facts.acknowledgedOpen = true;
    order.facts.priceText = "12.35";
    return order;
  }

  // The loop is built from env.clock, so env has to be declared before it and is destroyed after
  // it.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

TEST_F(BookRelatedOrdersTest, ListsTheGroupsStreetOrders) {
  BookRelatedOrder fresh = Street("a15-ABC-8", 0, 500);
  BookRelatedOrder busted = Street("a15-ABC-9", -1200, 0);
  CBookRelatedOrders dialog(fakes.services,
                            BookRelatedGroup{"a15-XYZ-1", {Street("a15-ABC-7", 1200, 0), fresh, busted}});
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "Related Orders for a15-XYZ-1");
    EXPECT_EQ(dialog.List().GetColumnCount(), 16);
    s.CloseBox();
  });
  dialog.DoModal();
  CListCtrlEx &list = dialog.List();
  ASSERT_EQ(list.GetItemCount(), 3);
  // Sixteen texts, as many as the columns counted above. The order's name is expected twice, at
  // indexes 0 and 9.
  EXPECT_EQ(CBookRelatedOrders::RowTexts(Street("a15-ABC-7", 1200, 0)),
            (std::vector<std::string>{"a15-ABC-7", "09:31:02", "Filled", "Buy", "500", "IBM", "12.35", "ACC1", "NYSE",
                                      "a15-ABC-7", "1,200", "12.3456789", "0", "0", "0", "JOE"}));
  // Nothing executed: no average; a negative figure in parentheses.
  EXPECT_EQ(CBookRelatedOrders::RowTexts(fresh)[2], "Open");
  EXPECT_EQ(CBookRelatedOrders::RowTexts(fresh)[10], "0");
  EXPECT_EQ(CBookRelatedOrders::RowTexts(fresh)[11], "");
  EXPECT_EQ(CBookRelatedOrders::RowTexts(busted)[10], "(1,200)");
  EXPECT_EQ(list.CellLookOf(0, 0).back, 0x80FFFFu);
}

TEST_F(BookRelatedOrdersTest, WithoutAGroupTheListStaysEmpty) {
  // No group at all, unlike a group without orders: the title falls back to the general one.
  CBookRelatedOrders dialog(fakes.services, std::nullopt);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "Book Related Orders");
    s.CloseBox();
  });
  dialog.DoModal();
  EXPECT_EQ(dialog.List().GetItemCount(), 0);
}

} // namespace
} // namespace qel
