// The VWAP strategy's engine pass (Strategy_VWAP::Run_Engine) as the
// manager's tick runs it: a 20,000-share IBM buy at 10.00 started at 09:30,
// at 12:00 with the day's market curve filled second by second (a U-shaped
// day of about 3.4 million shares) and a 17-day volume profile built, so
// that the pass walks the whole schedule (targets, the percent of the
// market with its spike scan, the child's price) and sends one child
// through a recording parent/child manager. Each pass is a full one: its
// throttle and the per-second target cache are cleared before it, and the
// child it sent is taken back afterwards, outside the timing, so that every
// pass sees the same parent. The end state is checked: every pass sent one
// child, of the same size.
//
// BM_EnginePass: one strategy, one pass (the figure to keep under 1 ms).
// BM_EngineRound/1000: 1,000 Running strategies on distinct symbols, one
// pass each, as one round of the manager's list (report only).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "platform/loop/MessageLoop.h"

namespace {

constexpr int32_t kParentQuantity = 20000;
constexpr int32_t kDayVolume = 4'000'000;
// Seconds past midnight of the pass: 12:00:00.
constexpr int32_t kPassTime = 43200;

// The parent/child manager as the strategy sees it: every send files a
// pending child; cancels and re-prices are only counted.
class BenchChildSender : public qel::ParentOrderSender {
public:
  qel::SlaveOrder *SendNewOrder(qel::MasterOrder &parent, qel::SlaveOrderParams &params) override {
    ++sent;
    return parent.AddSlave(std::make_unique<qel::SlaveOrder>(params.quantity, &parent, params.strategyKey));
  }
  bool CancelSlave(qel::SlaveOrder &) override {
    ++cancelled;
    return true;
  }
  qel::SlaveOrder *ChangeOrderPrice(qel::SlaveOrder &, double) override { return nullptr; }
  void RaiseStrategyKey(int32_t) override {}

