// A legged pair worked by the station: a stored template activated, the
// spread moved into the money by the quote server, the driving order on the
// test router, each of its fills hedged on the other leg, the next wave as
// soon as one completes, and the pair done at its totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/PairStation.h"

namespace {

class PairLegged : public testkit::PairStationTest {};

TEST_F(PairLegged, WavesAreDrivenByTheSpreadAndEveryFillIsHedged) {
  ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30.10, 30.15)); // -5.05: out of the money
  qel::Arb *pair = Activate("Window0", 1000);
  ASSERT_NE(pair, nullptr);
  Settle();
  EXPECT_TRUE(Sent("IBM").empty()) << "out of the money";
  EXPECT_EQ(pair->m_totalSharesSymbol2, 1000);

  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30, 30.15)); // -4.95: in the money
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("IBM").size() == 1; }, 30'000)) << ::testing::PrintToString(Shown());
  const std::string driving = Sent("IBM")[0];
  EXPECT_EQ(Field(driving, dov::tag::kOrderQty), "500");
  EXPECT_EQ(Field(driving, dov::tag::kSide), "1");
  EXPECT_DOUBLE_EQ(std::stod(Field(driving, dov::tag::kPrice)), 25);
  const int32_t first = WaitBooked("IBM", 0);

  // Each fill is hedged by its share of the wave, rounded up to a lot while
  // the driving order still works, never past the wave's room; the fill
  // that ends the driving side sends exactly what is left (here nothing).
  Fill(first, 150, 25);
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("MSFT").size() == 1; }, 30'000))
      << ::testing::PrintToString(Shown());
  Fill(first, 150, 25);
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("MSFT").size() == 2; }, 30'000));
  Fill(first, 150, 25);
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("MSFT").size() == 3; }, 30'000));
  Fill(first, 50, 25);
  EXPECT_EQ(Quantities("MSFT"), (std::vector<std::string>{"200", "200", "100"}));
  const std::string hedge = Sent("MSFT")[0];
  EXPECT_EQ(Field(hedge, dov::tag::kSide), "2");
  EXPECT_DOUBLE_EQ(std::stod(Field(hedge, dov::tag::kPrice)), 30.15);
  EXPECT_EQ(Field(driving, dov::tag::kChangedRouting), "//PAIRLQ") << "the pair queue of a listed stock";
  EXPECT_EQ(Field(hedge, dov::tag::kChangedRouting), "//PAIROQ") << "the pair queue of an over-the-counter stock";
  Fill(WaitBooked("MSFT", 0), 200, 30.15);
  Fill(WaitBooked("MSFT", 1), 200, 30.15);
  Fill(WaitBooked("MSFT", 2), 100, 30.15);
  // The hedge's last fill completes the wave, and the next one goes out at
  // once while the spread is still in the money.
  EXPECT_EQ(pair->m_item1.m_executedQuantity, 500);
  EXPECT_EQ(pair->m_item2.m_executedQuantity, 500);
  EXPECT_EQ(Sent("IBM").size(), 2u);
  EXPECT_EQ(Quantities("IBM").back(), "500");
  EXPECT_EQ(pair->m_status, qel::kArbOrdersSent);
  const int32_t second = WaitBooked("IBM", 1);
  Fill(second, 500, 25);
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("MSFT").size() == 4; }, 30'000));
  EXPECT_EQ(Quantities("MSFT").back(), "500");
  Fill(WaitBooked("MSFT", 3), 500, 30.15);
  EXPECT_EQ(pair->m_status, qel::kArbComplete);
  // Completion moves the legs' figures to their totals.
  EXPECT_EQ(pair->m_item1.m_executedQuantityTotal, 1000);
  EXPECT_EQ(pair->m_item2.m_executedQuantityTotal, 1000);
  EXPECT_EQ(pair->m_item1.m_executedQuantity, 0);
  m_station.AdvanceTo(m_station.NowMs() + 6'500);
  EXPECT_EQ(Sent("IBM").size(), 2u) << "nothing after the totals";
}

} // namespace
