// A pair's life on the station: pausing cancels what drives it and asks
// about a leg up, stopping cancels both legs, realignment asks before it
// sends the short leg, the close pauses every pair once, the stock quote
// connection lost pauses active pairs with one box, and a leg up that lasts
// a minute raises the alert.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/PairStation.h"

namespace {

constexpr int64_t kHourMs = 3600LL * 1000;

// The stock feed's view of the document's pairs, as the station wires it.
class DocumentPairsFeedHost : public qel::FakeStockQuoteHost {
public:
  int CountActivePairs() const override { return doc ? doc->Quotes().CountActivePairs() : 0; }
  void PauseAllPairs() override {
    if (doc)
      doc->Quotes().PauseAllPairs();
  }
  // Asked on every session state the feed reports.
  bool HasFirstRouterMessage() const override {
    ++stateChanges;
    return true;
  }
  qel::CBarDoc *doc = nullptr;
  mutable int stateChanges = 0;
};

class PairLifeCycle : public testkit::PairStationTest {
protected:
  // The legged pair activated with the spread in the money: its first
  // driving order is on the router.
  qel::Arb *ActivateInTheMoney(int64_t openAtMs = 10 * kHourMs) {
    [&] {
      ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}, openAtMs));
      ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
      ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30, 30.15)); // -4.95
    }();
    if (HasFatalFailure())
      return nullptr;
    qel::Arb *pair = Activate("Window0", 1000);
    EXPECT_TRUE(m_station.RunUntil([&] { return Sent("IBM").size() == 1; }, 30'000));
    return pair;
  }
  size_t CountShown(const std::string &text) {
    const std::vector<std::string> shown = Shown();
    return static_cast<size_t>(std::count(shown.begin(), shown.end(), text));
  }
};

TEST_F(PairLifeCycle, PauseCancelsTheDriverStopCancelsBothAndRealignmentSendsTheShortLeg) {
  qel::Arb *pair = ActivateInTheMoney();
  ASSERT_NE(pair, nullptr);
  const int32_t driving = WaitBooked("IBM", 0);
  Fill(driving, 150, 25);
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("MSFT").size() == 1; }, 30'000));
  const int32_t hedge = WaitBooked("MSFT", 0);

  // A hedge still works: the pause asks, and No leaves it working.
  m_prompts.QueueAnswer(plat::kIdNo);
  pair->PauseArb(true);
  Settle();
  EXPECT_EQ(pair->m_paused, 1);
  EXPECT_EQ(Cancelled(), (std::vector<std::string>{ClOrdId(driving)}));
  EXPECT_EQ(CountShown("Pausing Arb: IBM v MSFT\r\n\r\nYou have a leg up, do you want to stop the second leg?"), 1u);
  ASSERT_TRUE(m_station.Router(false)->Orders().at(driving).done) << "the router took the cancel";

  // The hedge fills past the driving leg's 150 before the stop.
  Fill(hedge, 200, 30.15);
  pair->StopArb("Stop all");
  Settle();
  EXPECT_EQ(pair->m_status, qel::kArbComplete);
  EXPECT_EQ(pair->m_active, 0);
  EXPECT_EQ(pair->m_paused, 0);
  EXPECT_EQ(Cancelled().size(), 1u) << "nothing left working to cancel";
  EXPECT_EQ(pair->m_item1.m_executedQuantityTotal, 150);
  EXPECT_EQ(pair->m_item2.m_executedQuantityTotal, 200);

  // MSFT (the percentage leg) is 200 against 150 IBM at 100 %: 33.33 % out;
  // the short leg buys 50 IBM at the market during market hours.
  m_prompts.QueueAnswer(plat::kIdYes);
  pair->RealignArb();
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("IBM").size() == 2; }, 30'000)) << ::testing::PrintToString(Shown());
  EXPECT_EQ(CountShown("Arb IBM v MSFT is out of alignment by 33.33%.  To realign, do you wish to BUY 50 shares of "
                       "symbol IBM?"),
            1u)
      << ::testing::PrintToString(Shown());
  const std::string realign = Sent("IBM").back();
  EXPECT_EQ(Field(realign, dov::tag::kOrderQty), "50");
  EXPECT_EQ(Field(realign, dov::tag::kSide), "1");
  EXPECT_EQ(Field(realign, dov::tag::kOrdType), "1") << "a market order";
  EXPECT_NE(Field(realign, dov::tag::kCustomerExtra).find("Z-N"), std::string::npos) << realign;
  EXPECT_TRUE(Sent("MSFT").size() == 1u);

  // Declined, nothing goes and the refusal says so.
  m_prompts.QueueAnswer(plat::kIdNo);
  pair->RealignArb();
  Settle();
  EXPECT_EQ(Sent("IBM").size(), 2u);
  EXPECT_EQ(CountShown("Arb IBM v MSFT realignment not sent."), 1u) << ::testing::PrintToString(Shown());
}

