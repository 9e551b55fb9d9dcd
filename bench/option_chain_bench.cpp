// The option chain of one underlying: 2,000 series (100 strikes by 20
// expiries, calls and puts, four exchanges each) under a stream of quote
// updates. Per update, the work the window does when the notice comes (is
// the option one of the chain's, mark the chain); per half-second tick, the
// chain rebuilt and the cells of a 40-row page made; and the same page
// painted through the Qt list model, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/trading/options/testing/FakeOptionChainFeed.h"
#include "app/trading/windows/OptionChainListSource.h"
#include "libdov/log/BugOut.h"
#include "platform/qt/ListSourceModel.h"

namespace {

constexpr int kStrikes = 100;
constexpr int kExpiries = 20;
constexpr int kUpdates = 10'000;
constexpr int kPageRows = 40;

struct Chain {
  Chain() {
    feed.underlyings["XYZ"] = {.last = 100, .bid = 99.95, .ask = 100.05};
    for (int e = 0; e < kExpiries; ++e) {
      const int month = e % 12 + 1;
      const int year = 27 + e / 12;
      for (int s = 0; s < kStrikes; ++s) {
        const double strike = 50 + s;
        const std::string text = qel::FormatChainStrikeText(strike);
        for (bool call : {true, false}) {
          qel::OptionChainQuote &q = feed.AddSeries("XYZ", "XYZ", call, 15, month, year, strike, text.c_str());
          q.bid = 1.0 + s * 0.05;
          q.ask = q.bid + 0.05;
          q.openInterest = 1000 + s;
          q.volume = 10 * e;
          for (const char *exchange : {"CBOE", "ISE", "PHLX", "AMEX"})
            q.exchanges.push_back({.exchange = exchange, .bid = q.bid, .bidSize = 10, .ask = q.ask, .askSize = 12});
          symbols.push_back(qel::FakeOptionChainFeed::Symbol("XYZ", call, 15, month, year, text.c_str()));
        }
      }
    }
    model.SetUnderlying("XYZ");
    model.Settings().rangeUp = -1;
    model.Settings().rangeDown = -1;
    model.Rebuild(true);
  }

  // One quote update of the stream: a new bid and ask for an option.
  void Move(int i) {
    qel::OptionChainQuote &q = feed.quotes[symbols[static_cast<size_t>(i) % symbols.size()]];
    q.bid = 1.0 + (i % 40) * 0.05;
    q.ask = q.bid + 0.05;
    q.exchanges[static_cast<size_t>(i) % q.exchanges.size()].bid = q.bid;
  }

  qel::ExpiryClassification classes;
  qel::FakeOptionChainFeed feed;
  qel::OptionChainModel model{feed, classes};
  std::vector<std::string> symbols;
};

void BM_OptionChainQuoteNotice(benchmark::State &state) {
  dov::SetBugOutTraceLevel(0);
  Chain chain;
  int64_t marked = 0;
  for (auto _ : state) {
    for (int i = 0; i < kUpdates; ++i)
      marked += chain.model.NoteQuote(chain.symbols[static_cast<size_t>(i * 7919) % chain.symbols.size()]);
    benchmark::DoNotOptimize(marked);
    if (!chain.model.TakeDirty())
      state.SkipWithError("no notice marked the chain");
  }
  if (marked != static_cast<int64_t>(state.iterations()) * kUpdates)
    state.SkipWithError("a notice of the chain's own option was not recognised");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kUpdates);
}
BENCHMARK(BM_OptionChainQuoteNotice)->Unit(benchmark::kMicrosecond);

void BM_OptionChainTickRebuildAndPage(benchmark::State &state) {
  dov::SetBugOutTraceLevel(0);
  Chain chain;
  qel::OptionChainListSource list(chain.model);
  size_t characters = 0;
  int tick = 0;
  for (auto _ : state) {
    // The quotes that moved in the last half second.
    for (int i = 0; i < 200; ++i)
      chain.Move(tick * 200 + i);
    ++tick;
    chain.model.Rebuild(false);
    for (int row = 1000; row < 1000 + kPageRows; ++row)
      for (int column = 0; column < list.ColumnCount(); ++column)
        characters += list.CellText(row, column).size();
  }
  benchmark::DoNotOptimize(characters);
  if (chain.model.Rows().size() != static_cast<size_t>(kStrikes * kExpiries) || characters == 0)
    state.SkipWithError("the chain does not hold every series");
}
BENCHMARK(BM_OptionChainTickRebuildAndPage)->Unit(benchmark::kMillisecond);

// One application for every benchmark of the program, never destroyed (an
// application torn down among the exit-time destructors crashes Qt).
void OptionChainBenchApplication() {
  static QApplication *app = nullptr;
  if (app)
    return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "option_chain_bench";
  static char *argv[] = {name, nullptr};
  app = new QApplication(argc, argv);
}

void BM_OptionChainPageThroughListModel(benchmark::State &state) {
  dov::SetBugOutTraceLevel(0);
  OptionChainBenchApplication();
  Chain chain;
  qel::OptionChainListSource list(chain.model);
  list.Layout({}, 1000);
  plat::ListSourceModel model(list);
  QTableView view;
  view.setItemDelegate(new plat::ListSourceDelegate(&view));
  view.setModel(&model);
  view.resize(1000, 22 * kPageRows);
  view.show();
  view.scrollTo(model.index(1000, 14));
  QApplication::processEvents();
  int tick = 0;
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i)
      chain.Move(tick * 200 + i);
    ++tick;
    chain.model.Rebuild(false);
    model.OnRowsChanged(0, list.RowCount() - 1);
    view.viewport()->repaint();
    QApplication::processEvents();
  }
  if (model.rowCount() != kStrikes * kExpiries)
    state.SkipWithError("the list model does not show every series");
}
BENCHMARK(BM_OptionChainPageThroughListModel)->Unit(benchmark::kMillisecond);

} // namespace
