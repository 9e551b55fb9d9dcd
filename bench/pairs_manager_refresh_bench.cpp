// The pairs manager's refresh of a second over 3,000 templates: every
// template's pair (300 of them filed for the day, the rest the window's idle
// display pairs) works its spread and in-the-money state out again from the
// legs' quotes, which all moved, and its row's 17 cells are written through
// the list the host shows (ListSource), an unchanged cell telling nobody.
// The window refreshes once a second; a repaint of a 60 Hz screen leaves
// 16 ms for it.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "app/tools/windows/ArbitrageManager.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace {

class BenchPairsStation final : public qel::PairsManagerView, public qel::PairsManagerDialogs {
public:
  BenchPairsStation(qel::ArbTemplateCollection &templates, qel::ArbCollection &pairs)
      : m_templates(templates), m_pairs(pairs) {}
  qel::ArbTemplateCollection *Templates() override { return &m_templates; }
  qel::ArbCollection *Pairs() override { return &m_pairs; }
  bool IsMyCustomer(const std::string &) override { return true; }
  bool OptionsPermitted() override { return true; }
  std::string DocumentBranch() override { return "B12"; }
  std::string StationId() override { return "STA1"; }
  std::string TraderName() override { return "JDOE"; }
  bool CanTradeAnyAccount() override { return true; }
  std::string BaseCurrency() override { return "USD"; }
  bool HasSelfLocate(const std::string &) override { return false; }
  bool DefaultToLocated() override { return false; }
  qel::PairsManagerOptions ReadOptions() override { return {}; }
  void WriteOptions(const qel::PairsManagerOptions &) override {}
  bool OpenPairTemplate(const std::string &, const qel::PairTemplateRequest &) override { return false; }
  std::optional<qel::PairLocateAnswer> AskShortLocateCode(plat::WindowId) override { return std::nullopt; }
  std::optional<std::string> AskRequiredSpread(plat::WindowId, const std::string &, const std::string &) override {
    return std::nullopt;
  }
  bool FilterBlotter(const std::string &, const std::string &, const std::string &) override { return false; }
  void ClearBlotterFilters() override {}

private:
  qel::ArbTemplateCollection &m_templates;
  qel::ArbCollection &m_pairs;
};

void BM_PairsManagerRefresh3000Rows(benchmark::State &state) {
  constexpr int kTemplates = 3000;
  constexpr int kSymbols = 200;
  constexpr int kFiled = 300;
  plat::ManualLoop loop;
  qel::FakePairHost host;
  qel::ArbCollection pairs{host, &loop};
  qel::ArbTemplateCollection templates{host};
  std::vector<qel::FakePairSecurity *> securities;
  for (int i = 0; i < kSymbols; ++i) {
    qel::FakePairSecurity &security = host.AddSecurity("S" + std::to_string(1000 + i));
    security.bid = 20 + i * 0.05;
    security.ask = security.bid + 0.02;
    security.last = security.mid = security.bid + 0.01;
    security.bidSize = security.askSize = 5;
    securities.push_back(&security);
  }
  for (int i = 0; i < kTemplates; ++i) {
    auto t = std::make_unique<qel::ArbTemplate>("Window" + std::to_string(i));
    t->m_description = "Pair " + std::to_string(i);
    t->m_customer1 = t->m_customer2 = "ACC1";
    t->m_item1.SetSymbol("S" + std::to_string(1000 + i % kSymbols));
    t->m_item1.m_side = '1';
    t->m_item1.m_quantityType = 3;
    t->m_item1.m_quantityAmount = 500;
    t->m_item2.SetSymbol("S" + std::to_string(1000 + (i * 7 + 3) % kSymbols));
    t->m_item2.m_side = '2';
    t->m_item2.m_quantityType = 4;
    t->m_item2.m_quantityAmount = 100;
    t->m_minusDividedBy = 1;
    t->m_comparison = 4;
    t->m_requiredSpread = -1;
    t->m_bidAskLastSymbol1 = 2;
    t->m_bidAskLastSymbol2 = 1;
    qel::ArbTemplate *filed = templates.Add(std::move(t));
    if (i % (kTemplates / kFiled) == 0)
      pairs.CreateFromTemplate(*filed, "B12", "STA1");
  }

  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  BenchPairsStation station(templates, pairs);
  auto *window = new qel::CArbitrageManager(fakes.services, station, station, nullptr, nullptr);
  window->SetAutoDelete(true);
  if (!window->Create(0)) {
    state.SkipWithError("the window was not made");
    return;
  }
  plat::FakeSurface *surface = fakes.dialogs.OpenSurface(qel::CArbitrageManager::kIdd);
  loop.RunPending();
  const plat::ListSource &list = window->List();
  if (list.RowCount() != kTemplates || pairs.CountMine() != static_cast<size_t>(kFiled)) {
    state.SkipWithError("the window does not list every template");
    surface->CloseBox();
    return;
  }

  size_t n = 0;
  for (auto _ : state) {
    // Every quote moves by a cent, up then back.
    const double step = (n % 2 == 0) ? 0.01 : -0.01;
    for (qel::FakePairSecurity *security : securities) {
      security->bid += step;
      security->ask += step;
    }
    window->Refresh();
    benchmark::DoNotOptimize(list.CellText(kTemplates - 1, qel::CArbitrageManager::kColActual).data());
    ++n;
  }
  // The end state: the first row's spread is its first leg's ask less its
  // second leg's bid at the quotes the last iteration left, and nothing was
  // sent.
  const double spread = securities[0]->ask - securities[3]->bid;
  const std::string expected = qel::pairsmanager::SpreadFigure(spread);
  const int row = window->FindRow("Window0");
  if (row < 0 || list.CellText(row, qel::CArbitrageManager::kColActual) != expected)
    state.SkipWithError("the first row does not show its spread");
  if (!host.sent.empty())
    state.SkipWithError("a refresh sent an order");
  state.counters["rows"] = kTemplates;
  surface->CloseBox();
}
BENCHMARK(BM_PairsManagerRefresh3000Rows)->Unit(benchmark::kMillisecond);

} // namespace
