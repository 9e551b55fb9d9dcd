/*
 * Drives TimeAndSalesEngine through a scripted feed, a recording view and a fake clock, then
 * compares the rows, totals, message boxes and trace lines it leaves. Most tests take the same
 * path: OnShow sends the request, history and live prints are handed in as callbacks, a completion
 * ends the history, and timer passes merge both into the list. After that the engine is live and
 * OnTrade works on the rows directly. New rows reach the list only on a timer pass, so a test that
 * skips it sees the old list, while late prints and the totals change at once. Prints mostly carry
 * distinct sizes, which makes a lost or doubled print visible in the list and in the total.
 */
#include "app/marketdata/timesales/TimeAndSalesEngine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/marketdata/timesales/testing/FakeTimeAndSalesEngine.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// 2026-01-05, a Monday: the fake clock's 14:30 UTC is 09:30 in New York.
plat::SystemTime NewYorkOn(uint16_t day, uint32_t hhmmss) {
  // Fields not set below stay zero. For 93000 the divisions give hour 9, minute 930 % 100 = 30 and
  // second 0.
  plat::SystemTime t{};
  t.wYear = 2026;
  t.wMonth = 1;
  t.wDay = day;
  t.wHour = static_cast<uint16_t>(hhmmss / 10000);
  t.wMinute = static_cast<uint16_t>(hhmmss / 100 % 100);
  t.wSecond = static_cast<uint16_t>(hhmmss % 100);
  return t;
}

// Holds one engine with its fakes and the helpers that play the service's part. The helpers read
// the request ids from the engine when called, so StartQuery must come before History and
// Complete.
class TimeAndSalesEngineTest : public ::testing::Test {
protected:
  TimeAndSalesEngineTest() : m_scopedClock(m_clock), m_engine(&m_feed, m_view) {}

  // The defaults ask for 09:00 to 16:00 on the fake clock's own day, so a plain Query passes the
  // date and time checks. Trades stay ticked through the struct's default.
  TimeAndSalesQuery Query(const std::string &symbol, uint32_t start = 90000, uint32_t end = 160000, uint16_t day = 5) {
    TimeAndSalesQuery q;
    q.symbol = symbol;
    q.start = NewYorkOn(day, start);
    q.end = NewYorkOn(day, end);
    q.keepCurrent = true;
    q.centerName = "CONSOLIDATED";
    return q;
  }
  // Shows IBM (listed) from 09:00 and answers nothing yet.
  void StartQuery(const std::string &symbol = "IBM") {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test's later
    // checks still run and may fail as a consequence.
    ASSERT_EQ(TimeAndSalesShow::kQuerying, m_engine.OnShow(Query(symbol)));
    ASSERT_FALSE(m_engine.IsLive());
  }
  // Answers under the trade request id the engine holds now, so a print sent after a second
  // StartQuery belongs to the second query.
  void History(uint32_t time, double price, uint32_t size, char centre = 'N', char cond = '@') {
    m_engine.OnHistoricalTrade(m_engine.GetTradeRequestId(), 0, "", TnsTrade(time, price, size, centre, cond), 1, 255);
  }
  // Ends the history as the service would. An option query has two requests open, and both need
  // their completion; the underlying's goes first. With truncated set, the completion value is 1
  // and the data type is the other completion code, which makes the engine add its marker row and
  // its warning.
  void Complete(bool truncated = false) {
    if (!m_engine.GetUnderlyingRequestId().empty())
      m_engine.OnHistoricalRequestCompletion(m_engine.GetUnderlyingRequestId(), 0, dov::kTarv5RequestComplete);
    m_engine.OnHistoricalRequestCompletion(m_engine.GetTradeRequestId(), truncated,
                                           truncated ? dov::kTarv5RequestComplete2 : dov::kTarv5RequestComplete);
  }
  // The symbol is fixed to IBM. Tests of another symbol or of an underlying call OnTrade
  // themselves.
  void Live(uint32_t time, double price, uint32_t size, char centre = 'N', char cond = '@') {
    m_engine.OnTrade("IBM", TnsTrade(time, price, size, centre, cond), 1, 0);
  }
  // Timer passes until the history is in the list and the engine is live.
  void RunTimer(int passes = 20) {
    // Does not move the fake clock, so anything that waits for elapsed time still waits, however
    // many passes run.
    for (int i = 0; i < passes; ++i)
      m_engine.OnTimer();
  }
  // The list from its oldest row: "time size" (sizes tell the prints apart).
  std::vector<std::string> Shown() const {
    // Trimmed rows keep their places as null entries at the front, so the walk starts at the
    // hidden count and also skips nulls. A quote row gives its bid size: sizes 5 ask and 7 bid
    // read as 7.
    std::vector<std::string> out;
    const ShownRows &rows = m_engine.GetShownRows();
    for (size_t i = m_engine.GetHiddenCount(); i < rows.size(); ++i)
      if (const TimeAndSalesRow *r = rows.at(i))
        out.push_back(std::to_string(r->Time()) + " " + std::to_string(r->Is(ROW_QUOTE) ? r->sizeB : r->sizeA));
    return out;
  }

