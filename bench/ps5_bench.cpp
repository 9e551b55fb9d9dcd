// The time-and-sales path: live trade items through the upstream session's
// receive step, the manager's interest filter and the typed dispatch to two
// recording clients, counting only the trades delivered; and a historical-trades reply of 100,000 records
// decoded and dispatched with its running total.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps5/Ps5Manager.h"
#include "libdov/pubsub/ps5/Ps5Publisher.h"
#include "libdov/pubsub/ps5/Ps5Topic.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "libdov/pubsub/ps5/testing/FakeTarv5.h"
#include "platform/loop/ManualLoop.h"

namespace {

// A client that keeps what it is handed, as a window would.
class RecordingClient : public dov::CTimeAndSalesClient {
public:
  void OnTrade(const std::string &, const dov::CTarv5Trade &trade, uint8_t, uint8_t) override {
    last_price = trade.Price;
    ++trades;
  }
  void OnHistoricalTrade(const std::string &, uint32_t, const std::string &, const dov::CTarv5Trade &trade, uint8_t,
                         uint8_t) override {
    total = trade.TotalVolume;
    ++trades;
  }
  double last_price = 0;
  uint32_t total = 0;
  uint64_t trades = 0;
};

// The owner hands every trade to both of its clients.
class TwoClientMaster : public dov::testing::RecordingMaster5 {
public:
  void OnTrade(const std::string &symbol, const dov::CTarv5Trade &trade, uint8_t type, uint8_t indicator) override {
    a.OnTrade(symbol, trade, type, indicator);
    b.OnTrade(symbol, trade, type, indicator);
  }
  void OnHistoricalTrade(const std::string &id, uint32_t number, const std::string &topic,
                         const dov::CTarv5Trade &trade, uint8_t type, uint8_t indicator) override {
    a.OnHistoricalTrade(id, number, topic, trade, type, indicator);
    b.OnHistoricalTrade(id, number, topic, trade, type, indicator);
  }
  RecordingClient a, b;
};

std::string Symbol(int i) { return "S" + std::to_string(i); }

std::string TradeRecord(const std::string &symbol, double price, uint32_t volume, char center) {
  dov::CTarv5Data d(symbol);
  d.LastType = dov::kTarv5Trade;
  d.Price = price;
  d.Volume = volume;
  d.Time = 36000;
  d.MarketCenter = center;
  d.SaleCondition = '@';
  d.TradeFlags = 0x10;
  std::string wire;
  d.Encode(wire);
  return wire;
}

struct Rig {
  Rig() {
    dov::SetBugOutTraceLevel(0);
    plat::SetLoop(&loop);
    manager = std::make_unique<dov::ps5Manager>();
    manager->PutApplicationMaster(&master);
    manager->CreatePublisher(&feed);
    manager->OnStateChange(&feed);
    receiver = manager->CreatePublisher();
  }
  ~Rig() {
    manager.reset();
    plat::ClearLoop(&loop);
  }
  plat::ManualLoop loop;
  TwoClientMaster master;
  dov::testing::FakeExternalFeed5 feed{"feed", 50};
  std::unique_ptr<dov::ps5Manager> manager;
  dov::ps5Publisher *receiver = nullptr;
};

void BM_LiveTrades(benchmark::State &state) {
  Rig rig;
  const int symbols = static_cast<int>(state.range(0));
  std::vector<std::string> frames;
  for (int i = 0; i < symbols; ++i) {
    rig.manager->Subscribe(Symbol(i), 0x8 | 0x4000); // other-symbol trades, NYSE only
    for (char center : {'N', 'P'})                   // half of them filtered out
      frames.push_back(std::string(1, '\0') + TradeRecord(Symbol(i), 10.25 + i, 100, center));
  }
  size_t at = 0;
  for (auto _ : state) {
    const std::string &f = frames[at];
    rig.receiver->Receive(f.data(), f.size());
    if (++at == frames.size())
      at = 0;
  }
  benchmark::DoNotOptimize(rig.master.a.last_price);
  // Items are the trades delivered (each to both clients once); the frames
  // the filter passed over count only in frames/s. Half the frames are of
  // the other market centre.
  const int64_t delivered = static_cast<int64_t>(rig.master.a.trades);
  const int64_t frames_read = static_cast<int64_t>(state.iterations());
  if (rig.master.b.trades != rig.master.a.trades || delivered < frames_read / 2 - 1 || delivered > frames_read / 2 + 1)
    state.SkipWithError("not every NYSE trade, or more than those, reached the clients");
  state.SetItemsProcessed(delivered);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames_read), benchmark::Counter::kIsRate);
  state.counters["delivered"] = static_cast<double>(delivered);
}
BENCHMARK(BM_LiveTrades)->Arg(1000);

void BM_HistoricalTradesReply(benchmark::State &state) {
  Rig rig;
  const std::string query = "IBM|NL_ST_0_1|01022018:0930|01022018:1600";
  rig.manager->Subscribe(query, 0x140);
  const int records = static_cast<int>(state.range(0));
  std::string reply = dov::ps5wire::MakeDataHeader(query, dov::kTarv5HistoricalTrades, 0, "NL_ST_0_1");
  dov::AppendInt32(reply, 1);
  dov::AppendInt32(reply, 1000);
  for (int i = 0; i < records; ++i) {
    std::string wire = TradeRecord("R", 10 + (i % 100) * 0.01, 100 + i % 50, 'N');
    dov::AppendLengthPrefixed(reply, std::string_view(wire).substr(3)); // without the symbol
  }
  for (auto _ : state)
    rig.receiver->Receive(reply.data(), reply.size());
  benchmark::DoNotOptimize(rig.master.a.total);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * records);
}
BENCHMARK(BM_HistoricalTradesReply)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
