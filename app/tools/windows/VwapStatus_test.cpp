/*
 * Tests the VWAP status window in three layers: the rows and their export and drawing, the texts,
 * and the window itself over a strategy of the test engine. The first two layers call plain
 * functions on rows built by hand. The window tests share one fixture, which opens the window
 * through the registered kind, with the strategy's key as the argument, and then reads the fake
 * surface. Time moves only when a test advances it, so a refresh is expected only after such a
 * step. The strategy's state has to be set before the open or the advance that should show it.
 */
#include "app/tools/windows/VwapStatus.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/tools/testing/FakeStrategyWindowSource.h"
#include "app/tools/testing/VwapStrategyTest.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

// Builds a row with a market side only. VWAP and close are both the middle of low and high, so
// 10.00 and 10.10 give 10.05. The own fields keep their defaults, and a zero own price stands for
// a minute without an own fill.
GraphRow StatusRow(int minute, float low, float high, char status = 'R') {
  GraphRow r;
  r.minute = minute;
  r.marketLow = low;
  r.marketHigh = high;
  r.marketClose = (low + high) / 2;
  r.marketVwap = (low + high) / 2;
  r.marketVolume = 1000;
  r.status = status;
  return r;
}

// ---- the rows and their export

TEST(VwapStatusGraphDataTest, RowsExportInTheirColumnFormat) {
  GraphRow r;
  r.minute = 31;
  r.marketVwap = 10.12345f;
  r.ourVwap = 10.1f;
  r.marketVolume = 12000;
  r.historicalVolume = 9000;
  r.eligibleVolume = 11000;
  r.ourVolume = 500;
  r.ourOrderQuantity = 600;
  r.ourInMarket = 100;
  r.ourMoney = 5050.5f;
  r.ourHigh = 10.11f;
  r.ourLow = 10.09f;
  r.ourLimit = 10.5f;
  r.marketHigh = 10.2f;
  r.marketLow = 10.0f;
  r.marketClose = 10.15f;
  r.aggressiveness = 1.5f;
  r.status = 'P';
  // Prices print with four decimals and quantities as whole numbers, so 10.12345 becomes 10.1235.
  // The 0 after 100 and the two 0.0000 after the own low are columns this test leaves unset. They
  // pin the place of the fields around them.
  EXPECT_EQ(GraphData::FormatRow(r), "31\t10.1235\t10.1000\t12000\t9000\t11000\t500\t600\t100\t0\t5050.5000\t10.1100\t"
                                     "10.0900\t0.0000\t0.0000\t10.5000\t10.2000\t10.0000\t10.1500\t1.5000\tP\n");
  // A minute the strategy has no letter for keeps the file text.
  r.status = 0;
  // A status of 0 has to come out as a space. A raw NUL character would otherwise end up in the
  // middle of the text file.
  const std::string line = GraphData::FormatRow(r);
  EXPECT_EQ(line.find('\0'), std::string::npos);
  EXPECT_EQ(line.substr(line.size() - 3), "\t \n");

  // Only four of the fourteen texts are set. The ten empty ones between the state and the
  // percentage must still print their tabs, or the last value would slide under a wrong heading.
  VwapStatusTexts texts;
  texts.orderName = "S1Q-BR-1";
  texts.orderDetails = "Buy  5,000  IBM";
  texts.state = "Running";
  texts.percentOfVolume = "4.00%";
  GraphData data;
  data.AddRow(StatusRow(1, 10, 10.1f));
  const std::string file = FormatGraphDataFile(texts, data);
  EXPECT_EQ(file,
            "OrderName\tOrderDetails\tRunState\tStartTime\tEndTime\tSettingsDisplay\tMarketVwapSinceStart\t"
            "OurVwapSinceStart\tBetterOrWorse\tMarketVolumeNow\tOurVolumeNow\tQuantityInTheMarket\tPercentComplete\t"
            "OurPercentOfMarketVolume\n"
            "S1Q-BR-1\tBuy  5,000  IBM\tRunning\t\t\t\t\t\t\t\t\t\t\t4.00%\n\n\n"
            "time_MinutesPast930\tmarket VWAP\tour VWAP\tmarket Volume\tmarket Historical Volume\tmarket Volume "
            "Eligible\tour Volume\tour Order Quantity\tour Quantity In The Market\tour Quantity That Should Be "
            "Deployed By Now\tour Money\tour High\tour Low\tour Price Min\tour Price Max\tour Limit Price\tmarket "
            "High\tmarket Low\tmarket Close\tdynamic Aggressiveness\tstatus\n" +
                GraphData::FormatRow(data.rows[0]));
}