  // The order of these members matters. The clock must exist before it is installed, and the feed
  // and view must be built before the engine and destroyed after it, because the engine keeps a
  // pointer to one and a reference to the other.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scopedClock;
  ScriptedTimeAndSalesFeed m_feed;
  RecordingTimeAndSalesView m_view;
  TimeAndSalesEngine m_engine;
};

TEST_F(TimeAndSalesEngineTest, ShowQueryChecksItsTimesAndAsksTheService) {
  // A start in the first minute after midnight moves to one o'clock.
  ASSERT_EQ(TimeAndSalesShow::kQuerying, m_engine.OnShow(Query("IBM", 30, 160000)));
  EXPECT_EQ(1, m_view.shownStart.wHour);
  // 30 is 00:00:30; one hour later is 01:00:30, written 10030. The range keeps this start, while
  // the request below goes out from 00:59:30.
  EXPECT_EQ(10030u, m_engine.GetRangeStart());
  ASSERT_EQ(1u, m_feed.requests.size());
  const auto &r = m_feed.requests[0];
  EXPECT_EQ(0x400u, r.mask) << "consolidated, listed";
  EXPECT_EQ(0u, r.flags) << "today";
  EXPECT_EQ(0, r.start.wHour) << "the request starts one minute early";
  EXPECT_EQ(59, r.start.wMinute);
  // The fake feed writes a subscription as symbol and decimal mask, so 1024 is the 0x400 of the
  // request.
  EXPECT_EQ((std::vector<std::string>{"IBM 1024"}), m_feed.subscriptions);
  EXPECT_EQ("stock CONSOLIDATED", m_view.remembered);
  EXPECT_FALSE(m_view.controlsEnabled) << "until the history is in";

  // An empty box text means that the engine must show no message at all, not that the text goes
  // unchecked.
  struct Case {
    TimeAndSalesQuery query;
    bool connected;
    TimeAndSalesShow result;
    std::string box;
  };
  // The next three queries differ from a plain one in a single point: no centre chosen, a centre
  // that has no mask for an unlisted symbol, and an earlier day, 2 January.
  TimeAndSalesQuery noCentre = Query("IBM");
  noCentre.centerName.clear();
  TimeAndSalesQuery nyse = Query("MSFT");
  nyse.centerName = "NYSE";
  TimeAndSalesQuery later = Query("IBM", 90000, 160000, 2);
  // The order of the cases matters at the end: the one that gets through comes last, so the newest
  // request after the loop is its own. The case with both the times and the date wrong expects the
  // message about the times, which fixes the order of those two checks.
  const Case cases[] = {
      {Query("IBM", 120000, 110000), true, TimeAndSalesShow::kRefused,
       "TimeAndSales: Your query start time is greater than your query end time. Please set the correct query times."},
      {Query("IBM", 90000, 160000, 6), true, TimeAndSalesShow::kRefused,
       "TimeAndSales: Your query date is a future date. Please set the correct query date."},
      {Query("IBM", 120000, 110000, 6), true, TimeAndSalesShow::kRefused,
       "TimeAndSales: Your query start time is greater than your query end time. Please set the correct query times."},
      {Query("IBM", 100, 110000), true, TimeAndSalesShow::kRefused, ""},
      // Opened at 00:00:41: the start moves to 1:00:41 after an end that
      // leaves nothing to ask for yet, and that is nothing to tell.
      {Query("IBM", 41, 41), true, TimeAndSalesShow::kRefused, ""},
      {Query("IBM"), false, TimeAndSalesShow::kRefused, ""},
      {noCentre, true, TimeAndSalesShow::kRefused, ""},
      {nyse, true, TimeAndSalesShow::kNoCenter, ""},
      {Query(""), true, TimeAndSalesShow::kNoQuery, ""},
      {later, true, TimeAndSalesShow::kQuerying, ""},
  };
  for (const Case &c : cases) {
    m_view.boxes.clear();
    m_feed.connected = c.connected;
    EXPECT_EQ(c.result, m_engine.OnShow(c.query)) << c.query.symbol << " " << c.box;
    EXPECT_EQ(c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box}, m_view.boxes);
    // The successful query above left the controls disabled, so a refused Show has to enable them
    // again; otherwise the user could not correct the query.
    if (c.result != TimeAndSalesShow::kQuerying) {
      EXPECT_TRUE(m_view.controlsEnabled);
    }
  }
  EXPECT_EQ(0x200u, m_feed.requests.back().flags) << "another day";

  // An option follows its underlying, listed or not.
  m_view.underlyings["IBM_CALL_JAN26_150"] = "IBM";
  m_view.underlyings["XYZ_PUT_JAN26_5"] = "XYZ";
  m_feed.subscriptions.clear();
  m_feed.requests.clear();
  ASSERT_EQ(TimeAndSalesShow::kQuerying, m_engine.OnShow(Query("IBM_CALL_JAN26_150")));
  ASSERT_EQ(TimeAndSalesShow::kQuerying, m_engine.OnShow(Query("XYZ_PUT_JAN26_5")));
  // 1073741824 is the option mask, 0x40000000. The underlyings take the consolidated stock masks:
  // 1024 for listed IBM and 2048 for XYZ, which is not listed.
  EXPECT_EQ(
      (std::vector<std::string>{"IBM_CALL_JAN26_150 1073741824", "IBM 1024", "XYZ_PUT_JAN26_5 1073741824", "XYZ 2048"}),
      m_feed.subscriptions);
  // Each option query sends its own request first and the underlying's second, so index 3 is the
  // underlying of the second option.
  ASSERT_EQ(4u, m_feed.requests.size());
  EXPECT_EQ("XYZ", m_feed.requests[3].symbol);
  EXPECT_EQ(m_engine.GetUnderlyingRequestId(), m_feed.requests[3].id);

  // A query the service did not send leaves nothing waiting for an answer.
  m_feed.requestResult = -5;
  EXPECT_EQ(TimeAndSalesShow::kNotSent, m_engine.OnShow(Query("IBM")));
  EXPECT_TRUE(m_engine.GetTradeRequestId().empty());
  EXPECT_TRUE(m_view.controlsEnabled);
}

