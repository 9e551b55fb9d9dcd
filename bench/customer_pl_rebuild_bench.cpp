// One rebuild of a customer P/L window over an account of 2,000 positions:
// every mark moves by a cent, the window works out every row's figures from
// the positions and writes them into its lists (only the cells that changed
// repaint). Rebuilds follow price changes every 2 seconds at most; one
// should take well under 20 ms. The first case stands on counting fakes of
// the securities; the second on the station's own: the securities
// collection with a stock quote record each, read through the positions'
// snapshots, and the window's rows through the same collection.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/SecuritiesFacts.h"
#include "app/positions/testing/FakePositionHost.h"
#include "app/positions/windows/CustomerPL2.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace {

class CustomerPLBenchStation final : public qel::CustomerPLStation {
public:
  CustomerPLBenchStation(qel::CustomerPositionCollection &positions, qel::Securities &securities)
      : m_positions(positions), m_securities(securities) {}
  qel::CustomerPositionCollection *PLPositions() override { return &m_positions; }
  qel::Securities *PLSecurities() override { return &m_securities; }
  bool IsMyCustomer(const std::string &) override { return true; }
  bool IsMyAllocationAccount(const std::string &) override { return false; }
  bool IsStartupMode() override { return false; }
  std::string BaseCurrency() override { return "EUR"; }
  double CurrencyRate(const std::string &from, const std::string &to) override { return from == to ? 1 : 0.9; }
  std::string FormatRate(const std::string &, const std::string &) override { return "0.9000"; }
  double CostPerUnit(const std::string &) override { return 0; }
  bool CostOfPositionEnabled() override { return false; }
  bool IsHouseDeskBranch() override { return false; }
  std::string Branch() override { return "NY"; }
  bool CanTradeAnyAccount() override { return true; }

private:
  qel::CustomerPositionCollection &m_positions;
  qel::Securities &m_securities;
};

void BM_CustomerPLRebuild2000Items(benchmark::State &state) {
  constexpr int kItems = 2000;
  qel::FakePositionHost host;
  qel::CustomerPositionCollection positions(host);
  qel::FakeSecuritiesOf<qel::FakeQuotedSecurity> securities;
  securities.stocks = true;
  std::vector<qel::SecurityFacts *> marks;
  std::vector<qel::FakeQuotedSecurity *> quoted;
  for (int i = 0; i < kItems; ++i) {
    const std::string symbol = "S" + std::to_string(10000 + i);
    const double price = 10 + i * 0.01;
    qel::SecurityFacts &facts = host.securities.Add(symbol);
    facts.last = facts.mark = price;
    marks.push_back(&facts);
    qel::FakeQuotedSecurity &security = securities.Add(symbol);
    security.last = price;
    security.bid = price - 0.01;
    security.ask = price + 0.01;
    security.currencyCode = "USD";
    quoted.push_back(&security);
    // Half long, half short from yesterday; a third traded today.
    const int64_t quantity = i % 2 == 0 ? 100 + i : -(100 + i);
    positions.AddStartPosition("ACC1", symbol.c_str(), quantity, -static_cast<double>(quantity) * (price - 0.5), "USD",
                               -1);
    if (i % 3 == 0)
      positions.AddAdjustment("ACC1", symbol.c_str(), 50, -50 * price);
  }

  plat::ManualLoop loop;
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  CustomerPLBenchStation station(positions, securities);
  auto *window = new qel::CCustomerPL2(fakes.services, station, "ACC1", "EUR");
  window->SetAutoDelete(true);
  if (!window->Create(0)) {
    state.SkipWithError("the window was not made");
    return;
  }
  plat::FakeSurface *surface = fakes.dialogs.OpenSurface(qel::CCustomerPL2::kIdd);
  // Total positions with their break-down: every row and column is filled.
  window->SetPositionBreakdown(3, 1, 0);
  qel::CListCtrlEx2 &detail = window->DetailList();
  if (detail.GetRowCount() != kItems) {
    state.SkipWithError("the window does not list every position");
    surface->CloseBox();
    return;
  }

  size_t n = 0;
  for (auto _ : state) {
    const double step = (n % 2 == 0) ? 0.01 : -0.01;
    for (size_t i = 0; i < marks.size(); ++i) {
      marks[i]->last = marks[i]->mark = marks[i]->mark + step;
      quoted[i]->last += step;
    }
    positions.FindCustomer("ACC1")->MarkStale();
    window->RebuildPositions(false);
    ++n;
  }
  // The end state: every position listed, the first at its last mark.
  const double last = 10 + ((n % 2 == 1) ? 0.01 : 0);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.4f", last);
  const int first = detail.FindRow("S10000", -1);
  if (detail.GetRowCount() != kItems || first < 0 ||
      detail.GetCellText(first, qel::CCustomerPL2::kColCurrentPrice) != expected)
    state.SkipWithError("the window does not show the last marks");
  state.SetItemsProcessed(static_cast<int64_t>(n) * kItems);
  surface->CloseBox();
}
BENCHMARK(BM_CustomerPLRebuild2000Items)->Unit(benchmark::kMillisecond);

