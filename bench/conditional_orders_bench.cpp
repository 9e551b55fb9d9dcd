// Price changes reaching the station's trailing stops: 10,000 last trades
// spread over 1,000 securities, each posted by its security to the
// conditional-order manager's hidden window and delivered through the loop
// to the one stop watching it (1,000 live stops). The prices rise, so every
// stop follows its security up and none fires; the end state is checked
// after the timed runs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/conditional/COTrailingStop.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/testing/FakeConditionalOrderHost.h"
#include "app/orders/conditional/testing/FakeConditionalOrderTrading.h"
#include "platform/loop/ManualLoop.h"

namespace {

constexpr int kSecurities = 1000;
constexpr int kPriceChanges = 10000;

class BenchHost : public qel::FakeConditionalOrderHost {
public:
  qel::ConditionalOrderTrading *GetTrading() override { return &trading; }
  qel::FakeConditionalOrderTrading trading;
};

void BM_TrailingStopsFollowPriceChanges(benchmark::State &state) {
  plat::ManualLoop loop;
  plat::SetLoop(&loop);
  BenchHost host;
  host.hasBlotter = false;
  std::vector<std::unique_ptr<qel::PricedTestSecurity>> securities;
  for (int i = 0; i < kSecurities; ++i) {
    auto security = std::make_unique<qel::PricedTestSecurity>("S" + std::to_string(i));
    security->index = i;
    security->lastTrade = 10;
    host.securities[i] = security.get();
    host.trading.securities[security->GetSymbol()] = security.get();
    securities.push_back(std::move(security));
  }
  auto manager = std::make_unique<qel::ConditionalOrderManager>(host);
  std::vector<qel::COTrailingStop *> stops;
  for (int i = 0; i < kSecurities; ++i) {
    qel::NewOrderRequest request;
    request.SetSymbol(securities[static_cast<size_t>(i)]->GetSymbol());
    request.SetSideText("SL");
    request.SetQuantity(100);
    request.SetCustomer("ACCT1");
    request.SetBranch("BR1");
    const std::string key = manager->AddTrailingStop(request, "DEFAULT", qel::kTrailFixed, 5.0);
    stops.push_back(dynamic_cast<qel::COTrailingStop *>(manager->FindOrder(key)));
  }

  double price = 10;
  for (auto _ : state) {
    for (int change = 0; change < kPriceChanges; ++change) {
      qel::PricedTestSecurity &security = *securities[static_cast<size_t>(change % kSecurities)];
      if (change % kSecurities == 0)
        price += 0.01;
      security.lastTrade = price;
      security.OnChange();
      loop.RunPending();
    }
  }

  bool followed = true;
  for (int i = 0; i < kSecurities; ++i)
    followed = followed && stops[static_cast<size_t>(i)] &&
               stops[static_cast<size_t>(i)]->GetBenchmark() == securities[static_cast<size_t>(i)]->lastTrade;
  if (!followed || !host.trading.sent.empty() || !manager->HasLiveOrders())
    state.SkipWithError("the stops did not follow the prices, or one fired");
  state.counters["changes_per_run"] = kPriceChanges;
  manager.reset();
  plat::SetLoop(nullptr);
}
BENCHMARK(BM_TrailingStopsFollowPriceChanges)->Unit(benchmark::kMillisecond);

} // namespace
