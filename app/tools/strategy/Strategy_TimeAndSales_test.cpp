// Tests of Strategy_TimeAndSales: the history store fed directly through its
// callbacks, and its requests through a processor over a recording feed.
#include "app/tools/strategy/Strategy_TimeAndSales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSales.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/pubsub/ps5/testing/FakeTarv5.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

// The fake clock starts on Monday 2026-01-05 at 09:30 in New York.
constexpr uint32_t kTnSToday = 20260105;
// The Friday before kTnSToday. The tests use it as a date that differs from today; it is not the
// calendar day before, which for 2026-01-05 is the 4th (see the opening-print dates further down).
constexpr uint32_t kTnSYesterday = 20260102;

// Builds a print with the Orig fields left at their defaults, so it says nothing of an earlier
// trade. The default flags suit an ordinary print; the correction test passes 0 to get one that
// does not count itself.
dov::CTarv5Trade TnSPrint(double price, uint32_t size, uint32_t time, uint8_t flags = 0x10, char condition = '@') {
  dov::CTarv5Trade t;
  t.Price = price;
  t.Volume = size;
  t.Time = time;
  t.TradeFlags = flags;
  t.SaleCondition = condition;
  return t;
}

// Turns a print into a cancel or correction: the price, size and time already in t are the new
// trade, the Orig fields describe the one it replaces. t is taken by value, so the caller's print
// is not changed.
dov::CTarv5Trade TnSAmend(dov::CTarv5Trade t, double earlierPrice, uint32_t earlierSize, uint32_t earlierTime,
                          char earlierCondition = '@') {
  t.OrigPrice = earlierPrice;
  t.OrigVolume = earlierSize;
  t.OrigTime = earlierTime;
  t.OrigSaleCondition = earlierCondition;
  return t;
}

// A bar as the service sends it: open, close, high and low, the volume and
// the traded value; the open is of no use to the history.
dov::CTarv5IntervalData TnSInterval(uint16_t minute, uint64_t volume, double money, double low, double high,
                                    double last, double open = 0) {
  // minute counts from midnight, so 571 is 09:31. The price arguments run low, high, last, while
  // the fields run open, last, high, low; keep the two orders apart when adding a case.
  dov::CTarv5IntervalData v;
  v.Key = minute;
  v.IntervalPrice1 = open;
  v.IntervalPrice2 = last;
  v.IntervalPrice3 = high;
  v.IntervalPrice4 = low;
  v.IntervalCount1 = volume;
  v.IntervalExtra = money;
  return v;
}

// Puts a client on a real processor whose outgoing requests end in a fake feed. Answers do not
// travel back through that feed: the tests call the client's callbacks directly and read the
// records it fills.
class StrategyTimeAndSalesTest : public ::testing::Test {
protected:
  StrategyTimeAndSalesTest() {
    // The loop goes in before the processor and client exist, so that the time they read is the
    // virtual clock the tests advance.
    plat::SetLoop(&m_loop);
    m_processor = std::make_unique<CTimeAndSalesProcessor>(m_tsHost);
    m_processor->Manager().SetStationIdSource([] { return std::string("ST"); });
    m_processor->Manager().CreatePublisher(&m_feed);
    m_processor->Manager().OnStateChange(&m_feed);
    // MSFT is the symbol the fake host reports as not exchange listed; IBM, GE, T and F are left
    // out of the set on purpose. The choice decides both the request kind and which cancels take
    // volume back.
    m_host.nasdaq = {"MSFT"};
    m_client = std::make_unique<Strategy_TimeAndSales>(m_processor.get(), m_host);
  }
  // The client goes before the processor it points to, and the loop is withdrawn last. The
  // opposite order of client and processor has a test of its own.
  ~StrategyTimeAndSalesTest() override {
    m_client.reset();
    m_processor.reset();
    plat::ClearLoop(&m_loop);
  }

  // A historical print of the symbol, answered under request "Q" dated by
  // its number.
  void History(const std::string &symbol, const dov::CTarv5Trade &t, uint8_t kind = dov::kTarv5Trade,
               uint32_t date = kTnSToday, uint8_t indicator = 0) {
    // No request "Q" is outstanding, so the day must come from the request number, here a YYYYMMDD
    // date. The symbol is the part of the topic before the first bar.
    m_client->OnHistoricalTrade("Q", date, symbol + "|Q|0105", t, kind, indicator);
  }
  // FindSecurity and GetDay both make what is missing, so a symbol with nothing filed reads as
  // zeros and not as a null pointer. Calling this therefore adds a record and a day.
  Strategy_TnS_Day &Today(const std::string &symbol) { return *m_client->FindSecurity(symbol)->GetDay(kTnSToday); }
  // The query topics handed to the feed, in order.
  std::vector<std::string> Queries() const {
    // Keeps the additions whose topic has a bar, which is how historical queries are told from
    // plain symbol subscriptions. Tests that subscribe live trades can thus still count their
    // queries.
    std::vector<std::string> out;
    for (const std::string &r : m_feed.requests)
      if (r[0] == '+' && r.find('|') != std::string::npos)
        out.push_back(r);
    return out;
  }
  size_t SentQueries() const { return Queries().size(); }

