/*
 * Shows the stock quote watch and its manager over four stocks with fixed quotes. Both factories
 * pass the same static station and the same static vector of watches, so a change to that vector
 * through one window is visible to the other. The collection is filled once, in its constructor,
 * and later lookups only search it. Commands that the windows send to the station have no effect.
 */
#include "tools/window-gallery/QuoteWatchPages.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/windows/QuoteWatchViews.h"
#include "app/marketdata/windows/StockQuoteWatch.h"
#include "app/marketdata/windows/StockQuoteWatchManager.h"

namespace qel::gallery {

namespace {

// Filled by position from the rows below, where last equals previous plus change: IBM is 130.10 +
// 1.12 = 131.22. Keep the three in step when editing a row. In these rows tick is 0 with a rise, 1
// with a fall and 2 with no change.
struct QuoteWatchPageQuote {
  double bid, ask, last, change, previous, vwap;
  int volume, tick;
};

// A stock at a fixed quote.
class QuoteWatchPageSecurity final : public Security {
public:
  QuoteWatchPageSecurity(const std::string &symbol, const QuoteWatchPageQuote &quote)
      : Security(symbol.c_str()), m_quote(quote) {}
  int GetType() const override { return kKindStock; }
  bool IsStock() const override { return true; }
  double GetBid() const override { return m_quote.bid; }
  double GetAsk() const override { return m_quote.ask; }
  double GetLastTrade() const override { return m_quote.last; }
  double GetLast() const override { return m_quote.last; }
  // Computed from the quote and not stored: IBM gives (131.20 + 131.25) / 2 = 131.225.
  double GetMid() const override { return (m_quote.bid + m_quote.ask) / 2; }
  std::string FormatQuoteDetail() const override { return {}; }
  double GetNetChange() const override { return m_quote.change; }
  double GetPreviousClose() const override { return m_quote.previous; }
  double GetVwap() const override { return m_quote.vwap; }
  int GetVolume() const override { return m_quote.volume; }
  int GetTickDirection() const override { return m_quote.tick; }
  int GetBidSize() const override { return 5; }
  int GetAskSize() const override { return 3; }
  std::string GetBidExchangeName() const override { return "NSDQ"; }
  std::string GetAskExchangeName() const override { return "ARCA"; }

private:
  QuoteWatchPageQuote m_quote;
};

class QuoteWatchPageSecurities final : public Securities {
public:
  // The table can be a local because each security copies its quote; nothing refers to it once the
  // constructor returns.
  QuoteWatchPageSecurities() {
    const std::map<std::string, QuoteWatchPageQuote> quotes = {
        {"IBM", {131.20, 131.25, 131.22, 1.12, 130.10, 130.87, 2'310'400, 0}},
        {"MSFT", {402.05, 402.10, 402.08, -3.40, 405.48, 403.15, 9'874'120, 1}},
        {"AAPL", {228.51, 228.53, 228.52, 0, 228.52, 228.40, 15'402'310, 2}},
        {"SPY", {581.11, 581.12, 581.12, 2.05, 579.07, 580.66, 41'200'000, 0}},
    };
    for (const auto &[symbol, quote] : quotes)
      m_securities[symbol] = std::make_unique<QuoteWatchPageSecurity>(symbol, quote);
  }
  // Nothing is added here despite the name: a symbol outside the table gives null, so callers must
  // be ready for that. The pointer returned is still owned by the map.
  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override {
    const auto found = m_securities.find(symbol);
    return found == m_securities.end() ? nullptr : found->second.get();
  }

private:
  std::map<std::string, std::unique_ptr<QuoteWatchPageSecurity>> m_securities;
};

// Only the securities lookup does any work; selecting a security, opening order windows, filling
// tickets and defining alerts are accepted and ignored.
class QuoteWatchPageStation final : public StockQuoteWatchStation {
public:
  Securities *WatchSecurities() override { return &m_securities; }
  void SetCurrentSecurity(const std::string &) override {}
  void OpenStockPointNClick(const std::string &, bool) override {}
  void OpenOptionPointNClick(const std::string &) override {}
  void FillTicketsFromQuote(const std::string &, char, double) override {}
  void DefinePriceAlert(const std::string &, plat::WindowId) override {}

private:
  QuoteWatchPageSecurities m_securities;
};

// Built on first use and kept until the program ends, so the reference given to a window stays
// good after the factory returns.
QuoteWatchPageStation &QuoteWatchPageView() {
  static QuoteWatchPageStation station;
  return station;
}

// A single vector for both pages, passed to the watch and to the manager's open link. Giving each
// page its own would cut the manager off from the watches.
CStockQuoteWatchVector &QuoteWatchPageWatches() {
  static CStockQuoteWatchVector watches;
  return watches;
}

} // namespace

std::vector<Entry> QuoteWatchEntries() {
  return {
      {"stock-quote-watch", CStockQuoteWatch::kIdd, "CStockQuoteWatch",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The bars separate the entries, and the fourth entry is a single space between AAPL and
         // SPY. It matches no stock, so looking it up as a symbol would give null.
         return new CStockQuoteWatch(
             s, QuoteWatchPageView(), nullptr, QuoteWatchPageWatches(),
             StockQuoteWatchSetup{
                 .key = "Window0", .name = "Techs", .storedList = "IBM|MSFT|AAPL| |SPY|", .rect = {}, .visible = true});
       }},
      {"stock-quote-watch-manager", CStockQuoteWatchManager::kIdd, "CStockQuoteWatchManager",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Only the station and the open watches are linked; prompts, range and files are null on
         // this page.
         return new CStockQuoteWatchManager(s, CStockQuoteWatchManager::Links{.station = QuoteWatchPageView(),
                                                                              .prompts = nullptr,
                                                                              .open = QuoteWatchPageWatches(),
                                                                              .range = nullptr,
                                                                              .files = nullptr});
       }},
  };
}

} // namespace qel::gallery
