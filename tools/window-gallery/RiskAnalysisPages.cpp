/*
 * Runs the risk-analysis windows on fixed marks, a fixed volatility and a simple pricing formula.
 * The factories go through RiskView() to one static view, which hands out its own services and the
 * positions of the customer P/L page. The services in turn own the securities and the pricer. What
 * the windows receive are references and pointers into that view, which lives until the program
 * ends.
 */
#include "tools/window-gallery/RiskAnalysisPages.h"

#include <map>
#include <memory>
#include <string>

#include "app/marketdata/securities/Security.h"
#include "app/positions/options/OptionGreeks.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/positions/windows/PMAReportTarv6Wnd.h"
#include "app/positions/windows/PMAReportWnd.h"
#include "app/positions/windows/RACustSelect.h"
#include "tools/window-gallery/CustomerPLPages.h"

namespace qel::gallery {

namespace {

// A security at a fixed mark; options name their underlying.
class RiskPageSecurity final : public Security {
public:
  // The underlying decides the kind: "IBM" makes an option, an empty string anything else. SPX is
  // given none and therefore reports itself as a stock.
  RiskPageSecurity(const std::string &symbol, double mark, std::string underlying)
      : Security(symbol.c_str()), m_mark(mark), m_underlying(std::move(underlying)) {}
  bool IsOption() const override { return !m_underlying.empty(); }
  int GetType() const override { return IsOption() ? kKindOption : kKindStock; }
  // Bid, ask, last and mid are all the mark, so the choice of price does not change a valuation.
  double GetBid() const override { return m_mark; }
  double GetAsk() const override { return m_mark; }
  double GetLastTrade() const override { return m_mark; }
  double GetLast() const override { return m_mark; }
  double GetMarkPrice() const override { return m_mark; }
  double GetMid() const override { return m_mark; }
  std::string GetUnderlyingSymbol() const override { return m_underlying; }
  std::string FormatQuoteDetail() const override { return {}; }

private:
  double m_mark;
  std::string m_underlying;
};

// An option is worth its intrinsic value plus a tenth of the volatility.
class RiskPagePricer final : public RiskOptionPricer {
public:
  // The strike is fixed at 130 whatever the symbol, matching the one option in the table. With the
  // underlying at 131.25 and volatility 25 the value is 1.25 + 2.5 = 3.75; at 120 the first term
  // is held at 0 and 2.5 remains.
  int CalculatePrice(const std::string &, double underlyingPrice, double volatilityPercent, double &value) override {
    value = std::max(0.0, underlyingPrice - 130) + volatilityPercent / 10;
    return 0;
  }
  // Writes delta alone; the other greeks keep the values the caller put there.
  int CalculateGreeks(const std::string &, double, OptionGreeks &greeks) override {
    greeks.delta = 0.55;
    return 0;
  }
  // Ignored, so option values do not depend on the date.
  void SetValuationDate(double) override {}
};

class RiskPageServices final : public PMAReportServices {
public:
  RiskPageServices() {
    // The first row spells out the tuple type because the list's element type is deduced from it;
    // the bare braces of the others convert to that type.
    for (const auto &[symbol, mark, underlying] : {std::tuple<const char *, double, const char *>{"IBM", 131.25, ""},
                                                   {"MSFT", 402.10, ""},
                                                   {"SPX", 5900, ""},
                                                   {"IBM_CALL_20260116_130", 3.40, "IBM"}})
      m_securities[symbol] = std::make_unique<RiskPageSecurity>(symbol, mark, underlying);
  }
  RiskOptionPricer *GetSharedCalculator() override { return &m_pricer; }
  // Both lookups share Find, which adds nothing and returns null for a symbol outside the four.
  Security *FindOrAdd(const std::string &symbol, int) override { return Find(symbol); }
  Security *FindOrAddPNC(const std::string &symbol, int) override { return Find(symbol); }
  // Succeeds with 25 for any security, which adds 2.5 to a price from the pricer above.
  bool CalcImpliedVolatility(const Security &, double &volatilityPercent) override {
    volatilityPercent = 25;
    return true;
  }
  double GetStockValue(const Security &) override { return 1; }
  // There is no credit processor and no credit account, so a window that asks for them gets null.
  CCreditLimitProcessor *GetCreditLimitProcessor() override { return nullptr; }
  dov::CTarv6Account *FindCreditAccount(CCreditLimitProcessor &, const std::string &) override { return nullptr; }

private:
  Security *Find(const std::string &symbol) {
    const auto found = m_securities.find(symbol);
    return found == m_securities.end() ? nullptr : found->second.get();
  }
  std::map<std::string, std::unique_ptr<RiskPageSecurity>> m_securities;
  RiskPagePricer m_pricer;
};

class RiskPageView final : public RiskAnalysisView {
public:
  PMAReportServices *RiskServices() override { return &m_services; }
  CustomerPositionCollection *RiskPositions() override { return &CustomerPLPagePositions(); }
  bool ShowGridlines() override { return true; }
  int RefreshIntervalSeconds() override { return 5; }
  // Opens nothing and reports that there is no list.
  RiskAnalyticsLaunch LaunchOptionAnalytics(const std::string &, const std::string &) override {
    return RiskAnalyticsLaunch::kNoList;
  }
  // ACCT1 is also the account the first page below opens with.
  std::vector<std::string> RiskCandidateAccounts() override { return {"ACCT1", "ACCT2"}; }
  std::vector<std::string> RiskCandidateGroups() override { return {"GROUP-DESK"}; }
  void ForgetRiskCustomerList() override {}

private:
  RiskPageServices m_services;
};

RiskPageView &RiskView() {
  static RiskPageView view;
  return view;
}

} // namespace

std::vector<Entry> RiskAnalysisEntries() {
  return {
      {"risk-analysis", CRiskReportDlg::kIdd, "CPMAReportWnd",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Dereferencing is sound here: both calls return the address of an existing object, not
         // null.
         RiskPageView &view = RiskView();
         return new CPMAReportWnd(s, view, *view.RiskServices(), *view.RiskPositions(), {"ACCT1"});
       }},
      {"tarv6-risk-analysis", CRiskReportDlg::kIdd, "CPMAReportTarv6Wnd",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CPMAReportTarv6Wnd(s, RiskView(), *RiskView().RiskServices());
       }},
      {"risk-analysis-select", CRACustSelect::kIdd, "CRACustSelect",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CRACustSelect(s, RiskView(), false); }},
  };
}

} // namespace qel::gallery