  // Declaration order matters: members are destroyed in reverse, so the loop, host and feed
  // outlive the processor and client that were given pointers or references to them.
  plat::ManualLoop m_loop;
  FakeTimeAndSalesHost m_tsHost;
  dov::testing::FakeExternalFeed5 m_feed{"feed", 50};
  std::unique_ptr<CTimeAndSalesProcessor> m_processor;
  FakeStrategyStation m_host;
  std::unique_ptr<Strategy_TimeAndSales> m_client;
};

TEST_F(StrategyTimeAndSalesTest, TradesFileIntoTheSecondOfTheirTime) {
  struct Case {
    uint32_t time;
    int index;
  };
  // The index is seconds since 09:00:00: 93000 is 30 minutes, 1800 seconds. 162959 is 7.5 hours
  // less one second, 26999, and later times share that entry just as earlier ones share entry 0.
  for (const Case &c : std::vector<Case>{
           {85959, 0}, {90000, 0}, {90001, 1}, {93000, 1800}, {162959, 26999}, {163000, 26999}, {235959, 26999}}) {
    Strategy_TnS_Day day(kTnSToday);
    ASSERT_TRUE(day.AddTrade(static_cast<int32_t>(c.time), 10, 5, false, false));
    EXPECT_EQ(5, day.m_Seconds[c.index].m_Volume) << c.time;
    EXPECT_EQ(c.index, day.m_HighestIndex) << c.time;
  }

  // Two trades in one second: 10:00:00 is entry 3600, the volumes add up to 400, the money to 100
  // x 10.00 + 300 x 10.02 = 4006, and the later price replaces the earlier one.
  History("IBM", TnSPrint(10.00, 100, 100000));
  History("IBM", TnSPrint(10.02, 300, 100000));
  const Strategy_TnS_Second &s = Today("IBM").m_Seconds[3600];
  EXPECT_EQ(400, s.m_Volume);
  EXPECT_FLOAT_EQ(10.02f, s.m_LastPrice) << "the second's latest price";
  EXPECT_FLOAT_EQ(1000.0f + 3006.0f, s.m_Money);
  EXPECT_EQ(2, m_client->FindSecurity("IBM")->m_TradeCount);
}

TEST_F(StrategyTimeAndSalesTest, IneligibleVolumeFollowsTheRecordsSideAndLimit) {
  struct Case {
    char side;
    double limit;
    double price;
    bool downTick;
    int32_t outside, down;
  };
  // A buy is outside above its limit and a sell or short sale below it; a price equal to the limit
  // is inside. A limit of 0 or a side of 0 switches the limit rule off, and a down tick counts
  // against a short sale alone.
  const std::vector<Case> cases{
      {'B', 20.00, 20.01, false, 100, 0}, {'B', 20.00, 20.00, false, 0, 0},   {'S', 20.00, 19.99, false, 100, 0},
      {'S', 20.00, 20.01, false, 0, 0},   {'s', 20.00, 19.99, false, 100, 0}, {'B', 0, 99.00, false, 0, 0},
      {0, 20.00, 25.00, false, 0, 0},     {'s', 0, 10.00, true, 0, 100},      {'S', 0, 10.00, true, 0, 0},
      {'B', 0, 10.00, true, 0, 0},        {'s', 10.00, 9.00, true, 100, 100},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case &c = cases[i];
    // A symbol per row, so that no row sees the volume, side or limit of another.
    const std::string symbol = "S" + std::to_string(i);
    // Side and limit must be in place before the print arrives, because the print is judged when
    // it is filed. An indicator of 1 on the print marks the down tick.
    m_client->SetSideAndLimitPriceForIneligibleVolumeCalculation(symbol, c.side, c.limit);
    History(symbol, TnSPrint(c.price, 100, 100000), dov::kTarv5Trade, kTnSToday, c.downTick ? 1 : 0);
    const Strategy_TnS_Day &day = Today(symbol);
    EXPECT_EQ(c.outside, day.m_Seconds[3600].m_OutsideLimitVolume) << i;
    EXPECT_EQ(c.down, day.m_Seconds[3600].m_DownTickVolume) << i;
    // The last row breaks both rules: its 100 shares show in both per-second volumes but enter the
    // day's ineligible volume once, giving 100 and not 200.
    EXPECT_EQ(c.outside || c.down ? 100 : 0, day.m_IneligibleVolume) << i;
  }
}