TEST_F(TimeAndSalesEngineTest, VolumeAndVwapFollowTradesCancelsAndCorrections) {
  StartQuery();
  Complete();
  RunTimer();
  ASSERT_TRUE(m_engine.IsLive());
  Live(100000, 10.00, 100);
  Live(100001, 11.00, 300);
  // (10.00 x 100 + 11.00 x 300) / 400 = 4300 / 400 = 10.75. No timer pass is needed for the sums;
  // the texts in the view follow on the next one.
  EXPECT_DOUBLE_EQ(10.75, m_engine.GetVwap());
  EXPECT_EQ(400u, m_engine.GetTotalVolume());
  RunTimer(1);
  EXPECT_EQ("10.7500", m_view.vwap);
  EXPECT_EQ("400", m_view.total);
  // The default volume percentage is 25, and 25 % of 400 is 100.
  EXPECT_EQ("100", m_view.percent);

  // The cancel names the print by its original time, price and size. Taking 300 at 11.00 out again
  // leaves 100 at 10.00.
  m_engine.OnTrade("IBM", TnsCancel(100001, 11.00, 300), dov::kTarv5Cancel, 255);
  EXPECT_DOUBLE_EQ(10.00, m_engine.GetVwap());
  EXPECT_EQ(100u, m_engine.GetTotalVolume());
  // The cancelled row stays, marked.
  RunTimer(1);
  EXPECT_EQ("CXLED  +  11.00", m_engine.GetListRow(0)->FormatColumn(2));

  // A correction changes the row in place and counts its new values.
  dov::CTarv5Trade fix = TnsCancel(100000, 10.00, 100);
  // The record now carries both sides: TnsCancel filled in the original print, by which the row is
  // found, and these fields hold the values that replace it.
  fix.Price = 10.50;
  fix.Volume = 200;
  fix.MarketCenter = 'N';
  fix.SaleCondition = '@';
  m_engine.OnTrade("IBM", fix, dov::kTarv5Correction, 0);
  // The first print was the only one still counted, so the new 200 at 10.50 make up the whole VWAP
  // and volume. Its row is list row 1, since the cancelled print of 10:00:01 is newer and stays on
  // top.
  EXPECT_DOUBLE_EQ(10.50, m_engine.GetVwap());
  EXPECT_EQ(200u, m_engine.GetTotalVolume());
  EXPECT_EQ("CXL/COR  +  10.50", m_engine.GetListRow(1)->FormatColumn(2));
  EXPECT_EQ("200", m_engine.GetListRow(1)->FormatColumn(4));

  // A cancel of a print never seen is logged and changes no row.
  dov::ScopedTraceLines trace;
  m_engine.OnTrade("IBM", TnsCancel(100000, 99, 7), dov::kTarv5Cancel, 255);
  EXPECT_TRUE(trace.Has("CTimeAndSalesDlg::OnTrade(IBM) Could not find trade to cancel (third pass), orig timestamp "
                        "100000 price 99.000000 volume 7 market center N sale condition @"));
}

