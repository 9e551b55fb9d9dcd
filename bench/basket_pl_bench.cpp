// One refresh of the basket P&L window over a 500-line basket in three
// currencies, a third of the lines half filled: a quote moves on every
// line, the window works its figures out again, and the list is drawn whole
// through its ListSource (every cell of every line, as a full repaint asks
// them). A repaint of a 60 Hz screen leaves 16 ms for it.
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "app/tools/windows/BasketPL.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace {

class BenchPLView final : public qel::BasketPLView {
public:
  explicit BenchPLView(qel::Securities &securities) : m_securities(securities) {}
  qel::Securities *BasketSecurities() override { return &m_securities; }
  std::string BaseCurrency() const override { return "EUR"; }
  double CurrencyRate(const std::string &from, const std::string &to) override {
    return from == to ? 1 : (from == "USD" && to == "EUR" ? 0.9 : 1.1);
  }
  std::string FormatRate(const std::string &from, const std::string &to) override {
    return from == to ? "1.0000" : "1.1000";
  }
  int CountBasketOrders(const qel::Basket &) override { return 0; }
  char AskBasketSide(const qel::Basket &) override { return 'B'; }
  bool EditFillAdjustments(qel::Basket &) override { return false; }
  int AdjustedDecimals() const override { return 2; }

private:
  qel::Securities &m_securities;
};

void BM_BasketPLRefresh500Lines(benchmark::State &state) {
  constexpr int kLines = 500;
  qel::FakeBasketServices services;
  services.rates = {{"EUR", 1.1}, {"GBP", 1.3}};
  qel::QuotedSecurities securities;
  qel::Basket basket(services, nullptr);
  basket.SetBranch("NY");
  basket.SetStationId("ST1");
  basket.SetBasketId("AB");
  basket.SetWeighting(qel::kPriceWeighted);
  basket.SetShares(3);
  basket.SetSideCode('B');
  const char *currencies[] = {"USD", "EUR", "GBP"};
  std::vector<qel::FakeBasketOrder> orders(kLines);
  std::vector<qel::QuotedSecurity *> quoted;
  for (int i = 0; i < kLines; ++i) {
    const std::string symbol = "S" + std::to_string(1000 + i);
    qel::QuotedSecurity &security = securities.Add(symbol);
    security.bid = 10 + i * 0.01;
    security.ask = security.bid + 0.02;
    security.last = security.bid + 0.01;
    security.vwap = security.last;
    security.currency = currencies[i % 3];
    basket.AddItem(symbol, 100 + i)->SetBenchmarkPrice(security.last);
    quoted.push_back(&security);
  }
  basket.Subscribe(securities);
  for (int i = 0; i < kLines; i += 3) {
    qel::FakeBasketOrder &order = orders[static_cast<size_t>(i)];
    order.symbol = "S" + std::to_string(1000 + i);
    order.quantity = 100 + i;
    order.executed = order.quantity / 2;
    order.averagePrice = 10 + i * 0.01;
    basket.AddOrder(order, securities);
  }

  plat::ManualLoop loop;
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  BenchPLView view(securities);
  auto *window = new qel::CBasketPL(fakes.services, view, &basket);
  window->SetAutoDelete(true);
  if (!window->Create(0)) {
    state.SkipWithError("the window was not made");
    return;
  }
  plat::FakeSurface *surface = fakes.dialogs.OpenSurface(qel::CBasketPL::kIdd);
  plat::ListSource &list = window->List();
  if (list.RowCount() != kLines) {
    state.SkipWithError("the window does not list every line");
    surface->CloseBox();
    return;
  }

  size_t n = 0;
  size_t cells = 0;
  for (auto _ : state) {
    // Every line's last trade moves by a cent, up then back.
    const double step = (n % 2 == 0) ? 0.01 : -0.01;
    for (qel::QuotedSecurity *security : quoted)
      security->last += step;
    window->UpdateFigures();
    for (int row = 0, rows = list.RowCount(); row < rows; ++row)
      for (int column = 0; column < qel::CBasketPL::kColumnCount; ++column) {
        const std::string text = list.CellText(row, column);
        benchmark::DoNotOptimize(text.data());
        ++cells;
      }
    ++n;
  }
  // The end state: the last trade of the first line as the quotes left it,
  // and the totals of that quote.
  const double last = 10.01 + ((n % 2 == 1) ? 0.01 : 0);
  const std::string firstLast = list.CellText(0, qel::CBasketPL::kColLast);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.4f", last);
  if (firstLast != expected)
    state.SkipWithError("the first line does not show its last quote");
  if (surface->GetText(qel::CBasketPL::kStatusLine).rfind("Total Issues = 500 ", 0) != 0)
    state.SkipWithError("the status line does not count every line");
  state.SetItemsProcessed(static_cast<int64_t>(n));
  state.counters["cells"] = static_cast<double>(cells);
  surface->CloseBox();
}
BENCHMARK(BM_BasketPLRefresh500Lines)->Unit(benchmark::kMillisecond);

} // namespace
