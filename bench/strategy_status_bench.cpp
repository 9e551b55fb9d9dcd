// The VWAP status window's twelve-second refresh for a strategy that worked
// the whole day: a 20,000-share IBM buy at 10.00 from 09:30 to 16:00, with
// the day's market curve filled second by second (about 4 million shares)
// and one own fill of 50 shares every minute, a pause from 12:00 to 12:30.
// Each iteration builds the graph's 390 rows from the strategy
// (CStrategyVwapStatus::BuildGraphData without the file) and the graph's
// draw list for a 900 x 500 plot, into the list the window keeps. The end state is checked: 390 rows, the
// last one holding the day's own total, and a drawing with its pause band.
//
// BM_StatusRefresh: rows and drawing (the figure to keep under 5 ms: the
// UI thread does it every 12 s per open window).
// BM_StatusRows, BM_StatusDrawing: each half alone (report only).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "app/tools/windows/VwapStatus.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "platform/loop/MessageLoop.h"

namespace {

constexpr int32_t kStatusDayVolume = 4'000'000;
constexpr int32_t kStatusOwnPerMinute = 50;

// Makes the virtual loop the process-wide one for as long as this object lives. It is a member
// declared right after the loop and before the host and managers, so it is set before they are
// built and cleared after they are gone, while the loop still exists.
struct StatusLoopInstaller {
  explicit StatusLoopInstaller(plat::ManualLoop &loop) { plat::SetLoop(&loop); }
  ~StatusLoopInstaller() { plat::SetLoop(nullptr); }
};

std::string StatusBenchFolder() {
  char pattern[] = "/tmp/strategy_status_bench_XXXXXX";
  return mkdtemp(pattern) ? std::string(pattern) : std::string("/tmp");
}

// Relative trading weight of minute m after the open, a U-shaped curve: 2.0 at m = 0, 0.6 at
// midday (m = 195) and about 1.99 at m = 389. Callers divide by the sum over the day, so the scale
// itself does not matter.
double StatusDayShape(int m) {
  const double x = (m - 195) / 195.0;
  return 0.6 + 1.4 * x * x;
}

// A finished trading day, built once per benchmark outside the timed loop. The constructor wires
// order, parent and strategy together, then Fill writes the strategy's arrays directly instead of
// replaying market data and fills.
class StatusBenchDay {
public:
  StatusBenchDay() : m_order(&m_record) {
    // 16:05 New York on a Monday: the day is over.
    plat::SystemTime utc{};
    utc.wYear = 2026;
    utc.wMonth = 1;
    utc.wDay = 5;
    // New York is five hours behind UTC in winter, so 21:05 here is 16:05 there.
    utc.wHour = 21;
    utc.wMinute = 5;
    m_loop.VirtualClock().SetUtc(utc);
    m_host.programFolder = m_folder + "/";
    m_order.SetBranch("BR");
    m_order.SetSequence(1);
    m_order.SetSymbol("IBM");
    m_order.SetSide("BUY");
    m_order.SetQuantity(20000);
    m_order.SetPriceText("10.00");
    m_order.SetTimeInForce("DAY");
    m_parent.SetOrder(&m_order);

    qel::StrategyTemplate_VWAP source(&m_templates);
    source.m_Properties.GetProperty("$$Name").Value = "BENCH VWAP";
    auto made = std::make_unique<qel::Strategy_VWAP>(source);
    // Keep the plain pointer before the move: the manager owns the strategy from Adopt on, and
    // this pointer is good until DestroyMembers.
    strategy = made.get();
    m_manager.Adopt(std::move(made));
    // The link is made from both ends, and the parent already has its order by now.
    strategy->AssignMasterOrder(m_parent);
    m_parent.AddStrategy(*strategy);
    Fill();
  }
  ~StatusBenchDay() {
    // Members are destroyed in reverse order, so the order and parent would go before the manager.
    // Ending the strategies here lets them go while the parent they were assigned to is still
    // alive.
    m_manager.DestroyMembers();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  qel::Strategy_VWAP *strategy = nullptr;

private:
  void Fill() {
    qel::Strategy_VWAP &s = *strategy;
    // Sum of the 390 weights, about 416, which turns each weight into a share of the day's volume.
    double total = 0;
    for (int m = 0; m < 390; ++m)
      total += StatusDayShape(m);
    int32_t volume = 0;
    double money = 0;
    // The end is inclusive, giving 23,401 cumulative entries. The closing second would fall in
    // minute 390, so it is clamped to the last weight, 389.
    for (int32_t i = qel::kVwapOpenSecondIndex; i <= qel::kVwapOpenSecondIndex + 390 * 60; ++i) {
      const int m = std::min((i - qel::kVwapOpenSecondIndex) / 60, 389);
      // Shares in one second, rounded down: 4,000,000 * 2.0 / 416 / 60 gives 320 at the open, and
      // 96 at midday. The rounding keeps the day's total near, not exactly at, four million.
      const auto traded = static_cast<int32_t>(kStatusDayVolume * StatusDayShape(m) / total / 60);
      volume += traded;
      money += traded * (10.0 + 0.05 * std::sin(i / 600.0));
      s.m_perSecond.m_MarketCumulativeVolume[i] = volume;
      s.m_perSecond.m_MarketCumulativeMoney[i] = money;
    }
    qel::VwapMinuteArrays &per = s.m_perMinute;
    int32_t own = 0;
    double ownMoney = 0;
    int32_t historical = 0;
    for (int m = 0; m <= 390; ++m) {
      // The minute arrays hold the open at index 30, so m = 0 to 390 fills 30 to 420.
      const size_t k = static_cast<size_t>(m + 30);
      const double price = 10.0 + 0.05 * std::sin((qel::kVwapOpenSecondIndex + m * 60) / 600.0);
      per.m_MinuteHigh[k] = static_cast<float>(price + 0.02);
      per.m_MinuteLow[k] = static_cast<float>(price - 0.02);
      per.m_MinuteLast[k] = static_cast<float>(price);
      // Minutes 150 to 179 after 09:30 are 12:00 to 12:29. They add no fills, so the cumulative
      // figures below repeat through the pause.
      const bool paused = m >= 150 && m < 180;
      per.m_MinuteStateLetters[k] = paused ? 'P' : 'R';
      // The graph's rows start after the strategy's first minute.
      if (!paused && m > 0) {
        own += kStatusOwnPerMinute;
        ownMoney += kStatusOwnPerMinute * price;
        per.m_MyFillPriceHighByMinute[k] = static_cast<float>(price + 0.01);
        per.m_MyFillPriceLowByMinute[k] = static_cast<float>(price - 0.01);
      }
      per.m_MyCumulativeExecutedByMinute[k] = own;
      // Sent stays 100 shares ahead of executed in every minute.
      per.m_MyCumulativeSentByMinute[k] = own + 100;
      per.m_MyCumulativeMoneyByMinute[k] = ownMoney;
      per.m_AggressivenessByMinute[k] = 1.0f + 0.5f * static_cast<float>(m % 7) / 7;
      historical += static_cast<int32_t>(kStatusDayVolume * StatusDayShape(std::min(m, 389)) / total);
      per.m_HistoricalAverageVolumeByMinute[k] = 0;
      per.m_HistoricalCumulativeVolumeByMinute[k] = historical;
    }
    // 390 minutes less 30 paused, at 50 shares each: 18,000. StatusEndState compares the rows' sum
    // with this.
    dayOwn = own;
    s.m_State = qel::Strategy::kDoneState;
    s.m_run.m_Side = 'B';
    s.m_run.m_StartOfThisRun_secondsPastMidnight = qel::kVwapMarketOpen;
    s.m_run.m_StartOfStrategy_secondsPastMidnight = qel::kVwapMarketOpen;
    s.m_RunStartSeconds = qel::kVwapMarketOpen;
    s.m_RunFinishSeconds = qel::kVwapMarketClose;
    // These two indexes must match the last entries the loops above wrote; change them together
    // with the loop bounds.
    s.m_run.m_LastMarketDataIndex = qel::kVwapOpenSecondIndex + 390 * 60;
    s.m_run.m_LastOwnDataMinuteIndex = 420;
  }

public:
  int32_t dayOwn = 0;

private:
  // Declaration order matters from here on: the template manager's initializer uses both the
  // folder and the strategy manager, and the order takes the address of the record.
  std::string m_folder = StatusBenchFolder();
  plat::ManualLoop m_loop;
  StatusLoopInstaller m_installed{m_loop};
  qel::FakeStrategyHost m_host;
  qel::StrategyManager m_manager{qel::RolesOf(m_host)};
  qel::StrategyTemplateManager m_templates{&m_manager, m_folder + "/StrategyTemplates/"};
  qel::OrderData m_record;
  qel::DotOrderImpl m_order;
  qel::MasterOrder m_parent{"S1Q-BR-1", "IBM", "BUY"};
};

qel::VwapGraphFacts StatusFacts(qel::Strategy_VWAP &s) {
  qel::VwapGraphFacts facts;
  facts.name = s.GetName();
  // The same limit as the order's price text, 10.00.
  facts.parentLimit = 10.0;
  facts.participation = s.GetParticipationRatio();
  facts.runStartSeconds = s.m_RunStartSeconds;
  facts.runFinishSeconds = s.m_RunFinishSeconds;
  return facts;
}

// The end state every benchmark checks.
bool StatusEndState(const qel::GraphData &data, const plat::DrawList &drawing, int32_t dayOwn) {
  // The count is tested first, so back() is not reached on an empty list. An exact count also
  // fails if repeated passes pile rows up in the reused data.
  if (data.rows.size() != 390 || data.rows.back().minute != 390)
    return false;
  // Each row holds one minute's own volume, so the sum checks that the cumulative array was split
  // into minutes without loss.
  int32_t own = 0;
  for (const qel::GraphRow &r : data.rows)
    own += r.ourVolume;
  // The hatched shape stands for the pause band, so a drawing without one fails.
  bool hatched = false;
  for (const plat::DrawItem &item : drawing.items)
    hatched = hatched || item.shape == plat::DrawShape::kHatch;
  return own == dayOwn && hatched;
}

void BM_StatusRefresh(benchmark::State &state) {
  StatusBenchDay day;
  qel::GraphData data;
  plat::DrawList drawing;
  const qel::VwapGraphFacts facts = StatusFacts(*day.strategy);
  for (auto _ : state) {
    // Rows come first because the drawing reads them; both outputs are reused from pass to pass.
    qel::BuildVwapGraphRows(*day.strategy, data);
    qel::DrawVwapGraph(data, facts, 900, 500, 700, drawing);
    benchmark::DoNotOptimize(drawing.items.data());
  }
  if (!StatusEndState(data, drawing, day.dayOwn))
    state.SkipWithError("the status graph does not show the day");
  state.counters["items"] = static_cast<double>(drawing.items.size());
}
BENCHMARK(BM_StatusRefresh)->Unit(benchmark::kMillisecond);

void BM_StatusRows(benchmark::State &state) {
  StatusBenchDay day;
  qel::GraphData data;
  for (auto _ : state) {
    qel::BuildVwapGraphRows(*day.strategy, data);
    benchmark::DoNotOptimize(data.rows.data());
  }
  // The drawing is made once, after timing, just so that the shared check can run.
  if (!StatusEndState(data, qel::DrawVwapGraph(data, StatusFacts(*day.strategy), 900, 500, 700), day.dayOwn))
    state.SkipWithError("the status graph does not show the day");
}
BENCHMARK(BM_StatusRows)->Unit(benchmark::kMillisecond);

void BM_StatusDrawing(benchmark::State &state) {
  StatusBenchDay day;
  qel::GraphData data;
  // Rows are built once before the loop, which leaves the drawing alone in the timed part.
  qel::BuildVwapGraphRows(*day.strategy, data);
  const qel::VwapGraphFacts facts = StatusFacts(*day.strategy);
  plat::DrawList drawing;
  for (auto _ : state) {
    qel::DrawVwapGraph(data, facts, 900, 500, 700, drawing);
    benchmark::DoNotOptimize(drawing.items.data());
  }
  if (!StatusEndState(data, drawing, day.dayOwn))
    state.SkipWithError("the status graph does not show the day");
}
BENCHMARK(BM_StatusDrawing)->Unit(benchmark::kMillisecond);

} // namespace
