// The minimum margin of one account: 200 option positions over 20
// underlyings (ten each, with stock long, short or none), every record
// priced (candidates built and margined) and solved by the integer program.
// The goal is the whole account within 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "libdov/options/MinimumMarginLp.h"
#include "libdov/options/MinimumMarginOptimiser.h"

namespace {

constexpr int kUnderlyings = 20;
constexpr int kOptionsEach = 10;

std::vector<std::unique_ptr<dov::StockAndOptionPositions>> MakeAccount() {
  std::mt19937 random(404);
  const char *expiries[] = {"17JAN25", "21FEB25", "21MAR25"};
  std::vector<std::unique_ptr<dov::StockAndOptionPositions>> account;
  for (int u = 0; u < kUnderlyings; ++u) {
    auto p = std::make_unique<dov::StockAndOptionPositions>();
    p->m_szAccount = "BENCH";
    p->m_szSymbol = "U" + std::to_string(u);
    p->m_nStockQty = (static_cast<int32_t>(random() % 11) - 5) * 100;
    const int base = 20 + static_cast<int>(random() % 180);
    p->m_dStockPrice = base + (random() % 100) / 100.0;
    std::set<std::string> held;
    while (p->GetOptionCount() < kOptionsEach) {
      const int strike = base + 5 * (static_cast<int>(random() % 7) - 3);
      const std::string symbol =
          p->m_szSymbol + (random() % 2 ? " CALL " : " PUT ") + expiries[random() % 3] + " " + std::to_string(strike);
      int32_t quantity = static_cast<int32_t>(random() % 11) - 5;
      if (quantity == 0)
        quantity = 1;
      const double price = 0.05 + (random() % 800) / 100.0;
      // A symbol already held would merge into its holding: drawn again.
      if (held.insert(symbol).second)
        p->AddOptionPosition(symbol, quantity, price, 1, 100);
    }
    account.push_back(std::move(p));
  }
  return account;
}

void BM_MinimumMarginOfAnAccount(benchmark::State &state) {
  auto account = MakeAccount();
  dov::LpMinimumMarginOptimiser optimiser;
  for (auto _ : state) {
    for (auto &p : account) {
      optimiser.ComputeMinimumMargin(*p);
      benchmark::DoNotOptimize(optimiser.Lp_Solve__worker(*p));
    }
  }
  size_t candidates = 0;
  for (const auto &p : account) {
    candidates += p->m_Strategies.size();
    if ((p->m_nLpResult != dov::kLpOptimal && p->m_nLpResult != dov::kLpSubOptimal) || !(p->m_dMinimumMargin > 0)) {
      state.SkipWithError(("record " + p->m_szSymbol + " ended with result " + std::to_string(p->m_nLpResult)).c_str());
      return;
    }
  }
  state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_MinimumMarginOfAnAccount)->Unit(benchmark::kMillisecond);

} // namespace
