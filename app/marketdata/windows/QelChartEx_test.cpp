/*
 * Runs chart windows against a recording feed and station, fake window services and a hand-driven
 * clock, so that what a window asks of the outside can be compared as text. A test writes its
 * settings first, because a window reads them while opening, then adds the window, acts on its
 * fake surface and looks at the recorded calls, the saved settings or the drawing list. Bars and
 * trades are handed straight to the window's data object. Timers move on when a test advances the
 * loop.
 */
#include "app/marketdata/windows/QelChartEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/marketdata/windows/QelChartExViews.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/testing/FakeControlKitView.h"
#include "libdov/pubsub/ps5/Tarv5Data.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using QC = CQelChartEx;

// Writes each request down as one line of text instead of answering it with data. Tests compare
// the lines in order, so a change in the sequence of requests shows up as well as a missing one.
class QelChartExTestFeed final : public ChartFeed {
public:
  std::vector<std::string> calls;
  int refuse = 0; // the intraday requests' answer
  // The id is numbered by the length of the log before this call is added: the first request on an
  // empty log gets "I0". Clearing the log therefore starts the numbers again.
  int RequestIntradayBars(std::string &id, const std::string &symbol, unsigned long days, unsigned long bar,
                          dov::CTimeAndSalesClient *) override {
    id = "I" + std::to_string(calls.size());
    calls.push_back("intraday " + symbol + " " + std::to_string(days) + " " + std::to_string(bar));
    return refuse;
  }
  // Daily requests are accepted whatever `refuse` says; the retry test therefore works with an
  // intraday chart.
  int RequestDailyBars(std::string &id, const std::string &symbol, unsigned long days,
                       dov::CTimeAndSalesClient *) override {
    id = "D" + std::to_string(calls.size());
    calls.push_back("daily " + symbol + " " + std::to_string(days));
    return 0;
  }
  // The mask goes into the text because it depends on the symbol's market; the best-quote call
  // below leaves its mask out.
  int SubscribeTrades(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *) override {
    calls.push_back("trades " + symbol + " " + std::to_string(mask));
    return 0;
  }
  int SubscribeBestQuotes(const std::string &symbol, uint32_t, dov::CTimeAndSalesClient *) override {
    calls.push_back("best " + symbol);
    return 0;
  }
  void RemoveClient(dov::CTimeAndSalesClient *) override { calls.push_back("remove"); }
};

// Records what the window hands to the station, in one log across history, hot keys and links.
// Tests that care about one sort of call filter by its first word.
class QelChartExTestStation final : public QelChartStation {
public:
  explicit QelChartExTestStation(ChartFeed &feed) : m_feed(feed) {}
  ChartFeed *ChartDataFeed() override { return &m_feed; }
  // MSFT is the one NASDAQ symbol here; the other symbols take the other branch of the window's
  // market check.
  bool IsNasdaqSymbol(const std::string &symbol) override { return symbol == "MSFT"; }
  void AddToSymbolHistory(const std::string &symbol) override { calls.push_back("history " + symbol); }
  void SendHotKeyOrder(const std::string &key, const std::string &symbol) override {
    calls.push_back("hotkey " + key + " " + symbol);
  }
  void FollowLinkedSymbol(const std::string &linkId, const std::string &symbol) override {
    calls.push_back("link " + linkId + " " + symbol);
  }
  std::vector<std::string> calls;

private:
  ChartFeed &m_feed;
};

// The key is the minute of the day, so 570 stands for 9:30 and 574 for 9:34. The prices go in as
// open, close, high, low, which is not the order of the cursor table.
dov::CTarv5IntervalData QelChartExTestBar(uint16_t minute, double open, double close, double high, double low,
                                          uint64_t volume, double traded) {
  dov::CTarv5IntervalData v;
  v.Key = minute;
  v.IntervalPrice1 = open;
  v.IntervalPrice2 = close;
  v.IntervalPrice3 = high;
  v.IntervalPrice4 = low;
  v.IntervalCount1 = volume;
  v.IntervalExtra = traded;
  return v;
}

// The texts of the drawing list's legend: the subsets in their order.
std::vector<std::string> QelChartExTestLegend(const plat::DrawList &list) {
  std::vector<std::string> labels;
  // Looks at ten legend keys, 20 to 29, and skips those without an item. The fullest case in these
  // tests has eight subsets.
  for (int key = kQelChartLegendKey; key < kQelChartLegendKey + 10; ++key)
    if (const plat::DrawItem *item = list.Find(key))
      labels.push_back(item->text);
  return labels;
}