TEST_F(TimeAndSalesEngineTest, WhichTradesCountForVwapAndWhichAreShown) {
  struct Case {
    std::string symbol;
    char condition;
    bool vwap;
  };
  m_view.underlyings["IBM_CALL_JAN26_150"] = "IBM";
  // The same sale condition is judged by the kind of symbol: G is left out of the VWAP for a
  // listed stock but counts for an unlisted one and for an option, and M is the reverse for the
  // two stocks.
  const Case cases[] = {{"IBM", 'G', false},
                        {"IBM", 'M', true},
                        {"MSFT", 'M', false},
                        {"MSFT", 'G', true},
                        {"IBM_CALL_JAN26_150", 'G', true}};
  for (const Case &c : cases) {
    // A new query starts the totals from zero, which is why each case can expect exactly 200.
    StartQuery(c.symbol);
    Complete();
    RunTimer();
    m_engine.OnTrade(c.symbol, TnsTrade(100000, 10, 100, 'N', '@'), 1, 0);
    m_engine.OnTrade(c.symbol, TnsTrade(100000, 20, 100, 'N', c.condition), 1, 0);
    EXPECT_EQ(200u, m_engine.GetTotalVolume()) << c.symbol << " " << c.condition;
    // With both prints counted the VWAP is (1000 + 2000) / 200 = 15; with the second left out it
    // stays 10. The volume takes both prints either way.
    EXPECT_DOUBLE_EQ(c.vwap ? 15.0 : 10.0, m_engine.GetVwap()) << c.symbol << " " << c.condition;
  }

  // Out of range, another exchange than the chosen one, not eligible, or
  // filtered: a row in its second at most, never counted nor shown.
  TimeAndSalesQuery chx = Query("IBM", 93000, 160000);
  chx.centerName = "CHX";
  ASSERT_EQ(TimeAndSalesShow::kQuerying, m_engine.OnShow(chx));
  EXPECT_EQ('M', m_engine.GetCenterFilter());
  EXPECT_EQ(0x200000u, m_feed.requests.back().mask);
  Complete();
  RunTimer();
  TradeFilter under50;
  under50.priceOn = true;
  under50.price1 = 50;
  under50.priceOp1 = 'L';
  m_engine.SetTradeFilter(under50);
  // Each of the first four prints fails one test: one second before the range, wrong exchange, not
  // eligible, price 60 against a limit below 50. The sizes 1 to 5 differ, so a total of 5 can only
  // mean that the last print alone was counted.
  m_engine.OnTrade("IBM", TnsTrade(92959, 10, 1, 'M'), 1, 0);
  m_engine.OnTrade("IBM", TnsTrade(100000, 10, 2, 'N'), 1, 0);
  m_engine.OnTrade("IBM", TnsTrade(100000, 10, 3, 'M', '@', false), 1, 0);
  m_engine.OnTrade("IBM", TnsTrade(100000, 60, 4, 'M'), 1, 0);
  m_engine.OnTrade("IBM", TnsTrade(100001, 10, 5, 'M'), 1, 0);
  RunTimer(1);
  EXPECT_EQ((std::vector<std::string>{"100001 5"}), Shown());
  EXPECT_EQ(5u, m_engine.GetTotalVolume());
  EXPECT_EQ(1u, m_engine.GetRowsBySecond().at(92959).trades.size());
  // Three prints came in for 10:00:00 and one of them leaves a row here, although the list shows
  // none of them.
  EXPECT_EQ(1u, m_engine.GetRowsBySecond().at(100000).trades.size());
}

TEST_F(TimeAndSalesEngineTest, HistoryThenBufferedLiveJoinWithoutDoublesOrGaps) {
  StartQuery();
  History(95958, 10, 1);
  History(95959, 10, 2);
  History(100000, 10, 3);
  History(100000, 10, 4);
  History(100000, 10, 5);
  History(100000, 10, 6);
  // Live prints from before the end of the history: buffering began at
  // 09:59:58, so the buffer holds all of 10:00:00 that the history holds.
  Live(95958, 10, 1);
  Live(95959, 10, 2);
  for (uint32_t size : {3, 4, 5, 6, 7, 8})
    Live(100000, 10, size);
  Live(100001, 10, 9);
  // The buffer is keyed by second, so the nine prints make four entries.
  EXPECT_EQ(4u, m_engine.GetPendingLive().size()) << "held back";
  EXPECT_TRUE(m_engine.GetRowsBySecond().count(100001) == 0);
  Complete();
  RunTimer();
  ASSERT_TRUE(m_engine.IsLive());
  EXPECT_TRUE(m_view.controlsEnabled);
  EXPECT_GT(m_view.relayouts, 0);
  EXPECT_EQ((std::vector<std::string>{"95958 1", "95959 2", "100000 3", "100000 4", "100000 5", "100000 6", "100000 7",
                                      "100000 8", "100001 9"}),
            Shown());
  // The buffer starts two seconds before the history ends, so the last second can be compared in
  // full and no re-query is needed.
  EXPECT_FALSE(m_engine.GetAmbiguity().pending);
  // The sizes run from 1 to 9 and add up to 45; a doubled or lost print would change the sum.
  EXPECT_EQ(45u, m_engine.GetTotalVolume()) << "every print once";
  EXPECT_TRUE(m_engine.GetPendingLive().empty());
}

