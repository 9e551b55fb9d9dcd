// The quote line's cost per quote change: a change of one security's level-1
// quote reaches its CQuoteInfoBlotter (message 0x802A through the loop), the
// panel recomputes its fourteen fields and hands the control the draw items
// of the fields that moved. 100 panels over 100 securities take 100,000
// changes in an order that jumps across them, as a feed's do; the prices walk
// by cents, so the layout, settled on the widest values first, stays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/controls/QuoteInfo.h"
#include "app/ui/controls/testing/FakeControlKitView.h"
#include "libdov/text/NumberText.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"

namespace {

using namespace qel;

constexpr int kPanels = 100;
constexpr int kChanges = 100000;
constexpr int kLine = 1826;

plat::DialogTemplate LineTemplate() {
  plat::DialogTemplate t;
  t.id = 180;
  t.cx = 640;
  t.cy = 14;
  t.controls = {plat::Ctl(kLine, plat::ControlKind::kStatic, "", 0, 0, 640, 14)};
  return t;
}

struct Desk {
  plat::ManualLoop loop;
  FakeSecuritiesOf<QuoteSecurity> securities;
  FakeControlKitView view;
  plat::DialogTemplate tmpl = LineTemplate();
  std::vector<std::unique_ptr<plat::FakeSurface>> surfaces;
  std::vector<std::unique_ptr<CQuoteInfoBlotter>> panels;
  std::vector<QuoteSecurity *> quotes;
  std::vector<int> layouts; // whole-list paints of each panel once settled

  Desk() {
    plat::SetLoop(&loop);
    view.securities = &securities;
    for (int i = 0; i < kPanels; ++i) {
      const std::string symbol = "S" + std::to_string(i);
      QuoteSecurity &q = securities.Add(symbol);
      // Prices a few cents apart and sizes that keep their width, so a
      // change repaints values and never the layout.
      q.last = 100.55;
      q.close = 100.00;
      q.bid = 100.50;
      q.ask = 100.60;
      q.bidSize = 500;
      q.askSize = 700;
      q.volume = 1234500;
      q.high = 101.25;
      q.low = 99.75;
      q.open = 100.10;
      q.tick = 0;
      quotes.push_back(&q);
      surfaces.push_back(std::make_unique<plat::FakeSurface>(tmpl));
      panels.push_back(std::make_unique<CQuoteInfoBlotter>(&view));
      panels.back()->Attach(*surfaces.back(), kLine, nullptr);
      panels.back()->SetSymbol(symbol, true);
      // The widest values once, so the layout is settled.
      q.last = 199.99;
      q.bid = 199.98;
      q.ask = 199.99;
      q.bidSize = 9999;
      q.askSize = 9999;
      q.volume = 99999999;
      loop.SendMessage(panels.back()->QuoteWindow(), kMsgSecurityChanged, 0, 0);
      layouts.push_back(surfaces.back()->control(kLine).draw_sets);
    }
  }
  ~Desk() {
    panels.clear();
    plat::SetLoop(nullptr);
  }
};

// The k-th change: which security, and its quote after it. Prices walk a
// cent at a time up or down (or stay), sizes move among round lots and the
// volume grows with every trade, as a busy level-1 feed's do.
struct Change {
  int security;
  double last, bid, ask;
  int bidSize, askSize, volume, tick;
};

std::vector<Change> Walk() {
  std::vector<Change> changes;
  changes.reserve(kChanges);
  std::vector<int> cents(kPanels, 0);
  std::vector<int> volume(kPanels, 5000000);
  uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  for (int k = 0, s = 0; k < kChanges; ++k, s = (s + 37) % kPanels) {
    const int move = static_cast<int>(next() % 3) - 1;
    cents[s] = std::max(-40, std::min(40, cents[s] + move));
    volume[s] += 100 * static_cast<int>(next() % 5);
    const double mid = 100.55 + cents[s] * 0.01;
    changes.push_back({s, mid, mid - 0.01 * (1 + next() % 2), mid + 0.01 * (1 + next() % 2),
                       100 * static_cast<int>(1 + next() % 9), 100 * static_cast<int>(1 + next() % 9), volume[s],
                       move > 0   ? 0
                       : move < 0 ? 1
                                  : 2});
  }
  return changes;
}

void BM_QuoteLineChange(benchmark::State &state) {
  Desk desk;
  const std::vector<Change> changes = Walk();
  int64_t applied = 0;
  for (auto _ : state) {
    for (const Change &c : changes) {
      QuoteSecurity &q = *desk.quotes[c.security];
      q.last = c.last;
      q.bid = c.bid;
      q.ask = c.ask;
      q.bidSize = c.bidSize;
      q.askSize = c.askSize;
      q.volume = c.volume;
      q.tick = c.tick;
      desk.loop.SendMessage(desk.panels[c.security]->QuoteWindow(), kMsgSecurityChanged, 0, 0);
    }
    applied += kChanges;
  }
  // The end state: every panel shows its security's last change, and no
  // change re-laid a panel out (only the changed items were handed on).
  for (int s = 0; s < kPanels; ++s) {
    const plat::FakeControl &c = desk.surfaces[s]->control(kLine);
    const plat::DrawItem *last = c.draw_list.Find(2 * 2 + 1);
    const plat::DrawItem *bid = c.draw_list.Find(2 * 4 + 1);
    if (!last || last->text != dov::FormatPriceText(desk.quotes[s]->last) || !bid ||
        bid->text != dov::FormatPriceText(desk.quotes[s]->bid) || c.draw_sets != desk.layouts[s]) {
      state.SkipWithError("a panel does not show its last quote, or was laid out again");
      break;
    }
  }
  state.SetItemsProcessed(applied);
  state.counters["ns_per_change"] =
      benchmark::Counter(static_cast<double>(applied), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QuoteLineChange)->Unit(benchmark::kMillisecond);

} // namespace
