// Price notices to an integrated quote watch of 1,000 rows with 40 on
// screen, model side: each notice names a row advised under its index; the
// window checks it against the rows, reads the row's security, stores what
// changed and repaints that row. Every notice carries a new price, so every
// one takes the whole path. The goal is at least 200,000 notices a second.
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/marketdata/windows/IntegratedQuoteWatch.h"
#include "app/marketdata/windows/IntegratedQuoteWatchViews.h"
#include "bench/RunFolder.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace {

constexpr int kIntegratedBenchRows = 1000;
constexpr int kIntegratedBenchPage = 40;
constexpr int kIntegratedBenchNotices = 100000;

class IntegratedBenchStation final : public qel::IntegratedQuoteWatchStation {
public:
  explicit IntegratedBenchStation(qel::Securities &securities) : m_securities(securities) {}
  qel::Securities *WatchSecurities() override { return &m_securities; }
  void SetCurrentSecurity(const std::string &) override {}
  void OpenStockPointNClick(const std::string &, bool) override {}
  void OpenOptionPointNClick(const std::string &, const std::string &) override {}
  void OpenFxOrder(const std::string &) override {}
  void FillTicketsFromQuote(const std::string &, char, double) override {}
  void DefinePriceAlert(const std::string &, plat::WindowId) override {}
  void RefillWatchMenu() override {}

private:
  qel::Securities &m_securities;
};

void BM_IntegratedWatchPriceNotices(benchmark::State &state) {
  // The settings file of the watch lives in a scratch working folder.
  const qel::RunFolder folder("integrated_quote_watch_bench");
  {
    std::string symbols;
    for (int i = 0; i < kIntegratedBenchRows; ++i)
      symbols += (i ? "|S" : "S") + std::to_string(i);
    dov::WriteIniString("IQW1", "Symbols", symbols);

    plat::ManualLoop loop;
    plat::SetLoop(&loop);
    qel::FakeSecuritiesOf<qel::FakeQuotedSecurity> securities;
    IntegratedBenchStation station(securities);
    qel::CIntegratedQuoteWatchVector open;
    plat::FakeWindowServices fakes;
    fakes.services.SetLoop(&loop);
    auto *watch = new qel::CIntegratedQuoteWatch(fakes.services, station, nullptr, open, "IQW1");
    watch->SetAutoDelete(true);
    if (!watch->Create(0)) {
      state.SkipWithError("the watch was not made");
      return;
    }
    // The page shows 40 rows; a change of the rows leaves only those (and
    // the one below, partly shown) listening.
    watch->List().OnPageShown(0, kIntegratedBenchPage);
    watch->OnSortColumn(qel::CIntegratedQuoteWatch::kColSymbol, true);
    const std::vector<qel::IntegratedQuoteWatchRow> &rows = watch->Rows();
    std::vector<qel::FakeQuotedSecurity *> shown;
    for (int i = 0; i <= kIntegratedBenchPage; ++i)
      shown.push_back(static_cast<qel::FakeQuotedSecurity *>(rows[static_cast<size_t>(i)].security));

    double price = 10;
    for (auto _ : state) {
      for (int n = 0; n < kIntegratedBenchNotices; ++n) {
        const int row = n % static_cast<int>(shown.size());
        price += 0.01;
        shown[static_cast<size_t>(row)]->last = price;
        watch->Dispatch(qel::kMsgSecurityChanged, 0, row);
      }
    }
    // Every shown row took its last notice; no row off the page listens.
    const int lastRow = (kIntegratedBenchNotices - 1) % static_cast<int>(shown.size());
    const double expected = shown[static_cast<size_t>(lastRow)]->last;
    if (watch->Rows()[static_cast<size_t>(lastRow)].last != expected || watch->AdvisedSet().size() != shown.size() ||
        watch->Rows()[kIntegratedBenchPage + 5].last != 0)
      state.SkipWithError("the watch did not reach the notices' end state");
    state.SetItemsProcessed(state.iterations() * kIntegratedBenchNotices);
    open.CloseAll();
    plat::ClearLoop(&loop);
  }
}
BENCHMARK(BM_IntegratedWatchPriceNotices)->Unit(benchmark::kMillisecond);

} // namespace
