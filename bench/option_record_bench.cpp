// Every option, future and currency update is decoded into its topic's
// record and handed on to each subscribed station as what changed since its
// last send: encodings of a root with its series (everything, and a
// five-field change since the last send, for the masks of an option and a
// currency subscriber) and decodes of the same payloads, per second on one
// core.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/marketdata/securities/Tarv4Records.h"
#include "app/marketdata/securities/testing/Tarv4Payload.h"

namespace {

constexpr int kSeries = 40;

// A root with its series, each series with a bid, an ask and sizes.
std::string RootWithSeries() {
  qel::Tarv4Payload payload;
  for (int i = 0; i < kSeries; ++i)
    payload.Series("IBM_" + std::string(i % 2 ? "CALL" : "PUT") + "_JAN18_" + std::to_string(100 + i * 5),
                   1.05 + i * 0.1, 1.15 + i * 0.1);
  payload.Num(104, 151.25)
      .Whole(105, 12)
      .Num(106, 151.2)
      .Whole(107, 9)
      .Num(109, 150.1)
      .Num(111, 151.22)
      .Whole(113, 1234567)
      .Text(115, "IBM")
      .Num(124, 150.5)
      .Num(125, 152)
      .Num(126, 149.75)
      .Whole(128, 0x80)
      .Whole(130, 100)
      .Names(0, {"IBM", "IBMX"});
  return payload.Bytes();
}

// Five fields that move on every update.
std::vector<std::string> FiveFieldUpdates() {
  std::vector<std::string> updates;
  for (int i = 0; i < 64; ++i) {
    const double bid = 151 + i * 0.01;
    updates.push_back(qel::Tarv4Payload()
                          .Num(106, bid)
                          .Num(104, bid + 0.02)
                          .Whole(107, 3 + i % 7)
                          .Whole(105, 5 + i % 3)
                          .Num(111, bid + 0.01)
                          .Bytes());
  }
  return updates;
}

void BM_DecodeRootWithSeries(benchmark::State &state) {
  const std::string payload = RootWithSeries();
  qel::Tarv4UpdateCounter counter;
  qel::CTarv4Option record("IBM", counter);
  for (auto _ : state)
    benchmark::DoNotOptimize(record.Decode(payload.data(), static_cast<int32_t>(payload.size()), counter.Next()));
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(payload.size()));
}
BENCHMARK(BM_DecodeRootWithSeries);

void BM_DecodeFiveFieldUpdate(benchmark::State &state) {
  const std::vector<std::string> updates = FiveFieldUpdates();
  qel::Tarv4UpdateCounter counter;
  qel::CTarv4Option record("IBM", counter);
  size_t i = 0;
  for (auto _ : state) {
    const std::string &u = updates[i++ % updates.size()];
    benchmark::DoNotOptimize(record.Decode(u.data(), static_cast<int32_t>(u.size()), counter.Next()));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeFiveFieldUpdate);

// Arg 0: since 0 (a new subscriber gets everything); arg 1: since the
// update before the last (a five-field change). Mask 0xFF as an option
// window subscribes, 0x40 as a plain option quote.
void BM_EncodeRootWithSeries(benchmark::State &state) {
  const std::string payload = RootWithSeries();
  const std::vector<std::string> updates = FiveFieldUpdates();
  qel::Tarv4UpdateCounter counter;
  qel::CTarv4Option record("IBM", counter);
  record.Decode(payload.data(), static_cast<int32_t>(payload.size()), counter.Next());
  const uint32_t since = state.range(0) ? counter.Current() : 0;
  record.Decode(updates[0].data(), static_cast<int32_t>(updates[0].size()), counter.Next());
  const uint32_t mask = static_cast<uint32_t>(state.range(1));
  std::string out;
  for (auto _ : state)
    benchmark::DoNotOptimize(record.Encode(out, since, mask));
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_EncodeRootWithSeries)->ArgsProduct({{0, 1}, {0xFF, 0x40}});

} // namespace
