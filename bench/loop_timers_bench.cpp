// An hour of virtual time on the test loop with 300 timers over 30 windows,
// periods from a quarter of a second to a minute, as the station's windows,
// strategies and sessions keep them. Every third timer sets itself again
// from its own tick (the restart a handler does to push its next tick back),
// so the ticks exercise the reset path as well as the periodic one. The
// number of ticks is known beforehand and checked after each hour.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/loop/ManualLoop.h"

namespace {

constexpr int kWindows = 30;
constexpr int kTimersPerWindow = 10;
constexpr uint64_t kHourMs = 3'600'000;
constexpr std::array<uint32_t, 5> kPeriodsMs = {250, 1000, 5000, 15000, 60000};

uint32_t PeriodOf(int window, int timer) { return kPeriodsMs[static_cast<size_t>(window + timer) % kPeriodsMs.size()]; }

void BM_HourOfMixedTimers(benchmark::State &state) {
  uint64_t expected = 0;
  for (int w = 0; w < kWindows; ++w) {
    for (int t = 0; t < kTimersPerWindow; ++t)
      expected += kHourMs / PeriodOf(w, t);
  }
  for (auto _ : state) {
    plat::ManualLoop loop;
    uint64_t ticks = 0;
    std::vector<plat::WindowId> windows;
    for (int w = 0; w < kWindows; ++w) {
      windows.push_back(
          loop.CreateWindow([&loop, &ticks, w](plat::WindowId self, uint32_t message, plat::WParam id, plat::LParam) {
            if (message != plat::kWmTimer)
              return plat::LResult{0};
            ++ticks;
            const int timer = static_cast<int>(id);
            if (timer % 3 == 0)
              loop.SetTimer(self, id, PeriodOf(w, timer));
            return plat::LResult{0};
          }));
      for (int t = 0; t < kTimersPerWindow; ++t)
        loop.SetTimer(windows.back(), static_cast<plat::WParam>(t), PeriodOf(w, t));
    }
    const size_t fired = loop.AdvanceMs(kHourMs);
    if (fired != expected || ticks != expected) {
      state.SkipWithError("the hour fired a wrong number of ticks");
      break;
    }
    benchmark::DoNotOptimize(ticks);
  }
  state.counters["ticks"] = static_cast<double>(expected);
}
BENCHMARK(BM_HourOfMixedTimers)->Unit(benchmark::kMillisecond);

} // namespace
