// A parent order from the router on a parent queue, worked by the station
// through child orders on the test router on loopback: the children carry
// the parent link ("Y-") and the strategy key ("SI"), their fills move the
// parent's quantities, a lower parent cancels the surplus child, and a
// station started again the same day binds the replayed children to their
// parent and strategy key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "libdov/text/DateLetters.h"
#include "tests/day/DayStation.h"
#include "tools/peers/router/TestRouter.h"

namespace {

constexpr const char *kDay = "20260105"; // a Monday
constexpr int32_t kParentSequence = 900;

class ConditionalOrdersParentsTest : public ::testing::Test {
protected:
  void StartDay() {
    ASSERT_TRUE(m_station.OpenTraderDay());
    ASSERT_EQ(m_station.PriceStock("IBM", 19.95, 20.05, 20.0), "");
    ASSERT_EQ(m_station.StartStation(), "");
  }

  // The parent as another station's order on the parent queue.
  void PublishParent(int32_t quantity) {
    qel::tools::TestRouter &router = *m_station.Router(false);
    const std::string id = dov::EncodeDateLetters(2026, 1, 5) + "-ABC-" + std::to_string(kParentSequence);
    router.Publish(router.MakeMessage("NYMASTER", "RTR", 'X',
                                      "<DOVFIX 35=\"D\" 54=\"1\" 55=\"IBM\" 40=\"2\" 59=\"0\" 115=\"ACC1\" "
                                      "116=\"TRADER1\" 60=\"20260105-14:55:00\" 11=\"" +
                                          id + "\" 38=\"" + std::to_string(quantity) +
                                          "\" 44=\"20\" 11000=\"S-STA2\"/>"));
  }

  qel::DotOrder *ParentOrder() {
    return m_station.Document()->Desk().MainOrders().FindOrderByDateKey(260105, "ABC", kParentSequence);
  }

  // The station's messages to the router that carry the text.
  size_t SentWith(const std::string &text) {
    size_t count = 0;
    for (const qel::tools::StationMessage &message : m_station.Router(false)->Received())
      count += message.body.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  std::string Notices() {
    std::string text;
    for (const std::string &notice : m_station.Ports().frame.notices)
      text += notice + "\n";
    for (const auto &box : m_station.Ports().notifier.boxes)
      text += box.text + "\n";
    return text;
  }

  day::DayStation m_station{kDay};
};

TEST_F(ConditionalOrdersParentsTest, ChildrenOfARouterParentFollowFillsCancelsAndAReplay) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  PublishParent(1000);
  ASSERT_TRUE(m_station.RunUntil([&] { return ParentOrder() && ParentOrder()->GetMasterOrder(); }, 30'000));
  qel::MasterOrder &parent = *ParentOrder()->GetMasterOrder();
  qel::MasterSlaveManager *manager = m_station.Document()->GetMasterSlaveManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(parent.GetManager(), manager);

  // Two children: a manual one, and one a strategy (key 1) sends.
  qel::SlaveOrderParams manual{.quantity = 300, .priceText = "20", .route = "NYSE"};
  qel::SlaveOrder *first = parent.SendNewSlaveOrder(manual);
  ASSERT_NE(first, nullptr) << Notices();
  qel::SlaveOrderParams worked{.quantity = 400, .priceText = "20", .route = "NYSE", .strategyKey = 1};
  qel::SlaveOrder *second = manager->SendNewOrder(parent, worked);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(parent.GetUnsentSlaveQuantity(), 700);
  ASSERT_TRUE(m_station.RunUntil([&] { return first->GetOrder() && second->GetOrder(); }, 30'000));
  EXPECT_EQ(SentWith("Y-" + first->GetName()), 1U);
  EXPECT_EQ(SentWith("Y-" + second->GetName()), 1U);
  EXPECT_EQ(SentWith("SI-B"), 1U);
  EXPECT_EQ(parent.GetUnsentSlaveQuantity(), 0);

  // Fills come back; the parent order reads its family's quantities.
  qel::tools::TestRouter &router = *m_station.Router(false);
  const int32_t firstNumber = router.FindOrder(first->GetOrder()->GetOrderKey());
  const int32_t secondNumber = router.FindOrder(second->GetOrder()->GetOrderKey());
  ASSERT_TRUE(router.Fill(firstNumber, 300, 20.0));
  ASSERT_TRUE(router.Fill(secondNumber, 100, 20.0));
  ASSERT_TRUE(m_station.RunUntil([&] { return parent.GetExecutedQuantity() == 400; }, 30'000));
  EXPECT_EQ(ParentOrder()->GetWorkingExecutedQuantity(), 400);
  EXPECT_TRUE(first->IsClosed());
  EXPECT_EQ(parent.GetOpenQuantityIntraday(), 300);

  // The parent lowered to 500: 400 done and 300 open leave 200 too many;
  // the filled child is closed, so the open one goes.
  std::vector<qel::SlaveOrder *> surplus;
  ASSERT_EQ(parent.BuildListOfSlavesToCancel(500, 0, surplus), 1U);
  EXPECT_EQ(surplus[0], second);
  EXPECT_EQ(parent.CancelListOfSlaves(surplus), 300);
  ASSERT_TRUE(m_station.RunUntil([&] { return second->GetOrder()->GetCancelledQuantity() == 300; }, 30'000));
  EXPECT_EQ(parent.GetOpenQuantityIntraday(), 0);
  const std::string firstName = first->GetName();
  const std::string secondName = second->GetName();

  // The station again, the same day: the router's replay binds the children
  // to the parent, numbered as before, the strategy's child with its key.
  m_station.EndStation();
  ASSERT_EQ(m_station.StartStation(), "");
  ASSERT_TRUE(m_station.RunUntil(
      [&] {
        qel::DotOrder *order = ParentOrder();
        return order && order->GetMasterOrder() && order->GetMasterOrder()->GetSlaves().size() == 2 &&
               order->GetMasterOrder()->GetExecutedQuantity() == 400;
      },
      30'000));
  qel::MasterOrder &again = *ParentOrder()->GetMasterOrder();
  ASSERT_NE(again.FindSlaveByName(firstName), nullptr);
  ASSERT_NE(again.FindSlaveByName(secondName), nullptr);
  EXPECT_EQ(again.FindSlaveByName(secondName)->GetStrategyKey(), 1);
  EXPECT_GE(m_station.Document()->GetMasterSlaveManager()->GetStrategyKeyFloor(), 1);
  EXPECT_EQ(again.GetOpenQuantityIntraday(), 0);
}

} // namespace
