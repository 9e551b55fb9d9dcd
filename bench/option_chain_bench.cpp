// The option chain of one underlying: 2,000 series (100 strikes by 20
// expiries, calls and puts, four exchanges each) under a stream of quote
// updates. Per update, the work the window does when the notice comes (is
// the option one of the chain's, mark the chain); per half-second tick, the
// chain rebuilt and the cells of a 40-row page made; and the same page
// painted through the Qt list model, offscreen. These stand on a feed in
// memory. The last case reads the option quote processor's own records:
// 20,000 quotes a second decoded into them, each noticed by the chain, and
// a quote's way to its cell through the window's rebuild gate.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeOptionQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/testing/Tarv4Payload.h"
#include "app/trading/options/testing/FakeOptionChainFeed.h"
#include "app/trading/windows/OptionChainListSource.h"
#include "app/trading/windows/OptionChainStation.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "libdov/pubsub/ps4/Ps4Types.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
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

// The station's quote sources with the option quote processor alone.
class ProcessorQuotes final : public qel::QuoteSources {
public:
  qel::Securities *GetSecurities() override { return &securities; }
  qel::CStockQuoteProcessor *Stock() override { return nullptr; }
  qel::COptionFutureQuoteProcessor *Option() override { return option; }
  qel::CTimeAndSalesProcessor *TimeAndSales() override { return nullptr; }
  qel::COptionFutureQuoteProcessor *option = nullptr;
  qel::Securities securities;
};

