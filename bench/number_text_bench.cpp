// Number and price texts: every blotter row and order text goes through them.
#include <benchmark/benchmark.h>

#include <iterator>

#include "libdov/text/NumberText.h"

namespace {

// Times the number formatters and the price parser, each benchmark cycling through a small fixed
// set of inputs so that its figure averages over mixed shapes. The formatters share this table and
// the loop in RunOverPrices; the parser has its own texts and loop.
const double kPrices[] = {12.5, 0.375, 1234567.891, -2.25, 99.99, 0.0001, 45.123456, 7};

template <typename F> void RunOverPrices(benchmark::State &state, F format) {
  size_t i = 0;
  for (auto _ : state) {
    // The remainder wraps the index: with eight prices, i = 8 takes 12.5 again. DoNotOptimize
    // keeps the otherwise unused result from being discarded.
    benchmark::DoNotOptimize(format(kPrices[i++ % std::size(kPrices)]));
  }
  // kIsRate divides the iteration count by the elapsed time, and one iteration is one call.
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FormatMoney2(benchmark::State &state) {
  RunOverPrices(state, [](double x) { return dov::FormatMoney2(x, true); });
}
void BM_FormatPrice4(benchmark::State &state) {
  RunOverPrices(state, [](double x) { return dov::FormatPrice4(x, false); });
}
void BM_FormatWholeNumber(benchmark::State &state) {
  RunOverPrices(state, [](double x) { return dov::FormatWholeNumber(x, false); });
}
void BM_FormatDecimal(benchmark::State &state) {
  RunOverPrices(state, [](double x) { return dov::FormatDecimal(x, 3, true, true); });
}
void BM_FormatPriceByFlags(benchmark::State &state) {
  // Read once before the loop, so the argument lookup is not timed.
  unsigned flags = static_cast<unsigned>(state.range(0));
  RunOverPrices(state, [flags](double x) {
    char buffer[32];
    return dov::FormatPriceByFlags(x, buffer, sizeof buffer, flags);
  });
}
void BM_FormatPriceTrimmed6(benchmark::State &state) {
  RunOverPrices(state, [](double x) { return dov::FormatPriceTrimmed6(x); });
}
void BM_ParsePriceText(benchmark::State &state) {
  const char *texts[] = {"12 1/2", "3/8", "12.25", "-2 1/2", "1234.5678", "25.10"};
  size_t i = 0;
  for (auto _ : state) {
    // Fresh for each parse, so no call starts from the previous count.
    int used = 0;
    benchmark::DoNotOptimize(dov::ParsePriceText(texts[i++ % std::size(texts)], &used));
  }
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_FormatMoney2);
BENCHMARK(BM_FormatPrice4);
BENCHMARK(BM_FormatWholeNumber);
BENCHMARK(BM_FormatDecimal);
// One run per flag word; 17 and 65 each add one higher bit to bit 0.
BENCHMARK(BM_FormatPriceByFlags)->Arg(0)->Arg(1)->Arg(17)->Arg(65);
BENCHMARK(BM_FormatPriceTrimmed6);
BENCHMARK(BM_ParsePriceText);
