// Every stock quote update of every subscribed symbol is merged into its
// record, handed on to the stations below as an encoding of what changed,
// and turned into change notices for the windows: merges of a five-field
// level-1 update into the records of many securities, encodings of a full
// record, and updates applied to securities with listener posts, per second
// on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "platform/loop/ManualLoop.h"

namespace {

// Five level-1 fields whose values move on every update.
std::vector<std::string> Level1Updates(const std::string &symbol = "IBM", int count = 64) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    double bid = 100 + i * 0.01;
    texts.push_back(symbol + "={vBp=" + std::to_string(bid) + "|vAp=" + std::to_string(bid + 0.02) +
                    "|vBz=" + std::to_string(3 + i % 7) + "|vAz=" + std::to_string(5 + i % 3) +
                    "|vLp=" + std::to_string(bid + 0.01) + "|}");
  }
  return texts;
}

std::string SymbolName(int i) { return "S" + std::to_string(i); }

// Updates of many securities, in an order that jumps across them (as a
// feed's do), so each merge finds its record where the last left it, not in
// the cache.
struct SpreadUpdates {
  static constexpr int kVariants = 4;
  explicit SpreadUpdates(int securities) {
    for (int s = 0; s < securities; ++s) {
      for (std::string &text : Level1Updates(SymbolName(s), kVariants))
        texts.push_back(std::move(text));
    }
    // A stride prime to the count visits every security once a round.
    const size_t count = static_cast<size_t>(securities);
    size_t stride = count / 2 + 1;
    while (std::gcd(stride, count) != 1)
      ++stride;
    for (size_t k = 0, s = 0; k < count; ++k, s = (s + stride) % count)
      order.push_back(s);
  }
  // The k-th update: its security and its text.
  std::pair<size_t, const std::string &> At(size_t k) const {
    const size_t s = order[k % order.size()];
    return {s, texts[s * kVariants + k / order.size() % kVariants]};
  }
  std::vector<std::string> texts;
  std::vector<size_t> order;
};

void BM_MergeLevel1Update(benchmark::State &state) {
  const int securities = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<dov::Tarv3Security>> records;
  for (int s = 0; s < securities; ++s)
    records.push_back(std::make_unique<dov::Tarv3Security>(SymbolName(s)));
  const SpreadUpdates updates(securities);
  uint32_t n = 10;
  size_t k = 0;
  for (auto _ : state) {
    const auto [s, text] = updates.At(k++);
    records[s]->DecodeText(text, ++n);
  }
  // Every security took its updates.
  for (int s = 0; s < securities && static_cast<int64_t>(k) >= securities; ++s) {
    uint32_t since = 0;
    const std::optional<std::string> text = records[static_cast<size_t>(s)]->EncodeText(since, 0xffffffff);
    if (!text || text->find("vBp") == std::string::npos) {
      state.SkipWithError("a security took no update");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MergeLevel1Update)->ArgName("securities")->Arg(1)->Arg(5000);

void BM_EncodeTextFullRecord(benchmark::State &state) {
  dov::Tarv3Security record("IBM");
  dov::xxTextReader reader("{vAp=10.5|vAz=4|vBp=10|vBz=3|vCv=120000|vHp=11|vLop=9.5|vLp=10.25|vLt=93015|vOp=9.9|"
                           "vWap=10.1|vbB=6|vbA=7|vYp=0|VWv=1000|BBu=100|Dp=1|Dt=2|Qz=4|ST=3|Snm=INTL BUS MACH|"
                           "UpTm=R32E59I|vCC=USD|vZp=9.8|TS=2|Bt=1|Div=0.5 Q|"
                           "arB={ARCA={MB=10|MA=10.5|Mz=3|My=4|}NSDQ={MB=9.99|MA=10.6|Mz=1|My=2|}}}");
  record.Decode(reader, 10);
  for (auto _ : state) {
    uint32_t threshold = 0;
    benchmark::DoNotOptimize(record.EncodeText(threshold, 0xffffffff));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeTextFullRecord);

void BM_TopicUpdateToSecurity(benchmark::State &state) {
  plat::ManualLoop loop;
  plat::SetLoop(&loop);
  qel::FakeStockQuoteHost host;
  host.entitlements.Set(qel::QuoteService::StockLevel1);
  qel::Securities securities;
  securities.SetEntitlements(&host.entitlements);
  qel::CStockQuoteProcessor processor(host);
  processor.SetSecuritiesSink(&securities);
  qel::Security *ibm = securities.FindOrAdd("IBM", nullptr, 0, false);
  for (int w = 0; w < 3; ++w)
    ibm->Advise(loop.CreateWindow([](plat::WindowId, uint32_t, plat::WParam, plat::LParam) { return 0; }), w);
  dov::ps3TopicData *data = processor.GetTopicData("IBM");
  const std::vector<std::string> texts = Level1Updates();
  uint32_t n = 10;
  size_t i = 0;
  for (auto _ : state) {
    data->DecodeText(texts[i++ % texts.size()], ++n);
    processor.OnTopicUpdate(data);
    if ((i & 255) == 0) {
      state.PauseTiming();
      loop.RunPending();
      state.ResumeTiming();
    }
  }
  loop.RunPending();
  plat::ClearLoop(&loop);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TopicUpdateToSecurity);

} // namespace
