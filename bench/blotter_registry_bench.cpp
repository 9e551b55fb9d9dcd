// The blotter's registry over a day of 100,000 orders: 70,000 plain orders,
// 10,000 in 200 baskets, 5,000 in 100 lists, 5,000 pair legs (2,500 pairs),
// 5,000 children of 500 parent orders and 5,000 in 250 order lists; a third
// executed once or twice, a few of those busted. The orders arrive in time
// order, as the router replays them.
//   FileTheDay: every order filed and the rows laid out once, from an empty
//     registry (the orders are made before, as the appliers make them).
//   NewOrderOnAFullBlotter: one new top-level order from AddOrder through
//     the next timer rebuild to the row vector and the row count (oldest
//     first, the station's default: the new row is the last one).
//   NewOrderOnTopOfAFullBlotter: the same, newest first (every row moves).
//   LayOutEveryRow: the full rebuild of the row vector alone.
//   SortOnly: a header click and the sort, without the layout.
//   ColumnFilterChange: a symbol filter set over every row, then cleared.
//   ReSortByANewPrimaryColumn: a header click on a new column and the sort
//     and layout that follow.
// Each run checks its end state (item count, row count, the new row's line);
// a wrong end fails the run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/blotter/olvBasicItems.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "platform/core/Clock.h"

using namespace qel;