TEST_F(StrategyTimeAndSalesTest, CumulativeSumsAndPricesCarryForward) {
  Strategy_TnS_Day day(kTnSToday);
  day.AddTrade(90000, 10.0, 100, false, false);
  // 70000 is above 65535, so a size field of 16 bits would lose part of it.
  day.SetBestQuote(90001, 'B', 9.99, 70000);
  day.SetBestQuote(90001, 'A', 10.01, 3);
  day.SetBestQuote(90002, 'X', 5.00, 1);
  day.AddTrade(90005, 10.5, 200, false, false);
  // 16:30:00 lands in the last written entry, 26999, which moves the highest index to the end of
  // the axis and leaves entry 26998 to show the carried price of 10.5.
  day.AddTrade(163000, 11.0, 50, false, false);
  EXPECT_EQ(26999, day.m_HighestIndex);
  EXPECT_FALSE(day.m_Complete);
  // Until this runs the entries hold their own second's figures and m_Complete is false. The sums
  // and carried prices below exist only after it.
  day.BuildCumulative();
  EXPECT_TRUE(day.m_Complete);

  const auto &s = day.m_Seconds;
  // Entry 4 had no trade or quote of its own; its volume comes from entry 0 and its bid and ask
  // from entry 1.
  EXPECT_EQ(100, s[4].m_CumulativeVolume);
  EXPECT_FLOAT_EQ(10.0f, s[4].m_LastPrice) << "the last price carries forward";
  EXPECT_FLOAT_EQ(9.99f, s[4].m_BidPrice);
  EXPECT_FLOAT_EQ(10.01f, s[4].m_AskPrice);
  EXPECT_EQ(0u, s[2].m_BidSize) << "sizes do not carry forward; another side sets nothing";
  EXPECT_EQ(70000u, s[1].m_BidSize) << "a large size is kept whole";
  EXPECT_EQ(300, s[5].m_CumulativeVolume);
  EXPECT_FLOAT_EQ(1000.0f + 2100.0f, s[5].m_CumulativeMoney);
  // The whole day: 100 + 200 + 50.
  EXPECT_EQ(350, s[26999].m_CumulativeVolume);
  EXPECT_FLOAT_EQ(10.5f, s[26998].m_LastPrice);
  EXPECT_EQ(0, s[27000].m_CumulativeVolume) << "the entry past the axis stays empty";
  EXPECT_EQ(0.0f, s[27000].m_CumulativeMoney);

  // Clear works on the same object, so the reference s stays valid, and the date survives while
  // volumes, highest index and the complete flag go back.
  day.Clear();
  EXPECT_FALSE(day.m_Complete);
  EXPECT_EQ(0, day.m_HighestIndex);
  EXPECT_EQ(0, day.m_Seconds[5].m_Volume);
  EXPECT_EQ(kTnSToday, static_cast<uint32_t>(day.m_Date));
}

TEST_F(StrategyTimeAndSalesTest, CancelsAndCorrectionsTakeBackTradesThatCounted) {
  // A correction of a counted trade from 100 at 10.00 to 200 at 10.05.
  History("IBM", TnSAmend(TnSPrint(10.05, 200, 100500), 10.00, 100, 100000), dov::kTarv5Correction);
  // The correction's own time, 10:05:00, is not used: both halves go to 10:00:00, entry 3600. The
  // money is 2010 - 1000 = 1010, and entry 3900 stays at 0.
  const Strategy_TnS_Second &s = Today("IBM").m_Seconds[3600];
  EXPECT_EQ(100, s.m_Volume) << "+200 and -100, both in the earlier trade's second";
  EXPECT_FLOAT_EQ(200 * 10.05f - 100 * 10.00f, s.m_Money);
  EXPECT_EQ(0, Today("IBM").m_Seconds[3900].m_Volume);

  // A correction that does not count itself still files its new size.
  History("GE", TnSAmend(TnSPrint(20.00, 50, 100500, 0), 20.00, 80, 100000), dov::kTarv5Correction);
  // +50 for the new size and -80 for the earlier one. A second may go negative when the trade
  // taken back was never filed here, so readers must not assume volumes of 0 or more.
  EXPECT_EQ(-30, Today("GE").m_Seconds[3600].m_Volume);

  struct Case {
    std::string symbol;
    char earlier;
    int32_t volume;
  };
  // MSFT is not exchange listed; a cancel of its opening trade removes
  // nothing, while a listed symbol keeps 'G' and 'H' trades out.
  for (const Case &c :
       std::vector<Case>{{"MSFT", 'O', 0}, {"MSFT", '@', -300}, {"T", 'O', -300}, {"T", 'G', 0}, {"F", 'H', 0}}) {
    // T comes up twice, so the record is dropped to start from zero volume. The last-found pointer
    // must be cleared with it, or the next lookup could return the record just freed.
    m_client->m_Securities.erase(c.symbol);
    m_client->m_pLastFound = nullptr;
    // The new part of the print is all zeros; what a cancel removes comes from the Orig fields.
    // 11:00:00 is entry 7200.
    History(c.symbol, TnSAmend(TnSPrint(0, 0, 0, 0), 30.00, 300, 110000, c.earlier), dov::kTarv5Cancel);
    EXPECT_EQ(c.volume, Today(c.symbol).m_Seconds[7200].m_Volume) << c.symbol << " " << c.earlier;
  }
  // Judging the cancels needed the listing, and the answer stays in the record: -1 for the fake
  // host's Nasdaq symbol, 1 for T.
  EXPECT_EQ(-1, m_client->FindSecurity("MSFT")->m_ExchangeListed);
  EXPECT_EQ(1, m_client->FindSecurity("T")->m_ExchangeListed);
}

