/*
 * Opens the pair detail window over one half-done ASML and SAP pair with a euro hedge. The page
 * passes the window a key and a view, and the view's FindPair turns that key back into the pair.
 * The pair, its securities and the view are static, so they outlive the window, and a change made
 * to the pair is still there at the next opening.
 */
#include "tools/window-gallery/PairDetailPages.h"

#include <memory>
#include <string>

#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/windows/ArbitrageDetail.h"

namespace qel::gallery {

namespace {

class PairPageSecurity final : public Security {
public:
  PairPageSecurity(const char *symbol, double last, bool currency)
      : Security(symbol), m_last(last), m_currency(currency) {}
  // The same flag decides the kind and IsCurrency, so the two cannot disagree.
  int GetType() const override { return m_currency ? kKindCurrency : kKindStock; }
  bool IsCurrency() const override { return m_currency; }
  // Bid and ask lie a cent either side of the last price, so 702.5 is quoted 702.49 to 702.51 and
  // the middle equals the last.
  double GetBid() const override { return m_last - 0.01; }
  double GetAsk() const override { return m_last + 0.01; }
  double GetLastTrade() const override { return m_last; }
  double GetLast() const override { return m_last; }
  double GetMid() const override { return m_last; }
  std::string FormatQuoteDetail() const override { return {}; }

private:
  double m_last;
  bool m_currency;
};

// One pair for the gallery's life: bought 600 of 1,000 ASML against a sale
// of SAP, the first leg's euros hedged.
Arb &PairPage() {
  // The legs hold plain pointers to these securities. Being declared before the pair, they are
  // built first and destroyed after it.
  static PairPageSecurity asml("ASML", 702.5, false);
  static PairPageSecurity sap("SAP", 181.2, false);
  static PairPageSecurity eur("EUR/USD", 1.0875, true);
  // The function runs once, on the first call; later calls return the same pair.
  static const std::unique_ptr<Arb> pair = [] {
    auto made = std::make_unique<Arb>(nullptr);
    made->m_key = "NY_ST1_AAAB";
    made->m_arbID = "AAAB";
    made->m_description = "ASML v SAP";
    made->m_totalSharesSymbol1 = 1000;
    ArbItem &a = made->m_item1;
    a.SetSymbol("ASML");
    a.m_security = &asml;
    a.m_side = '1';
    a.m_quantityType = 3;
    a.m_orderedQuantity = 600;
    a.m_executedQuantity = 600;
    // 420,900 over 600 shares is an average of 701.50, one below the last price of 702.50.
    a.m_executedMoney = 420900;
    a.m_fxSecurity1 = &eur;
    a.m_fxSide = '1';
    a.m_fxExecutedQuantity = 420000;
    // 456,330 over 420,000 euros is a rate of 1.0865, against a current 1.0875.
    a.m_fxExecutedMoney = 456330;
    ArbItem &b = made->m_item2;
    b.SetSymbol("SAP");
    b.m_security = &sap;
    b.m_side = '2';
    b.m_quantityType = 4;
    b.m_executedQuantity = 2300;
    // 416,990 over 2,300 shares is an average sale of 181.30, 0.10 above the last price.
    b.m_executedMoney = 416990;
    return made;
  }();
  return *pair;
}

class PairPageView final : public PairDetailView {
public:
  // A key other than the pair's own gets null.
  Arb *FindPair(const std::string &key) override { return key == PairPage().m_key ? &PairPage() : nullptr; }
  Security *FindOrAddSecurity(const std::string &) override { return nullptr; }
  std::string BaseCurrency() const override { return "USD"; }
  // EUR to USD must match the last price of the hedge's security, so change both together.
  double CurrencyRate(const std::string &from, const std::string &to) override { return from == to ? 1 : 1.0875; }
  bool IsStartupMode() const override { return false; }
  PairDetailLook ReadLook() override { return {}; }
  void DetailOpened(CArbitrageDetail &) override {}
  void DetailClosed(CArbitrageDetail &) override {}
};

PairPageView &PairView() {
  static PairPageView view;
  return view;
}

} // namespace

std::vector<Entry> PairDetailEntries() {
  return {
      {"pair-detail", CArbitrageDetail::kIdd, "CArbitrageDetail",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CArbitrageDetail(s, PairView(), PairPage().m_key);
       }},
  };
}

} // namespace qel::gallery
