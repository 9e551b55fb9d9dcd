// Strategies that start on new parent orders from the test router without a
// trader opening a window: an "AutoStrategy_01" rule for the station's
// branch, and the customer-extra items of an order of a hosted branch. A
// refused item reaches the router's "NOTICE" destination and starts nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderDesk.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/DateLetters.h"
#include "tests/StrategyDay.h"
#include "tests/day/DayQuotes.h"
#include "tests/day/DayScript.h"
#include "tests/day/DayStation.h"
#include "tools/peers/router/TestRouter.h"

namespace {

class StrategyFrameworkAutoTest : public day::StrategyDayTest {
protected:
  // The station's day, with IBM's quote on the local quote server.
  void StartDay() {
    ASSERT_NO_FATAL_FAILURE(StrategyDayTest::StartDay());
    day::DayScript script;
    std::string error;
    ASSERT_TRUE(day::ParseDayScript(
        day::DayTimeText(m_station.NowMs()) + " quote stock IBM bid=19.95 ask=20.05 last=20 size=3\n", script, error))
        << error;
    ASSERT_EQ(script.events.size(), 1U);
    ASSERT_EQ(m_areas.at(0)->Run(script.events[0], m_station), "");
  }

  // A Max Show template showing 100 shares, known to the station's
  // template manager.
  void AddShowTemplate(const std::string &name) {
    qel::StrategyTemplateManager &templates = *m_station.Document()->GetStrategyTemplateManager();
    auto made = std::make_unique<qel::StrategyTemplate_MaxShow>(&templates);
    ASSERT_TRUE(made->SetName(name));
    made->SetIntProperty("FixedQuantityToShow", 100);
    made->SetDestination("NYSE");
    templates.AddTemplate(std::move(made));
    ASSERT_NE(templates.FindTemplate(name), nullptr);
  }

  // A parent of 1000 shares with the customer-extra items given.
  void PublishParent(int32_t sequence, const std::string &items) {
    PublishParentMessages(sequence, 1000, "S-STA2 " + items);
  }

  qel::MasterOrder *Parent(int32_t sequence) {
    qel::DotOrder *order = ParentOrder(sequence);
    return order ? order->GetMasterOrder() : nullptr;
  }
  qel::Strategy *StrategyOf(int32_t sequence) {
    qel::MasterOrder *parent = Parent(sequence);
    return parent ? dynamic_cast<qel::Strategy *>(parent->zget_pStrategy()) : nullptr;
  }
};

TEST_F(StrategyFrameworkAutoTest, ARuleForTheBranchStartsItsStrategyOnANewParent) {
  dov::WriteIniString("AutoStrategy_01", "Branch", "ABC");
  dov::WriteIniString("AutoStrategy_01", "StrategyName", "Show100");
  ASSERT_NO_FATAL_FAILURE(StartDay());
  ASSERT_NO_FATAL_FAILURE(AddShowTemplate("Show100"));

  PublishParent(901, "Z-D");
  ASSERT_TRUE(m_station.RunUntil([&] { return StrategyOf(901) != nullptr; }, 30'000));
  qel::Strategy &strategy = *StrategyOf(901);
  EXPECT_EQ(strategy.m_TemplateName, "SHOW100");
  EXPECT_EQ(strategy.GetMasterOrder(), Parent(901));
  EXPECT_NE(strategy.GetState(), qel::Strategy::kNeverStarted);
  // The router is asked for the parent's report, from the manager's queue.
  ASSERT_TRUE(m_station.RunUntil(
      [&] {
        return SentWith("MASTER", "<RequestMasterOrderReportGeneration MasterOrderName=\"" + Parent(901)->GetName()) ==
               1;
      },
      30'000));
  // The strategy works the parent: its first child shows the template's 100.
  ASSERT_TRUE(m_station.RunUntil([&] { return !Parent(901)->GetSlaves().empty(); }, 30'000));
  EXPECT_EQ(Parent(901)->GetSlaves().front()->GetQuantity(), 100);

  // A parent without "D" in its "Z" item gets none.
  PublishParent(902, "Z-C");
  ASSERT_TRUE(m_station.RunUntil([&] { return Parent(902) != nullptr; }, 30'000));
  m_station.RunUntil([] { return false; }, 2'000);
  EXPECT_EQ(StrategyOf(902), nullptr);
}

TEST_F(StrategyFrameworkAutoTest, HostedItemsStartAStrategyAndABadItemIsNoticed) {
  // No rule: the station's branch is a hosted one.
  dov::WriteIniString("StrategyHost", "Branches", "ABC;");
  ASSERT_NO_FATAL_FAILURE(StartDay());
  ASSERT_NO_FATAL_FAILURE(AddShowTemplate("Host_Show"));

  PublishParent(903, "Z-D HS-Show M-300");
  ASSERT_TRUE(m_station.RunUntil([&] { return StrategyOf(903) != nullptr; }, 30'000));
  qel::Strategy &strategy = *StrategyOf(903);
  EXPECT_EQ(strategy.m_TemplateName, "HOST_SHOW");
  EXPECT_NE(strategy.GetState(), qel::Strategy::kNeverStarted);

  // A minimum quantity of 0 is refused: the router hears why, nothing starts.
  PublishParent(904, "Z-D HS-Show MQ-0");
  ASSERT_TRUE(m_station.RunUntil([&] { return SentWith("NOTICE", "Minimum Quantity invalid: MQ='0'") == 1; }, 30'000));
  EXPECT_NE(Parent(904), nullptr);
  EXPECT_EQ(StrategyOf(904), nullptr);
  EXPECT_EQ(SentWith("NOTICE", "ErrLvl=\"4\""), 1U);
}

} // namespace