TEST_F(StrategyTimeAndSalesTest, OnlyTodayIsFiledBySecond) {
  // The first date comes from the answer and not from the clock, which already stands at the 5th.
  // Everything after this line is measured against the 2nd as the record's today.
  History("IBM", TnSPrint(10, 100, 100000), dov::kTarv5Trade, kTnSYesterday);
  Strategy_TnS_Security *r = m_client->FindSecurity("IBM");
  EXPECT_EQ(kTnSYesterday, static_cast<uint32_t>(r->m_Today)) << "the first date filed fixes today";
  History("IBM", TnSPrint(10, 500, 100000), dov::kTarv5Trade, kTnSToday);
  EXPECT_EQ(100, r->GetDay(kTnSYesterday)->m_Seconds[3600].m_Volume);
  EXPECT_EQ(1u, r->m_Days.size()) << "trades of another date are not filed per second";
  // Both trades count here, although the second went into no per-second entry.
  EXPECT_EQ(2, r->m_TradeCount);

  dov::CTarv5BestQuoteData q;
  q.Price = 9.5;
  q.Size = 4;
  q.Time = 100000;
  m_client->OnHistoricalBestQuote("Q", kTnSToday, "IBM|Q|x", q, 'B');
  // A quote of another date is dropped for the record, yet the client's own m_BestQuoteCount
  // includes it, hence 1 against 2 below.
  EXPECT_EQ(0, r->m_QuoteCount);
  m_client->OnHistoricalBestQuote("Q", kTnSYesterday, "IBM|Q|x", q, 'B');
  EXPECT_EQ(1, r->m_QuoteCount);
  EXPECT_FLOAT_EQ(9.5f, r->GetDay(kTnSYesterday)->m_Seconds[3600].m_BidPrice);
  EXPECT_EQ(2, m_client->m_BestQuoteCount);

  r->ClearDay(kTnSToday);
  EXPECT_EQ(100, r->GetDay(kTnSYesterday)->m_Seconds[3600].m_Volume) << "another date is not cleared";
  r->ClearDay(kTnSYesterday);
  EXPECT_EQ(0, r->GetDay(kTnSYesterday)->m_Seconds[3600].m_Volume);
}

TEST_F(StrategyTimeAndSalesTest, LiveTradesOfTodayFillTheSecondsOnly) {
  Strategy_TnS_Security *r = m_client->FindSecurity("IBM");
  // An open window that covers 09:30:00, together with the opening condition 'O', would make a
  // historical print fill the price levels and opening prints. That gives the empty checks below
  // their meaning.
  r->m_DetailWindowStart = 90000;
  r->m_DetailWindowEnd = 160000;
  // Five kinds of 100 shares each are sent; a result of 200 means that two of them were filed.
  for (uint8_t kind :
       {dov::kTarv5Trade, dov::kTarv5TradeSummary, dov::kTarv5Summary, dov::kTarv5Cancel, dov::kTarv5Correction})
    m_client->OnTrade("IBM", TnSPrint(10, 100, 93000, 0x10, 'O'), kind, 0);
  EXPECT_EQ(kTnSToday, static_cast<uint32_t>(r->m_Today)) << "the New York date";
  EXPECT_EQ(200, r->GetDay(kTnSToday)->m_Seconds[1800].m_Volume) << "kinds 1 and 3 only";
  EXPECT_EQ(0, r->m_TradeCount);
  EXPECT_TRUE(r->m_PriceLevels.empty());
  EXPECT_TRUE(r->m_OpeningPrints.empty());

  // The date is kept for the run.
  m_loop.VirtualClock().AdvanceMs(24ull * 3600 * 1000);
  // The clock is now on the 6th, but the trade still joins the entry of the 5th: 200 + 7.
  m_client->OnTrade("IBM", TnSPrint(10, 7, 93000), dov::kTarv5Trade, 0);
  EXPECT_EQ(207, r->GetDay(kTnSToday)->m_Seconds[1800].m_Volume);
}

TEST_F(StrategyTimeAndSalesTest, TradesInsideTheWindowGoIntoPriceLevels) {
  Strategy_TnS_Security *r = m_client->FindSecurity("IBM");
  r->m_DetailWindowStart = 100000;
  r->m_DetailWindowEnd = 110000;
  r->m_DetailSkipDownTicks = true;
  // This print is outside the window but still fixes today as the 5th, so yesterday's print two
  // lines on reaches the price levels without being filed per second.
  History("IBM", TnSPrint(10.019, 100, 100000));                                           // on the start: out
  // The price is cut to whole cents, not rounded: 10.019 becomes 1001, the level that the 10.01
  // print joins. Rounding would give 1002 and three levels.
  History("IBM", TnSPrint(10.019, 100, 100001));                                           // 1001 cents
  History("IBM", TnSPrint(10.01, 50, 100002, 0x10, 'O'), dov::kTarv5Trade, kTnSYesterday); // another date: in
  History("IBM", TnSPrint(9.99, 70, 105959));                                              // 999 cents
  History("IBM", TnSPrint(10.01, 20, 103000), dov::kTarv5Trade, kTnSToday, 1);             // a down tick: out
  History("IBM", TnSPrint(10.01, 30, 110000));                                             // on the end: out

  ASSERT_EQ(2u, r->m_PriceLevels.size());
  const Strategy_TnS_PriceLevel &low = r->m_PriceLevels.begin()->second;
  EXPECT_EQ(999, low.m_PriceCents) << "ascending by price";
  EXPECT_EQ(70, low.m_TotalQuantity);
  const Strategy_TnS_PriceLevel &high = r->m_PriceLevels.at(1001);
  // 100 + 50; the down tick of 20 and the print on the window's end are missing because the
  // window's ends are exclusive and down ticks are skipped.
  EXPECT_EQ(150, high.m_TotalQuantity);
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{100, 100001}, {50, 100002}}), high.m_Trades);
  EXPECT_EQ((std::map<int32_t, int32_t>{{static_cast<int32_t>(kTnSYesterday), 50}}), r->m_OpeningPrints);
  // 10:30:00 is entry 5400. Skipping down ticks applies to the price levels and not to the day's
  // volume.
  EXPECT_EQ(20, r->GetDay(kTnSToday)->m_Seconds[5400].m_Volume) << "the down tick still counts per second";
}

