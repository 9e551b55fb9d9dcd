// Recalculate and CalculateIndexValues of a 500-line basket in three
// currencies, a third of the lines half filled: the work every change of a
// watched basket costs before its windows are told.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"

namespace {

void BM_RecalculateAndIndex500Lines(benchmark::State &state) {
  qel::FakeBasketServices services;
  services.rates = {{"EUR", 1.1}, {"GBP", 1.3}};
  qel::QuotedSecurities securities;
  qel::Basket basket(services, nullptr);
  basket.SetWeighting(qel::kPriceWeighted);
  basket.SetShares(3);
  basket.SetSideCode('B');
  basket.AddFillAdjustment({2, 'A', "fee", "EUR"});
  const char *currencies[] = {"USD", "EUR", "GBP"};
  std::vector<qel::FakeBasketOrder> orders(500);
  for (int i = 0; i < 500; ++i) {
    const std::string symbol = "S" + std::to_string(i);
    qel::QuotedSecurity &security = securities.Add(symbol);
    security.bid = 10 + i * 0.01;
    security.ask = security.bid + 0.02;
    security.last = security.bid + 0.01;
    security.vwap = security.last;
    security.currency = currencies[i % 3];
    basket.AddItem(symbol, 100 + i)->SetBenchmarkPrice(security.last);
  }
  basket.Subscribe(securities);
  for (int i = 0; i < 500; i += 3) {
    qel::FakeBasketOrder &order = orders[static_cast<size_t>(i)];
    order.symbol = "S" + std::to_string(i);
    order.quantity = 100 + i;
    order.executed = order.quantity / 2;
    order.averagePrice = 10 + i * 0.01;
    basket.AddOrder(order, securities);
  }
  for (auto _ : state) {
    basket.Recalculate();
    basket.CalculateIndexValues();
    benchmark::DoNotOptimize(basket.Totals().adjustedLastIndex);
  }
}
BENCHMARK(BM_RecalculateAndIndex500Lines);

} // namespace
