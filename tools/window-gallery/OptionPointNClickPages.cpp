/*
 * Opens the option chain window in four set-ups over an invented IBM chain. An entry's function
 * fills a setup and creates the window with a shared station view, whose feed lists the series and
 * works out quotes on request. The analytics page has a window collection of its own, so the
 * volatility source attached to it does not reach the other three pages. The view, the collections
 * and the analytics are function-local statics, built on first use and kept until the program
 * ends, so windows can go on referring to them.
 */
#include "tools/window-gallery/OptionPointNClickPages.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "app/foundation/OptionUtil.h"
#include "app/positions/options/OptionPositions.h"
#include "app/trading/options/OptionSeriesIndex.h"
#include "app/trading/windows/OptionPointNClick.h"

namespace qel::gallery {

namespace {

// Seven strikes around 131 for three expiries, quoted on four exchanges;
// each quote is worked out from its series' name.
class OptionPointNClickPageFeed final : public OptionChainFeedView {
public:
  // Three expiries by seven strikes by two kinds gives 42 names, from IBM_CALL_16JAN27_120 to
  // IBM_PUT_16APR27_150. The spelling must stay one that ReadOptionSeriesName can parse, or
  // ReadChainQuote returns false for the series.
  OptionPointNClickPageFeed() {
    m_topic.symbol = "IBM";
    m_topic.deliverable = 1;
    for (const char *expiry : {"16JAN27", "16FEB27", "16APR27"})
      for (int s = 0; s < 7; ++s)
        for (const char *kind : {"_CALL_", "_PUT_"})
          m_topic.options.push_back(std::string("IBM") + kind + expiry + "_" + std::to_string(120 + s * 5));
  }
  bool IsOptionFeedUp() const override { return true; }
  // The pointer leads into this feed, so it is valid as long as the feed lives. A symbol other
  // than IBM gets null.
  const OptionChainTopic *FindChainTopic(const std::string &symbol) const override {
    return symbol == m_topic.symbol ? &m_topic : nullptr;
  }
  // A name is parsed, not looked up in the topic, so a well-formed series outside the 42 is quoted
  // too. A name that does not parse returns false and leaves the quote untouched.
  bool ReadChainQuote(const std::string &optionSymbol, OptionChainQuote &quote) const override {
    const std::optional<OptionSeriesName> name = ReadOptionSeriesName(optionSymbol);
    if (!name)
      return false;
    quote.kind = name->call ? 1 : 2;
    // The key packs the date as decimal digits: one ending in 0216 gives month 2 and day 16.
    quote.year = name->expiryKey / 10000;
    quote.month = name->expiryKey / 100 % 100;
    quote.day = name->expiryKey % 100;
    quote.strike = name->strike;
    // In-the-money value, floored at zero. The February 130 call has 131.22 - 130 = 1.22, so its
    // bid is 1.22 + 0.8 + 2 * 0.3 = 2.62 and its ask 2.72; the 130 put has none and is quoted 1.40
    // to 1.50. Later months cost more through the month term.
    const double intrinsic = std::max(name->call ? kUnderlying - name->strike : name->strike - kUnderlying, 0.0);
    quote.bid = intrinsic + 0.8 + quote.month * 0.3;
    quote.ask = quote.bid + 0.1;
    quote.openInterest = 400 + static_cast<int32_t>(name->strike);
    quote.volume = 20 + quote.month;
    // The caller may pass a quote that was filled before; without the clear its old exchanges
    // would stay in front of the new four.
    quote.exchanges.clear();
    int e = 0;
    for (const char *exchange : {"AMEX", "CBOE", "ISE", "PHLX"}) {
      OptionChainExchangeQuote q;
      q.exchange = exchange;
      // Remainder and integer division spread the prices: CBOE and PHLX bid 0.05 lower, ISE and
      // PHLX ask 0.05 higher. AMEX alone matches the series' quote on both sides, and no exchange
      // betters it.
      q.bid = quote.bid - (e % 2) * 0.05;
      q.bidSize = 10 + e;
      q.ask = quote.ask + (e / 2) * 0.05;
      q.askSize = 20 + e;
      q.last = quote.bid + 0.05;
      q.lastSize = 5;
      q.lastTime = "09:58:12";
      q.volume = 120;
      quote.exchanges.push_back(std::move(q));
      ++e;
    }
    return true;
  }
  bool ReadChainSeries(const std::string &optionSymbol, OptionChainSeriesRef &,
                       OptionChainSeriesFigures &figures) const override {
    // Passing this feed to the helper keeps the quote formula in one place. The series reference
    // is not used.
    return ReadChainSeriesThroughQuote(*this, optionSymbol, figures);
  }
  OptionChainUnderlyingQuote ReadUnderlyingQuote(const std::string &) const override {
    return {.last = kUnderlying, .bid = 131.20, .ask = 131.25};
  }

private:
  // Shared by the intrinsic value and the underlying's last price, so the two agree. QuoteLine
  // repeats the figure as text and has to be changed along with it.
  static constexpr double kUnderlying = 131.22;
  OptionChainTopic m_topic;
};

class OptionPointNClickPageView final : public OptionPointNClickView {
public:
  const OptionChainFeedView &ChainFeed() override { return m_feed; }
  ExpiryClassification &ExpiryClasses() override { return m_classes; }
  std::string QuoteLine(const std::string &symbol) override {
    return symbol + " 131.22  +1.12  1250300  131.2-131.25  3x5  ";
  }
  // An uptick: the picture beside the quote line.
  int UnderlyingTick(const std::string &) override { return 0; }
  // The feed never changes, so there is nothing to subscribe to and the four calls do nothing.
  void Subscribe(const std::string &, const std::string &, plat::WindowId) override {}
  void Unsubscribe(const std::string &, const std::string &, plat::WindowId, bool) override {}
  void SubscribeOptions(const std::vector<std::string> &, const std::string &, plat::WindowId, bool) override {}
  // Six pairs of shades, the lighter first and the darker second, so the order of the twelve
  // matters.
  std::array<plat::ColorRef, 12> RowColours() override {
    return {0xF0FFF0, 0xE0F0E0, 0xFFF0F0, 0xF0E0E0, 0xF0F0FF, 0xE0E0F0,
            0xF0FFFF, 0xE0F0F0, 0xFFFFF0, 0xF0F0E0, 0xFFF0FF, 0xF0E0F0};
  }
  std::string DefaultAccount(const std::string &) override { return "ACCT1"; }

private:
  OptionPointNClickPageFeed m_feed;
  ExpiryClassification m_classes;
};

// The analytics as the page shows them: a volatility from each quote and
// two dividends of the underlying.
class OptionPointNClickPageAnalytics final : public OptionPointNClickAnalytics {
public:
  // The dates are day numbers, 92 apart here. Slots after the second keep their default values.
  OptionPointNClickPageAnalytics() {
    m_dividends.m_slots[0] = {.date = 46091, .amount = 0.5};  // 03/10/2026
    m_dividends.m_slots[1] = {.date = 46183, .amount = 0.52}; // 06/10/2026
    m_dividends.m_defaultVolatility = 28;
  }
  void LoadCheckpoints() override {}
  bool HasPositiveInterestRate() override { return true; }
  // The delta is an output, so it is set even though the value is a plain zero.
  double PositionValueAt(const std::string &, const std::string &, double, double, int32_t, double &delta) override {
    delta = 0;
    return 0;
  }
  C_Dividends *Dividends(const std::string &) override { return &m_dividends; }
  C_Dividends *DividendsFromQuote(const std::string &) override { return nullptr; }
  void TakeUnderlyingVolatility(const std::string &) override {}
  // A constant version tells the window that the inputs have not changed.
  uint32_t InputsVersion(const std::string &) override { return 1; }
  double ImpliedVolatility(const OptionChainRow &row, bool call, double price, double &delta) override {
    // The divisor falls back to 1 when there is no positive underlying price, which avoids a
    // division by zero. At 131.22 the 130 strike gives about 0.0093, so the call's delta is about
    // 0.537 and the put's -0.463. A price of 2.62 gives a volatility of 26.62.
    const double moneyness = (row.underlyingPrice - row.strike) / (row.underlyingPrice > 0 ? row.underlyingPrice : 1);
    delta = call ? 0.5 + moneyness * 4 : -0.5 + moneyness * 4;
    return 24 + price;
  }

private:
  C_Dividends m_dividends;
};

OptionPointNClickPageView &OptionPointNClickPageStation() {
  static OptionPointNClickPageView view;
  return view;
}

COptionPointNClickVector &OptionPointNClickPageWindows() {
  static COptionPointNClickVector windows;
  return windows;
}

COptionPointNClickVector &OptionPointNClickPageAnalyticsWindows() {
  // Declared before the windows and so destroyed after them, since statics go in reverse order;
  // the collection's pointer to the analytics stays good to the end. Setting it again on each call
  // stores the same address.
  static OptionPointNClickPageAnalytics analytics;
  static COptionPointNClickVector windows;
  windows.SetAnalytics(&analytics);
  return windows;
}

// One flag drives the best quotes, the last trade and the sort order together, so the page shows
// either all exchanges by month or best quotes by strike.
COptionPointNClick *OptionPointNClickPage(plat::WindowServices &s, bool bestByStrike, bool positions = false) {
  OptionPointNClickSetup setup;
  // The position columns and the summary panel at the right edge.
  setup.columns.position = positions;
  setup.positionSummary = positions;
  // Names the window's line in the settings, which the Qt test reads under this key after opening
  // and closing the window.
  setup.key = "Gallery";
  setup.symbol = "IBM";
  // One of the series the feed lists; a change to the expiries or strikes there must keep it.
  setup.optionSymbol = "IBM_CALL_16FEB27_130";
  setup.rangeUp = 3;
  setup.rangeDown = 3;
  setup.best = bestByStrike;
  setup.last = bestByStrike;
  setup.sort = bestByStrike ? OptionChainSort::kByStrike : OptionChainSort::kByMonth;
  setup.restored = true;
  return new COptionPointNClick(s, OptionPointNClickPageStation(), OptionPointNClickPageWindows(), std::move(setup));
}

// The implied volatilities and deltas of the quotes, and the position
// summary's dividends.
COptionPointNClick *OptionPointNClickAnalyticsPage(plat::WindowServices &s) {
  OptionPointNClickSetup setup;
  setup.key = "Gallery";
  setup.symbol = "IBM";
  setup.optionSymbol = "IBM_PUT_16FEB27_130";
  setup.rangeUp = 2;
  setup.rangeDown = 2;
  // Shown in place of the volume column, which the next line turns off.
  setup.columns.impliedVolAndDelta = true;
  setup.columns.volume = false;
  setup.positionSummary = true;
  setup.restored = true;
  return new COptionPointNClick(s, OptionPointNClickPageStation(), OptionPointNClickPageAnalyticsWindows(),
                                std::move(setup));
}

} // namespace

// Building the list opens no window; the stations and the window come into being when an entry's
// function is called. The Qt test finds the first entry by its name.
std::vector<Entry> OptionPointNClickEntries() {
  return {
      {"option-point-n-click", COptionPointNClick::kIdd, "COptionPointNClick",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return OptionPointNClickPage(s, false); }},
      {"option-point-n-click-positions", COptionPointNClick::kIdd, "COptionPointNClick",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return OptionPointNClickPage(s, false, true); }},
      {"option-point-n-click-best-by-strike", COptionPointNClick::kIdd, "COptionPointNClick",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return OptionPointNClickPage(s, true); }},
      {"option-point-n-click-analytics", COptionPointNClick::kIdd, "COptionPointNClick",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return OptionPointNClickAnalyticsPage(s); }},
  };
}

} // namespace qel::gallery