TEST_F(StrategyTimeAndSalesTest, IntervalsFillTheirMinuteOfTheirDate) {
  // 571 - 540 = 31, the entry for 09:31. The next bar of the same minute replaces its figures and
  // does not add to them.
  m_client->OnHistoricalIntervalTrade("Q", kTnSYesterday, "IBM|Q|30", TnSInterval(571, 1000, 10050, 10.0, 10.1, 10.05));
  m_client->OnHistoricalIntervalTrade("Q", kTnSYesterday, "IBM|Q|30", TnSInterval(571, 400, 0, 0, 0, 0));
  m_client->OnHistoricalIntervalTrade("Q", kTnSYesterday, "IBM|Q|30", TnSInterval(572, 10, 101, 0, 10.2, 0));
  // Minutes off the axis are clamped and not dropped: 0 goes to entry 0 and 1439 to entry 450.
  m_client->OnHistoricalIntervalTrade("Q", kTnSYesterday, "IBM|Q|30", TnSInterval(0, 5, 50, 10, 10, 10));
  m_client->OnHistoricalIntervalTrade("Q", kTnSYesterday, "IBM|Q|30", TnSInterval(1439, 6, 60, 10, 10, 10));
  Strategy_TnS_Security *r = m_client->FindSecurity("IBM");
  ASSERT_EQ(1u, r->m_IntervalDays.size());
  const Strategy_TnS_IntervalDay &d = *r->m_IntervalDays.at(kTnSYesterday);
  // Five bars arrived but only four entries were touched; the counters follow arrivals, so they
  // cannot serve as a number of filled minutes.
  EXPECT_EQ(5, d.m_Count);
  EXPECT_EQ(5, r->m_TradeCount);
  EXPECT_EQ(5, m_client->m_IntervalCount);
  const Strategy_TnS_Interval &e = d.m_Intervals[31];
  EXPECT_EQ(0, e.m_Volume) << "money 0 takes volume and money 0";
  EXPECT_EQ(0.0f, e.m_Money);
  EXPECT_FLOAT_EQ(10.0f, e.m_Low) << "and keeps the prices";
  EXPECT_FLOAT_EQ(10.1f, e.m_High);
  EXPECT_FLOAT_EQ(10.05f, e.m_Last);
  const Strategy_TnS_Interval &next = d.m_Intervals[32];
  EXPECT_EQ(10, next.m_Volume);
  EXPECT_EQ(0.0f, next.m_Low) << "a price of 0 leaves the entry's value";
  EXPECT_FLOAT_EQ(10.2f, next.m_High);
  EXPECT_EQ(5, d.m_Intervals[0].m_Volume) << "before 09:00";
  EXPECT_EQ(6, d.m_Intervals[450].m_Volume) << "after 16:30";
}

// A bar of the service files its volume, traded value, low, high and close.
TEST_F(StrategyTimeAndSalesTest, IntervalFilesTheBarsVolumeValueLowHighAndClose) {
  dov::CTarv5IntervalData bar;
  bar.Key = 600; // 10:00
  bar.IntervalPrice1 = 10;
  bar.IntervalPrice2 = 11;
  bar.IntervalPrice3 = 12;
  bar.IntervalPrice4 = 9;
  bar.IntervalCount1 = 1000;
  // The second count is set to a value of its own so that a mix-up with the volume would show; it
  // appears in none of the filed figures.
  bar.IntervalCount2 = 7;
  bar.IntervalExtra = 10500;
  m_client->OnHistoricalIntervalTrade("Q", kTnSYesterday, "IBM|Q|30", bar);
  const Strategy_TnS_Interval &e = m_client->FindSecurity("IBM")->m_IntervalDays.at(kTnSYesterday)->m_Intervals[60];
  EXPECT_EQ(1000, e.m_Volume);
  EXPECT_FLOAT_EQ(10500.0f, e.m_Money);
  EXPECT_FLOAT_EQ(9.0f, e.m_Low);
  EXPECT_FLOAT_EQ(12.0f, e.m_High);
  EXPECT_FLOAT_EQ(11.0f, e.m_Last);
}