TEST(VwapStatusGraphDataTest, RangesWidenNarrowPricesAndDropOutliers) {
  struct Case {
    const char *name;
    std::vector<GraphRow> rows;
    double bottom;
    double top;
    int first;
    int last;
  };
  // Thirty equal minutes are the base the other long cases change in one place, so a different
  // range can come only from that change.
  std::vector<GraphRow> steady;
  for (int m = 1; m <= 30; ++m)
    steady.push_back(StatusRow(m, 10.00f, 10.10f));
  std::vector<GraphRow> spiked = steady;
  spiked[12].marketHigh = 30; // one bad print far above the rest
  // One minute has own prices from 9.5 to 10.5, and the loop gives the other rows an own low of
  // 9.8. The expected bottom is still 9.5, so a single own extreme counts, while a single market
  // spike to 30 does not.
  std::vector<GraphRow> ownBelow = steady;
  ownBelow[3].ourLow = 9.5f;
  ownBelow[3].ourHigh = 10.5f;
  for (GraphRow &r : ownBelow)
    if (r.ourLow == 0)
      r.ourLow = 9.8f;
  // In the first case the range is one cent around 10.005. Widened to five cents it runs 2.5 cents
  // each way, from 9.98 to 10.03. The minutes widen too: rows at 10 and 12 give an axis from 10 to
  // 15.
  const Case cases[] = {
      {"narrow prices widen to five cents",
       {StatusRow(10, 10.00f, 10.01f), StatusRow(12, 10.00f, 10.01f)},
       9.98,
       10.03,
       10,
       15},
      {"steady", steady, 10.00, 10.10, 1, 30},
      {"a spike does not stretch the top", spiked, 10.00, 10.10, 1, 30},
      {"own fills widen the range", ownBelow, 9.5, 10.5, 1, 30},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    GraphData data;
    for (const GraphRow &r : c.rows)
      data.AddRow(r);
    // The range is worked out from the rows present at this call, so it comes after the last
    // AddRow.
    data.SetMinMax();
    EXPECT_NEAR(data.priceBottom, c.bottom, 1e-4);
    EXPECT_NEAR(data.priceTop, c.top, 1e-4);
    EXPECT_EQ(data.firstMinute, c.first);
    EXPECT_EQ(data.lastMinute, c.last);
  }
}

// What the graph draws of rows: nothing outside its minutes, and the volume
// distributions only with enough volume.
TEST(VwapStatusGraphDataTest, TheGraphDrawsOnlyWhatItsRowsAllow) {
  // Makes one row for each minute from first to last, both included. Own money is the own volume
  // times 10.05, which puts the own VWAP between the own low of 10.04 and the own high of 10.06.
  auto rowsOf = [](int first, int last, int eligible, int own) {
    GraphData data;
    for (int m = first; m <= last; ++m) {
      GraphRow r = StatusRow(m, 10.00f, 10.10f);
      r.eligibleVolume = eligible;
      r.ourVolume = own;
      r.ourHigh = 10.06f;
      r.ourLow = 10.04f;
      r.ourMoney = static_cast<float>(own * 10.05);
      data.AddRow(r);
    }
    return data;
  };
  auto legend = [](const plat::DrawList &list, const std::string &text) {
    for (const plat::DrawItem &item : list.items)
      if (item.text == text)
        return true;
    return false;
  };
  struct Case {
    const char *name;
    GraphData data;
    bool drawn;
    bool distributions;
  };
  // The pairs sit on both sides of each rule. Eligible volume of 1000 is enough for the
  // distributions and 100 is not, and own volume above the eligible volume drops them as well. A
  // row at minute 0 or at minute 661 leaves the whole graph empty, not just that row.
  const Case cases[] = {
      {"a day's morning", rowsOf(1, 60, 1000, 100), true, true},
      {"too little market volume", rowsOf(1, 60, 100, 10), true, false},
      {"more own volume than eligible", rowsOf(1, 60, 1000, 2000), true, false},
      {"from minute 0", rowsOf(0, 60, 1000, 100), false, false},
      {"past minute 660", rowsOf(600, 661, 1000, 100), false, false},
      {"no rows", GraphData{}, false, false},
  };
  const VwapGraphFacts facts{.name = "DAY VWAP", .parentLimit = 10.05, .participation = 0.1, .running = true};
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    const plat::DrawList list = DrawVwapGraph(c.data, facts, 800, 400, 600);
    // The origin is expected in the cases that draw nothing too, so it does not depend on the
    // rows.
    EXPECT_EQ(list.plot_origin, (plat::DrawPoint{50, 550}));
    EXPECT_EQ(!list.items.empty(), c.drawn);
    EXPECT_EQ(legend(list, "Our Volume Distribution"), c.distributions);
    EXPECT_EQ(legend(list, "Our VWAP"), c.drawn);
    for (const plat::DrawItem &item : list.items)
      if (item.shape == plat::DrawShape::kLine && item.pen == plat::Rgb(0, 255, 255) && item.pen_width == 3)
        EXPECT_EQ(item.rect.top, item.rect.bottom); // the parent's limit lies flat
  }
}

