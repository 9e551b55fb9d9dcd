/*
 * Opens the option position analytics window on one account's XYZ positions without a feed. One
 * station object hands the window its store, its quotes and its option chain, and its constructor
 * puts rates, a volatility and positions into the store before the window exists. Beneath the
 * store sits a host that answers with nulls and constants. The station is a single shared object,
 * so edits made to the store in one window are still there in the next.
 */
#include "tools/window-gallery/OptionAnalyticsPages.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/securities/Security.h"
#include "app/positions/options/OptionAnalyticsHost.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/windows/OptionPositionAnalyticsDlg.h"

namespace qel::gallery {

namespace {

// XYZ at a fixed quote, up a dollar on the day.
class OptionAnalyticsPageQuote final : public Security {
public:
  OptionAnalyticsPageQuote() : Security("XYZ") {}
  int GetType() const override { return kKindStock; }
  double GetBid() const override { return 101.95; }
  double GetAsk() const override { return 102.05; }
  double GetLastTrade() const override { return 102; }
  double GetLast() const override { return 102; }
  double GetMid() const override { return 102; }
  std::string FormatQuoteDetail() const override { return {}; }
  // A last of 102 and a change of 1 put the previous close at 101, so this and the last price must
  // be changed together.
  double GetNetChange() const override { return 1; }
  int GetBidSize() const override { return 12; }
  int GetAskSize() const override { return 9; }
  int GetVolumeLots() const override { return 4810; }
};

class OptionAnalyticsPageHost final : public OptionAnalyticsHost {
public:
  Securities *GetSecurities() override { return nullptr; }
  CustomerPositionCollection *GetCustomerPositions() override { return nullptr; }
  CTimeAndSalesProcessor *GetTimeAndSalesProcessor() override { return nullptr; }
  // Reported as present while the three pointers above are null, so a true here is no promise that
  // those can be used.
  bool HasOptionQuoteProcessor() override { return true; }
  int32_t GetOptionExpirationDate(const std::string &) override { return 0; }
  double GetRootStockValue(const std::string &) override { return 1; }
  // Each root is its own underlying: root XYZ leads to XYZ, the one symbol for which
  // UnderlyingSecurity has a quote.
  std::string GetUnderlyingOfRoot(const std::string &root) override { return root; }
  bool IsStartupMode() const override { return false; }
};

// ACCT1: long 10 of the 100 calls, short 5 of the 105 puts, 300 shares.
class OptionAnalyticsPageStation final : public OptionAnalyticsStation,
                                         public OptionAnalyticsQuotes,
                                         public OptionAnalyticsChain {
public:
  OptionAnalyticsPageStation() {
    // Two points of the curve, 4.25 at 30 days and 4.5 at 365, so the rate depends on the term.
    m_store.SetInterestRatePoint(30, 4.25);
    m_store.SetInterestRatePoint(365, 4.5);
    // The store has no XYZ data yet and the result is used at once, so this relies on the lookup
    // creating the entry. The same goes for the account, symbol and position lookups below.
    m_store.Get_StockDividends("XYZ")->m_defaultVolatility = 28;
    COptionPositionEntries *entries = m_store.CustOptionPositions("ACCT1")->OptionPositionEntries("XYZ");
    // The key holds expiry and strike but no side, since an entry has separate call and put
    // counts. The sign gives the direction: 10 is long ten calls, and -5 below is short five puts.
    entries->PositionEntry("XYZ_MAR27_100")->m_callContracts = 10;
    entries->PositionEntry("XYZ_MAR27_105")->m_putContracts = -5;
    entries->m_stockQuantity = 300;
  }
  COptionPositions *AnalyticsStore() override { return &m_store; }
  OptionAnalyticsChain *AnalyticsChain() override { return this; }
  // ACCT2 gets no positions in the constructor, so choosing it shows an account that holds
  // nothing.
  std::vector<std::string> CustomerAccounts() override { return {"ACCT1", "ACCT2"}; }
  std::string DefaultOptionCustomer() override { return "ACCT1"; }
  OptionAnalyticsRowColors RowColors() override { return OptionAnalyticsRowColorsOf(0); }
  void AdjustCustomerPosition(const std::string &, const std::string &, int32_t) override {}
  void AddToSymbolHistory(const std::string &) override {}
  bool IsSymbolInUseElsewhere(const std::string &) override { return false; }
  Security *UnderlyingSecurity(const std::string &symbol, const std::string &) override {
    // The quote is a member of this station, so the pointer stays good as long as the station
    // does. Other symbols get null.
    return symbol == "XYZ" ? &m_quote : nullptr;
  }
  Security *PointAndClickSecurity(const std::string &, const std::string &) override { return nullptr; }
  Security *FindPointAndClick(const std::string &) override { return nullptr; }
  void UnsubscribeOptionPositions(Security &) override {}
  std::optional<std::vector<std::string>> ChainRoots(const std::string &underlying) override {
    // Any underlying, known or not, gets exactly one root: its own name. The optional is never
    // empty.
    return std::vector<std::string>{underlying};
  }
  // Two expiries, four strikes and two sides make 16 names. The side varies fastest, so a strike's
  // call and put are neighbours: for root XYZ the list starts with XYZ_CALL_JAN27_95 and
  // XYZ_PUT_JAN27_95. These names carry the side, unlike the position keys in the constructor,
  // whose expiry and strikes must occur here.
  std::optional<std::vector<std::string>> ChainOptions(const std::string &root) override {
    std::vector<std::string> options;
    for (const char *expiry : {"JAN27", "MAR27"})
      for (const char *strike : {"95", "100", "105", "110"})
        for (const char *side : {"CALL", "PUT"})
          options.push_back(root + "_" + side + "_" + expiry + "_" + strike);
    return options;
  }
  bool SubscribeOption(const std::string &, const std::string &, plat::WindowId) override { return false; }

private:
  // The order is needed: the descriptions are built from the host and the store from both, so each
  // member must follow those it uses.
  OptionAnalyticsPageHost m_host;
  OptionSymbolDescriptions m_descriptions{m_host};
  COptionPositions m_store{m_host, m_descriptions, "", 0};
  OptionAnalyticsPageQuote m_quote;
};

OptionAnalyticsPageStation &OptionAnalyticsPageView() {
  static OptionAnalyticsPageStation station;
  return station;
}

} // namespace

std::vector<Entry> OptionAnalyticsEntries() {
  return {
      {"option-position-analytics", COptionPositionAnalyticsDlg::kIdd, "COptionPositionAnalyticsDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         OptionAnalyticsPageStation &station = OptionAnalyticsPageView();
         // The station is passed both as station and as quotes, so positions and prices come from
         // one object. Symbol and account must be those the constructor filled, or the window
         // would open on an account or symbol without positions.
         auto *window = new COptionPositionAnalyticsDlg(
             s, {.station = station, .quotes = station, .openers = nullptr, .list = nullptr}, "",
             AnalyticsEntry{.pos = {0, 0, 0, 0},
                            .field5 = 1,
                            .symbol = "XYZ",
                            .account = "ACCT1",
                            .field8 = 2,
                            .field9 = 2,
                            .secondAccount = "",
                            .valid = true});
         return window;
       }},
  };
}

} // namespace qel::gallery