TEST_F(StrategyTimeAndSalesTest, NumbersOutOfRangeAreRefusedWithALine) {
  dov::ScopedTraceLines trace;
  const double nan = std::nan("");
  History("IBM", TnSPrint(10, 100, 100000));
  // Each print breaks one bound. 0x80000000 is one more than an int32 holds, and 21474837.00 is
  // 2147483700 cents, past 2147483647, with the negative price as its mirror. 240000 is no time of
  // day, and 0xFFFFFFFF would turn into -1 as an int32.
  for (const dov::CTarv5Trade &t :
       {TnSPrint(10, 0x80000000u, 100000), TnSPrint(nan, 1, 100000), TnSPrint(21474837.0, 1, 100000),
        TnSPrint(-21474837.0, 1, 100000), TnSPrint(10, 1, 240000), TnSPrint(10, 1, 0xFFFFFFFFu)})
    History("IBM", t);
  // The new trade is valid and the earlier size is not. The correction is refused whole: had the
  // new half been filed, entry 3600 would hold 101.
  History("IBM", TnSAmend(TnSPrint(10, 1, 100000), 10, 0x80000000u, 100000), dov::kTarv5Correction);
  m_client->OnTrade("IBM", TnSPrint(std::numeric_limits<double>::infinity(), 1, 100000), dov::kTarv5Trade, 0);
  m_client->OnHistoricalIntervalTrade("Q", kTnSToday, "IBM|Q|1", TnSInterval(600, 1ull << 31, 1, 1, 1, 1));
  // Traded value is kept as a float, whose largest value is about 3.4e38, so 1e39 does not fit.
  m_client->OnHistoricalIntervalTrade("Q", kTnSToday, "IBM|Q|1", TnSInterval(600, 1, 1e39, 1, 1, 1));
  dov::CTarv5BestQuoteData q;
  q.Price = nan;
  m_client->OnHistoricalBestQuote("Q", kTnSToday, "IBM|Q|1", q, 'A');

  Strategy_TnS_Security *r = m_client->FindSecurity("IBM");
  EXPECT_EQ(1, r->m_TradeCount) << "only the first trade";
  EXPECT_EQ(100, r->GetDay(kTnSToday)->m_Seconds[3600].m_Volume);
  // Refusal comes before the date's interval record is made, so bad bars leave no empty day
  // behind.
  EXPECT_TRUE(r->m_IntervalDays.empty());
  EXPECT_EQ(0, r->m_QuoteCount);
  EXPECT_TRUE(trace.Has("OnHistoricalTrade(\"Q\") trade of [IBM|Q|0105] refused: a number is out of range"));
  EXPECT_TRUE(trace.Has("OnTrade(IBM) trade refused"));
  EXPECT_TRUE(trace.Has("interval 600 of [IBM|Q|1] refused"));
  EXPECT_TRUE(trace.Has("OnHistoricalBestQuote(\"Q\") quote of [IBM|Q|1] refused"));

  // Sums of the day and of a price level never pass their int32.
  const uint32_t half = 1u << 30;
  History("GE", TnSPrint(1, half, 100000));
  History("GE", TnSPrint(1, half, 100001));
  EXPECT_EQ(static_cast<int32_t>(half), Today("GE").m_Seconds[3600].m_Volume);
  EXPECT_EQ(0, Today("GE").m_Seconds[3601].m_Volume);
  EXPECT_EQ(1, m_client->FindSecurity("GE")->m_TradeCount);
  EXPECT_TRUE(trace.Has("trade of [GE] refused: a volume would overflow"));
  Strategy_TnS_Security *f = m_client->FindSecurity("F");
  f->m_DetailWindowStart = 90000;
  f->m_DetailWindowEnd = 160000;
  // The dates differ so that the day's total cannot be the cause: the second print is not filed
  // per second, and the price level at 100 cents alone would overflow.
  History("F", TnSPrint(1, half, 100000), dov::kTarv5Trade, kTnSYesterday);
  History("F", TnSPrint(1, half, 100000), dov::kTarv5Trade, kTnSToday);
  EXPECT_EQ(static_cast<int32_t>(half), f->m_PriceLevels.at(100).m_TotalQuantity);
  EXPECT_EQ(1, f->m_TradeCount) << "the second trade changed nothing";
}

TEST_F(StrategyTimeAndSalesTest, RequestsKeepTheRecordBusyUntilTheirCompletion) {
  dov::ScopedTraceLines trace;
  Strategy_TnS_Security *r = m_client->RequestHistory("IBM");
  ASSERT_EQ(1u, m_client->m_Requests.size());
  // A copy, because completion erases the map entry that owns the key.
  const std::string id = m_client->m_Requests.begin()->first;
  EXPECT_EQ(0u, id.find("NL_")) << id;
  EXPECT_TRUE(r->IsBusy());
  EXPECT_EQ(plat::GetSystemTimeAsFileTime(), r->m_LastRequestTime);
  EXPECT_EQ(1u, SentQueries());

  // While it is outstanding a sales detail only takes side and limit.
  r->m_PriceLevels[100].m_TotalQuantity = 5;
  EXPECT_EQ(nullptr, m_client->RequestSalesDetail("IBM", 100000, 110000, true, 'B', 20.0));
  EXPECT_EQ('B', r->m_IneligibleSide);
  EXPECT_EQ(20.0, r->m_IneligibleLimitPrice);
  EXPECT_EQ(0, r->m_DetailWindowStart);
  EXPECT_EQ(1u, r->m_PriceLevels.size());
  EXPECT_EQ(1u, SentQueries());

  // A completion is matched by its identifier; one that matches nothing must not lower the pending
  // count of any record.
  m_client->OnHistoricalRequestCompletion("NL_unknown", 0, dov::kTarv5RequestComplete);
  EXPECT_TRUE(trace.Has("Strategy_TimeAndSales::OnHistoricalRequestCompletion(\"NL_unknown\") Request_ID unknown!!!"));
  EXPECT_TRUE(r->IsBusy());

  // Moves the clock so that the completion time cannot pass by being equal to the request time.
  m_loop.VirtualClock().AdvanceMs(1000);
  m_client->OnHistoricalRequestCompletion(id, 0, dov::kTarv5RequestComplete);
  EXPECT_FALSE(r->IsBusy());
  EXPECT_EQ(plat::GetSystemTimeAsFileTime(), r->m_LastCompletionTime);
  EXPECT_TRUE(m_client->m_Requests.empty());

  EXPECT_EQ(r, m_client->RequestSalesDetail("IBM", 100000, 110000, true, 's', 20.0));
  EXPECT_EQ(100000, r->m_DetailWindowStart);
  EXPECT_EQ(110000, r->m_DetailWindowEnd);
  EXPECT_TRUE(r->m_DetailSkipDownTicks);
  EXPECT_TRUE(r->m_PriceLevels.empty());
  ASSERT_EQ(2u, SentQueries());
  // Today's window in New York, asked with the listed kind.
  EXPECT_NE(std::string::npos, Queries().back().find("|01052026:1000|01052026:1100")) << Queries().back();
  // The request covers one day, so its date is stored for answers that carry none.
  EXPECT_EQ(kTnSToday, static_cast<uint32_t>(m_client->m_Requests.begin()->second.date));
}