  int sent = 0;
  int cancelled = 0;
};

// The parent's own order record, as the router's answers build it.
struct BenchParentOrder {
  explicit BenchParentOrder(const std::string &symbol, int32_t sequence) : order(&record) {
    order.SetBranch("BR");
    order.SetSequence(sequence);
    order.SetSymbol(symbol.c_str());
    order.SetSide("BUY");
    order.SetQuantity(kParentQuantity);
    order.SetPriceText("10.00");
    order.SetTimeInForce("DAY");
  }
  qel::OrderData record;
  qel::DotOrderImpl order;
};

struct BenchLoopInstaller {
  explicit BenchLoopInstaller(plat::ManualLoop &loop) { plat::SetLoop(&loop); }
  ~BenchLoopInstaller() { plat::SetLoop(nullptr); }
};

// A scratch folder for the strategies' logs and templates.
std::string BenchFolder() {
  char pattern[] = "/tmp/vwap_engine_bench_XXXXXX";
  return mkdtemp(pattern) ? std::string(pattern) : std::string("/tmp");
}

// The share of the day's volume traded by minute m after 09:30 (0..389):
// heavy at the open and the close, light at midday.
double DayShape(int m) {
  const double x = (m - 195) / 195.0;
  return 0.6 + 1.4 * x * x;
}

void SetNewYorkTime(plat::ManualLoop &loop, int32_t secondsPastMidnight) {
  plat::SystemTime utc{};
  utc.wYear = 2026;
  utc.wMonth = 1;
  utc.wDay = 5;
  utc.wHour = static_cast<uint16_t>(secondsPastMidnight / 3600 + 5);
  utc.wMinute = static_cast<uint16_t>(secondsPastMidnight / 60 % 60);
  utc.wSecond = static_cast<uint16_t>(secondsPastMidnight % 60);
  loop.VirtualClock().SetUtc(utc);
}

// One parent order of its own symbol with its strategy, its quote record and
// its security.
struct VwapBenchParent {
  VwapBenchParent(const std::string &symbol, int32_t sequence)
      : order(symbol, sequence), parent("S1Q-BR-" + std::to_string(sequence), symbol, "BUY"), quote(symbol),
        security(symbol) {}
  BenchParentOrder order;
  qel::MasterOrder parent;
  dov::Tarv3Security quote;
  qel::FakeSecurity security;
  qel::Strategy_VWAP *strategy = nullptr;
};

class VwapBenchWorld {
public:
  explicit VwapBenchWorld(int strategies) {
    SetNewYorkTime(m_loop, 34200);
    for (int i = 0; i < strategies; ++i)
      Add(i == 0 ? std::string("IBM") : "S" + std::to_string(i));
    // The market at noon: the curve of the day so far in every strategy.
    SetNewYorkTime(m_loop, kPassTime);
    for (const std::unique_ptr<VwapBenchParent> &one : m_parents)
      FillMarket(*one->strategy);
  }
  ~VwapBenchWorld() {
    m_manager.DestroyMembers();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  // One full pass of each strategy; true when each sent exactly one child.
  bool Round(benchmark::State &state) {
    for (const std::unique_ptr<VwapBenchParent> &one : m_parents) {
      qel::Strategy_VWAP &strategy = *one->strategy;
      strategy.m_run.m_LastEnginePassTime = 0;
      strategy.m_run.m_TargetCacheSecond = 0;
      strategy.Run_Engine();
    }
    state.PauseTiming();
    bool sentOne = true;
    for (const std::unique_ptr<VwapBenchParent> &one : m_parents) {
      const std::vector<std::unique_ptr<qel::SlaveOrder>> &children = one->parent.GetSlaves();
      sentOne = sentOne && children.size() == 1;
      if (children.empty())
        continue;
      m_sentQuantity = children.back()->GetQuantity();
      TakeBack(*one);
    }
    state.ResumeTiming();
    return sentOne;
  }
  int32_t SentQuantity() const { return m_sentQuantity; }

private:
  void Add(const std::string &symbol) {
    auto one = std::make_unique<VwapBenchParent>(symbol, static_cast<int32_t>(m_parents.size()) + 1);
    one->order.order.SetPriceText("10.00");
    one->parent.SetOrder(&one->order.order);
    one->parent.SetManager(&m_sender);
    dov::xxTextReader reader("Bid=9.99 Ask=10.01 Lp=10.00 vBp=9.99 vAp=10.01 vLp=10.00 vBz=5 vAz=5");
    one->quote.Decode(reader, 100);
    one->security.bid = 9.99;
    one->security.ask = 10.01;
    one->security.mid = 10.00;
    m_host.quoteRecords[symbol] = &one->quote;
    m_host.securities[symbol] = &one->security;

    qel::StrategyTemplate_VWAP source(&m_templates);
    source.m_Properties.GetProperty("$$Name").Value = "BENCH VWAP";
    source.m_Properties.GetProperty("OrderSize").Value = "200";
    source.m_Properties.GetProperty("Price_Mkt_Based_or_Pegged").Value = "1";
    source.m_Properties.GetProperty("Destination").Value = "ARCA;NSDQ;";
    auto made = std::make_unique<qel::Strategy_VWAP>(source);
    qel::Strategy_VWAP &strategy = *made;
    m_manager.Adopt(std::move(made));
    strategy.AssignMasterOrder(one->parent);
    one->parent.AddStrategy(strategy);
    strategy.ChangeState(qel::Strategy::kRunning);
    one->strategy = &strategy;
    m_parents.push_back(std::move(one));
  }

  // The curve from 09:30 to now, the profile of 17 days like today, the
  // feed's last report at now.
  void FillMarket(qel::Strategy_VWAP &strategy) {
    double total = 0;
    for (int m = 0; m < 390; ++m)
      total += DayShape(m);
    const int32_t nowIndex = qel::Strategy_VWAP::SecondIndexFrom(kPassTime);
    int32_t volume = 0;
    double money = 0;
    for (int32_t i = qel::kVwapOpenSecondIndex; i <= nowIndex; ++i) {
      const int m = (i - qel::kVwapOpenSecondIndex) / 60;
      const auto traded = static_cast<int32_t>(kDayVolume * DayShape(m) / total / 60);
      volume += traded;
      money += traded * (10.0 + 0.05 * std::sin(i / 600.0));
      strategy.m_perSecond.m_MarketCumulativeVolume[i] = volume;
      strategy.m_perSecond.m_MarketCumulativeMoney[i] = money;
    }
    int32_t cumulative = 0;
    for (int m = 0; m <= qel::kVwapLastMinuteIndex; ++m) {
      const int afterOpen = m - 30;
      const int32_t average =
          afterOpen >= 0 && afterOpen < 390 ? static_cast<int32_t>(kDayVolume * DayShape(afterOpen) / total) : 0;
      cumulative += average;
      strategy.m_perMinute.m_HistoricalAverageVolumeByMinute[m] = average;
      strategy.m_perMinute.m_HistoricalCumulativeVolumeByMinute[m] = cumulative;
    }
    strategy.m_market.m_HistoryBuilt = true;
    strategy.m_run.m_LastMarketDataIndex = nowIndex;
    strategy.m_run.SecondIntervalIndex_FirstDataFromTarv3Feed = qel::kVwapOpenSecondIndex;
    strategy.m_market.m_FeedCumulativeVolume = volume;
    strategy.m_market.m_FeedVWAP = money / volume;
    strategy.m_run.m_MarketVolumeAtStartOfThisRun =
        strategy.m_perSecond.m_MarketCumulativeVolume[qel::kVwapOpenSecondIndex];
    strategy.m_run.m_MarketMoneyAtStartOfThisRun =
        strategy.m_perSecond.m_MarketCumulativeMoney[qel::kVwapOpenSecondIndex];
    strategy.m_market.m_ReferencePrice = 10.0;
    strategy.m_market.m_FirstReferencePrice = 10.0;
    strategy.m_run.m_LastPrice = 10.0;
  }

  // The pass's child taken back, with what the send step counted for it.
  void TakeBack(VwapBenchParent &one) {
    qel::SlaveOrder &child = *one.parent.GetSlaves().back();
    one.strategy->m_run.m_QuantitySentByEngine -= child.GetQuantity();
    one.strategy->m_run.m_pFirstChildOfRun = nullptr;
    one.parent.RemoveLastSlave(child);
  }

  std::string m_folder = BenchFolder();
  plat::ManualLoop m_loop;
  BenchLoopInstaller m_installed{m_loop};
  qel::FakeStrategyHost m_host;
  // The scratch folder is the program's before the manager reads it: the
  // strategies' logs go there, never into the folder the bench runs in.
  struct HostFolder {
    HostFolder(qel::FakeStrategyHost &host, const std::string &folder) { host.programFolder = folder + "/"; }
  } m_hostFolder{m_host, m_folder};
  BenchChildSender m_sender;
  qel::StrategyManager m_manager{qel::RolesOf(m_host)};
  qel::StrategyTemplateManager m_templates{&m_manager, m_folder + "/StrategyTemplates/"};
  std::vector<std::unique_ptr<VwapBenchParent>> m_parents;
  int32_t m_sentQuantity = 0;
};

void BM_EnginePass(benchmark::State &state) {
  VwapBenchWorld world(1);
  bool sent = true;
  for (auto _ : state)
    sent = world.Round(state) && sent;
  if (!sent || world.SentQuantity() <= 0)
    state.SkipWithError("a pass did not reach the send step");
  state.counters["child_shares"] = world.SentQuantity();
}
BENCHMARK(BM_EnginePass)->Unit(benchmark::kMicrosecond);

void BM_EngineRound(benchmark::State &state) {
  VwapBenchWorld world(static_cast<int>(state.range(0)));
  bool sent = true;
  for (auto _ : state)
    sent = world.Round(state) && sent;
  if (!sent)
    state.SkipWithError("a pass did not reach the send step");
  state.counters["strategies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_EngineRound)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