// Builds the surroundings a chart needs. Members are constructed in the order they are declared,
// so `open` has to come after the services, the station and the kit it is given.
class QelChartExTest : public ::testing::Test {
protected:
  QelChartExTest() {
    plat::SetLoop(&loop);
    fakes.services.SetLoop(&loop);
    // 10:40 in New York on a Tuesday.
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 27, .wHour = 15, .wMinute = 40});
    kit.securities = &securities;
    // Lets an opening by window kind reach the same list that the tests look into through `open`.
    context.Offer<CQelChartExVector>(&open);
    RegisterQelChartWindow(kinds);
  }
  // Takes the symbol first and the link id second, the reverse of AddChart, since most tests have
  // no link.
  QC *Add(const std::string &symbol, const std::string &linkId = "") { return open.AddChart(linkId, symbol); }
  // The cast holds because the windows are made through `fakes.services`, whose surfaces are
  // fakes.
  plat::FakeSurface &SurfaceOf(QC &w) { return static_cast<plat::FakeSurface &>(w.Surface()); }
  const plat::DrawList &Painted(QC &w) { return SurfaceOf(w).control(QC::kChart).draw_list; }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  FakeSecuritiesOf<QuoteSecurity> securities;
  FakeControlKitView kit;
  QelChartExTestFeed feed;
  QelChartExTestStation station{feed};
  WindowKinds kinds;
  // Last: its runner closes the windows still open before the rest goes.
  plat::FakeWindowServices fakes;
  CQelChartExVector open{fakes.services, station, &kit};
  WindowContext context{fakes.services};
};

// The three flags stand for Trend, SMA and VWAP in that order: "0,1,1" leaves Trend out. The four
// prices come first in the legend and Volume last, whatever is switched on.
TEST_F(QelChartExTest, IndicatorsSettingGivesTheSubsetsDrawn) {
  struct Case {
    const char *setting;
    std::vector<std::string> subsets;
    bool smaBox;
  };
  const std::vector<Case> cases = {
      {"1,1,0", {"High", "Low", "Open", "Close", "Trend", "SMA", "Volume"}, true},
      {"0,1,1", {"High", "Low", "Open", "Close", "SMA", "VWAP", "Volume"}, true},
      {"1,1,1", {"High", "Low", "Open", "Close", "Trend", "SMA", "VWAP", "Volume"}, true},
      // A semicolon stops the reading after the first flag (logged).
      {"1;1", {"High", "Low", "Open", "Close", "Trend", "Volume"}, false},
      {"", {"High", "Low", "Open", "Close", "Volume"}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.setting);
    dov::WriteIniString("QelChart", "Indicators", c.setting);
    QC *w = Add("IBM");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(QelChartExTestLegend(Painted(*w)), c.subsets);
    EXPECT_EQ(w->Model().SubsetCount(), static_cast<int>(c.subsets.size()));
    plat::FakeSurface &s = SurfaceOf(*w);
    EXPECT_EQ(s.GetCheck(QC::kSma) == plat::kBstChecked, c.smaBox);
    // The edit for the average's length is shown just while the average itself is on.
    EXPECT_EQ(s.IsVisible(QC::kSmaInterval), c.smaBox);
    // Closing writes the window's flags to the same setting, so the next case has to write its own
    // text before it opens a window.
    s.CloseBox();
  }
  // The window's own flags go back on destruction.
  dov::WriteIniString("QelChart", "Indicators", "0,1,1");
  QC *w = Add("IBM");
  // One click turns the first flag of "0,1,1" on, and the close saves "1,1,1".
  SurfaceOf(*w).Click(QC::kTrend);
  SurfaceOf(*w).CloseBox();
  EXPECT_EQ(dov::GetIniString("QelChart", "Indicators", ""), "1,1,1");
}

