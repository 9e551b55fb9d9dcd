// A fill that reaches a pair while one of its order updates holds a box open
// waits for that update and is applied after it: it is hedged once, and the
// wave's counters take it once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/kernel/Prompt.h"
#include "tests/PairStation.h"

namespace {

class PairReentry : public testkit::PairStationTest {};

TEST_F(PairReentry, AFillUnderTheBoxOfAnUpdateIsHedgedOnceAfterIt) {
  ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30, 30.15)); // -4.95: in the money
  qel::Arb *pair = Activate("Window0", 1000);
  ASSERT_NE(pair, nullptr);
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("IBM").size() == 1; }, 30'000));
  const int32_t driving = WaitBooked("IBM", 0);
  Fill(driving, 150, 25);
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("MSFT").size() == 1; }, 30'000));
  const int32_t hedge = WaitBooked("MSFT", 0);
  Fill(hedge, 100, 30.15);

  // The bust of a hedge fill pauses the pair; with the hedge still working
  // the pause asks about the leg up, and while that box is open the router
  // fills 50 more of the driving order.
  bool heldBack = false;
  m_prompts.openOn = "You have a leg up";
  m_prompts.whileOpen = [&] {
    ASSERT_TRUE(m_station.Router(false)->Fill(driving, 50, 25));
    Settle();
    heldBack = Sent("MSFT").size() == 1 && pair->m_driverExecutedInWave == 150;
  };
  m_prompts.QueueAnswer(plat::kIdNo);
  ASSERT_TRUE(m_station.Router(false)->Bust(hedge, 100, 30.15));
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("MSFT").size() == 2; }, 30'000))
      << ::testing::PrintToString(Shown());
  Settle();
  EXPECT_TRUE(heldBack) << "the fill waited for the update holding the box";
  EXPECT_EQ(m_prompts.whileOpen, nullptr) << "the box was shown";
  EXPECT_EQ(pair->m_paused, 1);
  // 50 of 500 is 50, rounded up to a lot while the driving order works.
  EXPECT_EQ(Quantities("MSFT"), (std::vector<std::string>{"200", "100"}));
  EXPECT_EQ(pair->m_driverExecutedInWave, 200);
  EXPECT_EQ(pair->m_hedgeSentQuantity, 300);
  EXPECT_EQ(pair->m_item1.m_executedQuantity, 200);
  EXPECT_EQ(pair->m_item2.m_executedQuantity, 0) << "the hedge's fill was busted";
  m_station.AdvanceTo(m_station.NowMs() + 10'000);
  EXPECT_EQ(Sent("MSFT").size(), 2u) << "one hedge for the fill";
}

} // namespace