TEST_F(PairLifeCycle, TheCloseInNewYorkPausesEveryRunningPairOnce) {
  ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}, 15 * kHourMs + 58 * 60'000));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30.10, 30.15)); // out of the money
  qel::Arb *pair = Activate("Window0", 1000);
  ASSERT_NE(pair, nullptr);
  m_station.AdvanceTo(16 * kHourMs - 5'000);
  EXPECT_EQ(pair->m_paused, 0);
  m_station.AdvanceTo(16 * kHourMs + 7'000);
  EXPECT_EQ(pair->m_paused, 1);
  // Resumed by the trader, it is not paused again that session.
  pair->PauseArb(false);
  m_station.AdvanceTo(16 * kHourMs + 60'000);
  EXPECT_EQ(pair->m_paused, 0);
  EXPECT_EQ(pair->m_active, 1);
}

TEST_F(PairLifeCycle, TheStockQuoteConnectionLostPausesActivePairsWithOneBox) {
  ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}));
  // The stock feed as the station wires it: its pairs are the document's.
  DocumentPairsFeedHost host;
  host.doc = m_station.Document();
  host.port = m_stocks->GetPort();
  host.machines = {"127.0.0.1"};
  host.entitlements.Set(qel::QuoteService::StockLevel1);
  m_stockFeed = std::make_unique<qel::CStockQuoteProcessor>(host);
  m_stockFeed->SetSecuritiesSink(Securities());
  m_stockFeed->ConnectToPriceServer({});
  ASSERT_TRUE(m_station.RunUntil([&] { return m_stockFeed->IsConnected(); }, 30'000));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30.10, 30.15));
  qel::Arb *pair = Activate("Window0", 1000);
  ASSERT_NE(pair, nullptr);
  ASSERT_EQ(Pairs()->CountActive(), 1);

  m_stocks->Stop();
  const std::string box = "Stock Quote connection lost - Pausing active arbs.  Please re-activate arbs when quote "
                          "connection is re-established.";
  ASSERT_TRUE(m_station.RunUntil([&] { return CountShown(box) > 0; }, 30'000)) << ::testing::PrintToString(Shown());
  EXPECT_EQ(pair->m_paused, 1);
  // The feed keeps retrying; the box is not shown again.
  const int seen = host.stateChanges;
  ASSERT_TRUE(m_station.RunUntil([&] { return host.stateChanges >= seen + 4; }, 60'000));
  EXPECT_EQ(CountShown(box), 1u);
  m_stockFeed.reset();
}

TEST_F(PairLifeCycle, ALegUpForAMinuteRaisesTheAlertOncePerWave) {
  qel::Arb *pair = ActivateInTheMoney();
  ASSERT_NE(pair, nullptr);
  Fill(WaitBooked("IBM", 0), 500, 25);
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("MSFT").size() == 1; }, 30'000));
  const int64_t filled = m_station.NowMs();
  const std::string alert = "You have had a leg up in " + pair->GetArbIDText() +
                            " for more than one minute.  Your arb is currently unhedged.  Possible action required.";
  m_station.AdvanceTo(filled + 55'000);
  EXPECT_EQ(CountShown(alert), 0u);
  m_station.AdvanceTo(filled + 70'000);
  EXPECT_EQ(CountShown(alert), 1u) << ::testing::PrintToString(Shown());
  m_station.AdvanceTo(filled + 200'000);
  EXPECT_EQ(CountShown(alert), 1u) << "once per wave";
}

} // namespace
