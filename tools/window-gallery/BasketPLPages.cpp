/*
 * Builds the data behind three dialogs: the basket P&L window, the fill modifiers and the template
 * chooser. The first two get the same basket and the same view object, so a change one of them
 * makes to the basket is there for the other. The chooser works on a separate template store.
 * Basket, modifiers and store are function statics, built the first time a page asks for them and
 * kept for later openings.
 */
#include "tools/window-gallery/BasketPLPages.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/windows/BasketPL.h"
#include "app/tools/windows/BasketTemplateSelect.h"
#include "app/tools/windows/PLModifiers.h"

namespace qel::gallery {

namespace {

class PLPageServices final : public BasketServices {
public:
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override {
    // Only a currency against itself has a rate. USD to USD gives 1, while EUR to USD gives 0, so
    // an amount multiplied by that rate comes to zero.
    return from == to ? 1 : 0;
  }
  bool PostMessage(plat::WindowId, uint32_t, plat::WParam, plat::LParam) override { return false; }
  std::string GetDocSharedText() override { return "USD"; }
  void ShowFileError(const std::string &) override {}
};

// Implements both view interfaces, so PLView() can be passed to the P&L window and to the
// modifiers dialog alike.
class PLPageView final : public BasketPLView, public PLModifiersView {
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
  // The services are declared before the basket because the basket is constructed with them;
  // statics are destroyed in reverse order, so they also outlast it. Being static, they can be
  // used in the lambda without a capture.
  static PLPageServices services;
  static const std::unique_ptr<Basket> basket = [] {
    auto made = std::make_unique<Basket>(services, nullptr);
    made->SetBranch("NY");
    made->SetStationId("ST1");
    made->SetBasketId("AB");
    made->SetBasketDate(20260105);
    made->SetCustomer("ACCT1");
    made->SetSideCode('B');
    // Keep this equal to the sum of the items added below: 100 + 250 + 300 = 650.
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

// The basket's fill adjustments as the modifiers dialog shows them: a fee in
// euros and a multiplier.
std::vector<FillAdjustment> &PLPageModifiers() {
  // Handed out by mutable reference, so entries changed through it stay changed until the gallery
  // closes.
  static std::vector<FillAdjustment> modifiers = {
      {.amount = 50, .operation = 'A', .comment = "fee", .currency = "EUR"},
      {.amount = 1.5, .operation = 'M', .comment = "", .currency = ""},
  };
  return modifiers;
}

// Index and ETF templates, and a plain basket the chooser leaves out.
const BasketTemplateStore &PLPageTemplates() {
  static PLPageServices services;
  // The store is constructed with the services above, so the same declaration order applies as for
  // the basket.
  static const std::unique_ptr<BasketTemplateStore> store = [] {
    auto made = std::make_unique<BasketTemplateStore>(services);
    // TECH.BSK has an empty underlying, which sets it apart as the plain basket; the other four
    // name their index or ETF there.
    for (const auto &[name, underlying] : std::vector<std::pair<std::string, std::string>>{
             {"DIA.BSK", "DIA"}, {"QQQ.BSK", "QQQ"}, {"SPY.BSK", "SPY"}, {"TECH.BSK", ""}, {"XLF.BSK", "XLF"}}) {
      auto basketTemplate = std::make_shared<BasketTemplate>();
      basketTemplate->m_name = name;
      basketTemplate->m_underlying = underlying;
      made->Add(basketTemplate);
    }
    return made;
  }();
  return *store;
}

} // namespace

std::vector<Entry> BasketPLEntries() {
  return {
      {"basket-pl", CBasketPL::kIdd, "CBasketPL",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CBasketPL(s, PLView(), &PLPageBasket()); }},
      {"pl-modifiers", CPLModifiers::kIdd, "CPLModifiers",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CPLModifiers(s, PLView(), PLPageModifiers(), &PLPageBasket());
       }},
      {"basket-template-select", CBasketTemplateSelect::kIdd, "CBasketTemplateSelect",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CBasketTemplateSelect(s, &PLPageTemplates());
       }},
  };
}

} // namespace qel::gallery
