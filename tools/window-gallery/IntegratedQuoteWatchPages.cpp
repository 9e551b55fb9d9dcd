/*
 * Opens CIntegratedQuoteWatch on a fixed set of symbols without a feed. The factory lambda first
 * writes the window's name and symbol list to the settings section IQW7, then builds the window
 * with that section name. The station is also its own securities collection: FindOrAdd makes a
 * security from a table of figures the first time a symbol is asked for and keeps it for later
 * calls. The station and the list of open windows are static, so windows opened one after another
 * share them.
 */
#include "tools/window-gallery/IntegratedQuoteWatchPages.h"

#include <map>
#include <memory>
#include <string>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/windows/IntegratedQuoteWatch.h"
#include "app/marketdata/windows/IntegratedQuoteWatchViews.h"
#include "libdov/settings/IniSettings.h"

namespace qel::gallery {

namespace {

// One row's figures: bid, ask, last, net change, previous close, tick.
struct IntegratedQuoteWatchPageFigures {
  double bid = 0, ask = 0, last = 0, change = 0, previous = 0;
  // Also the tick of a symbol that has no figures in the table, since such a symbol gets a
  // default-made struct.
  int tick = 255;
  // The default is an empty string and not null because GetName builds a std::string from this
  // pointer.
  const char *name = "";
};

class IntegratedQuoteWatchPageSecurity final : public Security {
public:
  IntegratedQuoteWatchPageSecurity(const std::string &symbol, IntegratedQuoteWatchPageFigures figures)
      : Security(symbol.c_str()), m_figures(figures) {}
  int GetType() const override { return kKindStock; }
  double GetBid() const override { return m_figures.bid; }
  double GetAsk() const override { return m_figures.ask; }
  double GetLastTrade() const override { return m_figures.last; }
  double GetLast() const override { return m_figures.last; }
  // Worked out from bid and ask alone: the multileg gives (-1.50 + -1.40) / 2 = -1.45, and SPX,
  // which has neither, gives 0 although it has a last price.
  double GetMid() const override { return (m_figures.bid + m_figures.ask) / 2; }
  double GetNetChange() const override { return m_figures.change; }
  double GetPreviousClose() const override { return m_figures.previous; }
  int GetTickDirection() const override { return m_figures.tick; }
  std::string GetName() const override { return m_figures.name; }
  std::string FormatQuoteDetail() const override { return {}; }

private:
  IntegratedQuoteWatchPageFigures m_figures;
};

class IntegratedQuoteWatchPageStation final : public IntegratedQuoteWatchStation, public Securities {
public:
  Securities *WatchSecurities() override { return this; }
  void SetCurrentSecurity(const std::string &) override {}
  void OpenStockPointNClick(const std::string &, bool) override {}
  void OpenOptionPointNClick(const std::string &, const std::string &) override {}
  void OpenFxOrder(const std::string &) override {}
  void FillTicketsFromQuote(const std::string &, char, double) override {}
  void DefinePriceAlert(const std::string &, plat::WindowId) override {}
  void RefillWatchMenu() override {}
  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override {
    // The net change is typed in, not computed, so keep it equal to last minus previous close when
    // editing a row: for IBM, 212.42 - 210.57 = 1.85.
    static const std::map<std::string, IntegratedQuoteWatchPageFigures> kFigures = {
        {"IBM", {212.40, 212.45, 212.42, 1.85, 210.57, 0, "International Business Machines"}},
        {"MSFT", {415.10, 415.16, 415.12, -2.30, 417.42, 1, "Microsoft Corp"}},
        {"XOM", {118.02, 118.05, 118.05, 0, 118.05, 2, "Exxon Mobil Corp"}},
        {"SPX", {0, 0, 5950.20, 18.60, 5931.60, 0, ""}},
        {"IBM_JAN_130_CALL", {3.35, 3.45, 3.40, 0.15, 3.25, 0, ""}},
        {"EUR/USD", {1.0841, 1.0843, 1.0842, -0.0012, 1.0854, 1, ""}},
        {"^MIBM-MSFT", {-1.50, -1.40, 0, 0, 0, 255, ""}},
    };
    // Checked before the map is touched, so an empty symbol gets null and leaves no entry behind.
    if (symbol.empty())
      return nullptr;
    // Indexing adds an empty slot for a new symbol, which is filled just below. The securities
    // live on the heap and are not removed while the station exists, so returned pointers stay
    // valid as more symbols are added.
    std::unique_ptr<Security> &slot = m_made[symbol];
    if (!slot) {
      const auto found = kFigures.find(symbol);
      // A symbol missing from the table still gets a security, with zero prices and an empty name,
      // rather than null.
      slot = std::make_unique<IntegratedQuoteWatchPageSecurity>(
          symbol, found != kFigures.end() ? found->second : IntegratedQuoteWatchPageFigures{});
    }
    return slot.get();
  }

private:
  std::map<std::string, std::unique_ptr<Security>> m_made;
};

IntegratedQuoteWatchPageStation &IntegratedQuoteWatchPageView() {
  static IntegratedQuoteWatchPageStation station;
  return station;
}

CIntegratedQuoteWatchVector &IntegratedQuoteWatchPageOpen() {
  static CIntegratedQuoteWatchVector open;
  return open;
}

} // namespace

std::vector<Entry> IntegratedQuoteWatchEntries() {
  return {
      {"integrated-quote-watch", CIntegratedQuoteWatch::kIdd, "CIntegratedQuoteWatch",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Both settings are written on each opening, before the constructor runs, so edits saved
         // under these keys by an earlier window are replaced.
         dov::WriteIniString("IQW7", "DisplayName", "Morning");
         // The doubled bars leave an empty field between groups. The names must match the keys in
         // FindOrAdd exactly, or their rows get zero figures.
         dov::WriteIniString("IQW7", "Symbols", "IBM|MSFT|XOM||SPX|IBM_JAN_130_CALL||EUR/USD|^MIBM-MSFT");
         return new CIntegratedQuoteWatch(s, IntegratedQuoteWatchPageView(), nullptr, IntegratedQuoteWatchPageOpen(),
                                          "IQW7");
       }},
  };
}

} // namespace qel::gallery