TEST_F(TimeAndSalesEngineTest, AnOverlapInsideTheLastSecondIsSettledByAReQuery) {
  dov::ScopedTraceLines trace;
  StartQuery();
  History(100000, 10, 1); // A
  History(100000, 10, 2); // B
  History(100000, 10, 3); // C
  // Live prints start in the middle of the history's last second. 2 and 3 match the end of the
  // history and are dropped, and 4 is added, but the match could be chance, so the engine also
  // plans to ask for that second again.
  Live(100000, 10, 2);
  Live(100000, 10, 3);
  Live(100000, 10, 4); // D
  Complete();
  RunTimer();
  ASSERT_TRUE(m_engine.IsLive());
  EXPECT_EQ((std::vector<std::string>{"100000 1", "100000 2", "100000 3", "100000 4"}), Shown());
  ASSERT_TRUE(m_engine.GetAmbiguity().pending);
  EXPECT_TRUE(trace.Has("CTimeAndSalesDlg::ProcessResponses() IBM possible trades ambiguity at 10:00:00 "
                        "TradeMergeAmbiguity processing activated"));
  // Later prints and a late one arrive meanwhile.
  Live(100002, 10, 6);
  // This print is older than the one before it, so the settled second must later fit in front of
  // rows that arrived out of order.
  Live(100001, 10, 7);
  RunTimer(1);
  const size_t asked = m_feed.requests.size();
  // The delay is 30000000 units of 100 ns, or three seconds, and must be exceeded: at exactly 3000
  // ms nothing is sent, at 3100 ms the request goes out.
  m_clock.AdvanceMs(3000);
  RunTimer(1);
  ASSERT_EQ(asked, m_feed.requests.size()) << "not before three seconds have passed";
  m_clock.AdvanceMs(100);
  RunTimer(1);
  ASSERT_EQ(asked + 1, m_feed.requests.size());
  const ScriptedTimeAndSalesFeed::Request &re = m_feed.requests.back();
  // The re-query covers the whole minute, 10:00 to 10:01, around the doubtful second.
  EXPECT_EQ(10, re.start.wHour);
  EXPECT_EQ(0, re.start.wMinute);
  EXPECT_EQ(1, re.end.wMinute);
  EXPECT_EQ(0x400u, re.mask);

  // The minute's history holds a print the live feed never gave (X, size 5)
  // between C and D; prints of other seconds are not collected.
  for (uint32_t size : {1, 2, 3, 5, 4})
    m_engine.OnHistoricalTrade(re.id, 0, "", TnsTrade(100000, 10, size), 1, 255);
  // A print of the neighbouring second must be ignored. If it were collected, the trace below
  // would count 6 items instead of 5.
  m_engine.OnHistoricalTrade(re.id, 0, "", TnsTrade(100001, 10, 7), 1, 255);
  m_engine.OnHistoricalRequestCompletion(re.id, 0, dov::kTarv5RequestComplete);
  EXPECT_TRUE(trace.Has("TradeMergeAmbiguity query items 5 stored items 4"));
  EXPECT_FALSE(m_engine.GetAmbiguity().pending);
  // The second takes the order of the re-query, so 5 lands before 4 although 4 was shown first.
  // The rows of later seconds keep their places.
  EXPECT_EQ(
      (std::vector<std::string>{"100000 1", "100000 2", "100000 3", "100000 5", "100000 4", "100001 7", "100002 6"}),
      Shown());
  // 1 + 2 + 3 + 5 + 4 + 7 + 6 = 28: the print that was found late is counted too, and the others
  // are not counted again.
  EXPECT_EQ(28u, m_engine.GetTotalVolume());
}

TEST_F(TimeAndSalesEngineTest, AReQueryWithNothingNewChangesNothing) {
  StartQuery();
  History(100000, 10, 1);
  Live(100000, 10, 1);
  Live(100000, 10, 2);
  Complete();
  RunTimer();
  ASSERT_TRUE(m_engine.GetAmbiguity().pending);
  m_clock.AdvanceMs(3100);
  RunTimer(1);
  const std::string id = m_feed.requests.back().id;
  m_engine.OnHistoricalTrade(id, 0, "", TnsTrade(100000, 10, 1), 1, 255);
  m_engine.OnHistoricalTrade(id, 0, "", TnsTrade(100000, 10, 2), 1, 255);
  m_engine.OnHistoricalRequestCompletion(id, 0, dov::kTarv5RequestComplete);
  EXPECT_FALSE(m_engine.GetAmbiguity().pending);
  EXPECT_EQ((std::vector<std::string>{"100000 1", "100000 2"}), Shown());

  // A re-query the service refuses gives up quietly.
  StartQuery();
  History(100000, 10, 1);
  Live(100000, 10, 1);
  Complete();
  RunTimer();
  ASSERT_TRUE(m_engine.GetAmbiguity().pending);
  // Set only now, because StartQuery needs the feed to accept its own request first.
  m_feed.requestResult = -1;
  m_clock.AdvanceMs(3100);
  RunTimer(1);
  EXPECT_FALSE(m_engine.GetAmbiguity().pending);
}

