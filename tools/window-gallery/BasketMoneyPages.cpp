/*
 * Supplies the gallery entries for the basket profit-and-loss chooser and the basket analysis
 * window. Both rest on one demo template: the three baskets in the chooser copy its items,
 * description and underlying, and the analysis window is opened by its name. The baskets, the
 * template and both views are made on first use and kept until the program ends. Neither view has
 * securities to offer, and the commands that would open or change something do nothing.
 */
#include "tools/window-gallery/BasketMoneyPages.h"

#include <memory>
#include <string>
#include <vector>

#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/windows/BasketAnalysis.h"
#include "app/tools/windows/Basket_PL_Select.h"

namespace qel::gallery {

namespace {

class StandInBasketServices final : public BasketServices {
public:
  // A currency converts to itself at 1 and to any other at 0: USD to USD gives 1, USD to EUR gives
  // 0. Both views below follow the same rule, so a zero here means there is no rate.
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override {
    return from == to ? 1 : 0;
  }
  bool PostMessage(plat::WindowId, uint32_t, plat::WParam, plat::LParam) override { return false; }
  std::string GetDocSharedText() override { return "USD"; }
  void ShowFileError(const std::string &) override {}
};

StandInBasketServices &MoneyServices() {
  static StandInBasketServices services;
  return services;
}

// Returns a new shared pointer to the same template each time, so callers share one object and may
// compare or keep it freely.
std::shared_ptr<const BasketTemplate> MoneyTemplate() {
  static const std::shared_ptr<const BasketTemplate> demo = [] {
    auto t = std::make_shared<BasketTemplate>();
    t->m_name = "TECH.BSK";
    t->m_description = "Technology leaders";
    t->m_underlying = "XTK";
    t->m_currency = "USD";
    t->m_weighting = kCapWeighted;
    t->m_divisor = 2;
    t->m_delta = 0.5;
    t->AddItem("IBM", 100);
    t->AddItem("MSFT", 250);
    t->AddItem("ORCL", 300);
    return t;
  }();
  return demo;
}

// Three baskets of the day: the trader's, another branch's at this
// station, and another station's. They live as long as the gallery.
std::vector<Basket *> &MoneyBaskets() {
  // Owns the baskets, while the list below holds bare pointers to them. It is declared first
  // because the lambda that fills the list also fills this one, and as the older static it is
  // destroyed after the list.
  static std::vector<std::unique_ptr<Basket>> held;
  static std::vector<Basket *> baskets = [] {
    struct Demo {
      const char *branch, *station, *id, *customer;
      char side;
    };
    // The sent-baskets view answers station ST1 and branch NY. The first basket matches both, the
    // second the station alone and the third the branch alone, so each combination the chooser may
    // tell apart has an example.
    const Demo demos[] = {
        {"NY", "ST1", "AB", "ACCT1", 'B'}, {"LN", "ST1", "AC", "ACCT2", 'S'}, {"NY", "ST7", "AF", "ACCT3", 'H'}};
    std::vector<Basket *> made;
    for (const Demo &demo : demos) {
      auto basket = std::make_unique<Basket>(MoneyServices(), nullptr);
      basket->SetBranch(demo.branch);
      basket->SetStationId(demo.station);
      basket->SetBasketId(demo.id);
      basket->SetBasketDate(20260105);
      basket->SetCustomer(demo.customer);
      basket->SetSideCode(demo.side);
      basket->SetShares(1);
      basket->SetDescription(MoneyTemplate()->m_description);
      basket->SetUnderlying(MoneyTemplate()->m_underlying);
      // Every basket gets the full set of template items, so the three differ in branch, station,
      // id, customer and side alone.
      for (const BasketTemplateItem &item : MoneyTemplate()->m_items)
        basket->AddItem(item.symbol, item.quantity);
      // The bare pointer has to be taken before the move on the next line, which leaves basket
      // null.
      made.push_back(basket.get());
      held.push_back(std::move(basket));
    }
    return made;
  }();
  return baskets;
}

class StandInSentBaskets final : public SentBasketsView {
public:
  // The caller gets its own copy of the list but the same baskets, so removing an entry is local
  // while a change to a basket is seen by every later caller.
  std::vector<Basket *> SentBaskets() override { return MoneyBaskets(); }
  Securities *BasketSecurities() override { return nullptr; }
  std::string StationId() const override { return "ST1"; }
  bool IsMyBranch(const std::string &branch) const override { return branch == "NY"; }
  std::string BaseCurrency() const override { return "USD"; }
  double CurrencyRate(const std::string &from, const std::string &to) override { return from == to ? 1 : 0; }
  void StartBasketCommand(Basket &, int) override {}
  bool OpenBasketPL(Basket &, const std::string &) override { return false; }
};

class StandInAnalysis final : public BasketAnalysisView {
public:
  // Knows exactly one name, TECH.BSK, and gives null for any other, so the result has to be
  // tested. The analysis page passes this same name and therefore finds its template.
  std::shared_ptr<const BasketTemplate> FindTemplate(const std::string &name) const override {
    return name == MoneyTemplate()->m_name ? MoneyTemplate() : nullptr;
  }
  // Null, like BasketSecurities below, so the window has neither a basket collection nor
  // securities to draw on.
  BasketCollection *Collection() override { return nullptr; }
  BasketServices &ServicesForBaskets() override { return MoneyServices(); }
  Securities *BasketSecurities() override { return nullptr; }
  std::string StationId() const override { return "ST1"; }
  std::string Branch() const override { return "NY"; }
  std::string BaseCurrency() const override { return "USD"; }
  double CurrencyRate(const std::string &from, const std::string &to) override { return from == to ? 1 : 0; }
  int32_t PreviousDaysToShow() const override { return 0; }
  void MakeCurrent(Basket *, std::shared_ptr<const BasketTemplate>) override {}
  void OpenBasketTicket() override {}
  void ModifyTemplate(const std::string &) override {}
  void ShowIndexPosition(const std::string &) override {}
};

// Static, like the analysis view below, because the dialogs receive a reference and not a copy.
StandInSentBaskets &SentView() {
  static StandInSentBaskets view;
  return view;
}

StandInAnalysis &AnalysisView() {
  static StandInAnalysis view;
  return view;
}

} // namespace

std::vector<Entry> BasketMoneyEntries() {
  return {
      {"basket-pl-select", CBasket_PL_Select::kIdd, "CBasket_PL_Select",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CBasket_PL_Select(s, SentView()); }},
      {"basket-analysis", CBasketAnalysis::kIdd, "CBasketAnalysis",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Passes the name and not the template, so the window has to go through FindTemplate to
         // reach it.
         return new CBasketAnalysis(s, AnalysisView(), MoneyTemplate()->m_name);
       }},
  };
}

} // namespace qel::gallery