// The positions' host with the station's snapshots of a securities
// collection in place of the fake facts.
class QuotedPositionHost final : public qel::FakePositionHost {
public:
  explicit QuotedPositionHost(qel::Securities &collection) : m_facts(&collection) {}
  qel::SecurityFactsSource *GetSecurityFacts() override { return &m_facts; }

private:
  qel::SecuritiesFacts m_facts;
};

// A stock quote record's prices: the last trade and a cent either side.
std::string QuoteText(double last) {
  char text[96];
  std::snprintf(text, sizeof text, "{vBp=%.4f|vAp=%.4f|vLp=%.4f|vCv=1000|}", last - 0.01, last + 0.01, last);
  return text;
}

void BM_CustomerPLRebuild2000ItemsOverQuotedSecurities(benchmark::State &state) {
  constexpr int kItems = 2000;
  qel::Securities securities;
  QuotedPositionHost host(securities);
  qel::CustomerPositionCollection positions(host);
  std::vector<dov::RecordRef<dov::Tarv3Security>> records;
  std::vector<double> lasts;
  uint32_t update = 100;
  for (int i = 0; i < kItems; ++i) {
    const std::string symbol = "S" + std::to_string(10000 + i);
    const double price = 10 + i * 0.01;
    qel::Security *stock = securities.FindOrAdd(symbol, "QEL", 0, true);
    records.emplace_back(new dov::Tarv3Security(symbol));
    const std::string quote = QuoteText(price);
    dov::xxTextReader reader(quote);
    records.back()->Decode(reader, update);
    stock->SetStockRecord(records.back().get());
    lasts.push_back(price);
    const int64_t quantity = i % 2 == 0 ? 100 + i : -(100 + i);
    positions.AddStartPosition("ACC1", symbol.c_str(), quantity, -static_cast<double>(quantity) * (price - 0.5), "USD",
                               -1);
    if (i % 3 == 0)
      positions.AddAdjustment("ACC1", symbol.c_str(), 50, -50 * price);
  }

  plat::ManualLoop loop;
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  CustomerPLBenchStation station(positions, securities);
  auto *window = new qel::CCustomerPL2(fakes.services, station, "ACC1", "EUR");
  window->SetAutoDelete(true);
  if (!window->Create(0)) {
    state.SkipWithError("the window was not made");
    return;
  }
  plat::FakeSurface *surface = fakes.dialogs.OpenSurface(qel::CCustomerPL2::kIdd);
  window->SetPositionBreakdown(3, 1, 0);
  qel::CListCtrlEx2 &detail = window->DetailList();
  if (detail.GetRowCount() != kItems) {
    state.SkipWithError("the window does not list every position");
    surface->CloseBox();
    return;
  }

  size_t n = 0;
  for (auto _ : state) {
    // The quotes' updates arrive between rebuilds.
    state.PauseTiming();
    const double step = (n % 2 == 0) ? 0.01 : -0.01;
    ++update;
    for (size_t i = 0; i < records.size(); ++i) {
      lasts[i] += step;
      const std::string quote = QuoteText(lasts[i]);
      dov::xxTextReader reader(quote);
      records[i]->Decode(reader, update);
    }
    positions.FindCustomer("ACC1")->MarkStale();
    state.ResumeTiming();
    window->RebuildPositions(false);
    ++n;
  }
  const double last = 10 + ((n % 2 == 1) ? 0.01 : 0);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.4f", last);
  const int first = detail.FindRow("S10000", -1);
  if (detail.GetRowCount() != kItems || first < 0 ||
      detail.GetCellText(first, qel::CCustomerPL2::kColCurrentPrice) != expected)
    state.SkipWithError("the window does not show the last quotes");
  state.SetItemsProcessed(static_cast<int64_t>(n) * kItems);
  surface->CloseBox();
}
BENCHMARK(BM_CustomerPLRebuild2000ItemsOverQuotedSecurities)->Unit(benchmark::kMillisecond);

} // namespace
