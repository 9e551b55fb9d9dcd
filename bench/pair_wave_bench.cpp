// The pairs engine's two hot paths.
//
// BM_QuoteChangeSendsAWave: a quote change of the hedge leg's security puts
// a running legged pair into the money; the collection's quote notice runs
// CalculateSpread and CheckInTheMoney, which sends the wave: the driving
// leg's quantity, price and items, the text order record, the pair-level
// checks and the order text handed to a send path that only records it. The
// quote then moves back out of the money (one more spread evaluation) so the
// next iteration starts where this one did. Goal: under 20 us per wave.
//
// BM_TickOverActivePairs: the collection's 3-second check over 1,000 active
// legged pairs, each with a working driving order that stays where it is:
// every pair looks at its next wave and its driving order, nothing is sent.
// Goal: under 2 ms per tick.
//
// BM_WaveThenHedge: the whole wave of a legged pair. The same quote change
// sends the driving order; the order comes back to the pair through the
// collection's order notice, as the router's acknowledgement would; a fill of
// 200 shares goes through UpdateArb to the hedge order text handed to the
// send path. Each iteration starts from a freshly filed pair (made outside
// the timing), so every one does the same work. Goal: under 20 us per wave.
//
// All run without a trace log and on a loop that never runs: the quote
// notice is handed to the collection as its window would.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/orders/transmission/SendContext.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "app/tools/pairs/testing/WavePairs.h"
#include "libdov/log/BugOut.h"
#include "platform/loop/ManualLoop.h"

namespace {

// Keeps only the last order text, so a long run does not grow.
class RecordingPairHost : public qel::FakePairHost {
public:
  int SendMessageToRouter(const qel::SendRequest &request) override {
    lastOrderText = request.orderText;
    ++sends;
    return 1;
  }
  bool CheckDollarLimits(double, const std::string &, int32_t, const std::string &, const std::string &,
                         const std::string &) override {
    return true;
  }

  std::string lastOrderText;
  int64_t sends = 0;
};

// The hedge leg sells the driving fill's 200 shares at its ask.
constexpr char kHedgeText[] = "200 MSFT 30.05";

void BM_QuoteChangeSendsAWave(benchmark::State &state) {
  dov::SetBugOutTraceLevel(-1);
  plat::ManualLoop loop;
  RecordingPairHost host;
  qel::ArbCollection collection(host, &loop);
  qel::Arb &pair = qel::FileWavePair(collection, host);
  qel::FakePairSecurity &hedge = host.AddSecurity("MSFT");
  collection.AdviseLegs(pair);
  const int64_t number = collection.GetPairNumber(pair.m_key);
  pair.m_inTheMoney = 0;
  for (auto _ : state) {
    hedge.bid = 30; // spread -4.95: in the money
    collection.OnQuoteChange(number);
    hedge.bid = 30.10; // -5.05: out again
    pair.m_status = qel::kArbBeingMonitored;
    collection.OnQuoteChange(number);
  }
  if (host.sends != static_cast<int64_t>(state.iterations()) ||
      host.lastOrderText.find("500 IBM 25") == std::string::npos)
    state.SkipWithError("the quote change did not send the driving order");
  state.counters["orders"] = static_cast<double>(host.sends);
}
BENCHMARK(BM_QuoteChangeSendsAWave)->Unit(benchmark::kMicrosecond);

// One wave's station, collection, pair and driving order.
struct WaveRig {
  explicit WaveRig(plat::MessageLoop &loop) : collection(host, &loop), pair(qel::FileWavePair(collection, host)) {
    hedge = &host.AddSecurity("MSFT");
    collection.AdviseLegs(pair);
    number = collection.GetPairNumber(pair.m_key);
    pair.m_inTheMoney = 0;
    hedge->bid = 30.10; // out of the money until the iteration moves it
    driving.securityKey = "IBM";
    driving.side = "BUY";
    driving.quantity = 500;
    driving.priceText = "25";
    driving.groupId = pair.m_arbID;
    fill.lastShares = 200;
    fill.lastPrice = 25;
  }

  RecordingPairHost host;
  qel::ArbCollection collection;
  qel::Arb &pair;
  qel::FakePairSecurity *hedge = nullptr;
  int64_t number = 0;
  qel::FakePairOrder driving;
  dov::ZovevReport fill;
};

void BM_WaveThenHedge(benchmark::State &state) {
  dov::SetBugOutTraceLevel(-1);
  plat::ManualLoop loop;
  std::unique_ptr<WaveRig> rig;
  std::string drivingText;
  int64_t waves = 0;
  bool wrong = false;
  for (auto _ : state) {
    state.PauseTiming();
    rig = std::make_unique<WaveRig>(loop);
    state.ResumeTiming();
    rig->hedge->bid = 30; // spread -4.95: in the money, the wave goes out
    rig->collection.OnQuoteChange(rig->number);
    drivingText = rig->host.lastOrderText;
    rig->collection.OnOrderUpdate(&rig->driving, nullptr, nullptr);
    rig->driving.filled = 200;
    rig->collection.OnOrderUpdate(&rig->driving, &rig->fill, nullptr);
    state.PauseTiming();
    ++waves;
    if (rig->host.sends != 2 || drivingText.find("500 IBM 25") == std::string::npos ||
        rig->host.lastOrderText.find(kHedgeText) == std::string::npos)
      wrong = true;
    state.ResumeTiming();
  }
  if (wrong)
    state.SkipWithError(("the wave did not end in the hedge order: " + rig->host.lastOrderText).c_str());
  state.counters["waves"] = static_cast<double>(waves);
}
BENCHMARK(BM_WaveThenHedge)->Unit(benchmark::kMicrosecond);

void BM_TickOverActivePairs(benchmark::State &state) {
  dov::SetBugOutTraceLevel(-1);
  constexpr int kPairs = 1000;
  plat::ManualLoop loop;
  RecordingPairHost host;
  qel::ArbCollection collection(host, &loop);
  std::vector<std::unique_ptr<qel::FakePairOrder>> orders;
  for (int n = 0; n < kPairs; ++n) {
    const std::string id = std::string("A") + static_cast<char>('A' + n / 676) + static_cast<char>('A' + n / 26 % 26) +
                           static_cast<char>('A' + n % 26);
    qel::Arb &pair = qel::FileWavePair(
        collection, host, {.first = "S1_" + std::to_string(n), .second = "S2_" + std::to_string(n), .id = id});
    pair.m_status = qel::kArbOrdersSent;
    pair.m_driverWaveQuantity = 500;
    auto order = std::make_unique<qel::FakePairOrder>();
    order->securityKey = pair.m_item1.m_underscoreSymbol;
    order->side = "BUY";
    order->quantity = 500;
    order->priceText = "25";
    order->groupId = id;
    pair.m_item1.m_orders.push_back(order.get());
    pair.m_item1.m_workingQuantity = 500;
    pair.m_item1.m_orderedQuantity = 500;
    orders.push_back(std::move(order));
  }
  plat::FileTime now = 0;
  for (auto _ : state) {
    now += 3 * plat::kFileTimePerSecond;
    host.utcNow = now;
    collection.OnTimer();
  }
  if (host.sends != 0 || !host.cancelled.empty())
    state.SkipWithError("the tick sent or cancelled an order");
  state.counters["pairs"] = static_cast<double>(collection.CountActive());
}
BENCHMARK(BM_TickOverActivePairs)->Unit(benchmark::kMillisecond);

} // namespace
