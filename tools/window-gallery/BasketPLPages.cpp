#include "tools/window-gallery/BasketPLPages.h"

#include <memory>
#include <string>

#include "app/tools/baskets/Basket.h"
#include "app/tools/windows/BasketPL.h"

namespace qel::gallery {

namespace {

class PLPageServices final : public BasketServices {
public:
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override {
    return from == to ? 1 : 0;
  }
  bool PostMessage(plat::WindowId, uint32_t, plat::WParam, plat::LParam) override { return false; }
  std::string GetDocSharedText() override { return "USD"; }
  void ShowFileError(const std::string &) override {}
};

class PLPageView final : public BasketPLView {
public:
  Securities *BasketSecurities() override { return nullptr; }
  std::string BaseCurrency() const override { return "USD"; }
  double CurrencyRate(const std::string &from, const std::string &to) override { return from == to ? 1 : 0; }
  std::string FormatRate(const std::string &, const std::string &) override { return "1.0000"; }
  int CountBasketOrders(const Basket &) override { return 0; }
  char AskBasketSide(const Basket &) override { return 'B'; }
  bool EditFillAdjustments(Basket &) override { return false; }
  int AdjustedDecimals() const override { return 2; }
};

// One basket for the gallery's life: buy 100 IBM, 250 MSFT and 300 ORCL
// against the XTK index.
Basket &PLPageBasket() {
  static PLPageServices services;
  static const std::unique_ptr<Basket> basket = [] {
    auto made = std::make_unique<Basket>(services, nullptr);
    made->SetBranch("NY");
    made->SetStationId("ST1");
    made->SetBasketId("AB");
    made->SetBasketDate(20260105);
    made->SetCustomer("ACCT1");
    made->SetSideCode('B');
    made->SetShares(650);
    made->SetDescription("Technology leaders");
    made->SetUnderlying("XTK");
    made->SetWeighting(kCapWeighted);
    made->SetDelta(0.5);
    made->AddItem("IBM", 100);
    made->AddItem("MSFT", 250);
    made->AddItem("ORCL", 300);
    return made;
  }();
  return *basket;
}

PLPageView &PLView() {
  static PLPageView view;
  return view;
}

} // namespace

std::vector<Entry> BasketPLEntries() {
  return {
      {"basket-pl", CBasketPL::kIdd, "CBasketPL",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CBasketPL(s, PLView(), &PLPageBasket()); }},
  };
}

} // namespace qel::gallery
