// One rebuild of a stock point-and-click window's level-2 book on a busy
// symbol: two books of 500 market-maker quotes each and 50 own working
// orders through the rows, double counting, the sort, the MBP aggregation,
// the hide list, the depth limit and colours, then the cell texts of the
// rows a window shows (goal: under 200 us per rebuild, release, one core);
// and the time-and-sales pane merging its history with held-back trades.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/trading/pnc/StockPncBook.h"
#include "app/trading/pnc/StockPncTimeAndSales.h"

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

namespace {

class StockPncBenchTnsService final : public qel::StockPncTnsService {
public:
  bool RequestHistoricalTrades(std::string &requestId, const std::string &, uint32_t, uint32_t, uint32_t,
                               dov::CTimeAndSalesClient &) override {
    requestId = "R1";
    return true;
  }
  void SubscribeTrades(const std::string &, uint32_t, dov::CTimeAndSalesClient &) override {}
  bool IsConnected() override { return true; }
};

dov::CTarv5Trade StockPncBenchTrade(uint32_t time, double price, uint32_t size) {
  dov::CTarv5Trade t;
  t.Time = time;
  t.Price = price;
  t.Volume = size;
  t.MarketCenter = 'N';
  t.SaleCondition = '@';
  t.TradeFlags = 0x10;
  return t;
}

// The time-and-sales pane switched on for a busy symbol: 5,000 trades of
// history over five minutes while 1,000 live trades are held back, then the
// merge and the first draw; checks the rows the pane shows.
void BM_StockPncTimeAndSalesMerge(benchmark::State &state) {
  StockPncBenchTnsService service;
  size_t rows = 0;
  for (auto _ : state) {
    qel::StockPncTimeAndSales pane([] { return qel::StockPncTimeAndSales::Quote{.bid = 20.00, .ask = 20.10}; }, 10);
    pane.SetSymbol("IBM", false);
    pane.RequestHistory(service, 100500);
    for (uint32_t i = 0; i < 5000; ++i)
      pane.OnHistoricalTrade("R1", 0, "IBM",
                             StockPncBenchTrade(100000 + i * 300 / 5000 / 60 * 100 + i * 300 / 5000 % 60,
                                                20.00 + (i % 11) * 0.01, 100 + i % 7),
                             0, 0);
    for (uint32_t i = 0; i < 1000; ++i)
      pane.OnTrade("IBM", StockPncBenchTrade(100459 + i / 500, 20.05, 200), 0, 1);
    pane.OnHistoricalRequestCompletion("R1", 0, dov::kTarv5RequestComplete);
    pane.Flush();
    rows = pane.Rows().size();
    benchmark::DoNotOptimize(rows);
  }
  // The newest trades fill the pane: its 75 rows, the newest on top.
  if (rows != qel::kStockPncTnsMaxRows)
    state.SkipWithError("the pane did not show its rows");
}
BENCHMARK(BM_StockPncTimeAndSalesMerge)->Unit(benchmark::kMicrosecond);

} // namespace
