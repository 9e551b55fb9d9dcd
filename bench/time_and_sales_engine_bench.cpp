// The time-and-sales engine on a busy symbol: a burst of prints inside one
// 100 ms timer tick moved into the list, late prints into a day of a million
// rows, and the export of that day to a file (written in the working folder:
// run from a scratch folder).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <string>

#include "app/marketdata/timesales/TimeAndSalesEngine.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSalesEngine.h"
#include "platform/core/Clock.h"

namespace {

using qel::TimeAndSalesEngine;

constexpr uint32_t kOpen = 93000;
constexpr int kDaySeconds = 6 * 3600 + 1800;

// A live engine of one listed symbol, queried from 04:00 to 20:00 today.
struct LiveEngine {
  explicit LiveEngine(bool keepCurrent) {
    qel::TimeAndSalesQuery q;
    q.symbol = "IBM";
    q.start = q.end = plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5};
    q.start.wHour = 4;
    q.end.wHour = 20;
    q.keepCurrent = keepCurrent;
    q.centerName = "CONSOLIDATED";
    engine.OnShow(q);
    engine.OnHistoricalRequestCompletion(engine.GetTradeRequestId(), 0, dov::kTarv5RequestComplete);
    engine.ProcessResponses(true, false);
  }
  void Trade(uint32_t time, uint32_t size, uint16_t ms = 0) {
    dov::CTarv5Trade t = qel::TnsTrade(time, 150.25, size);
    t.ExtraCode = ms;
    engine.OnTrade("IBM", t, 1, 0);
  }
  // A day of prints, spread evenly from the open, moved into the list.
  void FillDay(size_t rows) {
    for (size_t i = 0; i < rows; ++i)
      Trade(qel::AddSecondsToTimeOfDay(kOpen, static_cast<int>(i * kDaySeconds / rows)), 100 + i % 900);
    engine.ProcessResponses(true, false);
  }

  plat::FakeClock clock; // 09:30 in New York, 2026-01-05
  plat::ScopedClock scoped{clock};
  qel::ScriptedTimeAndSalesFeed feed;
  qel::RecordingTimeAndSalesView view;
  TimeAndSalesEngine engine{&feed, view};
};

// 50,000 prints within one tick, through OnTrade and the tick's pass into
// the list (goal: under 50 ms).
void BM_BurstOfPrintsIntoTheList(benchmark::State &state) {
  const int prints = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto live = std::make_unique<LiveEngine>(true);
    state.ResumeTiming();
    for (int i = 0; i < prints; ++i)
      live->Trade(100000 + (i * 2 / prints), 100, static_cast<uint16_t>(i % 1000));
    live->engine.OnTimer();
    benchmark::DoNotOptimize(live->engine.GetListRowCount());
    state.PauseTiming();
    if (live->engine.GetListRowCount() != static_cast<size_t>(prints))
      state.SkipWithError("not every print was shown");
    live.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * prints);
}
BENCHMARK(BM_BurstOfPrintsIntoTheList)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(10);

// 10,000 late prints anywhere in a day of 1,000,000 shown rows (goal: under
// 100 ms).
void BM_LatePrintsIntoAMillionRowDay(benchmark::State &state) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> second(1, kDaySeconds - 2);
  for (auto _ : state) {
    state.PauseTiming();
    // Without Keep Current nothing is trimmed: the whole day stays.
    auto live = std::make_unique<LiveEngine>(false);
    live->FillDay(1000000);
    state.ResumeTiming();
    for (int i = 0; i < 10000; ++i)
      live->Trade(qel::AddSecondsToTimeOfDay(kOpen, second(random)), 7);
    state.PauseTiming();
    if (live->engine.GetListRowCount() != 1010000)
      state.SkipWithError("not every late print was inserted");
    live.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LatePrintsIntoAMillionRowDay)->Unit(benchmark::kMillisecond)->Iterations(3);

// Save > File of 1,000,000 rows, every batch of 10,000 one timer call.
void BM_ExportOfAMillionRows(benchmark::State &state) {
  const std::string path = "tns_export_bench_" + std::to_string(getpid()) + ".txt";
  auto live = std::make_unique<LiveEngine>(false);
  live->FillDay(1000000);
  live->view.exportPath = path;
  for (auto _ : state) {
    live->engine.OnSaveFile();
    while (live->engine.IsExporting())
      live->engine.OnTimer();
    if (!live->view.boxes.empty())
      state.SkipWithError("the export failed");
  }
  unlink(path.c_str());
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ExportOfAMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
