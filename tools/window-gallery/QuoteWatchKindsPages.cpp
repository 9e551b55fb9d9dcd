/*
 * Shows the option, index and currency quote watches over a fixed table of quotes. Each factory
 * builds its window over one static station, and the station's collection makes a security when a
 * symbol is first looked up and returns that same object afterwards, so the pages share their
 * securities. The option and currency factories write their symbol list to the ini settings before
 * constructing the window; keep that order, because a list written later would miss a constructor
 * that reads it.
 */
#include "tools/window-gallery/QuoteWatchKindsPages.h"

#include <map>
#include <memory>
#include <string>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/windows/CurrencyQuoteWatchEx.h"
#include "app/marketdata/windows/IndexQuoteWatch.h"
#include "app/marketdata/windows/OptionQuoteWatch.h"
#include "libdov/settings/IniSettings.h"

namespace qel::gallery {

namespace {

// The rows of kQuotes fill these fields by position. Seven neighbours are doubles, so swapping two
// of them still compiles and silently moves values to the wrong getter.
struct QuoteWatchKindsPageQuote {
  double last, bid, ask, netChange, prevClose, high, low;
  int tick;
};

class QuoteWatchKindsPageSecurity final : public Security {
public:
  QuoteWatchKindsPageSecurity(const std::string &symbol, const QuoteWatchKindsPageQuote &quote)
      : Security(symbol.c_str()), m_quote(quote) {}
  // Index and currency symbols report the option kind too, so the type does not tell the rows
  // apart.
  int GetType() const override { return kKindOption; }
  double GetBid() const override { return m_quote.bid; }
  double GetAsk() const override { return m_quote.ask; }
  double GetLastTrade() const override { return m_quote.last; }
  double GetLast() const override { return m_quote.last; }
  // USD/JPY gives (151.42 + 151.45) / 2 = 151.435. The index rows have neither bid nor ask, so
  // their mid is 0.
  double GetMid() const override { return (m_quote.bid + m_quote.ask) / 2; }
  double GetNetChange() const override { return m_quote.netChange; }
  double GetPreviousClose() const override { return m_quote.prevClose; }
  double GetHigh() const override { return m_quote.high; }
  double GetLow() const override { return m_quote.low; }
  int GetTickDirection() const override { return m_quote.tick; }
  int GetBidSize() const override { return 12; }
  int GetAskSize() const override { return 30; }
  // Volume and open interest follow the last price: the option at 3.40 reports 1520 and 23400,
  // while currency pairs and unlisted symbols, whose last is 0, report 0 for both.
  int GetVolume() const override { return m_quote.last > 0 ? 1520 : 0; }
  int GetOpenInterest() const override { return m_quote.last > 0 ? 23400 : 0; }
  std::string GetBidExchangeName() const override { return "C"; }
  std::string GetAskExchangeName() const override { return "X"; }
  std::string FormatQuoteDetail() const override { return {}; }

private:
  QuoteWatchKindsPageQuote m_quote;
};

// The symbols the pages show; any other symbol is a security without quotes.
class QuoteWatchKindsPageSecurities final : public Securities {
public:
  // The collection keeps ownership of what it returns, and only the symbol affects the result.
  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override {
    static const std::map<std::string, QuoteWatchKindsPageQuote> kQuotes = {
        {"IBM_JAN_130_CALL", {3.40, 3.35, 3.45, 0.15, 3.25, 3.60, 3.10, 0}},
        {"MSFT_JAN_400_PUT", {7.85, 7.80, 7.95, -0.40, 8.25, 8.40, 7.70, 1}},
        {"DOWJONES", {42510.25, 0, 0, 212.4, 42297.85, 42600.1, 42250.5, 0}},
        {"NDX", {21480.5, 0, 0, -85.25, 21565.75, 21600, 21400.25, 1}},
        {"RUT", {2310.4, 0, 0, 0, 2310.4, 2322, 2301.1, 2}},
        {"SPX", {5950.2, 0, 0, 18.6, 5931.6, 5960.8, 5925.3, 0}},
        {"TYX", {45.12, 0, 0, -0.21, 45.33, 45.4, 45.05, 1}},
        {"USD/EUR", {0, 0.9201, 0.9205, 0, 0, 0.9250, 0.9180, 255}},
        {"USD/JPY", {0, 151.42, 151.45, 0, 0, 152.1, 150.9, 255}},
        {"GBP/USD", {0, 1.2710, 1.2713, 0, 0, 1.2750, 1.2690, 255}},
    };
    if (symbol.empty())
      return nullptr;
    // Indexing inserts an empty pointer for a new symbol, so a null slot means a first request.
    // AUD/NZD, for example, has no row and gets a non-null security with zero prices and tick 255.
    auto &slot = m_made[symbol];
    if (!slot) {
      const auto found = kQuotes.find(symbol);
      slot = std::make_unique<QuoteWatchKindsPageSecurity>(
          symbol, found != kQuotes.end() ? found->second : QuoteWatchKindsPageQuote{0, 0, 0, 0, 0, 0, 0, 255});
    }
    return slot.get();
  }

private:
  // Entries are not erased, so a pointer handed out stays good as long as the station lives.
  std::map<std::string, std::unique_ptr<Security>> m_made;
};

class QuoteWatchKindsPageStation final : public QuoteWatchKindsStation {
public:
  Securities *WatchSecurities() override { return &m_securities; }
  void SetCurrentSecurity(const std::string &) override {}
  void OpenOptionPointNClick(const std::string &, const std::string &) override {}
  // The bid alone decides: SPX has a last of 5950.2 but a bid of 0, so the answer for it is false.
  bool HasQuoteSource(const Security &security) override { return security.GetBid() != 0; }

private:
  QuoteWatchKindsPageSecurities m_securities;
};

QuoteWatchKindsPageStation &QuoteWatchKindsPageView() {
  static QuoteWatchKindsPageStation station;
  return station;
}

} // namespace

std::vector<Entry> QuoteWatchKindsEntries() {
  return {
      {"option-quote-watch", COptionQuoteWatch::kIdd, "COptionQuoteWatch",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Written each time the page is made, replacing whatever list the settings held.
         dov::WriteIniString("Input", "OptionQuoteWatchList", "IBM_JAN_130_CALL|MSFT_JAN_400_PUT|");
         return new COptionQuoteWatch(s, QuoteWatchKindsPageView(), nullptr);
       }},
      {"index-quote-watch", CIndexQuoteWatch::kIdd, "CIndexQuoteWatch",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CIndexQuoteWatch(s, QuoteWatchKindsPageView(), nullptr);
       }},
      {"currency-quote-watch", CCurrencyQuoteWatchEx::kIdd, "CCurrencyQuoteWatchEx",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // EUR/USD has no row under that name; the table holds USD/EUR, where 0.9201 to 0.9205
         // corresponds to about 1.0864 to 1.0868 the other way round.
         dov::WriteIniString(CCurrencyQuoteWatchEx::kSection, "CurrencyList", "EUR/USD|USD/JPY|GBP/USD|AUD/NZD|");
         return new CCurrencyQuoteWatchEx(s, QuoteWatchKindsPageView(), nullptr);
       }},
  };
}

} // namespace qel::gallery