TEST(VwapStatusTextsTest, SideWordsAndBetterOrWorse) {
  // Only the codes with a word of their own are translated. Others, the empty one included, come
  // back as they were.
  const std::pair<const char *, const char *> sides[] = {{"BUY", "Buy"}, {"SL", "Sell"}, {"SSHRT", "SSHRT"}, {"", ""}};
  for (auto [side, word] : sides)
    EXPECT_EQ(SideWord(side), word) << side;
  struct Case {
    double market;
    double own;
    char side;
    const char *text;
  };
  // A buyer does better below the market: 10.05 less 10.00 is 5.00 cents. For a seller the same
  // prices are worse. Equal prices, a price of 0 on either side, and a gap of 999 cents (20.00
  // less 10.01) give no text.
  const Case cases[] = {
      {10.05, 10.00, 'B', "5.00 cents Better"},
      {10.00, 10.05, 'B', "5.00 cents Worse"},
      {10.05, 10.00, 'S', "5.00 cents Worse"},
      {10.00, 10.00, 'B', ""},
      {20.00, 10.01, 'B', ""}, // 999 cents and more
      {0, 10, 'B', ""},
      {10, 0, 'B', ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(BetterOrWorseText(c.market, c.own, c.side), c.text) << c.market << " " << c.own << " " << c.side;
}

// ---- the window over a strategy of the engine

class VwapStatusWindowTest : public testing_strategy::VwapStrategyTest {
protected:
  // The fake services get the test's loop before a window opens, so the window's timers run on
  // time the test controls. The two offers are what the window kind finds in the context.
  VwapStatusWindowTest() {
    fakes.services.SetLoop(&m_loop);
    RegisterVwapStatusWindow(kinds);
    context.Offer<StrategyWindowSource>(&source);
    context.Offer<VwapStatusWindows>(&windows);
  }

  // A strategy that ran from 09:45 to 10:15, paused from minute 25 to 30,
  // one own fill a minute from minute 20.
  Strategy_VWAP &DayStrategy() {
    Strategy_VWAP &s = Make({});
    s.m_State = Strategy::kRunning;
    s.m_run.m_Side = 'B';
    s.m_run.m_StartOfStrategy_secondsPastMidnight = kVwapMarketOpen + 15 * 60;
    s.m_run.m_StartOfThisRun_secondsPastMidnight = kVwapMarketOpen + 15 * 60;
    s.m_RunFinishSeconds = kVwapMarketOpen + 45 * 60;
    return s;
  }
  // Fills the arrays the graph reads, which hold running totals and not amounts per minute. Index
  // 30 of the minute arrays is the first minute of the market. Volume grows by 50 each second, so
  // a full minute adds 3000. Own volume grows by 100 a minute from minute 20 and stands at 700
  // after minute 26.
  void FillDay(Strategy_VWAP &s) {
    VwapMinuteArrays &m = s.m_perMinute;
    int32_t volume = 0;
    int32_t own = 0;
    double money = 0;
    for (int minute = 0; minute <= 50; ++minute) {
      const size_t k = static_cast<size_t>(minute + 30);
      m.m_MinuteHigh[k] = 10.10f;
      m.m_MinuteLow[k] = 10.00f;
      m.m_MinuteLast[k] = 10.05f;
      m.m_MinuteStateLetters[k] = minute >= 25 && minute < 30 ? 'P' : 'R';
      if (minute >= 20) {
        own += 100;
        money += 100 * 10.04;
        m.m_MyFillPriceHighByMinute[k] = 10.05f;
        m.m_MyFillPriceLowByMinute[k] = 10.03f;
      }
      m.m_MyCumulativeExecutedByMinute[k] = own;
      m.m_MyCumulativeSentByMinute[k] = own;
      m.m_MyCumulativeMoneyByMinute[k] = money;
      for (int second = 0; second < 60; ++second)
        s.m_perSecond.m_MarketCumulativeVolume[kVwapOpenSecondIndex + minute * 60 + second] = volume += 50;
    }
  }
  plat::FakeSurface *Surface() { return fakes.dialogs.OpenSurface(CStrategyVwapStatus::kIdd); }
  CStrategyVwapStatus *Window() {
    plat::FakeSurface *surface = Surface();
    return surface ? dynamic_cast<CStrategyVwapStatus *>(surface->model()) : nullptr;
  }

  // The context comes last because it is built from fakes and points to source and windows.
  // Members are destroyed in reverse order, so those outlive it.
  plat::FakeWindowServices fakes;
  FakeStrategyWindowSource source{m_manager};
  VwapStatusWindows windows;
  WindowKinds kinds;
  WindowContext context{fakes.services};
};

TEST_F(VwapStatusWindowTest, ShowsTheStrategysTextsAndGraphRows) {
  Strategy_VWAP &s = DayStrategy();
  ASSERT_TRUE(kinds.Open(kVwapStatusKind, context, std::string(std::to_string(s.GetKey()))).opened);
  CStrategyVwapStatus *window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(s.m_run.m_pStatusWindow, window->GetSafeHwnd());
  plat::FakeSurface &surface = *Surface();
  EXPECT_EQ(surface.GetTitle(), s.GetName());
  EXPECT_EQ(surface.GetText(CStrategyVwapStatus::kState), "Running");
  EXPECT_EQ(surface.control(CStrategyVwapStatus::kState).text_color, plat::Rgb(0, 100, 0));
  EXPECT_EQ(surface.GetText(CStrategyVwapStatus::kOrderName), "S1Q-BR-1");
  EXPECT_EQ(surface.GetText(CStrategyVwapStatus::kOrderDetails), "Buy  5,000  IBM  10.00");
  EXPECT_EQ(surface.GetText(CStrategyVwapStatus::kStartTime), "09:45:00");

  FillDay(s);
  window->BuildGraphData();
  const GraphData &data = window->Graph();
  // The start at 09:45 is 15 minutes after the open and the end is 45 minutes after it. The rows
  // therefore begin at minute 16 and end at 45, which makes 30.
  ASSERT_EQ(data.rows.size(), 30u); // minutes 16 to 45
  EXPECT_EQ(data.rows.front().minute, 16);
  EXPECT_EQ(data.rows.back().minute, 45);
  EXPECT_EQ(data.rows.front().marketVolume, 3000);
  // Row 10 is minute 16 + 10. Its own volume is the step between two totals, 100 shares, and its
  // money is 100 times 10.04, or 1004.
  const GraphRow &filled = data.rows[10]; // minute 26
  EXPECT_EQ(filled.ourVolume, 100);
  EXPECT_NEAR(filled.ourVwap, 10.04, 1e-4);
  EXPECT_NEAR(filled.ourMoney, 1004, 1e-3);
  EXPECT_EQ(filled.status, 'P');

  // The pause is one hatched band from its first to its last minute.
  window->DrawGraph();
  int hatches = 0;
  for (const plat::DrawItem &item : window->LastDrawing().items)
    if (item.shape == plat::DrawShape::kHatch) {
      ++hatches;
      EXPECT_LT(item.rect.left, item.rect.right);
      EXPECT_EQ(item.fill, plat::Rgb(220, 220, 220));
    }
  EXPECT_EQ(hatches, 1);
  EXPECT_EQ(surface.control(CStrategyVwapStatus::kGraph).draw_list, window->LastDrawing());
}

TEST_F(VwapStatusWindowTest, GraphDataFileOnlyWithTheSettingOrShiftAtOpen) {
  struct Case {
    const char *name;
    const char *setting; // nullptr: missing
    bool shift;
    bool written;
    int settingAfter;
  };
  const Case cases[] = {
      {"missing: written as 0, no file", nullptr, false, false, 0},
      {"missing, Shift held", nullptr, true, true, 0},
      {"set to 1", "1", false, true, 1},
      {"set to 0", "0", false, false, 0},
  };
  Strategy_VWAP &s = DayStrategy();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes the setting anew, because an open may itself write it and would otherwise
    // change the start of the next case.
    dov::WriteIniString("Strategy", "SaveGraphData", c.setting ? c.setting : "");
    if (!c.setting)
      dov::WriteIniString("Strategy", "SaveGraphData", "2"); // reads as missing
    fakes.keyboard.shift = c.shift;
    const std::string file = GraphDataFileName(s);
    // A file left by an earlier case would look like a fresh one, so it is removed before the
    // open.
    std::remove(file.c_str());
    ASSERT_TRUE(kinds.Open(kVwapStatusKind, context, std::string(std::to_string(s.GetKey()))).opened);
    // The default of -1 tells a key that is still missing from one the open has written as 0.
    EXPECT_EQ(dov::GetIniInt("Strategy", "SaveGraphData", -1), c.settingAfter);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(in.good(), c.written);
    if (c.written) {
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(text.str().rfind("OrderName\tOrderDetails\t", 0), 0u);
      EXPECT_NE(text.str().find("\n\n\ntime_MinutesPast930\t"), std::string::npos);
    }
  }
  // Each open closed the window before: one is left.
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
}

TEST_F(VwapStatusWindowTest, AStrategyThatGoesLeavesTheWindowWithoutLinkOrRefresh) {
  Strategy_VWAP &s = DayStrategy();
  ASSERT_TRUE(kinds.Open(kVwapStatusKind, context, std::string(std::to_string(s.GetKey()))).opened);
  CStrategyVwapStatus *window = Window();
  ASSERT_NE(window, nullptr);
  // The source must stop finding the strategy before the note goes out, so that the window meets
  // the same state in its own lookup.
  source.gone.insert(s.GetKey());
  kinds.Notify("VwapStatus", context, WindowNote::kStrategyGone, std::to_string(s.GetKey()));
  EXPECT_TRUE(window->RefreshStopped());
  EXPECT_TRUE(m_trace.Has("Bad m_pStrategy pointer"));
  // The count is taken after the note, so a lookup made while handling it is not mistaken for a
  // later refresh.
  const int lookups = source.lookups;
  m_loop.AdvanceMs(30'000);
  window->DrawGraph();
  EXPECT_EQ(source.lookups, lookups); // no refresh looks for it again
  EXPECT_TRUE(window->LastDrawing().items.empty());
  EXPECT_NE(Surface(), nullptr); // stays until the user closes it
  Surface()->CloseBox();
  EXPECT_EQ(Surface(), nullptr);

  // A window closed while its strategy lives lets go of it.
  source.gone.clear();
  ASSERT_TRUE(kinds.Open(kVwapStatusKind, context, std::string(std::to_string(s.GetKey()))).opened);
  EXPECT_NE(s.m_run.m_pStatusWindow, 0u);
  Surface()->CloseBox();
  // The strategy keeps the handle of its window, and closing has to reset it to 0 so that it does
  // not point to a window that is gone.
  EXPECT_EQ(s.m_run.m_pStatusWindow, 0u);
  // Not a number, or no strategy: nothing opens.
  EXPECT_FALSE(kinds.Open(kVwapStatusKind, context, std::string("12x")).opened);
  EXPECT_FALSE(kinds.Open(kVwapStatusKind, context, std::string("99999")).opened);
}

TEST_F(VwapStatusWindowTest, TheTimerRefreshesTextsAndStopsOnceDone) {
  Strategy_VWAP &s = DayStrategy();
  ASSERT_TRUE(kinds.Open(kVwapStatusKind, context, std::string(std::to_string(s.GetKey()))).opened);
  plat::FakeSurface &surface = *Surface();
  s.m_State = Strategy::kPausedState;
  // Both the fixture's time and the loop's time move on before the window is expected to show the
  // new state.
  Advance(3);
  m_loop.AdvanceMs(900);
  EXPECT_EQ(surface.GetText(CStrategyVwapStatus::kState), "Paused");
  s.m_State = Strategy::kDoneState;
  Advance(3);
  m_loop.AdvanceMs(900);
  EXPECT_EQ(surface.GetText(CStrategyVwapStatus::kState), "Done");
  // Done: the last texts stay.
  s.m_State = Strategy::kRunning;
  Advance(30);
  m_loop.AdvanceMs(900);
  EXPECT_EQ(surface.GetText(CStrategyVwapStatus::kState), "Done");
}

} // namespace
} // namespace qel