// The two single indicator switches are older keys that opening the window removes: reading them
// afterwards gives the default "gone".
TEST_F(QelChartExTest, OpeningReadsTheSettingsAndSubscribesTheSymbol) {
  dov::WriteIniInt("QelChart", "SMAInterval", 3);
  dov::WriteIniInt("QelChart", "ShowTrend", 1);
  dov::WriteIniInt("QelChart", "ShowSMA", 1);
  dov::WriteIniInt("QelChart", "AlwaysOnTop", 1);
  kit.symbolHistory = {"AAPL", "IBM"};
  QC *w = Add("MSFT", "LINK01ABC");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  // The title shows the link id without its first six characters: "LINK01ABC" gives "ABC".
  EXPECT_EQ(s.GetTitle(), "MSFT - Chart - Linked ID ABC");
  // A NASDAQ symbol's data mask.
  EXPECT_EQ(feed.calls, (std::vector<std::string>{"intraday MSFT 2 1", "trades MSFT 2048", "best MSFT"}));
  EXPECT_EQ(station.calls, (std::vector<std::string>{"history MSFT", "link LINK01ABC MSFT"}));
  // MSFT is not in the recent symbols, yet the box lists it once the window has opened with it.
  EXPECT_EQ(s.control(QC::kSymbol).items, (std::vector<std::string>{"AAPL", "IBM", "MSFT"}));
  EXPECT_EQ(s.GetText(QC::kSmaInterval), "3");
  EXPECT_EQ(dov::GetIniString("QelChart", "ShowTrend", "gone"), "gone");
  EXPECT_EQ(dov::GetIniString("QelChart", "ShowSMA", "gone"), "gone");
  EXPECT_TRUE(s.top_most());
  EXPECT_EQ(s.GetCheck(QC::kKeepCurrent), plat::kBstChecked);
  EXPECT_FALSE(s.IsVisible(QC::kMonths));
  EXPECT_EQ(s.GetText(QC::kIntervalLabel), "Minutes");
  EXPECT_EQ(dov::GetIniString("QelChart", "Window0", ""), "0,0,0,0,MSFT,LINK01ABC,0,0,0,0,0,0,1");
  // The pin writes its state on each click.
  s.Click(QC::kPin);
  // The click's work is run through the loop before the window's state is read.
  loop.RunPending();
  EXPECT_FALSE(s.top_most());
  // The default 9 tells a written 0 apart from a key that was not written at all.
  EXPECT_EQ(dov::GetIniInt("QelChart", "AlwaysOnTop", 9), 0);
}

// Six characters is the edge case: nothing is left after the part that the title drops, so the
// "Linked ID" text is omitted too.
TEST_F(QelChartExTest, LinkIdOfSixCharactersOrFewerAddsNothingToTheTitle) {
  QC *w = Add("IBM", "ABCDEF");
  EXPECT_EQ(SurfaceOf(*w).GetTitle(), "IBM - Chart");
}

// The day counts fit 31 days a month plus a lead-in for the average. With an interval of 5, range
// 1 gives 2 * 31 + 7 = 69 and 6 * 31 + 7 = 193; range 2 gives 12 * 31 + 42 = 414 and range 3 gives
// 36 * 31 + 186 = 1302. Months of 0 or 40 are refused and the range's own 6 comes back.
TEST_F(QelChartExTest, RangesRequestTheirDaysAndResetTheControls) {
  struct Case {
    int range;
    std::string months; // typed into the months edit ("" leaves the range's)
    std::string request;
    std::string monthsShown;
  };
  // SMA interval 5 (the default).
  const std::vector<Case> cases = {
      {1, "", "daily IBM 193", "6"},  {2, "", "daily IBM 414", "12"},  {3, "", "daily IBM 1302", "36"},
      {1, "0", "daily IBM 193", "6"}, {1, "40", "daily IBM 193", "6"}, {1, "2", "daily IBM 69", "2"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.range * 100 + static_cast<int>(c.months.size()));
    QC *w = Add("IBM");
    plat::FakeSurface &s = SurfaceOf(*w);
    // The range is chosen before the months are typed, because choosing it puts its own number of
    // months in the edit.
    s.Choose(QC::kRange, c.range);
    if (!c.months.empty()) {
      s.Type(QC::kMonths, c.months);
      s.LeaveFocus(QC::kMonths);
    }
    // Stops here on an empty log, since back() of an empty vector is undefined.
    ASSERT_FALSE(feed.calls.empty());
    EXPECT_EQ(feed.calls.back(), c.request);
    EXPECT_EQ(s.GetText(QC::kMonths), c.monthsShown);
    EXPECT_TRUE(s.IsVisible(QC::kMonths));
    EXPECT_FALSE(s.IsVisible(QC::kKeepCurrent));
    EXPECT_EQ(s.GetCheck(QC::kKeepCurrent), plat::kBstUnchecked);
    EXPECT_EQ(dov::GetIniInt("QelChart", "ComboRange", -1), c.range);
    s.CloseBox();
    // The feed outlives the window of each case, so its log is emptied for the next one.
    feed.calls.clear();
  }
  // Back to IntraDay: the interval is "1" whatever was chosen before.
  QC *w = Add("IBM");
  plat::FakeSurface &s = SurfaceOf(*w);
  // The third entry of the interval list is five minutes. An intraday request is followed by the
  // two live subscriptions, which is why "best IBM" is the last call.
  s.Choose(QC::kInterval, 2);
  EXPECT_EQ(feed.calls.back(), "best IBM");
  EXPECT_EQ(w->BarMinutes(), 5);
  s.Choose(QC::kRange, 2);
  s.Choose(QC::kRange, 0);
  EXPECT_EQ(s.GetCurSel(QC::kInterval), 0);
  EXPECT_EQ(w->BarMinutes(), 1);
  // Third from the end: the trades and best-quote subscriptions come after the bars.
  EXPECT_EQ(feed.calls[feed.calls.size() - 3], "intraday IBM 2 1");
  EXPECT_TRUE(s.IsVisible(QC::kInterval));
}