// A half second of virtual time an iteration: 10,000 quotes (20,000 a
// second, evenly spread) decoded into the processor's records and noticed
// by the chain; the first quote past the gate's half second rebuilds the
// chain and makes the page's cells, as the window's OnQuoteChange does.
// Counters: a quote's wait at the gate (virtual, mean and longest) apart
// from the work: the decode and notice of a quote, and the rebuild with the
// page's cells. The end check: the page shows the last quote of its series.
void BM_OptionChainQuoteToCellThroughTheGate(benchmark::State &state) {
  dov::SetBugOutTraceLevel(0);
  constexpr int kQuotesPerHalfSecond = 10'000;
  constexpr int64_t kHalfSecond = 5'000'000; // 100 ns units
  constexpr int64_t kQuoteSpacing = kHalfSecond / kQuotesPerHalfSecond;
  char folderName[] = "/tmp/option_chain_bench.XXXXXX";
  if (!mkdtemp(folderName)) {
    state.SkipWithError("no working folder");
    return;
  }
  const std::filesystem::path folder = folderName;
  plat::FakeClock clock;
  plat::ScopedClock scoped(clock);
  plat::ManualLoop loop(clock);
  plat::SetLoop(&loop);
  {
    qel::FakeOptionQuoteHost host;
    qel::COptionFutureQuoteProcessor processor(host, folder.string());
    ProcessorQuotes quotes;
    quotes.option = &processor;
    qel::OptionChainStation frame(quotes, nullptr, [](const std::string &) { return std::string(); });
    // The underlying's stock quote, which the strike range and the rows read.
    qel::Security *stock = quotes.securities.FindOrAdd("XYZ", "QEL", 0, true);
    dov::RecordRef<dov::Tarv3Security> stockRecord(new dov::Tarv3Security("XYZ"));
    const std::string stockQuote = "{vBp=99.95|vAp=100.05|vLp=100|}";
    dov::xxTextReader stockReader(stockQuote);
    stockRecord->Decode(stockReader, 100);
    if (!stock) {
      state.SkipWithError("the underlying was not made");
      return;
    }
    stock->SetStockRecord(stockRecord.get());

    // The chain's names, then each series' first quote; two payloads a
    // series (its bid a nickel apart) alternate in the stream.
    std::vector<std::string> symbols;
    for (int e = 0; e < kExpiries; ++e)
      for (int s = 0; s < kStrikes; ++s)
        for (bool call : {true, false})
          symbols.push_back(qel::FakeOptionChainFeed::Symbol("XYZ", call, 15, e % 12 + 1, 27 + e / 12,
                                                             qel::FormatChainStrikeText(50 + s).c_str()));
    auto *underlying = static_cast<qel::CTarv4Option *>(processor.GetTopicData("XYZ"));
    if (!underlying || !qel::Tarv4Payload().Names(0, symbols).ApplyTo(*underlying, dov::NextTarv4UpdateNumber())) {
      state.SkipWithError("the underlying's record took no names");
      return;
    }
    std::vector<qel::CTarv4Option *> records;
    std::vector<std::string> payloads[2];
    for (size_t i = 0; i < symbols.size(); ++i) {
      records.push_back(static_cast<qel::CTarv4Option *>(processor.GetTopicData(symbols[i])));
      for (int b = 0; b < 2; ++b) {
        const double bid = 1.0 + static_cast<double>(i % 100) * 0.05 + b * 0.05;
        qel::Tarv4Payload payload;
        payload.Num(106, bid).Num(104, bid + 0.05).Whole(114, 1000).Whole(113, 10);
        for (const char *exchange : {"CBOE", "ISE", "PHLX", "AMEX"})
          payload.Series(exchange, bid, bid + 0.05);
        payloads[b].push_back(payload.Bytes());
      }
      const std::string &first = payloads[0].back();
      if (!records.back() ||
          !records.back()->Decode(first.data(), static_cast<int32_t>(first.size()), dov::NextTarv4UpdateNumber())) {
        state.SkipWithError("a series' record took no quote");
        return;
      }
    }

    qel::ExpiryClassification classes;
    qel::OptionChainModel model(frame.ChainFeed(), classes);
    model.SetUnderlying("XYZ");
    model.Settings().rangeUp = -1;
    model.Settings().rangeDown = -1;
    model.Rebuild(true);
    qel::OptionChainListSource list(model);
    qel::OptionChainThrottle gate;
    int64_t now = static_cast<int64_t>(plat::GetSystemTimeAsFileTime());
    // The last rebuild a half second ago: the first quote rebuilds.
    gate.TakeRebuild(now - kHalfSecond);

    using Clock = std::chrono::steady_clock;
    Clock::duration rebuildWork{};
    int64_t rebuilds = 0, quoteCount = 0, waitSum = 0, waitMax = 0;
    std::vector<int64_t> waiting; // arrival times of the quotes the gate holds
    size_t next = 0;
    size_t characters = 0;
    for (auto _ : state) {
      for (int q = 0; q < kQuotesPerHalfSecond; ++q) {
        now += kQuoteSpacing;
        clock.SetUtc(now);
        const size_t at = next % symbols.size();
        const std::string &bytes = payloads[(next / symbols.size()) % 2][at];
        ++next;
        records[at]->Decode(bytes.data(), static_cast<int32_t>(bytes.size()), dov::NextTarv4UpdateNumber());
        model.NoteQuote(symbols[at]);
        waiting.push_back(now);
        ++quoteCount;
        if (!gate.TakeRebuild(now))
          continue;
        const Clock::time_point start = Clock::now();
        model.Rebuild(false);
        for (int row = 1000; row < 1000 + kPageRows; ++row)
          for (int column = 0; column < list.ColumnCount(); ++column)
            characters += list.CellText(row, column).size();
        rebuildWork += Clock::now() - start;
        ++rebuilds;
        for (const int64_t arrived : waiting) {
          waitSum += now - arrived;
          waitMax = std::max(waitMax, now - arrived);
        }
        waiting.clear();
      }
    }
    benchmark::DoNotOptimize(characters);
    // The last quote the chain took of each series is on its row.
    model.Rebuild(false);
    bool shown = model.Rows().size() == static_cast<size_t>(kStrikes * kExpiries);
    for (size_t i = 0; shown && i < 2; ++i) {
      const size_t last = next - 1 - i;
      const qel::OptionChainRow *row = nullptr;
      for (size_t r = 0; r < model.Rows().size() && !row; ++r)
        if (const qel::OptionChainRow *candidate = model.Rows().At(static_cast<int64_t>(r));
            candidate->callSymbol == symbols[last % symbols.size()] ||
            candidate->putSymbol == symbols[last % symbols.size()])
          row = candidate;
      const double bid = 1.0 + static_cast<double>((last % symbols.size()) % 100) * 0.05 +
                         static_cast<double>((last / symbols.size()) % 2) * 0.05;
      const bool call = row && row->callSymbol == symbols[last % symbols.size()];
      // The feed's numbers travel in a packed form of their own.
      shown = row && std::fabs((call ? row->callBid : row->putBid) - bid) < 1e-6;
    }
    if (!shown || rebuilds == 0)
      state.SkipWithError("the chain does not show the processor's last quotes");
    const double waited = rebuilds ? static_cast<double>(quoteCount - static_cast<int64_t>(waiting.size())) : 1;
    state.counters["gate_wait_ms"] = static_cast<double>(waitSum) / 10'000.0 / waited;
    state.counters["gate_wait_max_ms"] = static_cast<double>(waitMax) / 10'000.0;
    state.counters["rebuild_and_cells_us"] =
        rebuilds ? std::chrono::duration<double, std::micro>(rebuildWork).count() / static_cast<double>(rebuilds) : 0;
    state.counters["rebuilds"] = static_cast<double>(rebuilds);
    state.SetItemsProcessed(quoteCount);
  }
  plat::ClearLoop(&loop);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OptionChainQuoteToCellThroughTheGate)->Unit(benchmark::kMillisecond);

} // namespace