TEST_F(TimeAndSalesEngineTest, ATruncatedHistoryIsMarkedAndTold) {
  dov::ScopedTraceLines trace;
  StartQuery();
  History(101500, 10, 1);
  m_engine.OnHistoricalTrade(m_engine.GetTradeRequestId(), 0, "", TnsTrade(101502, 10, 2), 1, 255);
  Complete(true);
  RunTimer();
  // Two prints and the marker row. The marker takes the time of the last history print, 10:15:02,
  // and lies on top of it.
  ASSERT_EQ(3u, Shown().size());
  const TimeAndSalesRow *marker = m_engine.GetListRow(0);
  ASSERT_TRUE(marker->Is(ROW_MARKER));
  EXPECT_EQ("Trade Query Resp Truncated", marker->FormatColumn(2));
  EXPECT_EQ(kTimeAndSalesRed, marker->color);
  EXPECT_EQ(101502u, marker->Time());
  EXPECT_EQ((std::vector<std::string>{"TimeAndSales - IBM: Historical trade query response size exceeded limit. "
                                      "Response was truncated at 10:15:2."}),
            m_view.boxes);
  EXPECT_TRUE(trace.Has("CTimeAndSalesDlg::OnTimer() IBM - Historical trade query response size exceeded limit."));
  RunTimer(3);
  EXPECT_EQ(1u, m_view.boxes.size()) << "told once";

  // A completion of an earlier query does not restart the merge.
  m_engine.OnHistoricalRequestCompletion("NL_old", 0, dov::kTarv5RequestComplete);
  EXPECT_TRUE(m_engine.IsLive());
}

TEST_F(TimeAndSalesEngineTest, QuotesMergeIntoBestQuotesAndRepeatsAreDropped) {
  StartQuery();
  Complete();
  RunTimer();
  // The first price and size are the ask and the second the bid, so the list helper reports this
  // quote as 7.
  const dov::CTarv5QuoteData mc{
      .Condition = 'R', .MarketCenter = 'N', .Price1 = 10.2, .Price2 = 10.1, .Size1 = 5, .Size2 = 7, .Time = 100000};
  m_engine.OnQuote("IBM", mc);
  m_engine.OnQuote("IBM", mc);
  // A bid after an ask of the same pass is shown with that ask, green; an
  // ask with no bid known waits.
  m_engine.OnBestQuote("IBM", {.MarketCenter = 'Q', .Price = 10.3, .Size = 3, .Time = 100001}, 'A');
  // The bid brings the waiting ask with it, which is why the list has a row for 10:00:02 but none
  // for 10:00:01.
  m_engine.OnBestQuote("IBM", {.MarketCenter = 'P', .Price = 10.0, .Size = 4, .Time = 100002}, 'B');
  RunTimer(1);
  ASSERT_EQ((std::vector<std::string>{"100000 7", "100002 4"}), Shown());
  const TimeAndSalesRow *both = m_engine.GetListRow(0);
  EXPECT_EQ(10.3, both->priceA);
  EXPECT_EQ(kTimeAndSalesGreen, both->color);
  EXPECT_EQ("10.00/10.30", both->FormatColumn(2));
  // The ask side of the same second joins the bid's row.
  m_engine.OnBestQuote("IBM", {.MarketCenter = 'Q', .Price = 10.3, .Size = 3, .Time = 100002}, 'A');
  EXPECT_EQ(1u, m_engine.GetRowsBySecond().at(100002).quotes.size());
}

TEST_F(TimeAndSalesEngineTest, LateRowsAndHeldBackRows) {
  StartQuery();
  History(100000, 10, 1);
  History(100010, 10, 2);
  Complete();
  RunTimer();
  Live(100020, 10, 3);
  RunTimer(1);
  Live(100005, 10, 4); // late: between
  Live(100010, 10, 5); // late: after the rows of its second
  Live(95959, 10, 6);  // before the first shown row: not inserted
  // No timer pass ran after the late prints, so OnTrade itself put them in place. Waiting for the
  // timer would have appended them after 10:00:20.
  EXPECT_EQ((std::vector<std::string>{"100000 1", "100005 4", "100010 2", "100010 5", "100020 3"}), Shown());

  // Scrolled away, new rows wait until the list is back at the top.
  m_view.atTop = false;
  Live(100030, 10, 7);
  RunTimer(2);
  EXPECT_EQ(5u, Shown().size());
  m_view.atTop = true;
  RunTimer(1);
  EXPECT_EQ(6u, Shown().size());
  // Without Keep Current they wait 300 seconds at most.
  m_view.keepCurrent = false;
  Live(100040, 10, 8);
  RunTimer(2);
  EXPECT_EQ(6u, Shown().size());
  // The pause limit is 3000000000 units of 100 ns, or 300 seconds; the extra 100 ms take the clock
  // past it.
  m_clock.AdvanceMs(300100);
  RunTimer(1);
  EXPECT_EQ(7u, Shown().size());
}

