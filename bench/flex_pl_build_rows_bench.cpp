// One rebuild of the flexible P/L window over a day of 5,000 executed
// orders: 2,500 symbols each bought and partly sold, grouped into one row
// per position, every row valued at its mark and written into the list.
// Fills coalesce to one rebuild per timer tick (3 seconds by default); one
// rebuild should take well under 50 ms.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/FlexPL.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace {

// Times CFlexPL::BuildRows against a station that answers from memory. The station plays both
// roles the window asks for, the P/L settings and the order source, and gives fixed answers except
// for the orders and securities the benchmark fills in. The benchmark loads two orders a symbol,
// opens the window on fake services, then shifts every mark and rebuilds in each iteration. After
// the loop it compares the row count and the first row with figures worked out by hand.
class FlexPLBenchStation final : public qel::CustomerPLStation, public qel::FlexPLOrderSource {
public:
  explicit FlexPLBenchStation(qel::Securities &securities) : m_securities(securities) {}
  qel::CustomerPositionCollection *PLPositions() override { return nullptr; }
  qel::Securities *PLSecurities() override { return &m_securities; }
  bool IsMyCustomer(const std::string &) override { return true; }
  bool IsMyAllocationAccount(const std::string &) override { return false; }
  bool IsStartupMode() override { return false; }
  std::string BaseCurrency() override { return "EUR"; }
  // Any two different currencies get 0.9, whichever way round they are asked, so the rates are not
  // inverses of each other.
  double CurrencyRate(const std::string &from, const std::string &to) override { return from == to ? 1 : 0.9; }
  std::string FormatRate(const std::string &, const std::string &) override { return "0.9000"; }
  double CostPerUnit(const std::string &) override { return 0; }
  bool CostOfPositionEnabled() override { return false; }
  bool IsHouseDeskBranch() override { return false; }
  std::string Branch() override { return "NY"; }
  bool CanTradeAnyAccount() override { return true; }
  int FlexOrderCount() override { return static_cast<int>(orders.size()); }
  // An index out of range returns false and leaves the caller's order untouched; otherwise the
  // caller gets its own copy.
  bool FlexOrderAt(int index, qel::FlexPLOrder &order) override {
    if (index < 0 || index >= FlexOrderCount())
      return false;
    order = orders[static_cast<size_t>(index)];
    return true;
  }
  bool FindTrackedParent(const std::string &, qel::FlexPLPairLeg &) override { return false; }
  std::optional<qel::FlexPLCustomerIds> CustomerIds(const std::string &) override {
    return qel::FlexPLCustomerIds{.ownerId = "OWN", .brokerId = "IB"};
  }
  bool IsKnownFxPair(const std::string &) override { return true; }

  std::vector<qel::FlexPLOrder> orders;

private:
  // Not owned: the securities must outlive the station, which is why the benchmark declares them
  // first.
  qel::Securities &m_securities;
};

// Builds a fully consistent order with a single execution for the whole quantity. The side must
// not be empty, as its first letter becomes the execution's status: B for Buy, S for Sell.
qel::FlexPLOrder FlexPLBenchOrder(const std::string &symbol, const char *side, int32_t quantity, double price,
                                  int sequence) {
  qel::FlexPLOrder order;
  order.symbol = order.displaySymbol = order.quoteSymbol = symbol;
  // Buys get even sequences and sells odd ones, so the two orders of a symbol sit in different
  // accounts, yet the final check expects them in one row.
  order.account = sequence % 2 == 0 ? "ACC1" : "ACC2";
  order.branch = "NY";
  order.trader = "TRD";
  order.side = order.instruction = side;
  order.name = "ORD" + std::to_string(sequence);
  order.sequence = sequence;
  order.executedQuantity = quantity;
  order.executedValue = quantity * price;
  order.averagePrice = price;
  order.executions = {{.price = price, .quantity = quantity, .status = side[0]}};
  return order;
}

void BM_FlexPLBuildRows5000Orders(benchmark::State &state) {
  constexpr int kSymbols = 2500;
  qel::FakeSecuritiesOf<qel::FakeQuotedSecurity> securities;
  securities.stocks = true;
  FlexPLBenchStation station(securities);
  std::vector<qel::FakeQuotedSecurity *> quoted;
  for (int i = 0; i < kSymbols; ++i) {
    // Names run from S10000 to S12499, all the same length, so text order equals number order and
    // S10000 comes first.
    const std::string symbol = "S" + std::to_string(10000 + i);
    const double price = 10 + i * 0.01;
    qel::FakeQuotedSecurity &security = securities.Add(symbol);
    security.last = price + 1;
    security.currencyCode = "USD";
    // These pointers are used after later Add calls, so the collection must keep earlier
    // securities in place.
    quoted.push_back(&security);
    station.orders.push_back(FlexPLBenchOrder(symbol, "Buy", 300, price, 2 * i));
    station.orders.push_back(FlexPLBenchOrder(symbol, "Sell", 100, price + 0.5, 2 * i + 1));
  }

  plat::ManualLoop loop;
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  // The station is passed twice, once for each interface. With auto-delete on, the window frees
  // itself, so nothing here deletes it.
  auto *window = new qel::CFlexPL(fakes.services, station, station, "EUR");
  window->SetAutoDelete(true);
  if (!window->Create(0)) {
    state.SkipWithError("the window was not made");
    return;
  }
  plat::FakeSurface *surface = fakes.dialogs.OpenSurface(qel::CFlexPL::kIdd);
  int n = 0;
  for (auto _ : state) {
    // Each rebuild values the rows at marks a cent apart from the last.
    for (qel::FakeQuotedSecurity *security : quoted)
      security->last += (n % 2 == 0) ? 0.01 : -0.01;
    window->BuildRows();
    ++n;
  }
  // The end state: one row per symbol, the first 200 long with its P/L at
  // the last mark: 200 x 11(.01) - (300 x 10 - 100 x 10.5).
  const std::string expected = n % 2 == 1 ? "252.00" : "250.00";
  qel::CListCtrlEx2 &list = window->List();
  if (list.GetRowCount() != kSymbols || list.GetCellText(0, qel::CFlexPL::kColSymbol) != "S10000" ||
      list.GetCellText(0, qel::CFlexPL::kColExQuan) != "200" || list.GetCellText(0, qel::CFlexPL::kColPL) != expected)
    state.SkipWithError("the window does not show every position at its last mark");
  state.SetItemsProcessed(static_cast<int64_t>(n) * static_cast<int64_t>(station.orders.size()));
  // Comes last because the list belongs to the window, which must not be used once closed.
  surface->CloseBox();
}
BENCHMARK(BM_FlexPLBuildRows5000Orders)->Unit(benchmark::kMillisecond);

} // namespace
