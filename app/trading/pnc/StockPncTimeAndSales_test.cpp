// The stock point-and-click time-and-sales pane: the history merge with the
// held-back live trades, cancels in the history and in the shown rows, late
// rows, the 75-row limit, colours and arrows, and the server watch.
#include "app/trading/pnc/StockPncTimeAndSales.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/marketdata/timesales/testing/FakeTimeAndSalesEngine.h"

namespace qel {
namespace {

class StockPncTnsFakeService final : public StockPncTnsService, public dov::CTimeAndSalesService {
public:
  bool RequestHistoricalTrades(std::string &requestId, const std::string &symbol, uint32_t mask, uint32_t start,
                               uint32_t end, dov::CTimeAndSalesClient &client) override {
    requestId = "R" + std::to_string(++requests);
    asked = symbol + " " + std::to_string(mask) + " " + std::to_string(start) + "-" + std::to_string(end);
    client.SetService(this);
    return true;
  }
  void SubscribeTrades(const std::string &symbol, uint32_t, dov::CTimeAndSalesClient &) override {
    subscribed = symbol;
  }
  bool IsConnected() override { return true; }
  void RemoveClient(dov::CTimeAndSalesClient *) override { ++removed; }

  int requests = 0;
  int removed = 0;
  std::string asked, subscribed;
};

class StockPncTnsTest : public ::testing::Test {
protected:
  StockPncTnsTest() { pane.SetSymbol("IBM", false); }
  void Live(uint32_t time, double price, uint32_t size, char centre = 'N') {
    pane.OnTrade("IBM", TnsTrade(time, price, size, centre), 0, 0);
  }
  void History(uint32_t time, double price, uint32_t size, char centre = 'N') {
    pane.OnHistoricalTrade(pane.PendingRequest(), 0, "", TnsTrade(time, price, size, centre), 0, 0);
  }
  void Complete(uint8_t kind = dov::kTarv5RequestComplete) {
    pane.OnHistoricalRequestCompletion(pane.PendingRequest(), 0, kind);
  }
  // "price size time" of each row, top first.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const StockPncTnsRow &row : pane.Rows())
      out.push_back(row.price + " " + row.size + " " + row.time.substr(0, 8));
    return out;
  }

  StockPncTimeAndSales::Quote quote{.bid = 20.00, .ask = 20.10};
  StockPncTimeAndSales pane{[this] { return quote; }, 10};
  StockPncTnsFakeService service;
};

TEST_F(StockPncTnsTest, HistoryAsksTheLastFiveMinutes) {
  const struct {
    uint32_t now;
    uint32_t start, end;
  } cases[] = {{100542, 100000, 100542}, {93000, 92500, 93000}, {1512, 1512, 1512}, {100000, 95500, 100000}};
  for (const auto &c : cases) {
    const StockPncHistoryWindow w = StockPncHistoryWindowAt(c.now);
    EXPECT_EQ(w.start, c.start) << c.now;
    EXPECT_EQ(w.end, c.end) << c.now;
  }
  pane.RequestHistory(service, 100542);
  EXPECT_EQ(service.asked, "IBM 1024 100000-100542");
  EXPECT_EQ(service.subscribed, "IBM");
  EXPECT_FALSE(pane.Live());
  StockPncTimeAndSales nasdaq{[] { return StockPncTimeAndSales::Quote{}; }, 10};
  nasdaq.SetSymbol("MSFT", true);
  nasdaq.RequestHistory(service, 100542);
  EXPECT_EQ(service.asked, "MSFT 2048 100000-100542");
}

TEST_F(StockPncTnsTest, TradesDuringTheQueryShowOnceAfterTheHistory) {
  pane.RequestHistory(service, 100542);
  History(100200, 20.01, 100);
  History(100300, 20.02, 200);
  History(100300, 20.03, 300);
  // Live while the query runs: the two at 10:03:00 are the history's own.
  Live(100300, 20.02, 200);
  Live(100300, 20.03, 300);
  Live(100300, 20.04, 400);
  Live(100400, 20.05, 500);
  Live(100100, 20.00, 50); // older than the history: dropped
  EXPECT_TRUE(pane.Rows().empty());
  Complete();
  EXPECT_TRUE(pane.Live());
  pane.Flush();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"20.05 500 10:04:00", "20.04 400 10:03:00", "20.03 300 10:03:00",
                                               "20.02 200 10:03:00", "20.01 100 10:02:00"}));
  // From now on live trades go straight to the pane.
  Live(100500, 20.06, 600);
  pane.Flush();
  EXPECT_EQ(pane.Rows().front().price, "20.06");
}