TEST_F(StrategyTimeAndSalesTest, AnswersWithoutADateTakeTheDayTheyAskedFor) {
  dov::ScopedTraceLines trace;
  m_client->RequestSalesDetail("IBM", 100000, 110000, false, 0, 0);
  m_client->RequestHistory("GE");
  std::string detail, history;
  // The map is ordered by identifier, not by time of request, so the two are told apart by symbol.
  for (const auto &[id, request] : m_client->m_Requests)
    (request.security->m_Symbol == "IBM" ? detail : history) = id;

  // 7 is no calendar date, so the trade takes the request's day, the 5th. 10:05:00 is entry 3900
  // and lies inside the requested window, which gives the price level.
  m_client->OnHistoricalTrade(detail, 7, "IBM|" + detail + "|x", TnSPrint(10, 100, 100500), dov::kTarv5Trade, 0);
  EXPECT_EQ(100, Today("IBM").m_Seconds[3900].m_Volume);
  EXPECT_EQ(1u, m_client->FindSecurity("IBM")->m_PriceLevels.size());

  dov::CTarv5BestQuoteData q;
  q.Price = 20;
  q.Time = 100000;
  // Two quotes and the bar after them make three undated answers to one request, against a single
  // log line expected below.
  for (int i = 0; i < 2; ++i)
    m_client->OnHistoricalBestQuote(history, 8, "GE|" + history + "|17|1", q, 'A');
  m_client->OnHistoricalIntervalTrade(history, 8, "GE|" + history + "|17|1", TnSInterval(600, 1, 1, 1, 1, 1));
  Strategy_TnS_Security *ge = m_client->FindSecurity("GE");
  EXPECT_EQ(0, ge->m_QuoteCount) << "an answer spanning days needs its date";
  EXPECT_TRUE(ge->m_IntervalDays.empty());
  size_t lines = 0;
  for (const std::string &l : trace.Lines())
    lines +=
        l.find("the answer to request \"" + history + "\" names no date (8); it is not filed") != std::string::npos;
  EXPECT_EQ(1u, lines) << "once per request";

  // The same request goes on working: an answer that does carry a date is filed even after others
  // were refused.
  m_client->OnHistoricalIntervalTrade(history, kTnSYesterday, "GE|" + history + "|17|1",
                                      TnSInterval(600, 1, 1, 1, 1, 1));
  EXPECT_EQ(1u, ge->m_IntervalDays.count(kTnSYesterday));
}

