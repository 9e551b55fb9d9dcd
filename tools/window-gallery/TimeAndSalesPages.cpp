/*
 * Shows a time-and-sales window already filled with a finished query, and a trade filter dialog
 * with one price condition set. The window is created first, on a station whose feed accepts each
 * request but delivers no trades. The factory then plays the service's part: it hands six prints
 * to the window's engine, reports the request complete and runs the engine's timer by hand.
 * Station, feed and the list of open windows are static and shared by all openings.
 */
#include "tools/window-gallery/TimeAndSalesPages.h"

#include <memory>
#include <string>

#include "app/marketdata/timesales/TimeAndSalesEngine.h"
#include "app/marketdata/windows/PriceSizeRangeFilter.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/marketdata/windows/TimeAndSalesViews.h"
#include "libdov/pubsub/ps5/Tarv5Data.h"

namespace qel::gallery {

namespace {

// A service that takes every query and answers none by itself.
class TimeAndSalesPageFeed final : public TimeAndSalesFeed {
public:
  // Together with the next method, this tells the window that the service is up and knows any
  // symbol.
  bool IsConnected() override { return true; }
  bool IsServerListedSymbol(const std::string &) override { return true; }
  int SubscribeTrades(const std::string &, uint32_t, dov::CTimeAndSalesClient *) override { return 0; }
  int RequestHistoricalTrades(std::string &requestId, const std::string &, uint32_t, const plat::SystemTime &,
                              const plat::SystemTime &, dov::CTimeAndSalesClient *, unsigned long) override {
    // The id goes back through the reference argument. The counter is raised first, so the first
    // request gets "GALLERY_1" and the next "GALLERY_2"; it lives in the static station, so ids do
    // not repeat between windows.
    requestId = "GALLERY_" + std::to_string(++m_next);
    return 0;
  }
  void RemoveClient(dov::CTimeAndSalesClient *) override {}

private:
  int m_next = 0;
};

class TimeAndSalesPageStation final : public TimeAndSalesStation {
public:
  TimeAndSalesFeed *TimeAndSalesService() override { return &m_feed; }
  Securities *TimeAndSalesSecurities() override { return nullptr; }
  std::string TimeAndSalesUnderlying(const std::string &) override { return {}; }
  void SendTimeAndSalesHotKey(const std::string &, const std::string &) override {}
  std::optional<std::string> ChooseTimeAndSalesExportFile(const std::string &, plat::WindowId) override {
    return std::nullopt;
  }

private:
  TimeAndSalesPageFeed m_feed;
};

TimeAndSalesPageStation &TimeAndSalesPageView() {
  static TimeAndSalesPageStation station;
  return station;
}

// The window is given this list by reference, so it must outlive each window; being static, it
// does.
CTimeAndSalesDlgVector &TimeAndSalesPageOpen() {
  static CTimeAndSalesDlgVector open;
  return open;
}

// Sets the eligible bit as the only trade flag; a print that needs another flag must add it after
// this call.
dov::CTarv5Trade TimeAndSalesPageTrade(uint32_t time, double price, uint32_t size, char centre, char condition) {
  dov::CTarv5Trade t;
  t.Time = time;
  t.Price = price;
  t.Volume = size;
  t.MarketCenter = centre;
  t.SaleCondition = condition;
  t.TradeFlags = kTradeEligibleBit;
  return t;
}

// The window with the history of its query shown: the start time follows
// the clock, so the prints are those of the query's own range.
plat::CDialogModel *MakeTimeAndSalesPage(plat::WindowServices &services) {
  auto *window = new CTimeAndSalesDlg(services, TimeAndSalesPageView(), nullptr, TimeAndSalesPageOpen(),
                                      {.key = "Window0", .symbol = "IBM", .rect = {}, .linkId = {}});
  window->SetAutoDelete(true);
  // The engine is fed only once creation has succeeded; on failure the page is null.
  if (!window->Create(0))
    return nullptr;
  TimeAndSalesEngine &engine = window->Engine();
  // Read once, after creation, so that all six prints count their seconds from the same start.
  const uint32_t start = engine.GetRangeStart();
  struct Print {
    int second;
    double price;
    uint32_t size;
    char centre, condition;
  };
  const Print prints[] = {{5, 187.42, 100, 'N', '@'}, {17, 187.45, 300, 'Q', '@'}, {31, 187.40, 1200, 'P', 'F'},
                          {48, 187.44, 50, 'Z', 'I'}, {62, 187.47, 500, 'N', '@'}, {75, 187.46, 200, 'K', '@'}};
  // Prints go in oldest first, under the engine's current request id. The last argument is 0 for
  // an odd second and 1 for an even one, so those at 48 and 62 get 1 and the other four get 0.
  for (const Print &p : prints)
    engine.OnHistoricalTrade(
        engine.GetTradeRequestId(), 0, "",
        TimeAndSalesPageTrade(AddSecondsToTimeOfDay(start, p.second), p.price, p.size, p.centre, p.condition), 1,
        p.second % 2 ? 0 : 1);
  // Completion carries the same request id and must follow the last print, since it declares the
  // history finished.
  engine.OnHistoricalRequestCompletion(engine.GetTradeRequestId(), 0, dov::kTarv5RequestComplete);
  // The factory does not wait for a real timer, so the engine's timer work is driven here before
  // the window is returned.
  for (int pass = 0; pass < 10; ++pass)
    engine.OnTimer();
  return window;
}

} // namespace

std::vector<Entry> TimeAndSalesEntries() {
  return {
      {"time-and-sales", CTimeAndSalesDlg::kIdd, "CTimeAndSalesDlg", &MakeTimeAndSalesPage},
      {"trade-filter-setup", CPriceSizeRangeFilter::kIdd, "CPriceSizeRangeFilter",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The remaining filter members keep their defaults.
         TradeFilter filter;
         filter.priceOn = true;
         filter.price1 = 187.40;
         filter.priceOp1 = 'G';
         return new CPriceSizeRangeFilter(s, filter);
       }},
  };
}

} // namespace qel::gallery
