/*
 * Serves four option input dialogs from one store that is built when the first of them opens. Its
 * constructor enters an interest-rate curve, dividends and short-sale rates before a dialog can
 * read them. As the dialogs share that store, a value one of them writes there is what the others
 * find later in the run. The host and station around it give constants, and the station's save and
 * begin or end calls keep no record.
 */
#include "tools/window-gallery/OptionDialogPages.h"

#include <string>

#include "app/positions/options/OptionAnalyticsHost.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/OptionSymbols.h"
#include "app/positions/windows/OptionAnalyticsCalculatorDlg.h"
#include "app/positions/windows/OptionAnalyticsDividendsDlg.h"
#include "app/positions/windows/OptionAnalyticsInterestRateDlg.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "app/positions/windows/ShortSaleStockRateDlg.h"
#include "libdov/text/OleDate.h"

namespace qel::gallery {

namespace {

// No quotes, no positions: the dialogs show what the store holds.
class StandInOptionAnalyticsHost final : public OptionAnalyticsHost {
public:
  Securities *GetSecurities() override { return nullptr; }
  CustomerPositionCollection *GetCustomerPositions() override { return nullptr; }
  CTimeAndSalesProcessor *GetTimeAndSalesProcessor() override { return nullptr; }
  bool HasOptionQuoteProcessor() override { return false; }
  int32_t GetOptionExpirationDate(const std::string &) override { return 0; }
  double GetRootStockValue(const std::string &) override { return 0; }
  std::string GetUnderlyingOfRoot(const std::string &) override { return {}; }
  bool IsStartupMode() const override { return false; }
};

class StandInOptionInputsStation final : public OptionInputsStation {
public:
  explicit StandInOptionInputsStation(COptionPositions &store) : m_store(store) {}
  // Hands out the store it was built with and is never null. That store must outlive this object,
  // as only a reference is kept.
  COptionPositions *OptionStore() override { return &m_store; }
  void SaveStockRates(const std::string &) override {}
  // Lets every dialog begin and notes nothing, so one may begin twice and EndInputDialog has
  // nothing to release.
  bool BeginInputDialog(const std::string &) override { return true; }
  void EndInputDialog(const std::string &) override {}

private:
  COptionPositions &m_store;
};

// The store the pages show: a curve, IBM's dividends and two stock rates.
struct OptionDialogPagesStore {
  OptionDialogPagesStore() {
    // Rates are matched to kInterestRateSymbols by position: the first, 4.1, goes to the day count
    // of the first term. The array length and the loop bound must stay equal, and the table needs
    // at least that many terms.
    const double rates[9] = {4.1, 4.15, 4.2, 4.25, 4.3, 4.4, 4.5, 4.6, 4.7};
    for (int term = 0; term < 9; ++term)
      store.SetInterestRatePoint(kInterestRateSymbols[term].days, rates[term]);
    store.SetUseDefaultInterestRates(false);
    C_Dividends *ibm = store.Get_StockDividends("IBM");
    double date = 0;
    // The date is used only if the conversion succeeds. If either test fails, IBM gets no
    // dividends and no default volatility, and the short-sale rates below are still set.
    if (ibm && dov::OleDateFromCalendar(2026, 2, 10, date)) {
      ibm->SetDividend(0, date, 1.68);
      // An OLE date counts in days, so adding 91 moves on exactly 13 weeks, about a quarter of a
      // year.
      ibm->SetDividend(1, date + 91, 1.68);
      ibm->m_defaultVolatility = 24.5;
    }
    store.SetShortSaleStockRate("IBM", 2.5);
    store.SetShortSaleStockRate("MSFT", 0);
  }
  // Each member is built from those above it, so the order can't change. The constructor's body
  // runs after all four are ready.
  StandInOptionAnalyticsHost host;
  OptionSymbolDescriptions descriptions{host};
  COptionPositions store{host, descriptions, ".", 0};
  StandInOptionInputsStation station{store};
};

OptionDialogPagesStore &PagesStore() {
  static OptionDialogPagesStore pages;
  return pages;
}

} // namespace

std::vector<Entry> OptionDialogEntries() {
  return {
      {"option-interest-rates", COptionAnalyticsInterestRateDlg::kIdd, "COptionAnalyticsInterestRateDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new COptionAnalyticsInterestRateDlg(s, PagesStore().store);
       }},
      {"option-dividends", COptionAnalyticsDividendsDlg::kIdd, "COptionAnalyticsDividendsDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new COptionAnalyticsDividendsDlg(s, PagesStore().store, "IBM");
       }},
      {"short-sale-stock-rates", CShortSaleStockRateDlg::kIdd, "CShortSaleStockRateDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The station returns this same store from OptionStore, so both arguments lead to one set
         // of rates.
         return new CShortSaleStockRateDlg(s, PagesStore().store, PagesStore().station);
       }},
      {"option-calculator", COptionAnalyticsCalculatorDlg::kIdd, "COptionAnalyticsCalculatorDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The last argument repeats the default volatility of 24.5 that the store holds for IBM;
         // keep the two equal.
         return new COptionAnalyticsCalculatorDlg(s, &PagesStore().store, nullptr, "IBM", 150.25, 24.5);
       }},
  };
}

} // namespace qel::gallery