// A window may open without a symbol; it then asks the feed for nothing until one is entered with
// Return.
TEST_F(QelChartExTest, TypedSymbolIsTrimmedAndListSeparatorsRefused) {
  QC *w = Add("");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_TRUE(feed.calls.empty());
  s.Type(QC::kSymbol, "  IBM  ");
  s.PressKey(plat::kVkReturn);
  EXPECT_EQ(w->Symbol(), "IBM");
  EXPECT_EQ(s.GetText(QC::kSymbol), "IBM");
  EXPECT_EQ(feed.calls.front(), "intraday IBM 2 1");
  // A symbol that would split the saved record asks nothing and keeps the
  // record of the last good one.
  feed.calls.clear();
  s.Type(QC::kSymbol, "IB,M");
  s.PressKey(plat::kVkReturn);
  // The old symbol's client is still taken off the feed, so the window gets no more data for IBM
  // although its record keeps that name.
  EXPECT_EQ(feed.calls, (std::vector<std::string>{"remove"}));
  EXPECT_EQ(dov::GetIniString("QelChart", "Window0", ""), "0,0,0,0,IBM,,0,0,0,0,0,0,1");
}

// While the bars are refused, no live subscription is made, which leaves a single call in the log.
TEST_F(QelChartExTest, RequestRefusedBeforeTheServiceIsUpIsAskedAgain) {
  feed.refuse = -3;
  QC *w = Add("IBM");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(feed.calls, (std::vector<std::string>{"intraday IBM 2 1"}));
  loop.AdvanceMs(500);
  EXPECT_EQ(feed.calls.size(), 1u) << "not before a second";
  loop.AdvanceMs(1000);
  // A retry adds two calls, so the repeated request stands at index 2.
  ASSERT_EQ(feed.calls.size(), 3u);
  EXPECT_EQ(feed.calls[2], "intraday IBM 2 1");
  // Connected: the request goes with the live subscriptions, and stops.
  feed.refuse = 0;
  loop.AdvanceMs(1000);
  EXPECT_EQ(feed.calls.back(), "best IBM");
  const size_t asked = feed.calls.size();
  // Twelve more seconds without a new call show that the retry timer no longer asks.
  loop.AdvanceMs(12000);
  EXPECT_EQ(feed.calls.size(), asked);
}

// The limit comes from the "Expire" setting and is capped: 20 is read as 15. Keys are reused, so
// the chart opened after "B" closes takes "Window1" although "Window2" may be in use.
TEST_F(QelChartExTest, WindowLimitAndKeys) {
  dov::WriteIniInt("QelChart", "Expire", 3);
  EXPECT_NE(Add("A"), nullptr);
  QC *second = Add("B");
  EXPECT_NE(Add("C"), nullptr);
  EXPECT_EQ(Add("D"), nullptr) << "a fourth chart opens nothing";
  EXPECT_TRUE(fakes.prompt.shown().empty()) << "silently";
  EXPECT_EQ(open.size(), 3u);
  // A closed window frees its key for the next chart.
  SurfaceOf(*second).CloseBox();
  EXPECT_EQ(open.size(), 2u);
  // An empty text instead of the default "x" means that the key is still there with a blank
  // record.
  EXPECT_EQ(dov::GetIniString("QelChart", "Window1", "x"), "");
  QC *again = Add("E");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Key(), "Window1");
  dov::WriteIniInt("QelChart", "Expire", 20);
  EXPECT_EQ(CQelChartExVector::GetLimit(), 15);
}

