// The VWAP status and commentary windows on the trading day's station: the
// frame's strategy windows are handed to the station's strategies, which
// open and tell them by kind; the windows run on the test surface and the
// day's virtual clock. A Go-Along buy of IBM works an hour of the morning
// against the test router while its status window follows it; a strategy
// deleted under its open windows leaves them without a link.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/document/DocumentModules.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/tools/windows/StrategyCommentary.h"
#include "app/tools/windows/StrategyWindowArea.h"
#include "app/tools/windows/StrategyWindowsStation.h"
#include "app/tools/windows/VwapStatus.h"
#include "app/ui/context/WindowContext.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberText.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/StrategyDay.h"
#include "tests/day/DayScript.h"

namespace {

// Plays a market minute by minute into the station and watches the windows of a VWAP strategy that
// trades in it. HandWindows connects the window station to the slot the strategies use, and
// StartAlong feeds the opening quotes and sets a strategy running. Trade then moves the clock,
// quotes and fills the child orders. Quotes, fills and windows share the station's loop, and the
// running volume, money and last price live in the fixture, so the minutes have to be played in
// order. One test compares the window with the strategy and the graph file; the other deletes the
// strategy while its windows are open.
constexpr int64_t kStatusMinuteMs = 60'000;

// "HHMMSS" of New York milliseconds after midnight.
std::string StatusHhmmss(int64_t ms) {
  // Whole seconds, with the milliseconds dropped: 36,000,000 ms is 36,000 s and gives "100000",
  // while 34,200,000 ms gives "093000".
  const int64_t s = ms / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60));
  return text;
}

