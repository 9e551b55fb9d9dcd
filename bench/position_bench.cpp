// Positions follow every fill of the day: 100,000 fills of 25,000 orders
// over 200 accounts and 50 symbols, each handed to the document's
// CBarDoc::UpdatePositionWindows as the appliers do, and the accounts'
// liquidity totals read once at the end; then the liquidity totals of one
// large account (2,000 symbols with a start line and a working order each).
// The document's goal is a 100,000-message day in well under a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/FakeSecurityFacts.h"

using namespace qel;

namespace {

// The record is declared before the order, so it is already filled when the order is handed its
// raw pointer, and it is destroyed after the order. Swapping the two members would break both.
struct BenchOrder {
  explicit BenchOrder(std::unique_ptr<OrderData> data) : record(std::move(data)), order(record.get()) {}
  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
};

std::string Symbol(int n) { return "SYM" + std::to_string(n); }

void BM_DayOfFillsIntoPositions(benchmark::State &state) {
  constexpr int kOrders = 25000;
  constexpr int kFills = 100000;
  for (auto _ : state) {
    state.PauseTiming();
    // A new document for each iteration, so that every timed day starts without the positions of
    // the day before.
    auto doc = std::make_unique<CBarDoc>();
    FakeSecurityFacts facts;
    for (int s = 0; s < 50; ++s)
      facts.Add(Symbol(s)).mark = 10 + s;
    doc->Side().SetSecurityFacts(&facts);
    std::vector<std::unique_ptr<BenchOrder>> orders;
    orders.reserve(kOrders);
    for (int n = 0; n < kOrders; ++n) {
      auto record = std::make_unique<OrderData>();
      // As 50 divides 200, an account only meets one symbol: orders 7, 207 and 407 are all ACC7 in
      // SYM7. The day therefore builds 200 account and symbol pairs of 125 orders each.
      record->account = "ACC" + std::to_string(n % 200);
      record->sideWord = n % 3 == 0 ? "SL" : "BUY";
      record->symbol = Symbol(n % 50);
      record->quantity = 400;
      record->priceText = "25.5";
      orders.push_back(std::make_unique<BenchOrder>(std::move(record)));
    }
    state.ResumeTiming();
    for (int f = 0; f < kFills; ++f) {
      // Fills go round all the orders in turn: order 0 is filled at f = 0, 25,000, 50,000 and
      // 75,000, four times 100 shares, which ends exactly at its quantity of 400.
      DotOrder &order = orders[f % kOrders]->order;
      const int32_t executed = order.GetExecutedQuantity() + 100;
      // The executed value is read before the new quantity is set, so it still covers only the
      // earlier fills: 5,100 for 200 shares gives (5,100 + 2,550) / 300 = 25.5.
      order.SetAveragePrice((order.GetExecutedValue() + 100 * 25.5) / executed);
      order.SetExecutedQuantity(executed);
      doc->UpdatePositionWindows(&order);
    }
    double total = 0;
    for (const auto &[name, account] : doc->Positions().Individuals())
      total += account->GetLiquidity();
    benchmark::DoNotOptimize(total);
    // Teardown is untimed. The document goes first, while the orders and facts it was given
    // pointers to still exist; left to scope exit, the facts, declared later, would go before it.
    state.PauseTiming();
    doc.reset();
    orders.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFills);
}
BENCHMARK(BM_DayOfFillsIntoPositions)->Unit(benchmark::kMillisecond);

void BM_LiquidityOfALargeAccount(benchmark::State &state) {
  constexpr int kSymbols = 2000;
  auto doc = std::make_unique<CBarDoc>();
  FakeSecurityFacts facts;
  doc->Side().SetSecurityFacts(&facts);
  std::vector<std::unique_ptr<BenchOrder>> orders;
  CustomerPositionCollection &positions = doc->Positions();
  for (int s = 0; s < kSymbols; ++s) {
    facts.Add(Symbol(s)).mark = 10 + s % 90;
    positions.AddStartPosition("BIG", Symbol(s).c_str(), 100 + s, -1000.0 - s, "USD", -1);
    auto record = std::make_unique<OrderData>();
    record->account = "BIG";
    record->sideWord = "BUY";
    record->symbol = Symbol(s);
    // 100 of the 300 shares are executed, so 200 stay open on every symbol.
    record->quantity = 300;
    record->executed = 100;
    record->averagePrice = 20;
    record->priceText = "20";
    orders.push_back(std::make_unique<BenchOrder>(std::move(record)));
    doc->UpdatePositionWindows(&orders.back()->order);
  }
  CustomerPosition *account = positions.FindCustomer("BIG");
  for (auto _ : state) {
    account->CalculateLiquidity(nullptr);
    benchmark::DoNotOptimize(account->GetLiquidity());
  }
  state.SetItemsProcessed(state.iterations() * kSymbols);
  // The same teardown order as above: document before orders and facts.
  doc.reset();
  orders.clear();
}
BENCHMARK(BM_LiquidityOfALargeAccount)->Unit(benchmark::kMicrosecond);

} // namespace
