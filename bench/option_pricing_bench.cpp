// Option pricing on one core: one valuation of an American call and put on
// the 64-step lattice (the clock read, the dividends grown and the tree
// rolled back), and implied volatilities solved over a fixed table of
// American options of mixed moneyness and term. The clock is fixed, so every
// run prices the same options; each case checks what it found.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/positions/options/OptionAnalytics.h"
#include "libdov/options/OptionPricingModel.h"
#include "libdov/text/OleDate.h"
#include "platform/core/Clock.h"

namespace {

// Monday 5 January 2009, 11:00 in New York.
void SetMorningClock(plat::FakeClock &clock) {
  plat::SystemTime utc;
  utc.wYear = 2009;
  utc.wMonth = 1;
  utc.wDay = 5;
  utc.wHour = 16;
  clock.SetUtc(utc);
}

double Day(int year, int month, int day) {
  double date = 0;
  dov::OleDateFromCalendar(year, month, day, date);
  return date;
}

void BM_PriceLattice(benchmark::State &state) {
  plat::FakeClock clock;
  plat::ScopedClock scoped(clock);
  SetMorningClock(clock);
  const bool withDividends = state.range(0) != 0;
  const dov::OptionTermPoint rates[] = {{30, 0.015}, {90, 0.02}, {365, 0.03}, {0, 0}};
  const dov::OptionTermPoint vols[] = {{30, 0.35}, {0, 0}};
  const dov::OptionDividend dividends[] = {{Day(2009, 2, 6), 0.5}, {Day(2009, 5, 8), 0.5}, {0, 0}};
  const dov::OptionDividend none[] = {{0, 0}};

  dov::OptionPricingModel model;
  model.valuationDate = Day(2009, 1, 5);
  model.expiryDate = Day(2009, 6, 20);
  model.underlyingPrice = 102.5;
  model.strike = 100;
  model.rateCurve = rates;
  model.volatilityCurve = vols;
  model.dividends = withDividends ? dividends : none;
  model.stockRate = 1.5;
  model.exerciseStyle = 'A';
  dov::OptionPricingModel reference = model;
  if (reference.PriceLattice() != 0) {
    state.SkipWithError("the reference valuation failed");
    return;
  }

  int32_t status = 0;
  for (auto _ : state) {
    status |= model.PriceLattice();
    benchmark::DoNotOptimize(model.putValue);
  }
  // Every run priced the same option: the reference's figures, a living
  // option worth more than its intrinsic value.
  if (status != 0 || model.callValue != reference.callValue || model.putDelta != reference.putDelta ||
      !(model.callValue > 2.5) || !(model.putValue > 0) || !(model.putGamma > 0))
    state.SkipWithError("the lattice ended on other figures");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PriceLattice)->ArgName("dividends")->Arg(0)->Arg(1);

struct TableOption {
  double price;
  double strike;
  int32_t kind;
  double volatility; // percent, one decimal: what the solve must find
  double expiry;
  double optionPrice = 0;
};

// Five terms from twelve days to a year; at each, strikes from one and a
// half standard deviations below the price to as far above it (rounded to
// half a dollar), calls and puts in turn, volatilities from 21.5 to 95.2.
std::vector<TableOption> AmericanOptionTable() {
  const double today = Day(2009, 1, 5);
  const double terms[] = {Day(2009, 1, 17), Day(2009, 2, 21), Day(2009, 4, 18), Day(2009, 7, 18), Day(2010, 1, 16)};
  const double moneyness[] = {-1.5, -0.5, 0, 0.5, 1.5};
  const double vols[] = {21.5, 27.0, 41.3, 63.9, 95.2};
  std::vector<TableOption> table;
  for (int t = 0; t < 5; ++t)
    for (int k = 0; k < 5; ++k) {
      const double volatility = vols[(t * 2 + k) % 5];
      const double spread = volatility / 100 * std::sqrt((terms[t] - today) / 365);
      const double strike = std::round(200 * std::exp(moneyness[k] * spread)) / 2;
      table.push_back({100, strike, (t + k) % 2 ? 'C' : 'P', volatility, terms[t]});
    }
  return table;
}

// The analytics' inputs: a rate curve and two dividends.
void FillInputs(qel::COptionAnalytics &analytics) {
  analytics.SetInterestRate(30, 1.5);
  analytics.SetInterestRate(90, 2);
  analytics.SetInterestRate(365, 3);
  analytics.AddDividend(Day(2009, 2, 6), 0.5);
  analytics.AddDividend(Day(2009, 5, 8), 0.5);
}

void BM_ImpliedVolatility(benchmark::State &state) {
  plat::FakeClock clock;
  plat::ScopedClock scoped(clock);
  SetMorningClock(clock);
  std::vector<TableOption> table = AmericanOptionTable();
  qel::COptionAnalytics pricer;
  FillInputs(pricer);
  for (TableOption &option : table) {
    pricer.m_volatilityPoints = {{30, option.volatility}};
    pricer.ComputeGreeks(option.price, option.strike, option.expiry);
    option.optionPrice = option.kind == 'C' ? pricer.m_callValue : pricer.m_putValue;
  }

  qel::COptionAnalytics solver;
  FillInputs(solver);
  std::vector<double> found(table.size());
  for (auto _ : state) {
    for (size_t i = 0; i < table.size(); ++i) {
      const TableOption &option = table[i];
      double delta = 0;
      found[i] =
          solver.ImpliedVolatility(option.price, option.strike, option.expiry, option.kind, option.optionPrice, delta);
    }
    benchmark::DoNotOptimize(found.data());
  }
  // The volatilities found reprice the options.
  for (size_t i = 0; i < table.size(); ++i) {
    const TableOption &option = table[i];
    pricer.m_volatilityPoints = {{30, found[i]}};
    pricer.ComputeGreeks(option.price, option.strike, option.expiry);
    const double repriced = option.kind == 'C' ? pricer.m_callValue : pricer.m_putValue;
    if (found[i] != option.volatility || std::fabs(repriced - option.optionPrice) > 1e-3) {
      state.SkipWithError(("option " + std::to_string(i) + " solved to " + std::to_string(found[i])).c_str());
      return;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_ImpliedVolatility);

} // namespace
