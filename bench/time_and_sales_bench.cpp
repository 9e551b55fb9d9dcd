// The time-and-sales service as windows see it: live trade items through the
// upstream session's receive step, the manager's interest filter, the
// dispatch and the service's per-client masks to two clients; and a
// historical-trades reply of 100,000 records handed to the client that
// asked.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSales.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps5/Ps5Publisher.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "libdov/pubsub/ps5/testing/FakeTarv5.h"
#include "platform/loop/ManualLoop.h"

namespace {

// Feeds encoded trade frames into the receiving publisher of a time-and-sales processor and lets
// counting clients take the callbacks. Rig wires the processor to a manual loop, a fake host and a
// fake feed, and takes them down in a fixed order. A benchmark first subscribes or makes its
// request, then builds its frames, and times only the Receive calls. The clients store what they
// are given, which keeps the delivery work observable.
class CountingClient : public dov::CTimeAndSalesClient {
public:
  void OnTrade(const std::string &, const dov::CTarv5Trade &trade, uint8_t, uint8_t) override {
    last_price = trade.Price;
    ++trades;
  }
  void OnHistoricalTrade(const std::string &, uint32_t, const std::string &, const dov::CTarv5Trade &trade, uint8_t,
                         uint8_t) override {
    // Overwritten, not summed: after a reply it holds the total volume of the last record
    // delivered.
    total = trade.TotalVolume;
    ++trades;
  }
  double last_price = 0;
  uint32_t total = 0;
  // Counts live and historical callbacks together.
  uint64_t trades = 0;
};

std::string TradeItem(const std::string &symbol, double price, uint32_t volume, char center) {
  dov::CTarv5Data d(symbol);
  d.LastType = dov::kTarv5Trade;
  d.Price = price;
  d.Volume = volume;
  d.Time = 36000;
  d.MarketCenter = center;
  d.SaleCondition = '@';
  d.TradeFlags = 0x10;
  std::string wire;
  // The encoded form starts with the symbol, which the historical benchmark cuts off again.
  d.Encode(wire);
  return wire;
}

struct Rig {
  // The loop is set before the processor is made, and the station id source before the publishers.
  // The manager gets two publishers: the fake feed handed in here, and one it makes itself,
  // through which the benchmarks push incoming bytes.
  Rig() {
    dov::SetBugOutTraceLevel(0);
    plat::SetLoop(&loop);
    processor = std::make_unique<qel::CTimeAndSalesProcessor>(host);
    processor->Manager().SetStationIdSource([] { return std::string("ST"); });
    processor->Manager().CreatePublisher(&feed);
    processor->Manager().OnStateChange(&feed);
    receiver = processor->Manager().CreatePublisher();
  }
  ~Rig() {
    // The processor goes first, while its loop is still set; left to member destruction it would
    // outlive the ClearLoop call below.
    processor.reset();
    plat::ClearLoop(&loop);
  }
  plat::ManualLoop loop;
  qel::FakeTimeAndSalesHost host;
  dov::testing::FakeExternalFeed5 feed{"feed", 50};
  CountingClient a, b;
  // Declared after the host, the feed and the clients it works with, so it is also destroyed
  // before them.
  std::unique_ptr<qel::CTimeAndSalesProcessor> processor;
  // Not owned: it comes from the processor's manager and must not be used once the processor is
  // gone.
  dov::ps5Publisher *receiver = nullptr;
};

void BM_ServiceLiveTrades(benchmark::State &state) {
  Rig rig;
  const int symbols = static_cast<int>(state.range(0));
  std::vector<std::string> frames;
  for (int i = 0; i < symbols; ++i) {
    const std::string symbol = "S" + std::to_string(i);
    rig.processor->SubscribeTrades(symbol, 0x4000, &rig.a); // NYSE only
    rig.processor->SubscribeTrades(symbol, 0xC00, &rig.b);  // every exchange
    // A zero byte precedes the item. It is built with a count because a "\0" literal would convert
    // to an empty string.
    frames.push_back(std::string(1, '\0') + TradeItem(symbol, 10.25 + i, 100, 'N'));
  }
  size_t at = 0;
  for (auto _ : state) {
    // Walks the frames in turn, so successive items are for different symbols and each one needs
    // its own lookup; after the last frame the index returns to 0.
    const std::string &f = frames[at];
    rig.receiver->Receive(f.data(), f.size());
    if (++at == frames.size())
      at = 0;
  }
  benchmark::DoNotOptimize(rig.a.last_price);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  // Sums the callbacks of both clients, so one item can add two.
  state.counters["delivered"] = static_cast<double>(rig.a.trades + rig.b.trades);
}
BENCHMARK(BM_ServiceLiveTrades)->Arg(1000);

void BM_ServiceHistoricalTradesReply(benchmark::State &state) {
  Rig rig;
  std::string id;
  plat::SystemTime start{}, end{};
  start.wYear = end.wYear = 2018;
  // Fills in id, which the next lines need to find the request and to address the reply, so it has
  // to come first.
  rig.processor->RequestHistoricalTrades(id, "IBM", 0, start, end, &rig.a, 0);
  // Copied out of the pending request because the reply header must repeat the same query text and
  // id.
  const std::string query = rig.processor->FindRequest(id)->query;
  const int records = static_cast<int>(state.range(0));
  std::string reply = dov::ps5wire::MakeDataHeader(query, dov::kTarv5HistoricalTrades, 0, id);
  dov::AppendInt32(reply, 1);
  dov::AppendInt32(reply, 1000);
  for (int i = 0; i < records; ++i) {
    // Prices run from 10.00 to 10.99 and volumes from 100 to 149: record 250 has 10.50 and 100.
    const std::string wire = TradeItem("R", 10 + (i % 100) * 0.01, 100 + i % 50, 'N');
    // The offset of 3 fits the one-letter symbol "R"; a longer symbol would need a larger one.
    dov::AppendLengthPrefixed(reply, std::string_view(wire).substr(3)); // without the symbol
  }
  // The request is made once, and the same finished reply is delivered on every pass.
  for (auto _ : state)
    rig.receiver->Receive(reply.data(), reply.size());
  benchmark::DoNotOptimize(rig.a.total);
  // Counts records, not replies, so the rate compares with that of single trades.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * records);
}
BENCHMARK(BM_ServiceHistoricalTradesReply)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
