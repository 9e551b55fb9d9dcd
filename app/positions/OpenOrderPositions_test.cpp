#include "app/positions/OpenOrderPositions.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/positions/testing/PositionsFixture.h"

namespace qel {
namespace {

// What the collection's listeners heard: account, bought, sold, price.
using Heard = std::tuple<std::string, double, double, double>;

struct Listener : PositionChangeNotificationClient {
  void OnPositionChange(const PositionChange &c) override {
    heard.emplace_back(c.account, c.openBought, c.openSold, c.price);
    orders.push_back(c.order);
  }
  std::vector<Heard> heard;
  std::vector<DotOrder *> orders;
};

struct ConditionalEvents : ConditionalOrderEvents {
  void OnAdmin(DotOrder &, int32_t cancelled) override { admins.push_back(cancelled); }
  void OnOrderUpdate(DotOrder &, int state) override { states.push_back(state); }
  void OnExecution(DotOrder &, int32_t quantity, double price) override { executions.emplace_back(quantity, price); }
  std::vector<int32_t> admins;
  std::vector<int> states;
  std::vector<std::pair<int32_t, double>> executions;
};

struct ParentQuantities : ParentOrderLinks {
  MasterOrder *GetMasterOrder(DotOrder &) override { return nullptr; }
  MasterOrder *GetMasterOfSlave(DotOrder &) override { return nullptr; }
  SlaveOrder *FindOrAddSlave(MasterOrder &, DotOrder &) override { return nullptr; }
  void OnOrderUpdate(SlaveOrder &, DotOrder &) override {}
  int32_t GetOpenQuantity(MasterOrder &) override { return 700; }
};

class OpenOrderPositionsTest : public ::testing::Test, protected PositionsFixture {
protected:
  OpenOrderPositionsTest() : order(&record) {
    record.branch = "AB";
    record.account = "ACC1";
    record.symbol = "IBM";
    record.sideWord = "BUY";
    record.priceText = "20";
    record.quantity = 300;
    open.SetOn(true);
    open.SetConditionalOrders(&conditional);
    positions.SubscribeAll(&listener);
  }
  ~OpenOrderPositionsTest() override { positions.UnsubscribeAll(&listener); }

  OrderData record;
  DotOrderImpl order;
  OrderUpdateSlots slots;
  OpenOrderPositions open{positions, slots};
  Listener listener;
  ConditionalEvents conditional;
};

// The four hooks, each counted on the order's side ("B..." buys, anything
// else sells) and valued at the limit price, else the stop price.
TEST_F(OpenOrderPositionsTest, EachHookMovesTheOpenQuantityOnTheOrdersSide) {
  open.OnOrderQuantityChange(order, 200); // raised from 100 to 300
  record.sideWord = "SL";
  record.executed = 100;
  open.OnOrderCancelledChange(order, 50);
  open.OnOrderExecution(order, 100, 20.5);
  open.OnOrderExecution(order, -100, 20.5); // the fill's reversal
  record.priceText = "MKT";
  record.limitPriceValue = kLimitPriceNotComputed;
  record.stopPrice = 12.5;
  open.OnOrderQuantityChange(order, 10);
  EXPECT_EQ(listener.heard, (std::vector<Heard>{{"ACC1", 200, 0, 20},
                                                {"ACC1", 0, -50, 20},
                                                {"ACC1", 0, -100, 20},
                                                {"ACC1", 0, 100, 20},
                                                {"ACC1", 0, 10, 12.5}}));
  EXPECT_EQ(listener.orders.front(), &order);
  EXPECT_EQ(conditional.executions, (std::vector<std::pair<int32_t, double>>{{100, 20.5}, {-100, 20.5}}));
  // The account and its item for the symbol exist once told.
  ASSERT_NE(positions.FindCustomer("ACC1"), nullptr);
  EXPECT_NE(positions.FindCustomer("ACC1")->FindItem("IBM"), nullptr);
}

// A cancel of all that is left also tells the conditional-order manager the
// order is done.
TEST_F(OpenOrderPositionsTest, CancelOfAllThatIsLeftRaisesTheCancelledState) {
  record.sideWord = "SL";
  record.executed = 100;
  open.OnOrderCancelledChange(order, 50);
  EXPECT_TRUE(conditional.states.empty());
  record.cancelled = 50;
  open.OnOrderCancelledChange(order, 150);
  EXPECT_EQ(conditional.admins, (std::vector<int32_t>{50, 150}));
  EXPECT_EQ(conditional.states, std::vector<int>{OpenOrderPositions::kCancelledState});
}

TEST_F(OpenOrderPositionsTest, NothingIsToldForNoChangeChildOrdersOrWhileOff) {
  open.OnOrderQuantityChange(order, 0);
  open.OnOrderCancelledChange(order, 0);
  open.OnOrderExecution(order, 0, 20);
  open.OnOrderAccountChange(order, "ACC1", true);
  MasterOrder parent("P", "IBM", "BUY");
  SlaveOrder child(&parent);
  record.slaveOrder = &child;
  open.OnOrderQuantityChange(order, 100);
  open.OnOrderCancelledChange(order, 100);
  record.slaveOrder = nullptr;
  open.SetOn(false);
  open.OnOrderQuantityChange(order, 100);
  open.OnOrderExecution(order, 100, 20);
  open.OnOrderAccountChange(order, "ACC2", true);
  EXPECT_TRUE(listener.heard.empty());
  EXPECT_TRUE(conditional.admins.empty());
  EXPECT_TRUE(conditional.executions.empty());
  EXPECT_EQ(positions.FindCustomer("ACC1"), nullptr);
}

// Moving a working order takes its open quantity from the old account to
// the new one; an order just added brings it to its account only. A parent
// order moves what its manager says is open, a child order nothing.
TEST_F(OpenOrderPositionsTest, AccountChangeMovesTheOpenQuantity) {
  record.executed = 100; // 200 leaves
  open.OnOrderAccountChange(order, "ACC2", true);
  open.OnOrderAccountChange(order, "", false);
  EXPECT_EQ(listener.heard, (std::vector<Heard>{{"ACC1", -200, 0, 20}, {"ACC2", 200, 0, 20}, {"ACC1", 200, 0, 20}}));

  listener.heard.clear();
  MasterOrder parent("P", "IBM", "BUY");
  record.masterOrder = &parent;
  ParentQuantities quantities;
  slots.SetParentOrders(&quantities);
  open.OnOrderAccountChange(order, "ACC2", true);
  record.masterOrder = nullptr;
  SlaveOrder child(&parent);
  record.slaveOrder = &child;
  open.OnOrderAccountChange(order, "ACC2", true);
  EXPECT_EQ(listener.heard,
            (std::vector<Heard>{{"ACC1", -700, 0, 20}, {"ACC2", 700, 0, 20}, {"ACC1", 0, 0, 0}, {"ACC2", 0, 0, 0}}));
}

// The account's group gets the item too, so its window can show the symbol.
TEST_F(OpenOrderPositionsTest, AccountsGroupGetsTheItem) {
  CustomerGroup *group = positions.GetOrAddGroup("G1");
  group->AddMember("ACC1");
  Account("ACC1").SetGroup(group);
  open.OnOrderQuantityChange(order, 100);
  EXPECT_NE(group->FindItem("IBM"), nullptr);
}

} // namespace
} // namespace qel
