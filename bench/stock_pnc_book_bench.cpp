// One rebuild of a stock point-and-click window's level-2 book on a busy
// symbol: two books of 500 market-maker quotes each and 50 own working
// orders through the rows, double counting, the sort, the MBP aggregation,
// the hide list, the depth limit and colours, then the cell texts of the
// rows a window shows (goal: under 200 us per rebuild, release, one core).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/trading/pnc/StockPncBook.h"

namespace {

using qel::BookRow;
using qel::StockPncBookInput;
using qel::StockPncBookList;

constexpr int kQuotesPerBook = 500;
constexpr int kOwnOrders = 50;
constexpr int kVisibleRows = 25;

StockPncBookInput StockPncBenchBook(bool mbp) {
  StockPncBookInput in;
  in.symbol = {.symbol = "MSFT", .nasdaq = true};
  in.books.regional = true;
  in.books.nasdaq = true;
  in.mbp = mbp;
  in.bid = 310.00;
  in.ask = 310.05;
  for (int i = 0; i < kQuotesPerBook; ++i) {
    // 40 price levels a side; market makers and venues with conditions.
    const double step = (i % 40) * 0.01;
    const std::string id =
        std::string(1, static_cast<char>('A' + i % 26)) + static_cast<char>('A' + (i / 26) % 26) + "MM";
    in.List(StockPncBookList::kRegionalMM)
        .push_back({.name = i == 0 ? "NAQS" : id,
                    .bidPrice = 310.00 - step,
                    .askPrice = 310.05 + step,
                    .bidSize = 100 + i,
                    .askSize = 200 + i,
                    .bidState = 1 + i % 3,
                    .askState = 1 + i % 3,
                    .condition = 'C'});
    in.List(StockPncBookList::kNasdaq)
        .push_back({.name = i == 0 ? "INET" : "ISE_" + std::to_string(i),
                    .bidPrice = 310.00 - step,
                    .askPrice = 310.05 + step,
                    .bidSize = 50 + i,
                    .askSize = 60 + i,
                    .bidState = 1,
                    .askState = 1,
                    .condition = ' '});
  }
  for (int i = 0; i < kOwnOrders; ++i) {
    qel::StockPncOwnOrder order;
    order.key = "K" + std::to_string(i);
    order.buy = i % 2 == 0;
    order.leaves = 100 * (1 + i % 5);
    order.priceText = std::to_string(order.buy ? 309.90 - (i % 10) * 0.01 : 310.15 + (i % 10) * 0.01);
    order.route = "ARCA";
    order.branch = "B1";
    order.sequence = 1000 + i;
    in.orders.push_back(order);
  }
  return in;
}

void BM_StockPncBookRebuild(benchmark::State &state) {
  const bool mbp = state.range(0) != 0;
  const StockPncBookInput in = StockPncBenchBook(mbp);
  const qel::StockPncBookColours colours;
  qel::StockPncSideView view;
  view.depth = 10;
  view.hide = {"ZZMM"};
  view.tracked = "AB";
  qel::StockPncSides sides;
  size_t textBytes = 0;
  for (auto _ : state) {
    qel::BuildBookRows(in, sides);
    qel::ApplyBookSide(sides.bids, qel::StockPncSide::kBid, view, colours);
    qel::ApplyBookSide(sides.asks, qel::StockPncSide::kAsk, view, colours);
    textBytes = 0;
    for (const std::vector<BookRow> *rows : {&sides.bids, &sides.asks})
      for (size_t r = 0; r < rows->size() && r < static_cast<size_t>(kVisibleRows); ++r)
        for (int column = 0; column < 3; ++column)
          textBytes += qel::StockPncBookCell((*rows)[r], column).size();
    benchmark::DoNotOptimize(textBytes);
  }
  // The end state: ten counted levels a side (own orders kept beyond them),
  // the best prices on top, every own order still shown.
  size_t orders = 0;
  for (const std::vector<BookRow> *rows : {&sides.bids, &sides.asks})
    for (const BookRow &row : *rows)
      orders += row.orderKey.empty() ? 0 : 1;
  if (sides.bids.empty() || sides.asks.empty() || sides.bids.front().price != 310.00 ||
      sides.asks.front().price != 310.05 || orders != static_cast<size_t>(kOwnOrders) || textBytes == 0)
    state.SkipWithError("the book did not reach its end state");
}
BENCHMARK(BM_StockPncBookRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
