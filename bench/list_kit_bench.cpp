// Sorting a report list of 100,000 orders in place by a click on a caption:
// by a decimal column (prices with thousands separators and negatives in
// parentheses) and by a date-time column. Each goal: under 100 ms a sort.
// Before each timed click the rows are put out of order by a click on the
// symbol column, outside the timing.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <random>
#include <string>

#include "app/ui/controls/ListCtrlEx.h"
#include "app/ui/controls/ListSort.h"
#include "platform/ui/kernel/WindowServices.h"

namespace {

constexpr int kRows = 100'000;
enum : int { kSymbol, kPrice, kTime };

void Fill(qel::CListCtrlEx &list) {
  list.InsertColumn(kSymbol, "Symbol");
  list.InsertColumn(kPrice, "Price", 1);
  list.InsertColumn(kTime, "Time");
  list.SetColumnTypes({qel::kSortText, qel::kSortDecimal, qel::kSortDateTime});
  list.m_bSortable = true;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> cents(-5'000'000, 500'000'000), second(0, 6 * 3600), ms(0, 999), letter(0, 25);
  for (int r = 0; r < kRows; ++r) {
    std::string symbol;
    for (int i = 0; i < 4; ++i)
      symbol += static_cast<char>('A' + letter(random));
    const int c = cents(random);
    const int whole = std::abs(c) / 100;
    std::string price = whole >= 1000 ? fmt::format("{},{:03}.{:02}", whole / 1000, whole % 1000, std::abs(c) % 100)
                                      : fmt::format("{}.{:02}", whole, std::abs(c) % 100);
    if (c < 0)
      price = "(" + price + ")";
    const int s = 9 * 3600 + 30 * 60 + second(random);
    const int row = list.InsertItem(r, symbol);
    list.SetItemText(row, kPrice, price);
    list.SetItemText(row, kTime,
                     fmt::format("12/16/2026 {:02}:{:02}:{:02}.{:03}", s / 3600, s / 60 % 60, s % 60, ms(random)));
  }
}

bool SortedBy(const qel::CListCtrlEx &list, int column, uint8_t type) {
  const plat::LocaleFormats locale;
  for (int r = 1; r < list.GetItemCount(); ++r)
    if (qel::CompareListTexts(type, list.GetItemText(r - 1, column), list.GetItemText(r, column), true, locale) > 0)
      return false;
  return list.GetItemCount() == kRows;
}

void SortBy(benchmark::State &state, int column, uint8_t type) {
  plat::WindowServices services;
  qel::CListCtrlEx list(services);
  Fill(list);
  for (auto _ : state) {
    state.PauseTiming();
    list.OnHeaderClick(kSymbol);
    state.ResumeTiming();
    list.OnHeaderClick(column);
  }
  if (!SortedBy(list, column, type))
    state.SkipWithError("the rows are not in order");
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SortListByDecimal(benchmark::State &state) { SortBy(state, kPrice, qel::kSortDecimal); }
void BM_SortListByDateTime(benchmark::State &state) { SortBy(state, kTime, qel::kSortDateTime); }

BENCHMARK(BM_SortListByDecimal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortListByDateTime)->Unit(benchmark::kMillisecond);

} // namespace