// Field 7 of the record is the range and field 10 the months: 1 and 3 give a daily chart of 3 * 31
// + 7 = 100 days. Field 8 is written back as it was read.
TEST_F(QelChartExTest, LayoutReopensValidRecordsOnly) {
  ChartEntry entry;
  entry.pos = {.left = 10, .top = 20, .right = 610, .bottom = 420};
  entry.symbol = "IBM";
  entry.field7 = 1;
  entry.field8 = 77;
  entry.field10to13 = {3, 0, 0, 0};
  entry.valid = true;
  EXPECT_TRUE(kinds.Open(kChartLayout, context, LayoutOpenEntry<ChartEntry>{.key = "Window4", .entry = entry}).opened);
  QC *w = open.FindByKey("Window4");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Range(), kChartDaily);
  EXPECT_EQ(SurfaceOf(*w).GetText(QC::kMonths), "3");
  EXPECT_EQ(feed.calls.back(), "daily IBM 100");
  EXPECT_EQ(w->FormatRecord(), "10,20,610,420,IBM,,1,77,0,3,0,0,0");
  ChartEntry bad = entry;
  bad.valid = false;
  EXPECT_FALSE(kinds.Open(kChartLayout, context, LayoutOpenEntry<ChartEntry>{.key = "Window5", .entry = bad}).opened);
  const auto count = kinds.Open(kChartLayout, context, LayoutOpenWindows{});
  // One window is counted, so the invalid record opened none.
  EXPECT_EQ(count.code, 1);
  // No input: a new chart of the argument's symbol.
  EXPECT_TRUE(kinds.Open(kQelChartKind, context, std::string("AAPL")).opened);
  EXPECT_EQ(open.size(), 2u);
}

// Closing all windows differs from closing one: the record of a chart with a symbol stays for the
// next start, where a single close blanks it.
TEST_F(QelChartExTest, CloseAllKeepsTheRecordsOfSubscribedWindows) {
  Add("IBM");
  Add("");
  // Written after both windows are open, so the blank text found later can come from the closing
  // alone.
  dov::WriteIniString("QelChart", "Window1", "stale");
  open.CloseAll();
  EXPECT_EQ(open.size(), 0u);
  EXPECT_EQ(dov::GetIniString("QelChart", "Window0", ""), "0,0,0,0,IBM,,0,0,0,0,0,0,1");
  EXPECT_EQ(dov::GetIniString("QelChart", "Window1", "x"), "");
}

// Letters and digits pressed with Alt are taken by the window and become "ALT" plus the character.
// The arrow key is left to others, which the false result says.
TEST_F(QelChartExTest, AltKeysSendHotKeyOrders) {
  QC *w = Add("IBM");
  plat::FakeSurface &s = SurfaceOf(*w);
  // The value of WM_SYSKEYDOWN, the message Windows sends for a key pressed while Alt is down.
  constexpr uint32_t kSysKeyDown = 0x0104;
  auto alt = [&](int key) {
    return static_cast<plat::CWndModel &>(*w).PreTranslateMessage({.message = kSysKeyDown, .virtual_key = key});
  };
  EXPECT_TRUE(alt('B'));
  EXPECT_TRUE(alt('H'));
  EXPECT_TRUE(alt('7'));
  EXPECT_FALSE(alt(plat::kVkLeft));
  // The command reaches the document also without a symbol.
  s.Type(QC::kSymbol, "");
  s.PressKey(plat::kVkReturn);
  EXPECT_TRUE(alt('Z'));
  std::vector<std::string> sent;
  // The log also holds history and link calls from opening, so the orders are picked out by their
  // prefix.
  for (const std::string &call : station.calls)
    if (call.rfind("hotkey", 0) == 0)
      sent.push_back(call);
  // The last text ends in a space because the symbol after it is empty.
  EXPECT_EQ(sent, (std::vector<std::string>{"hotkey ALTB IBM", "hotkey ALTH IBM", "hotkey ALT7 IBM", "hotkey ALTZ "}));
}