TEST_F(StockPncTnsTest, OnlyTheLatestSecondsOfTheHistoryAreShown) {
  pane.RequestHistory(service, 103000);
  // 30 trades, one a second: depth 10 + 10 = 20 rows.
  for (uint32_t s = 0; s < 30; ++s)
    History(102500 + s, 20.01, 100 + s);
  Complete();
  pane.Flush();
  ASSERT_EQ(pane.Rows().size(), 20u);
  EXPECT_EQ(pane.Rows().front().size, "129");
  EXPECT_EQ(pane.Rows().back().size, "110");
  // A truncated answer adds its marker row at the last trade's time.
  StockPncTimeAndSales cut{[] { return StockPncTimeAndSales::Quote{}; }, 10};
  cut.SetSymbol("IBM", false);
  cut.RequestHistory(service, 103000);
  cut.OnHistoricalTrade(cut.PendingRequest(), 0, "", TnsTrade(102900, 20.01, 100), 0, 0);
  cut.OnHistoricalRequestCompletion(cut.PendingRequest(), 0, dov::kTarv5RequestComplete2);
  cut.Flush();
  ASSERT_EQ(cut.Rows().size(), 2u);
  EXPECT_EQ(cut.Rows()[0].price + "|" + cut.Rows()[0].marketCentre + "|" + cut.Rows()[0].size, "0||0");
  EXPECT_EQ(cut.Rows()[0].time, "10:29:00.000");
}

TEST_F(StockPncTnsTest, CancelsReachTheHistoryAndTheShownRows) {
  pane.RequestHistory(service, 100542);
  History(100200, 20.01, 100, 'N');
  History(100200, 20.01, 100, 'P');
  // The first pass wants the centre and condition: the 'P' trade goes.
  pane.OnHistoricalTrade(pane.PendingRequest(), 0, "", TnsCancel(100200, 20.01, 100, 'P'), dov::kTarv5Cancel, 0);
  // A cancel that matches nothing changes nothing.
  pane.OnHistoricalTrade(pane.PendingRequest(), 0, "", TnsCancel(100200, 20.07, 100, 'P'), dov::kTarv5Cancel, 0);
  Complete();
  pane.Flush();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"CXLED 20.01 100 10:02:00", "20.01 100 10:02:00"}));
  EXPECT_EQ(pane.Rows()[0].marketCentre, "P");

  // Live: a cancel marks the row, a correction rewrites it in place.
  Live(100300, 20.02, 200, 'N');
  Live(100301, 20.03, 300, 'Q');
  pane.OnTrade("IBM", TnsCancel(100300, 20.02, 200, 'N'), dov::kTarv5Cancel, 0);
  dov::CTarv5Trade fix = TnsCancel(100301, 20.03, 300, 'Q');
  fix.Price = 20.04;
  fix.Volume = 350;
  fix.MarketCenter = 'Z';
  pane.OnTrade("IBM", fix, dov::kTarv5Correction, 0);
  EXPECT_EQ(Shown()[0], "20.04 350 10:03:01");
  EXPECT_EQ(pane.Rows()[0].marketCentre, "Z");
  EXPECT_EQ(Shown()[1], "CXLED 20.02 200 10:03:00");
}

