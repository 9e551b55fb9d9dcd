/*
 * Opens the chart window on IBM with made-up data that is computed the moment the chart asks for
 * it. The entry passes the window a station and a control kit, both function-local statics that
 * live as long as the program. The station leads to the feed, which calls the client back with
 * bars inside the request itself. The kit leads to a securities list that knows one stock with
 * constant prices. Orders, linked symbols and history additions are accepted and dropped.
 */
#include "tools/window-gallery/QelChartPages.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/marketdata/charts/ChartData.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/windows/QelChartEx.h"
#include "app/marketdata/windows/QelChartExViews.h"
#include "app/ui/controls/ControlKitView.h"
#include "libdov/pubsub/ps5/Tarv5Data.h"
#include "platform/core/Clock.h"

namespace qel::gallery {

namespace {

// IBM at a fixed quote.
class QelChartPageSecurity final : public Security {
public:
  QelChartPageSecurity() : Security("IBM") {}
  int GetType() const override { return kKindStock; }
  bool IsStock() const override { return true; }
  double GetBid() const override { return 131.20; }
  double GetAsk() const override { return 131.25; }
  double GetLastTrade() const override { return 131.22; }
  double GetLast() const override { return 131.22; }
  // Lies halfway between the bid and ask above: (131.20 + 131.25) / 2 = 131.225. Change the three
  // together, since nothing computes one from another.
  double GetMid() const override { return 131.225; }
  std::string FormatQuoteDetail() const override { return {}; }
  double GetPreviousClose() const override { return 130.10; }
  double GetOpen() const override { return 130.40; }
  double GetHigh() const override { return 131.90; }
  double GetLow() const override { return 129.85; }
  double GetVwap() const override { return 130.87; }
  int GetVolume() const override { return 2'310'400; }
  int GetTickDirection() const override { return 0; }
  int GetBidSize() const override { return 5; }
  int GetAskSize() const override { return 3; }
};

class QelChartPageSecurities final : public Securities {
public:
  using Securities::Find;
  // Despite its name this adds nothing: a symbol other than IBM gets null. The kit's history still
  // offers MSFT and AAPL, so null is an ordinary answer here.
  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override {
    return symbol == "IBM" ? &m_ibm : nullptr;
  }
  Security *Find(const char *symbol, int) override { return std::string(symbol) == "IBM" ? &m_ibm : nullptr; }

private:
  QelChartPageSecurity m_ibm;
};

class QelChartPageKit final : public ControlKitView {
public:
  Securities *GetSecurities() override { return &m_securities; }
  std::vector<std::string> SymbolHistory() const override { return {"IBM", "MSFT", "AAPL"}; }
  std::vector<std::string> CustomerChoices() const override { return {}; }
  std::string GetDocSharedText() const override { return "USD"; }
  bool QuantityCalc() const override { return false; }
  int StockListMax() const override { return 20; }
  std::string EasyToBorrowText(const std::string &) const override { return {}; }

private:
  QelChartPageSecurities m_securities;
};

// Answers an intraday request at once with this morning's bars, from 9:30
// to 12:00, a slow wave with some noise.
class QelChartPageFeed final : public ChartFeed {
public:
  // Runs the whole request synchronously. The client receives its bars and the completion call
  // before this returns, so it must be ready for callbacks while its own request call is still on
  // the stack.
  int RequestIntradayBars(std::string &requestId, const std::string &, unsigned long, unsigned long barMinutes,
                          dov::CTimeAndSalesClient *client) override {
    // Set before the first callback: the id goes back through the caller's own string, and the
    // same id comes with each bar and with the completion.
    requestId = "gallery";
    plat::Clock &clock = plat::GetClock();
    const plat::FileTime utc = clock.UtcNow();
    plat::SystemTime local;
    // The offset is added to UTC before the split into fields, so the date below is the local day.
    // Close to midnight the UTC day could be a different one.
    plat::FileTimeToSystemTime(utc + clock.LocalOffset(utc), local);
    // Packs the date into one decimal number: 21 June 2024 gives 20240000 + 600 + 21 = 20240621.
    const uint32_t today = local.wYear * 10000u + local.wMonth * 100u + local.wDay;
    // A bar length of zero would leave the loop below standing on the same minute forever, so it
    // counts as one minute.
    const unsigned long step = barMinutes > 0 ? barMinutes : 1;
    double price = 130.40;
    // Minutes count from midnight: 570 is 9:30 and 720 is 12:00, which is excluded. One-minute
    // bars give 150 bars, the last at 719; five-minute bars give 30, the last at 715.
    for (unsigned long minute = 570; minute < 720; minute += step) {
      const double t = static_cast<double>(minute - 570);
      // The slow term swings by up to 0.90 and first peaks about 63 minutes in; the fast one adds
      // up to 0.15. At t = 0 both are zero, so the first bar starts and ends at 130.40, with
      // 130.46 and 130.35 as its extremes.
      const double next = 130.40 + 0.9 * std::sin(t / 40) + 0.15 * std::sin(t * 1.7);
      dov::CTarv5IntervalData bar;
      bar.Key = static_cast<uint16_t>(minute);
      bar.IntervalPrice1 = price;
      bar.IntervalPrice2 = next;
      bar.IntervalPrice3 = std::max(price, next) + 0.06;
      bar.IntervalPrice4 = std::min(price, next) - 0.05;
      // Stays between 4000 and 9000, because the sine term runs from 0 to 2. The first bar gets
      // 4000 + 2500 = 6500, and the next line makes 6500 * 130.40 = 847600 of it.
      bar.IntervalCount1 = 4000 + static_cast<uint64_t>(2500 * (1 + std::sin(t / 7)));
      bar.IntervalExtra = static_cast<double>(bar.IntervalCount1) * (price + next) / 2;
      client->OnHistoricalIntervalTrade(requestId, today, "IBM", bar);
      // Each bar starts where the one before ended, so the series has no gaps.
      price = next;
    }
    client->OnHistoricalRequestCompletion(requestId, 0, 0);
    return 0;
  }
  // Returns 0 without calling the client, so a daily request brings neither bars nor a completion.
  int RequestDailyBars(std::string &, const std::string &, unsigned long, dov::CTimeAndSalesClient *) override {
    return 0;
  }
  int SubscribeTrades(const std::string &, uint32_t, dov::CTimeAndSalesClient *) override { return 0; }
  int SubscribeBestQuotes(const std::string &, uint32_t, dov::CTimeAndSalesClient *) override { return 0; }
  void RemoveClient(dov::CTimeAndSalesClient *) override {}
};

class QelChartPageStation final : public QelChartStation {
public:
  ChartFeed *ChartDataFeed() override { return &m_feed; }
  bool IsNasdaqSymbol(const std::string &) override { return false; }
  void AddToSymbolHistory(const std::string &) override {}
  void SendHotKeyOrder(const std::string &, const std::string &) override {}
  void FollowLinkedSymbol(const std::string &, const std::string &) override {}

private:
  QelChartPageFeed m_feed;
};

QelChartPageStation &QelChartPageView() {
  static QelChartPageStation station;
  return station;
}

QelChartPageKit &QelChartPageKitView() {
  static QelChartPageKit kit;
  return kit;
}

} // namespace

std::vector<Entry> QelChartEntries() {
  return {
      {"chart", CQelChartEx::kIdd, "CQelChartEx",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The page makes the window itself: the list only answers look-ups.
         static CQelChartExVector *open = nullptr;
         // The list is made on the first opening and used again by later ones, while the chart
         // window itself is new each time.
         if (!open)
           open = new CQelChartExVector(s, QelChartPageView(), &QelChartPageKitView());
         return new CQelChartEx(s, QelChartPageView(), &QelChartPageKitView(), *open,
                                QelChartSetup{.key = {},
                                              .symbol = "IBM",
                                              .rect = {},
                                              .range = kChartIntraDay,
                                              .linkId = {},
                                              .carried = 0,
                                              .months = 0,
                                              .intervalIndex = 0,
                                              .prePostMarket = false,
                                              .keepCurrent = true});
       }},
  };
}

} // namespace qel::gallery
