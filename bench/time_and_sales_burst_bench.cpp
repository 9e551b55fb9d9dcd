// An open time-and-sales window on a busy symbol: a burst of 1,000 live
// prints arrives between two of its 100 ms timer ticks, and the tick moves
// them into the window's list (the model side: the service's callbacks, the
// window's timer, the list's row count and its top row's texts, without a
// screen). The burst must be in the list well inside the tick; the goal is
// under 10 ms in a release build.
#include <benchmark/benchmark.h>

#include <string>

#include "app/marketdata/timesales/TimeAndSalesEngine.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSalesEngine.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/marketdata/windows/TimeAndSalesViews.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace {

constexpr int kBurst = 1000;

class BurstBenchStation final : public qel::TimeAndSalesStation {
public:
  qel::TimeAndSalesFeed *TimeAndSalesService() override { return &feed; }
  qel::Securities *TimeAndSalesSecurities() override { return nullptr; }
  std::string TimeAndSalesUnderlying(const std::string &) override { return {}; }
  void SendTimeAndSalesHotKey(const std::string &, const std::string &) override {}
  std::optional<std::string> ChooseTimeAndSalesExportFile(const std::string &, plat::WindowId) override {
    return std::nullopt;
  }
  qel::ScriptedTimeAndSalesFeed feed;
};

void BM_TimeAndSalesWindowBurstInOneTick(benchmark::State &state) {
  // 10:00 in New York on a Monday.
  plat::FakeClock clock;
  plat::ScopedClock scopedClock(clock);
  clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15});
  plat::ManualLoop loop{clock};
  plat::SetLoop(&loop);
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  BurstBenchStation station;
  qel::CTimeAndSalesDlgVector open;
  qel::CTimeAndSalesDlg *window = open.OpenWindow(std::make_unique<qel::CTimeAndSalesDlg>(
      fakes.services, station, nullptr, open, qel::TimeAndSalesSetup{.key = "Window0"}));
  plat::FakeSurface *surface = fakes.dialogs.OpenSurface(qel::CTimeAndSalesDlg::kIdd);
  if (!window || !surface) {
    state.SkipWithError("the window was not made");
    return;
  }
  // The trader checks "Keep Current", types the symbol and presses Enter;
  // the history comes back empty and the window goes live.
  surface->Click(qel::CTimeAndSalesDlg::kKeepCurrent);
  surface->Type(qel::CTimeAndSalesDlg::kSymbol, "IBM");
  surface->PressKey(plat::kVkReturn);
  qel::TimeAndSalesEngine &engine = window->Engine();
  engine.OnHistoricalRequestCompletion(engine.GetTradeRequestId(), 0, dov::kTarv5RequestComplete);
  loop.AdvanceMs(500);
  if (!engine.IsLive() || !engine.IsLiveSubscribed()) {
    state.SkipWithError("the window did not go live");
    return;
  }

  const uint32_t first = qel::AddSecondsToTimeOfDay(engine.GetRangeStart(), 360);
  int64_t bursts = 0;
  for (auto _ : state) {
    // A new second for every burst, its prints a cent apart.
    const uint32_t second = qel::AddSecondsToTimeOfDay(first, static_cast<int>(bursts));
    for (int i = 0; i < kBurst; ++i) {
      dov::CTarv5Trade trade = qel::TnsTrade(second, 150.00 + (i % 100) * 0.01, 100 + i);
      trade.ExtraCode = static_cast<uint16_t>(i % 1000);
      engine.OnTrade("IBM", trade, 1, 0);
    }
    loop.AdvanceMs(100);
    benchmark::DoNotOptimize(window->Rows().CellText(0, qel::CTimeAndSalesDlg::kColPrice));
    ++bursts;
  }
  // The end state: every print of every burst is in the list, the last one
  // on top, and the totals count them all.
  if (window->Rows().RowCount() != bursts * kBurst)
    state.SkipWithError("the list does not hold every print");
  else if (window->Rows().CellText(0, qel::CTimeAndSalesDlg::kColSize) != std::to_string(100 + kBurst - 1))
    state.SkipWithError("the newest print is not on top");
  else if (engine.GetTotalVolume() == 0)
    state.SkipWithError("the totals did not count the prints");
  state.SetItemsProcessed(bursts * kBurst);
  surface->CloseBox();
  loop.RunPending();
  plat::SetLoop(nullptr);
}
// A burst a second for five minutes of the window's life.
BENCHMARK(BM_TimeAndSalesWindowBurstInOneTick)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