TEST_F(TimeAndSalesEngineTest, LiveRowsKeepTheLastHour) {
  StartQuery();
  Complete();
  RunTimer();
  // 3,700 seconds with a print each, from 09:30:00.
  for (int s = 0; s < 3700; ++s)
    Live(AddSecondsToTimeOfDay(93000, s), 10, 1);
  RunTimer(1);
  // The cut is an hour before the last second, and at least 3,600 seconds stay.
  EXPECT_EQ(3600u, m_engine.GetRowsBySecond().size());
  EXPECT_EQ(3600u, m_engine.GetListRowCount());
  EXPECT_EQ(100u, m_engine.GetHiddenCount());
  EXPECT_EQ(93140u, m_engine.GetRowsBySecond().begin()->first);
  Live(AddSecondsToTimeOfDay(93000, 3700), 10, 1);
  Live(AddSecondsToTimeOfDay(93000, 3701), 10, 1);
  RunTimer(1);
  EXPECT_EQ(3600u, m_engine.GetRowsBySecond().size());
  EXPECT_EQ(3600u, m_engine.GetListRowCount());
  // Two more seconds came in, so two more go out: 3,702 - 3,600 = 102.
  EXPECT_EQ(102u, m_engine.GetHiddenCount());
  EXPECT_EQ(93142u, m_engine.GetRowsBySecond().begin()->first);
  // A trimmed row leaves a null entry and the indexes of the others do not shift, so readers of
  // the shown rows must start at the hidden count or check for null.
  EXPECT_EQ(nullptr, m_engine.GetShownRows().at(0));
  EXPECT_EQ(AddSecondsToTimeOfDay(93000, 3701), m_engine.GetListRow(0)->Time());
}

TEST_F(TimeAndSalesEngineTest, OptionRowsCarryTheUnderlyingsPriceOfTheirSecond) {
  const std::string option = "IBM_CALL_JAN26_150";
  m_view.underlyings[option] = "IBM";
  StartQuery(option);
  const std::string underlying = m_engine.GetUnderlyingRequestId();
  ASSERT_FALSE(underlying.empty());
  m_engine.OnHistoricalTrade(underlying, 0, "", TnsTrade(100000, 150.25, 100), 1, 255);
  // The option trades one second after its underlying, so the row must take the latest price known
  // by then, 150.25, rather than look for a print in its own second.
  m_engine.OnHistoricalTrade(m_engine.GetTradeRequestId(), 0, "", TnsTrade(100001, 2.5, 10, 'C'), 1, 255);
  Complete();
  RunTimer();
  ASSERT_TRUE(m_engine.IsLive());
  ASSERT_EQ((std::vector<std::string>{"100001 10"}), Shown()) << "the underlying's prints are never shown";
  EXPECT_EQ("150.25", m_engine.GetListRow(0)->FormatColumn(3));

  m_engine.OnTrade("IBM", TnsTrade(100005, 151, 100), 1, 0);
  m_engine.OnTrade(option, TnsTrade(100006, 3, 5, 'C'), 1, 0);
  RunTimer(1);
  EXPECT_EQ("151.00", m_engine.GetListRow(0)->FormatColumn(3));
  EXPECT_EQ(1u, m_engine.GetUnderlyingBySecond().count(100005));
  // 10 from the history and 5 live. The underlying's two prints of 100 each supply prices only.
  EXPECT_EQ(15u, m_engine.GetTotalVolume()) << "only the option's prints count";
}

TEST_F(TimeAndSalesEngineTest, RecordsWithTimesNoClockReadsAreRefused) {
  dov::ScopedTraceLines trace;
  StartQuery();
  Complete();
  RunTimer();
  dov::CTarv5Trade lateMs = TnsTrade(100000, 10, 2);
  // ExtraCode carries the milliseconds, and 1500 is past 999. The time itself is valid, so this
  // checks the milliseconds on their own.
  lateMs.ExtraCode = 1500;
  m_engine.OnTrade("IBM", TnsTrade(250000, 10, 1), 1, 0);
  m_engine.OnTrade("IBM", lateMs, 1, 0);
  m_engine.OnQuote("IBM", {.MarketCenter = 'N', .Price1 = 1, .Price2 = 1, .Size1 = 1, .Size2 = 1, .Time = 3000000});
  m_engine.OnHistoricalTrade("NL_x", 0, "", TnsTrade(2560000, 10, 1), 1, 255);
  EXPECT_TRUE(m_engine.GetRowsBySecond().empty());
  EXPECT_EQ(0u, m_engine.GetTotalVolume());
  EXPECT_TRUE(trace.Has("CTimeAndSalesDlg::OnTrade(IBM) refused a record of time 250000.0"));
  EXPECT_TRUE(trace.Has("CTimeAndSalesDlg::OnTrade(IBM) refused a record of time 100000.1500"));
}

// Adds many rows and temporary files to the fixture. The files are deleted in the destructor, so
// they go even when an ASSERT ends the test early.
class TimeAndSalesExportTest : public TimeAndSalesEngineTest {
protected:
  void Fill(int rows) {
    StartQuery();
    Complete();
    RunTimer();
    // Thirty prints share a second, so even 100,001 rows span only 3,334 seconds. That stays under
    // the 3,600 kept while live, and trimming takes none of them.
    for (int i = 0; i < rows; ++i)
      Live(AddSecondsToTimeOfDay(93000, i / 30), 10, 1);
    RunTimer(1);
  }
  std::string Path(const std::string &name) {
    // The process id keeps test processes that run at the same time from writing to the same file.
    const std::string path = ::testing::TempDir() + "tns_export_" + std::to_string(getpid()) + "_" + name;
    m_paths.push_back(path);
    return path;
  }
  ~TimeAndSalesExportTest() override {
    for (const std::string &p : m_paths)
      unlink(p.c_str());
  }
  std::vector<std::string> m_paths;
};