TEST_F(StockPncTnsTest, LateRowsSlotInBelowNewerRows) {
  Live(100000, 20.01, 1);
  Live(100010, 20.01, 2);
  Live(100020, 20.01, 3);
  Live(100015, 20.01, 4); // between 10:00:10 and 10:00:20
  Live(95959, 20.01, 5);  // not newer than the bottom row
  pane.Flush();
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"20.01 3 10:00:20", "20.01 4 10:00:15", "20.01 2 10:00:10", "20.01 1 10:00:00"}));
  StockPncTimeAndSales single{[] { return StockPncTimeAndSales::Quote{}; }, 10};
  single.OnTrade("X", TnsTrade(100000, 1, 1), 0, 0);
  single.OnTrade("X", TnsTrade(95900, 1, 1), 0, 0);
  single.Flush();
  EXPECT_EQ(single.Rows().size(), 1u);
  // Ineligible or empty trades never show; 76 rows keep the newest 75.
  Live(100030, 0, 5);
  pane.OnTrade("IBM", TnsTrade(100030, 20.0, 5, 'N', '@', false), 0, 0);
  for (uint32_t s = 0; s < 80; ++s)
    Live(110000 + s, 20.01, 10 + s);
  pane.Flush();
  ASSERT_EQ(pane.Rows().size(), kStockPncTnsMaxRows);
  EXPECT_EQ(pane.Rows().front().size, "89");
}

TEST_F(StockPncTnsTest, ColoursAndArrowsFollowTheQuote) {
  const struct {
    double bid, ask, price;
    uint32_t colour;
    int image; // tick 0: the up arrow of the group
  } cases[] = {
      {20.00, 20.10, 20.00, 0x0000FF, 10}, {20.00, 20.10, 20.10, 0xFE0000, 6}, {20.00, 20.10, 20.05, 0x000000, 2},
      {20.00, 20.10, 20.20, 0x00FFFF, 14}, {0, 0, 20.05, 0x00FFFF, 14},        {20.05, 20.05, 20.05, 0x0000FF, 10},
  };
  for (const auto &c : cases) {
    quote = {.bid = c.bid, .ask = c.ask};
    Live(100000, c.price, 1);
    pane.Flush();
    EXPECT_EQ(pane.Rows().front().colour, c.colour) << c.price;
    EXPECT_EQ(pane.Rows().front().image, c.image) << c.price;
  }
  EXPECT_EQ(StockPncTickImage(StockPncPriceClass::kBetween, 1), 1);
  EXPECT_EQ(StockPncTickImage(StockPncPriceClass::kBetween, 2), 3);
  EXPECT_EQ(StockPncTickImage(StockPncPriceClass::kBetween, 7), 0);
  for (const auto &[symbol, nasdaq] : std::vector<std::pair<std::string, bool>>{{"MSFT", true}, {"BRK-B", false}}) {
    pane.SetSymbol(symbol, nasdaq);
    Live(100000, 20.05, 1);
    pane.Flush();
    EXPECT_EQ(pane.Rows().front().image, -1) << symbol;
  }
}

TEST_F(StockPncTnsTest, AnotherQuerysAnswerDoesNotRestartTheMerge) {
  pane.RequestHistory(service, 100542);
  History(100200, 20.01, 100);
  pane.OnHistoricalRequestCompletion("OLD", 0, dov::kTarv5RequestComplete);
  EXPECT_FALSE(pane.Live());
  pane.SetClosing();
  Complete();
  EXPECT_FALSE(pane.Live());
}

TEST(StockPncTnsWatch, ALostServerIsLoggedOnceARun) {
  StockPncTnsServerWatch watch;
  uint32_t first = 0, second = 0;
  StockPncWatchServer(watch, first, 1000, false, "IBM");
  EXPECT_EQ(first, 1000u);
  StockPncWatchServer(watch, first, 1030, false, "IBM");
  EXPECT_FALSE(watch.reportedDown);
  StockPncWatchServer(watch, first, 1031, true, "IBM");
  EXPECT_EQ(first, 1031u);
  StockPncWatchServer(watch, first, 1062, false, "IBM");
  EXPECT_TRUE(watch.reportedDown);
  // Another window's watch stays quiet once it is reported.
  StockPncWatchServer(watch, second, 5000, false, "MSFT");
  EXPECT_EQ(second, 0u);
}

TEST(StockPncTnsWatch, ThePaneLeavesTheServiceWhenItGoes) {
  StockPncTnsFakeService service;
  {
    StockPncTimeAndSales pane{[] { return StockPncTimeAndSales::Quote{}; }, 10};
    pane.SetSymbol("IBM", false);
    pane.RequestHistory(service, 100000);
  }
  EXPECT_EQ(service.removed, 1);
}

} // namespace
} // namespace qel
