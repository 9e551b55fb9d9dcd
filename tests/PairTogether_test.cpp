// A pair entered together: both legs go out in one wave, and a leg the
// router rejects stops the pair and cancels what the other leg still works.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/PairStation.h"

namespace {

class PairTogether : public testkit::PairStationTest {
protected:
  static qel::ArbTemplate TogetherTemplate() {
    qel::ArbTemplate t = LeggedTemplate("Window0");
    t.m_sellFirstBuyFirstOrTogether = 1;
    return t;
  }
};

TEST_F(PairTogether, BothLegsGoInOneWaveAndARejectedLegStopsThePair) {
  ASSERT_NO_FATAL_FAILURE(StartWith({TogetherTemplate()}));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30, 30.15)); // -4.95: in the money
  qel::Arb *pair = Activate("Window0", 1000);
  ASSERT_NE(pair, nullptr);
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("IBM").size() == 1 && Sent("MSFT").size() == 1; }, 30'000))
      << ::testing::PrintToString(Shown());
  // Leg 2 takes its 100 % of leg 1's 500 at once, at its own price.
  EXPECT_EQ(Quantities("IBM"), (std::vector<std::string>{"500"}));
  EXPECT_EQ(Quantities("MSFT"), (std::vector<std::string>{"500"}));
  EXPECT_DOUBLE_EQ(std::stod(Field(Sent("IBM")[0], dov::tag::kPrice)), 25);
  EXPECT_DOUBLE_EQ(std::stod(Field(Sent("MSFT")[0], dov::tag::kPrice)), 30.15);
  EXPECT_EQ(pair->m_status, qel::kArbOrdersSent);
  EXPECT_EQ(pair->m_driverSentQuantity, 500);
  EXPECT_EQ(pair->m_hedgeSentQuantity, 500);
  const int32_t first = WaitBooked("IBM", 0);
  const int32_t second = WaitBooked("MSFT", 0);

  // A fill of a together pair is no cause for a hedge.
  Fill(first, 100, 25);
  EXPECT_EQ(Sent("MSFT").size(), 1u);

  ASSERT_NO_FATAL_FAILURE(Reject(second, "REJ-NO LOCATE"));
  ASSERT_TRUE(m_station.RunUntil([&] { return pair->m_status == qel::kArbComplete; }, 30'000))
      << ::testing::PrintToString(Shown());
  EXPECT_EQ(pair->m_active, 0);
  const std::vector<std::string> shown = Shown();
  const std::string text =
      "Order Rejected in Arb 'IBM v MSFT' with ArbID '" + pair->GetArbIDText() + "'.  Arb Stopped.";
  EXPECT_EQ(std::count(shown.begin(), shown.end(), text), 1) << ::testing::PrintToString(shown);
  // The stop cancels what leg 1 has left; nothing more goes out.
  EXPECT_EQ(Cancelled(), (std::vector<std::string>{ClOrdId(first)}));
  EXPECT_EQ(pair->m_item1.m_executedQuantityTotal, 100);
  m_station.AdvanceTo(m_station.NowMs() + 10'000);
  EXPECT_EQ(Sent("IBM").size(), 1u);
  EXPECT_EQ(Sent("MSFT").size(), 1u);
}

} // namespace