// Ten bars from 9:30 to 9:39 are delivered under "I0", the id the feed gave to this window's first
// request. SMA is off, which leaves two indicator curves.
TEST_F(QelChartExTest, BarsAreDrawnAndTheCursorTableFollowsThePointer) {
  dov::WriteIniString("QelChart", "Indicators", "1,0,1");
  QC *w = Add("IBM");
  plat::FakeSurface &s = SurfaceOf(*w);
  for (uint16_t minute = 570; minute < 580; ++minute)
    w->Data().OnHistoricalIntervalTrade("I0", 20260127, "IBM", QelChartExTestBar(minute, 10, 10.5, 11, 9.5, 100, 1025));
  // Taken after the bars have arrived, so the increase below belongs to the completion of the
  // request.
  const int before = s.control(QC::kChart).draw_sets;
  w->Data().OnHistoricalRequestCompletion("I0", 0, 0);
  EXPECT_GT(s.control(QC::kChart).draw_sets, before);
  ASSERT_EQ(w->Model().PointCount(), 10u);
  // Trend and VWAP are one polyline each of ten points.
  int curves = 0;
  for (const plat::DrawItem &item : Painted(*w).items)
    if (item.shape == plat::DrawShape::kPolyline && item.points.size() == 10)
      ++curves;
  EXPECT_EQ(curves, 2);
  // The pointer over the fifth point's span shows point 4.
  const QelChartGeometry g = QelChartGeometryOf(w->Model(), s.GetControlRect(QC::kChart).Width());
  // 4.7 of ten equal spans lies well inside point 4, so cutting to a whole pixel can't move it to
  // a neighbour. Point 4 is minute 574, shown as " 9:34 AM".
  const int x = g.plotLeft + static_cast<int>((g.plotRight - g.plotLeft) * 4.7 / 10);
  s.MouseMove(QC::kChart, x, 100);
  const plat::DrawList &list = Painted(*w);
  ASSERT_NE(list.Find(kQelChartTableKey), nullptr);
  EXPECT_EQ(list.Find(kQelChartTableKey)->text, " 9:34 AM");
  EXPECT_EQ(list.Find(kQelChartTableKey + 1)->text, "H:11.00");
  EXPECT_EQ(list.Find(kQelChartTableKey + 4)->text, "C:10.50");
  EXPECT_EQ(list.Find(kQelChartTableKey + 5)->text, "V:100");
  // A live trade in an existing bar redraws nothing; a new bar does.
  const int sets = s.control(QC::kChart).draw_sets;
  dov::CTarv5Trade trade;
  trade.Price = 10.75;
  trade.Volume = 200;
  // Times are digits of hour, minute and second: 93512 is 9:35:12 and falls in the bar of minute
  // 575. 104015 below is 10:40:15, past the last bar, and adds an eleventh point.
  trade.Time = 93512;
  trade.TradeFlags = 0x10;
  w->Data().OnTrade("IBM", trade, 0, 0);
  EXPECT_EQ(s.control(QC::kChart).draw_sets, sets);
  trade.Time = 104015;
  w->Data().OnTrade("IBM", trade, 0, 0);
  EXPECT_GT(s.control(QC::kChart).draw_sets, sets);
  EXPECT_EQ(w->Model().PointCount(), 11u);
}

// Midnight keeps hour 0 and noon is 12 PM; from 13 on, twelve is taken off. Hours of one digit are
// padded with a space to keep the width.
TEST_F(QelChartExTest, CursorTableTimes) {
  struct Case {
    int hour, minute;
    const char *text;
  };
  const std::vector<Case> cases = {{0, 5, " 0:05 AM"}, {11, 59, "11:59 AM"}, {12, 0, "12:00 PM"}, {13, 5, " 1:05 PM"}};
  for (const Case &c : cases) {
    ChartModel model;
    model.subsetLabels = {"High", "Low", "Open", "Close", "Volume"};
    // One row per subset in the order of the labels, each with a value for the single point.
    model.values = {{2}, {1}, {1.5}, {1.75}, {1234}};
    model.pointLabels = {"01/27/26"};
    model.xValues = {ChartSerialDateTime(20260127, c.hour, c.minute, 0)};
    EXPECT_EQ(QelChartCursorCells(model, 0, true, 2)[0], c.text);
    EXPECT_EQ(QelChartCursorCells(model, 0, false, 2)[0], "01/27/26");
    EXPECT_EQ(QelChartCursorCells(model, 0, true, 2)[5], "V:1,234");
  }
}