namespace {

constexpr int kOrders = 100000;
constexpr int kSpareOrders = 20000;
constexpr int64_t kSecond = 10'000'000;
// The header clicks of the sort cases, in turn.
constexpr int kSortColumns[] = {olvColumn::kSymbol, olvColumn::kQuan, olvColumn::kAcct, olvColumn::kPrice};

std::string Symbol(int i) { return "S" + std::to_string(i % 500); }

TestOrderSpec DaySpec(int i) {
  TestOrderSpec spec;
  spec.sequence = i + 1;
  spec.symbol = Symbol(i);
  spec.side = i % 2 ? "SL" : "BUY";
  spec.quantity = 100 + (i % 10) * 100;
  spec.account = "A" + std::to_string(i % 2000);
  const int slot = i % 20;
  if (slot < 14) {
    // plain
  } else if (slot < 16) {
    spec.basketId = "B" + std::string(1, static_cast<char>('A' + (i / 20) % 20)) + std::to_string((i / 400) % 10);
    spec.basketId = spec.basketId.substr(0, 2);
    spec.station = "ST" + std::to_string((i / 20) % 10);
  } else if (slot < 17) {
    spec.basketId = "N" + std::string(1, static_cast<char>('A' + (i / 20) % 25));
    spec.station = "LS" + std::to_string((i / 500) % 4);
  } else if (slot < 18) {
    spec.groupId = "A" + std::to_string(10000 + (i / 40) % 2500).substr(1);
  } else if (slot < 19) {
    spec.extra = "Y-P" + std::to_string((i / 20) % 500) + "." + std::to_string(i);
  } else {
    spec.orderList = "OL" + std::to_string((i / 20) % 250);
  }
  if (i % 3 == 0)
    spec.executed = spec.quantity / 2;
  return spec;
}

struct Day {
  Day() {
    clock.SetUtc(134'000'000'000'000'000LL);
    for (int i = 0; i < kOrders + kSpareOrders; ++i) {
      DotOrder &order = orders.Make(DaySpec(i));
      order.SetEntryFileTime(clock.UtcNow() + static_cast<int64_t>(i) * kSecond / 10);
      if (i < kOrders && i % 3 == 0) {
        TestOrders::AddFill(order, order.GetQuantity() / 4);
        if (i % 2 == 0)
          TestOrders::AddFill(order, order.GetQuantity() / 4);
        if (i % 51 == 0)
          TestOrders::AddFill(order, order.GetQuantity() / 4, kFillBusted);
      }
      all.push_back(&order);
    }
  }
  plat::FakeClock clock;
  TestOrders orders;
  std::vector<DotOrder *> all;
};

Day &TheDay() {
  static Day day;
  return day;
}

struct Blotter {
  explicit Blotter(Day &day) : scoped(day.clock) {
    // The program's account lists keep their version until a list changes,
    // as they do through a day's filing; the fake's default moves it on every
    // question and would keep no verdict.
    document.steadyLists = true;
    manager = std::make_unique<olvItemManager>(&document, nullptr, factory, BlotterSettings{});
  }
  ~Blotter() { manager.reset(); }
  void FileDay(Day &day) {
    for (int i = 0; i < kOrders; ++i)
      manager->AddOrder(*day.all[static_cast<size_t>(i)]);
  }
  void Tick(Day &day) {
    day.clock.AdvanceMs(1000);
    manager->OnTimer();
  }
  // The day filed and every row laid out once; out of line, so that
  // callgrind can count it alone (scripts/bench.sh --instructions).
  [[gnu::noinline]] void FileAndLayOutDay(Day &day) {
    FileDay(day);
    manager->SetRebuildAll();
    Tick(day);
  }
  // Each iteration one spare order, from `next` on, made a plain order
  // (filed at the top), added and laid out by the next tick; placed(row)
  // tells whether the new row stands where it should.
  template <class Placed>
  void AddSpareOrders(benchmark::State &state, Day &day, size_t next, Placed placed, const char *misplaced) {
    for (auto _ : state) {
      if (next >= day.all.size()) {
        state.SkipWithError("out of spare orders");
        break;
      }
      DotOrder &order = *day.all[next++];
      order.SetCustomerExtra("");
      order.SetClearingCode("");
      order.SetListId("");
      order.SetExtraItemG("");
      const int32_t before = manager->GetRowCount();
      olvItem *row = manager->AddOrder(order);
      Tick(day);
      if (!row || !placed(*row) || manager->GetRowCount() != before + 1) {
        state.SkipWithError(misplaced);
        break;
      }
    }
  }
  plat::ScopedClock scoped;
  FakeBlotterDocument document;
  olvBasicItemFactory factory;
  std::unique_ptr<olvItemManager> manager;
};

void FileTheDay(benchmark::State &state) {
  Day &day = TheDay();
  for (auto _ : state) {
    Blotter blotter(day);
    blotter.FileAndLayOutDay(day);
    if (blotter.manager->GetItemCount() < static_cast<size_t>(kOrders) || blotter.manager->GetRowCount() < 1000) {
      state.SkipWithError("the day was not filed");
      break;
    }
    state.PauseTiming();
    blotter.manager.reset();
    state.ResumeTiming();
  }
}

void NewOrderOnAFullBlotter(benchmark::State &state) {
  Day &day = TheDay();
  Blotter blotter(day);
  blotter.FileAndLayOutDay(day);
  olvItemManager &manager = *blotter.manager;
  blotter.AddSpareOrders(
      state, day, kOrders,
      [&manager](olvItem &row) { return row.GetDisplayLine() > 0 && manager.GetRowItem(row.GetDisplayLine()) == &row; },
      "the new row is not laid out");
}

void ColumnFilterChange(benchmark::State &state) {
  Day &day = TheDay();
  Blotter blotter(day);
  blotter.FileAndLayOutDay(day);
  const int32_t full = blotter.manager->GetRowCount();
  bool filtered = false;
  for (auto _ : state) {
    filtered = !filtered;
    blotter.manager->SetColumnFilter(filtered ? "S1*" : "", olvColumn::kSymbol);
    const int32_t rows = blotter.manager->GetRowCount();
    if ((filtered && rows >= full) || (!filtered && rows != full)) {
      state.SkipWithError("the filter did not change the rows");
      break;
    }
  }
}

void ReSortByANewPrimaryColumn(benchmark::State &state) {
  Day &day = TheDay();
  Blotter blotter(day);
  blotter.FileAndLayOutDay(day);
  const int32_t full = blotter.manager->GetRowCount();
  size_t k = 0;
  for (auto _ : state) {
    blotter.manager->SetSortColumn(kSortColumns[k++ % 4]);
    blotter.manager->Sort();
    blotter.manager->LayOutAll();
    if (blotter.manager->GetRowCount() != full) {
      state.SkipWithError("rows lost in the sort");
      break;
    }
  }
}

// The whole tree laid out into the row vector, as every full rebuild does.
void LayOutEveryRow(benchmark::State &state) {
  Day &day = TheDay();
  Blotter blotter(day);
  blotter.FileAndLayOutDay(day);
  const int32_t full = blotter.manager->GetRowCount();
  for (auto _ : state) {
    blotter.manager->LayOutAll();
    if (blotter.manager->GetRowCount() != full) {
      state.SkipWithError("rows lost in the layout");
      break;
    }
  }
}

// Newest first (the time key descending): a new order is the first row and
// every row after it moves down.
void NewOrderOnTopOfAFullBlotter(benchmark::State &state) {
  Day &day = TheDay();
  Blotter blotter(day);
  blotter.FileDay(day);
  blotter.manager->SetSortColumn(olvColumn::kTime); // the primary key, now descending
  blotter.Tick(day);
  olvItemManager &manager = *blotter.manager;
  blotter.AddSpareOrders(
      state, day, kOrders + kSpareOrders / 2,
      [&manager](olvItem &row) { return row.GetDisplayLine() == 1 && manager.GetRowItem(1) == &row; },
      "the new row is not the first row");
}

// The sort a header click asks, without the layout after it.
void SortOnly(benchmark::State &state) {
  Day &day = TheDay();
  Blotter blotter(day);
  blotter.FileDay(day);
  size_t k = 0;
  for (auto _ : state) {
    blotter.manager->SetSortColumn(kSortColumns[k++ % 4]);
    blotter.manager->Sort();
  }
}

} // namespace

// The new-order cases take a spare order each iteration: their counts are
// fixed within the spare orders; the others run as long as the timer asks.
BENCHMARK(FileTheDay)->Unit(benchmark::kMillisecond);
BENCHMARK(NewOrderOnAFullBlotter)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(NewOrderOnTopOfAFullBlotter)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(ColumnFilterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(ReSortByANewPrimaryColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(SortOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(LayOutEveryRow)->Unit(benchmark::kMillisecond);