TEST_F(TimeAndSalesExportTest, AFileIsWrittenInBatchesOfTenThousand) {
  Fill(25000);
  m_view.exportPath = Path("ibm.txt");
  // The first batch is written inside this call, and each timer pass writes one more. After one
  // pass 20,000 of the 25,000 rows are out, and the second pass writes the rest and ends the
  // export.
  m_engine.OnSaveFile();
  EXPECT_EQ("IBM.txt", m_view.offeredName);
  EXPECT_TRUE(m_engine.IsExporting());
  EXPECT_FALSE(m_view.controlsEnabled);
  m_engine.OnTimer();
  EXPECT_TRUE(m_engine.IsExporting());
  m_engine.OnTimer();
  EXPECT_FALSE(m_engine.IsExporting()) << "three calls: 10000, 10000, 5000";
  EXPECT_TRUE(m_view.controlsEnabled);
  EXPECT_TRUE(m_view.boxes.empty());
  // Opened as binary so that the \r\n line ends are compared as they were written.
  std::ifstream in(m_view.exportPath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  EXPECT_EQ(25000, std::count(all.begin(), all.end(), '\n'));
  // The file runs from the oldest row to the newest, the reverse of the list on screen. The empty
  // field between price and size is the underlying's price, which a stock does not have.
  EXPECT_EQ("09:30:00.000\tN\t+ \t10.00\t\t1\tReg\tTrade\r\n", all.substr(0, all.find('\n') + 1));
}

TEST_F(TimeAndSalesExportTest, AFailedWriteOrOpenIsToldAndEndsTheExport) {
  Fill(20);
  // On Linux /dev/full can be opened but refuses what is written, while the path in a missing
  // folder cannot be opened at all. Both must end in the same message.
  for (const std::string &path : {std::string("/dev/full"), Path("missing/folder/ibm.txt")}) {
    m_view.boxes.clear();
    m_view.exportPath = path;
    m_engine.OnSaveFile();
    EXPECT_FALSE(m_engine.IsExporting()) << path;
    EXPECT_EQ((std::vector<std::string>{"IBM Query Result - Save To File: Error saving to file."}), m_view.boxes)
        << path;
    EXPECT_TRUE(m_view.controlsEnabled);
  }
  m_view.boxes.clear();
  m_view.cancelSave = true;
  m_engine.OnSaveFile();
  EXPECT_FALSE(m_engine.IsExporting());
  EXPECT_TRUE(m_view.boxes.empty());
}

TEST_F(TimeAndSalesExportTest, ClipboardCopiesAskFirstAboveOneHundredThousandRows) {
  Fill(3);
  m_engine.OnSaveClipboard();
  // Three rows fit into one batch, so the copy is finished before OnSaveClipboard returns.
  EXPECT_EQ(1, m_view.clipboardPuts);
  EXPECT_EQ(3, std::count(m_view.clipboard.begin(), m_view.clipboard.end(), '\n'));
  EXPECT_TRUE(m_view.questions.empty());

  // Yes turns the copy into a save to a file (cancelled here).
  Fill(100001);
  m_view.answerYes = true;
  m_view.cancelSave = true;
  m_engine.OnSaveClipboard();
  ASSERT_EQ(1u, m_view.questions.size());
  EXPECT_EQ(0u, m_view.questions[0].find("IBM Query Result - Copy To Clipboard: You are attempting to copy 100001 "
                                         "rows to the clipboard."));
  EXPECT_EQ("IBM.txt", m_view.offeredName);
  EXPECT_FALSE(m_engine.IsExporting());
  // Still the one put from the small copy: nothing of the large one reached the clipboard.
  EXPECT_EQ(1, m_view.clipboardPuts);
  EXPECT_TRUE(m_view.controlsEnabled);
}

TEST_F(TimeAndSalesExportTest, ACopyOutgrowingItsRoomStopsWithAWarning) {
  StartQuery();
  Complete();
  RunTimer();
  // Lines of more than the hundred characters a row is given.
  for (uint32_t time : {100000, 100001})
    m_engine.OnTrade("IBM", TnsTrade(time, 12345.678901, 1000000, 'N', '@', true, "FTUVXZ"), 1, 0);
  RunTimer(1);
  // Two rows get room for about 200 characters. The first line fits although it is longer than
  // 100, the second no longer does, and the copy ends there with what it has.
  m_engine.OnSaveClipboard();
  EXPECT_EQ((std::vector<std::string>{
                "IBM Query Result - Copy To Clipboard: Not all rows were copied to clipboard, try Save To File."}),
            m_view.boxes);
  EXPECT_EQ(1, std::count(m_view.clipboard.begin(), m_view.clipboard.end(), '\n')) << "the rows gathered so far";
  EXPECT_EQ(0u, m_view.clipboard.find("10:00:00.000\tN\t+ \t12345.678901\t\t1000000\tIntermarket Sweep Order, "));
  EXPECT_FALSE(m_engine.IsExporting());
}

} // namespace
} // namespace qel
