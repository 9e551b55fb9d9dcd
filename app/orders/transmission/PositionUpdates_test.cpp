#include "app/orders/transmission/PositionUpdates.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/PositionsFixture.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

class RecordingWindows : public PositionWindows {
public:
  void RefreshCustomerProfitLoss(const std::string &account, int flag) override {
    calls.push_back("PL " + account + " " + std::to_string(flag));
  }
  void RefreshStockPointNClick(const std::string &account) override { calls.push_back("PNC " + account); }
  void UpdateFlexibleProfitLoss(DotOrder &, const std::string &second) override { calls.push_back("FLEX " + second); }
  void RefreshOptionPointNClick(const std::string &account) override { calls.push_back("OPT " + account); }
  void AddAccountSymbol(const std::string &account, const std::string &) override { calls.push_back("SYM " + account); }
  std::vector<std::string> calls;
};

class PositionUpdatesTest : public ::testing::Test, protected PositionsFixture {
protected:
  PositionUpdatesTest() : record(std::make_unique<OrderData>()), order(record.get()) {
    record->sideWord = "BUY";
    record->symbol = "IBM";
    record->quantity = 100;
    record->executed = 100;
    record->averagePrice = 10;
    record->itemCG = "COMM1";
  }

  plat::FakeClock clock;
  plat::ScopedClock scopedClock{clock};
  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
  RecordingWindows windows;
};

TEST_F(PositionUpdatesTest, OrderWithoutAccountStillReachesTheCollection) {
  PositionUpdates updates(positions, false);
  updates.SetWindows(&windows);
  updates.UpdatePositionWindows(nullptr, nullptr);
  EXPECT_TRUE(windows.calls.empty());
  updates.UpdatePositionWindows(&order, nullptr);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"PNC ", "FLEX ", "SYM ", "OPT "}));
  record->account = "A1";
  windows.calls.clear();
  updates.UpdatePositionWindows(&order, nullptr);
  EXPECT_EQ(windows.calls.front(), "PL A1 0");
  EXPECT_EQ(positions.FindCustomer("A1")->FindItem("IBM")->GetTodayNetQuantity(), 100);
  EXPECT_EQ(positions.FindCustomer("COMM1"), nullptr);
}

TEST_F(PositionUpdatesTest, CommissionGroupIsBookedOnlyWhenAsked) {
  record->account = "A1";
  PositionUpdates updates(positions, true);
  updates.UpdatePositionWindows(&order, nullptr);
  ASSERT_NE(positions.FindCustomer("COMM1"), nullptr);
  EXPECT_EQ(positions.FindCustomer("COMM1")->FindItem("IBM")->GetTodayNetQuantity(), 100);
}

TEST_F(PositionUpdatesTest, AdjustmentDialog) {
  PositionUpdates updates(positions, false);
  ScriptedOrderEntryDialogs dialogs;
  updates.SetDialogs(&dialogs);
  std::vector<std::string> boxes;
  auto box = [&](const std::string &text) { boxes.push_back(text); };
  dialogs.pandL = {{1}, "", "IBM", "10", "5"};
  updates.MakeCustomerPositionAdjustment("A1", "IBM", 10, box);
  EXPECT_EQ(boxes, std::vector<std::string>{"Missing Customer"});
  EXPECT_EQ(positions.FindCustomer("A1"), nullptr);
  dialogs.pandL = {{1}, "A1", "", "10", "5"};
  updates.MakeCustomerPositionAdjustment("A1", "IBM", 10, box);
  EXPECT_EQ(boxes.back(), "Missing Stock");
  dialogs.pandL = {{1}, "A1", "IBM", "10", "5"};
  updates.MakeCustomerPositionAdjustment("A1", "IBM", 10, box);
  CustomerPositionItem *item = positions.FindCustomer("A1")->FindItem("IBM");
  EXPECT_EQ(item->GetQuantity(1, 1, 1), 10);
  EXPECT_DOUBLE_EQ(item->GetMoney(1, 1, 1), -50);
  EXPECT_FALSE(updates.ApplyPositionAdjustment("A1", "IBM", "ten", "5"));
  EXPECT_FALSE(updates.ApplyPositionAdjustment("A1", "IBM", "10", "nan"));
}

// A dialog's symbol is booked in its stored form: an option typed with
// blanks is the option's own item, not a stock named with blanks.
TEST_F(PositionUpdatesTest, AnAdjustmentIsBookedUnderTheSymbolsStoredForm) {
  PositionUpdates updates(positions, false);
  const struct {
    const char *typed;
    const char *booked;
  } cases[] = {
      {"IBM CALL 20MAR26 100", "IBM_CALL_20MAR26_100"},
      {" IBM PUT 20MAR26 95 ", "IBM_PUT_20MAR26_95"},
      {"IBM_CALL_20MAR26_105", "IBM_CALL_20MAR26_105"},
      {" MSFT ", "MSFT"},
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(updates.ApplyPositionAdjustment("A1", c.typed, "3", "")) << c.typed;
    CustomerPositionItem *item = positions.FindCustomer("A1")->FindItem(c.booked);
    ASSERT_NE(item, nullptr) << c.typed;
    EXPECT_EQ(item->GetQuantity(1, 1, 1), 3) << c.typed;
  }
  EXPECT_EQ(positions.FindCustomer("A1")->FindItem("IBM CALL 20MAR26 100"), nullptr);
  EXPECT_FALSE(updates.ApplyPositionAdjustment("A1", "   ", "3", ""));
}

} // namespace
} // namespace qel