// Pick 2 of the menu switches the average on, and the check box and its edit follow. Text and zero
// are both refused and leave the interval at 5.
TEST_F(QelChartExTest, IndicatorMenuAndSmaInterval) {
  dov::WriteIniString("QelChart", "Indicators", "0,0,0");
  QC *w = Add("IBM");
  plat::FakeSurface &s = SurfaceOf(*w);
  fakes.menus.picks = {2};
  s.RightClick(QC::kChart);
  ASSERT_EQ(fakes.menus.shown.size(), 1u);
  EXPECT_EQ(fakes.menus.shown[0][0].label, "Indicators");
  EXPECT_TRUE(w->IndicatorOn(kChartSma));
  EXPECT_EQ(s.GetCheck(QC::kSma), plat::kBstChecked);
  EXPECT_TRUE(s.IsVisible(QC::kSmaInterval));
  // Not a number: the interval shows again; a longer one asks again.
  feed.calls.clear();
  s.Type(QC::kSmaInterval, "abc");
  s.LeaveFocus(QC::kSmaInterval);
  EXPECT_EQ(s.GetText(QC::kSmaInterval), "5");
  EXPECT_TRUE(feed.calls.empty());
  s.Type(QC::kSmaInterval, "0");
  s.LeaveFocus(QC::kSmaInterval);
  EXPECT_EQ(w->SmaInterval(), 5);
  s.Type(QC::kSmaInterval, "9");
  s.LeaveFocus(QC::kSmaInterval);
  EXPECT_EQ(w->SmaInterval(), 9);
  EXPECT_EQ(feed.calls.front(), "remove");
  feed.calls.clear();
  s.Type(QC::kSmaInterval, "4");
  s.LeaveFocus(QC::kSmaInterval);
  EXPECT_EQ(w->SmaInterval(), 4);
  EXPECT_TRUE(feed.calls.empty()) << "a shorter average needs no more history";
}

// The change is last less close, 101.50 - 100 = +1.50, and the volume is shown in hundreds, cut
// down: 123456 gives 1234. Blue means up, red down and black unchanged.
TEST_F(QelChartExTest, QuoteLineShowsTheSecurity) {
  QuoteSecurity &ibm = securities.Add("IBM");
  ibm.last = 101.5;
  ibm.close = 100;
  ibm.bid = 101.4;
  ibm.ask = 101.6;
  ibm.bidSize = 3;
  ibm.askSize = 4;
  ibm.volume = 123456;
  ibm.high = 102;
  ibm.low = 99.5;
  ibm.open = 100.25;
  ibm.tick = 0;
  QC *w = Add("IBM");
  plat::FakeSurface &s = SurfaceOf(*w);
  // Reads the list afresh on each call, because the line is drawn again when the security changes.
  auto color = [&] { return s.control(QC::kQuoteLine).draw_list.items.at(0).text_color; };
  EXPECT_EQ(s.GetText(QC::kQuoteLine), "101.50  +1.50  101.40-101.60  3x4  1234  H:102  L:99.50  O:100.25  CL:100");
  EXPECT_EQ(color(), plat::Rgb(0, 0, 255));
  EXPECT_TRUE(s.IsVisible(QC::kTick));
  // A change shows at once; the next within half a second waits for the
  // timer, and is shown then.
  ibm.last = 99;
  w->Dispatch(kMsgSecurityChanged, 0, 0);
  EXPECT_EQ(s.GetText(QC::kQuoteLine).rfind("99  -1", 0), 0u);
  EXPECT_EQ(color(), plat::Rgb(255, 0, 0));
  // The loop has not moved since the last update, so this change falls within the half second and
  // the old text stays.
  ibm.last = 100;
  w->Dispatch(kMsgSecurityChanged, 0, 0);
  EXPECT_EQ(s.GetText(QC::kQuoteLine).rfind("99  -1", 0), 0u);
  loop.AdvanceMs(1500);
  EXPECT_EQ(s.GetText(QC::kQuoteLine).rfind("100  0", 0), 0u);
  EXPECT_EQ(color(), plat::Rgb(0, 0, 0));
}

} // namespace
} // namespace qel