TEST_F(StrategyTimeAndSalesTest, AnUnansweredRequestExpiresAfterTwoMinutes) {
  dov::ScopedTraceLines trace;
  Strategy_TnS_Security *ibm = m_client->RequestHistory("IBM");
  const std::string id = m_client->m_Requests.begin()->first;
  m_client->OnHistoricalTrade(id, kTnSToday, "IBM|" + id + "|17|1", TnSPrint(10, 100, 100000), dov::kTarv5Trade, 0);
  m_loop.VirtualClock().AdvanceMs(60'000);
  // Not sent at all: still counted, and it expires on its own clock.
  Strategy_TimeAndSales alone(nullptr, m_host);
  Strategy_TnS_Security *ge = alone.RequestHistory("GE");
  alone.RequestHistory("GE");
  EXPECT_EQ(2, ge->m_PendingRequests);
  EXPECT_EQ(2u, alone.m_Requests.size()) << "each unsent request is its own entry";
  EXPECT_TRUE(trace.Has("a historical request for [GE] was not sent (-100)"));

  // 60,000 + 59,999 ms is one short of the limit; the next millisecond makes exactly 120 seconds,
  // which already counts as expired.
  m_loop.VirtualClock().AdvanceMs(59'999);
  m_client->ExpireStaleRequests();
  EXPECT_TRUE(ibm->IsBusy());
  m_loop.VirtualClock().AdvanceMs(1);
  m_client->ExpireStaleRequests();
  alone.ExpireStaleRequests();
  EXPECT_FALSE(ibm->IsBusy());
  EXPECT_EQ(100, Today("IBM").m_Seconds[3600].m_Volume) << "what arrived is kept";
  EXPECT_TRUE(trace.Has("ExpireStaleRequests() request \"" + id + "\" for [IBM] had no answer in 120 seconds"));
  // These requests are only 60 seconds old at this point.
  EXPECT_EQ(2, ge->m_PendingRequests);

  m_loop.VirtualClock().AdvanceMs(60'000);
  alone.ExpireStaleRequests();
  EXPECT_EQ(0, ge->m_PendingRequests);
  EXPECT_TRUE(alone.m_Requests.empty());

  // A late completion is one of an unknown request; the count stays.
  m_client->OnHistoricalRequestCompletion(id, 0, dov::kTarv5RequestComplete);
  // The expiry already took the request off the count; lowering it again here would give -1 and
  // spoil the busy test of the next request.
  EXPECT_EQ(0, ibm->m_PendingRequests);
  EXPECT_TRUE(trace.Has("OnHistoricalRequestCompletion(\"" + id + "\") Request_ID unknown!!!"));
}

TEST_F(StrategyTimeAndSalesTest, OpeningPrintsAskTheFirstMinutesOfThirtyDays) {
  Strategy_TnS_Security *r = m_client->RequestOpeningPrints("MSFT");
  // Thirty separate one-day requests, so the record stays busy until the last of them completes or
  // expires.
  EXPECT_EQ(30, r->m_PendingRequests);
  EXPECT_EQ(30u, SentQueries());
  EXPECT_EQ(93000, r->m_DetailWindowStart);
  EXPECT_EQ(93300, r->m_DetailWindowEnd);
  // From 2025-12-06 through yesterday (UTC), each its own day.
  EXPECT_NE(std::string::npos, Queries().front().find("|12062025:0930|12062025:0933")) << Queries().front();
  EXPECT_NE(std::string::npos, Queries().back().find("|01042026:0930|01042026:0933")) << Queries().back();
  std::set<int32_t> dates;
  for (const auto &[id, request] : m_client->m_Requests)
    dates.insert(request.date);
  // A set drops duplicates, so 30 entries prove 30 different days: 26 in December from the 6th and
  // 4 in January.
  EXPECT_EQ(30u, dates.size());
  EXPECT_EQ(20251206, *dates.begin());
  EXPECT_EQ(20260104, *dates.rbegin());
  // A Nasdaq symbol is asked with the other kind.
  EXPECT_EQ(-1, r->m_ExchangeListed);
}

TEST_F(StrategyTimeAndSalesTest, LiveTradesAreSubscribedOnceAndGivenUpAtTheEnd) {
  Strategy_TnS_Security *r = m_client->SetSideAndLimitPriceForIneligibleVolumeCalculation("IBM", 's', 0);
  EXPECT_TRUE(r->m_LiveTradesSubscribed);
  // 0xC00 is 1024 + 2048, so the comparison looks at the two listing kinds and ignores other bits
  // of the mask.
  EXPECT_EQ(1024u, m_processor->GetClientMask("IBM", m_client.get()) & 0xC00) << "exchange listed";
  m_client->SetSideAndLimitPriceForIneligibleVolumeCalculation("IBM", 'B', 20);
  EXPECT_EQ('B', r->m_IneligibleSide);
  m_client->SetSideAndLimitPriceForIneligibleVolumeCalculation("MSFT", 0, 0);
  EXPECT_EQ(2048u, m_processor->GetClientMask("MSFT", m_client.get()) & 0xC00);

  // An empty symbol is not subscribed and is tried again next time.
  EXPECT_FALSE(m_client->SetSideAndLimitPriceForIneligibleVolumeCalculation("", 0, 0)->m_LiveTradesSubscribed);

  EXPECT_EQ(0, m_client->UnsubscribeTrades("MSFT"));
  EXPECT_FALSE(m_client->FindSecurity("MSFT")->m_LiveTradesSubscribed);
  EXPECT_EQ(0u, m_processor->GetClientMask("MSFT", m_client.get()));

  // Leaves a request outstanding beside the live subscription, so that the client's destruction
  // has both to give up. r must not be used after the reset.
  m_client->RequestHistory("IBM");
  m_client.reset();
  EXPECT_EQ(0u, m_processor->GetClientMask("IBM", nullptr));
  EXPECT_EQ(0u, m_processor->GetRequestCount()) << "the client's requests went with it";
}

TEST_F(StrategyTimeAndSalesTest, AProcessorThatGoesFirstLeavesTheClientSafe) {
  m_client->SetSideAndLimitPriceForIneligibleVolumeCalculation("IBM", 0, 0);
  m_client->RequestHistory("IBM");
  m_processor.reset();
  // Nothing is sent any more, and the client goes without touching it.
  Strategy_TnS_Security *r = m_client->RequestHistory("GE");
  // An unsendable request still counts as pending, so callers see a busy record until the expiry
  // releases it.
  EXPECT_EQ(1, r->m_PendingRequests);
  EXPECT_FALSE(m_client->SetSideAndLimitPriceForIneligibleVolumeCalculation("GE", 0, 0)->m_LiveTradesSubscribed);
  // Destroyed here so that a failure belongs to this test; the fixture's own resets then find both
  // pointers null.
  m_client.reset();
}

TEST_F(StrategyTimeAndSalesTest, RecordsAreFoundByTheirWholeSymbol) {
  // Twenty characters against their first fifteen: a key cut to a fixed length would merge the two
  // records.
  const std::string longSymbol = "ABCDEFGHIJKLMNOPQRST";
  Strategy_TnS_Security *a = m_client->FindSecurity(longSymbol);
  Strategy_TnS_Security *b = m_client->FindSecurity(longSymbol.substr(0, 15));
  EXPECT_NE(a, b);
  // By now the shorter symbol was the last one found, so this also shows that the last-found
  // shortcut compares the whole symbol.
  EXPECT_EQ(a, m_client->FindSecurity(longSymbol));
  EXPECT_EQ(longSymbol, a->m_Symbol);
  EXPECT_EQ(2u, m_client->m_Securities.size());
}

} // namespace
} // namespace qel