std::string StatusMoney(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

class StrategyWindowsStatusTest : public day::StrategyDayTest {
protected:
  // The slot holds a plain pointer to the window station, so it is cleared here, before the
  // windows member is destroyed.
  ~StrategyWindowsStatusTest() override {
    if (auto *slot = Slot())
      slot->SetWindowOpener(nullptr);
  }

  qel::StrategyWindowsSlot *Slot() {
    // Null when there is no document, which lets the destructor run even after a day that failed
    // to start.
    return m_station.Document() ? m_station.Document()->Modules().Find<qel::StrategyWindowsSlot>() : nullptr;
  }

  // The strategies' window station over the test surface, handed to the
  // station's strategies.
  void HandWindows() {
    fakes.services.SetLoop(&m_station.Loop());
    qel::RegisterStrategyWindows(kinds);
    // The callbacks capture the fixture and use its kinds and context when called, so both must
    // outlive the window station. The manager is likewise fetched at each call and not stored.
    windows = std::make_unique<qel::StrategyWindowsStation>(
        qel::StrategyWindowsStation::Kinds{
            .open = [this](const qel::WindowCall &call) { kinds.Open(call, context); },
            .notify = [this](const std::string &kind, qel::WindowNote note,
                             const std::string &argument) { kinds.Notify(kind, context, note, argument); },
            .notifyAll = [this](qel::WindowNote note,
                                const std::string &argument) { kinds.NotifyAll(context, note, argument); }},
        [this] { return Manager(); });
    // The views are offered before the opener is set, so that a window a strategy asks for finds
    // them in the context.
    context.Offer<qel::StrategyWindowSource>(windows.get());
    context.Offer<qel::VwapStatusWindows>(&windows->StatusWindows());
    context.Offer<qel::StrategyCommentaryWindows>(&windows->CommentaryWindows());
    ASSERT_NE(Slot(), nullptr);
    Slot()->SetWindowOpener(windows.get());
  }

  // The quote event of minute m after 09:30: 2,500 shares a minute.
  std::string MarketMinute(int m) {
    // The first minute brings 100,000 shares and each later one 2,500, so after minute 30 the
    // total is 175,000. Each call adds to the totals, so a minute must be asked for once only.
    volume += m == 0 ? 100'000 : 2'500;
    // Moves the price in whole cents between 19.80 and 19.95: minute 1 gives 19.87, minute 2 gives
    // 19.94 and minute 3, where 21 % 16 is 5, gives 19.85. Being computed, the prices are the same
    // in each run.
    last = 19.80 + 0.01 * static_cast<double>((m * 7) % 16);
    // Price times shares, summed. Divided by the total volume it gives the average price that the
    // quote carries as vwap.
    money += (m == 0 ? 100'000 : 2'500) * last;
    char vwap[32];
    std::snprintf(vwap, sizeof vwap, "%.4f", money / volume);
    return "stock IBM bid=" + StatusMoney(last - 0.01) + " ask=" + StatusMoney(last + 0.01) +
           " last=" + StatusMoney(last) + " size=5 vwap=" + vwap + " volume=" + std::to_string(volume) +
           " time=" + StatusHhmmss(m_station.NowMs()) + " open=19.85";
  }
  std::string Quote(const std::string &event) {
    // Wraps the event in a one-line script stamped with the station's present time and runs it at
    // once. Callers take an empty result as success and any other text as the error.
    day::DayScript script;
    std::string error;
    if (!day::ParseDayScript(day::DayTimeText(m_station.NowMs()) + " quote " + event + "\n", script, error))
      return error;
    return script.events.size() == 1 ? m_areas.at(0)->Run(script.events[0], m_station) : "one event expected";
  }
  void Idle(int64_t until) {
    // A time already reached gives a gap of zero or less and returns at once; a negative gap would
    // become a huge limit in the unsigned cast.
    const int64_t gap = until - m_station.NowMs();
    if (gap > 0)
      m_station.Loop().RunUntil([&] { return m_station.NowMs() >= until; }, static_cast<uint64_t>(gap), 2000);
  }

  // A Go-Along buy of 20,000 IBM started at 10:00 after half an hour of
  // market.
  qel::Strategy_VWAP *StartAlong() {
    // Minutes 0 to 30 are 31 quotes, which is why the tests continue with Trade from minute 31.
    for (int m = 0; m <= 30; ++m)
      if (Quote(MarketMinute(m)) != "")
        return nullptr;
    auto made = std::make_unique<qel::StrategyTemplate_VWAP>(Templates());
    EXPECT_TRUE(made->SetName("ALONG10"));
    for (const auto &[key, value] : std::map<std::string, std::string>{{"PercentGoAlong", "10"},
                                                                       {"OrderSize", "100"},
                                                                       {"Price_Mkt_Based_or_Pegged", "1"},
                                                                       {"Destination", "ARCA;"}})
      made->m_Properties.GetProperty(key).Value = value;
    // Refers to the template itself, so it stays usable after the pointer is moved into the
    // manager on the next line.
    qel::StrategyTemplate &source = *made;
    Templates()->AddTemplate(std::move(made));
    parent = PublishParent(961, 20000);
    if (parent == nullptr)
      return nullptr;
    std::unique_ptr<qel::Strategy> strategy = source.CreateStrategy();
    auto *vwap = dynamic_cast<qel::Strategy_VWAP *>(strategy.get());
    qel::Strategy *adopted = Manager()->Adopt(std::move(strategy));
    parent->AddStrategy(*adopted);
    adopted->AssignMasterOrder(*parent);
    // Comes last: the strategy has its owner and its parent order before it starts to run.
    adopted->ChangeState(qel::Strategy::kRunning);
    return vwap;
  }

  // Minutes of market, every child filled whole at the last price.
  void Trade(int from, int to) {
    // Every target time is counted from this one start, so a wait that overshoots does not delay
    // the later minutes. Trade(31, 61) quotes first one minute after the start and last thirty
    // minutes after it.
    const int64_t start = m_station.NowMs();
    for (int m = from; m < to; ++m) {
      Idle(start + (m - from + 1) * kStatusMinuteMs);
      // The quote goes first because it sets last, the price at which the fills below are made.
      ASSERT_EQ(Quote(MarketMinute(m)), "") << "minute " << m;
      qel::tools::TestRouter &router = *m_station.Router(false);
      for (const std::unique_ptr<qel::SlaveOrder> &child : parent->GetSlaves())
        if (child->GetOrder() != nullptr && child->GetLeavesQuantity() > 0)
          router.Fill(router.FindOrder(child->GetOrder()->GetOrderKey()), child->GetLeavesQuantity(), last);
    }
  }

  plat::FakeSurface *StatusSurface() { return fakes.dialogs.OpenSurface(qel::CStrategyVwapStatus::kIdd); }
  // The window is looked up anew on each call and is null once closed, so the result should not be
  // kept across a close.
  qel::CStrategyVwapStatus *StatusWindow() {
    plat::FakeSurface *surface = StatusSurface();
    return surface ? dynamic_cast<qel::CStrategyVwapStatus *>(surface->model()) : nullptr;
  }

  int32_t volume = 0;
  double money = 0;
  double last = 19.90;
  qel::MasterOrder *parent = nullptr;
  plat::FakeWindowServices fakes;
  qel::WindowKinds kinds;
  // Refers to the services in fakes, so fakes has to be declared first.
  qel::WindowContext context{fakes.services};
  std::unique_ptr<qel::StrategyWindowsStation> windows;
};

TEST_F(StrategyWindowsStatusTest, StatusWindowAndGraphFileFollowARunningVwapStrategy) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  ASSERT_NO_FATAL_FAILURE(HandWindows());
  // Switched on before the strategy and its window exist, as the test later reads the graph file.
  dov::WriteIniInt("Strategy", "SaveGraphData", 1);
  qel::Strategy_VWAP *strategy = StartAlong();
  ASSERT_NE(strategy, nullptr);
  // The blotter's status command reaches the strategy's window port.
  strategy->Roles().screens.GetWindows().ShowVwapStatus(strategy->GetKey());
  qel::CStrategyVwapStatus *window = StatusWindow();
  ASSERT_NE(window, nullptr);
  // The strategy keeps the handle of its open status window, which ties the two together.
  EXPECT_EQ(strategy->m_run.m_pStatusWindow, window->GetSafeHwnd());
  plat::FakeSurface &surface = *StatusSurface();
  EXPECT_EQ(surface.GetText(qel::CStrategyVwapStatus::kState), "Running");
  EXPECT_EQ(surface.GetText(qel::CStrategyVwapStatus::kOrderName), parent->GetName());

  ASSERT_NO_FATAL_FAILURE(Trade(31, 61));
  EXPECT_EQ(surface.GetText(qel::CStrategyVwapStatus::kState), "Running");
  // Paused, the strategy's figures hold still; the texts follow within the
  // two-second refresh, the rows and the file within twelve.
  strategy->ChangeState(qel::Strategy::kPausedState);
  // The two waits make 28 seconds, more than two rounds of the twelve-second refresh, so both the
  // texts and the file can catch up with the paused figures.
  Idle(m_station.NowMs() + 15'000);
  Idle(m_station.NowMs() + 13'000);
  const int32_t done = strategy->GetMyExecutedQuantity();
  // Without any executed shares the comparisons below would hold for a strategy that had done
  // nothing.
  ASSERT_GT(done, 0);
  EXPECT_EQ(surface.GetText(qel::CStrategyVwapStatus::kQuantityDone), dov::FormatWholeNumber(done, false));
  EXPECT_EQ(surface.GetText(qel::CStrategyVwapStatus::kState), "Paused");
  const qel::GraphData &graph = window->Graph();
  ASSERT_FALSE(graph.rows.empty());
  int32_t own = 0;
  for (const qel::GraphRow &row : graph.rows)
    own += row.ourVolume;
  // The rows hold shares per minute and the strategy a running total, so the sum must equal the
  // total at the last row. The array starts 30 minutes before minute 0: minute 59 is in slot 89.
  EXPECT_EQ(own,
            strategy->m_perMinute.m_MyCumulativeExecutedByMinute[static_cast<size_t>(graph.rows.back().minute + 30)]);
  // Trading went on to minute 60, so the rows must reach at least minute 59.
  EXPECT_GE(graph.rows.back().minute, 59);
  EXPECT_FALSE(window->LastDrawing().items.empty());

  // The file holds the window's texts and rows as the window shows them.
  std::ifstream in(qel::GraphDataFileName(*strategy), std::ios::binary);
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();
  std::string expected = "OrderName\tOrderDetails\tRunState\tStartTime\tEndTime\tSettingsDisplay\t"
                         "MarketVwapSinceStart\tOurVwapSinceStart\tBetterOrWorse\tMarketVolumeNow\tOurVolumeNow\t"
                         "QuantityInTheMarket\tPercentComplete\tOurPercentOfMarketVolume\n";
  // The order of the ids has to match the column names above, one for one. Each text ends with a
  // tab except the last, which closes the block with three line ends.
  for (int id :
       {qel::CStrategyVwapStatus::kOrderName, qel::CStrategyVwapStatus::kOrderDetails, qel::CStrategyVwapStatus::kState,
        qel::CStrategyVwapStatus::kStartTime, qel::CStrategyVwapStatus::kEndTime, qel::CStrategyVwapStatus::kSettings,
        qel::CStrategyVwapStatus::kMarketAverage, qel::CStrategyVwapStatus::kOwnAverage,
        qel::CStrategyVwapStatus::kBetterOrWorse, qel::CStrategyVwapStatus::kMarketVolume,
        qel::CStrategyVwapStatus::kQuantityDone, qel::CStrategyVwapStatus::kInTheMarket,
        qel::CStrategyVwapStatus::kPercentDone, qel::CStrategyVwapStatus::kPercentOfVolume})
    expected += surface.GetText(id) + (id == qel::CStrategyVwapStatus::kPercentOfVolume ? "\n\n\n" : "\t");
  // The start of the file is compared with the heading and texts, and its end with the rows;
  // whatever stands between them is not checked.
  ASSERT_EQ(text.str().substr(0, expected.size()), expected);
  std::string rows;
  for (const qel::GraphRow &row : graph.rows)
    rows += qel::GraphData::FormatRow(row);
  EXPECT_EQ(text.str().substr(text.str().size() - rows.size()), rows);
}

TEST_F(StrategyWindowsStatusTest, AStrategyDeletedUnderOpenWindowsLeavesThemWithoutALink) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  ASSERT_NO_FATAL_FAILURE(HandWindows());
  qel::Strategy_VWAP *strategy = StartAlong();
  ASSERT_NE(strategy, nullptr);
  // Copied now because the strategy pointer must not be followed after the deletion, while the id
  // is still needed to show that the manager no longer finds it.
  const int32_t id = strategy->GetKey();
  strategy->Roles().screens.GetWindows().ShowVwapStatus(id);
  strategy->ShowCommentary();
  ASSERT_NE(StatusWindow(), nullptr);
  plat::FakeSurface *commentary = fakes.dialogs.OpenSurface(qel::CStrategyCommentaryDisplay::kIdd);
  ASSERT_NE(commentary, nullptr);
  // Two minutes of trading with both windows open, so that they have followed live figures before
  // the strategy goes.
  ASSERT_NO_FATAL_FAILURE(Trade(31, 33));

  Manager()->DeleteStrategy(strategy, false);
  ASSERT_EQ(Manager()->FindStrategyById(id), nullptr);
  EXPECT_TRUE(StatusWindow()->RefreshStopped());
  // The windows stay, and time passing reaches for nothing.
  Idle(m_station.NowMs() + 30'000);
  ASSERT_NE(StatusSurface(), nullptr);
  ASSERT_NE(fakes.dialogs.OpenSurface(qel::CStrategyCommentaryDisplay::kIdd), nullptr);
  // Both windows must still close normally without their strategy, one through its close box and
  // the other through its button.
  StatusSurface()->CloseBox();
  fakes.dialogs.OpenSurface(qel::CStrategyCommentaryDisplay::kIdd)->Click(qel::CStrategyCommentaryDisplay::kClose);
  EXPECT_EQ(StatusSurface(), nullptr);
  EXPECT_EQ(fakes.dialogs.OpenSurface(qel::CStrategyCommentaryDisplay::kIdd), nullptr);
}

} // namespace
