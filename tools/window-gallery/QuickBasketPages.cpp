#include "tools/window-gallery/QuickBasketPages.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/windows/BasketOrderBar.h"
#include "app/tools/windows/QuickBasketOrder.h"

namespace qel::gallery {

namespace {

class QuickBasketQuote final : public Security {
public:
  // The quote is derived from the one price, with bid and ask 0.05 to either side: 121.4 gives
  // 121.35 and 121.45. Since the price is set only here, a quote never moves once it is made.
  QuickBasketQuote(const std::string &symbol, double last) : Security(symbol.c_str()), m_last(last) {}
  int GetType() const override { return kKindStock; }
  double GetBid() const override { return m_last - 0.05; }
  double GetAsk() const override { return m_last + 0.05; }
  double GetLastTrade() const override { return m_last; }
  double GetLast() const override { return m_last; }
  double GetMid() const override { return m_last; }
  std::string FormatQuoteDetail() const override { return {}; }

private:
  double m_last;
};

class QuickBasketQuotes final : public Securities {
public:
  // Never returns null: the first request for a symbol makes its quote and later ones return the
  // same object. A symbol missing from the price table gets a last price of 0. The map holds
  // owning pointers and nothing is erased, so a returned pointer stays valid as long as this list
  // does, however many symbols are added later.
  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override {
    static const std::map<std::string, double> kLasts = {{"IBM", 121.4}, {"MSFT", 31.2}, {"ORCL", 18.75}};
    // Indexing inserts an empty slot for a new symbol, and the reference lets the code below fill
    // it without a second look-up.
    auto &slot = m_quotes[symbol];
    if (!slot) {
      const auto last = kLasts.find(symbol);
      slot = std::make_unique<QuickBasketQuote>(symbol, last == kLasts.end() ? 0 : last->second);
    }
    return slot.get();
  }

private:
  std::map<std::string, std::unique_ptr<QuickBasketQuote>> m_quotes;
};

// The gallery sends nothing: every order, check and dialog is refused.
class StandInQuickBasketView final : public QuickBasketOrderView,
                                     public StreamingBasketOrderStation,
                                     public QuickBasketSendLinks {
public:
  // Fills the templates once, when the shared view is first used. Their symbols are all in the
  // price table above; a new item needs a price there too, or it shows up with a last price of 0.
  StandInQuickBasketView() {
    auto tech = std::make_shared<BasketTemplate>();
    tech->m_name = "TECH.BSK";
    tech->m_description = "Technology leaders";
    tech->AddItem("IBM", 100);
    tech->AddItem("MSFT", 250);
    tech->AddItem("ORCL", 300);
    auto value = std::make_shared<BasketTemplate>();
    value->m_name = "VALUE.BSK";
    value->m_description = "Value names";
    value->AddItem("IBM", 50);
    m_templates = {tech, value};
  }

  // QuickBasketStation
  QuickBasketSettings Settings() override { return {}; }
  void WriteShowAdjusted(bool) override {}
  std::string DefaultCustomer() override { return "HOUSE"; }
  std::vector<std::string> CustomerAccounts() override { return {"HOUSE", "ACCT1"}; }
  std::vector<std::string> RouteNames() override { return {"DEFAULT", "NYSE", "MASTER"}; }
  // A route resolves to itself, so the names in the list above come back unchanged.
  std::string ResolveRoute(const std::string &route) override { return route; }
  // Accepts any customer name, not just the listed accounts, and sets only the capacity; the other
  // fields keep their defaults. The KTW look-up further down does the opposite and finds nobody.
  std::optional<BasketOrderCustomer> FindOrAddCustomer(const std::string &) override {
    return BasketOrderCustomer{.capacity = 'A'};
  }
  bool AnySelfLocatingOverride(const std::vector<std::string> &) override { return false; }
  std::optional<StrategyTemplateList> StrategyTemplates() override { return std::nullopt; }
  std::optional<std::string> StrategyTemplateClass(const std::string &) override { return std::nullopt; }
  bool IsAfterMarketClose() override { return false; }
  bool IsStartingUp() override { return false; }
  std::string LogonBranch() override { return "NY"; }
  // QuickBasketMarket
  std::vector<std::shared_ptr<const BasketTemplate>> Templates() override {
    // A vector of pointers to mutable templates does not convert to a vector of pointers to const
    // ones, so a new vector is built from the range. The templates are not copied: the new
    // pointers share ownership with the view's own.
    return std::vector<std::shared_ptr<const BasketTemplate>>(m_templates.begin(), m_templates.end());
  }
  // Must equal the name of a template built in the constructor, and the order bar's entry at the
  // end repeats it as well. Rename all three together.
  std::string LastUsedTemplate() override { return "TECH.BSK"; }
  std::string DisplayCurrency() override { return "USD"; }
  // Any pair of currencies converts at 1, as in the station's own conversion call below, so
  // amounts come through unchanged.
  double CurrencyRate(const std::string &, const std::string &) override { return 1; }
  Securities *GetSecurities() override { return &m_quotes; }
  std::string GetBranch() override { return "NY"; }
  // QuickBasketSending
  Basket *MakeBasket(const std::shared_ptr<const BasketTemplate> &, double) override { return nullptr; }
  // The view hands out itself here and for the links, so a window that follows these calls stays
  // on the same object and reaches the refusals below.
  StreamingBasketOrderStation &SendStation() override { return *this; }
  BasketSends::CreditCheck SendCredit() override { return {}; }
  QuickBasketSendLinks &SendLinks() override { return *this; }
  MissingPricesResult RunMissingPricesAlert(const std::string &, const std::string &, const std::string &,
                                            const std::string &, const std::string &) override {
    return {};
  }
  LimitEntryResult RunLimitEntry(const std::string &) override { return {}; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return false; }
  // StreamingBasketOrderStation
  std::string GetStationId() override { return "ST1"; }
  std::string GetTraderId() override { return "TR1"; }
  std::string GetFirm() override { return "DOV"; }
  std::string GetDefaultCustomer() override { return "HOUSE"; }
  std::string GetDefaultCustomerForSymbol(const std::string &) override { return "HOUSE"; }
  std::optional<BasketOrderCustomer> FindOrAddKtwCustomer(const std::string &) override { return std::nullopt; }
  StreamingBasketOrderSettings GetSettings() override { return {}; }
  double GetCurrencyConversionRate(const std::string &, const std::string &) override { return 1; }
  // Goes through the same list that GetSecurities returns, so both ways to a symbol reach one
  // quote object. Only the symbol matters; the list ignores the other arguments.
  Security *FindOrAddSecurity(const std::string &symbol) override { return m_quotes.FindOrAdd(symbol, "", 0, 0); }
  std::string ResolveDestination(const std::string &, const std::string &) override { return {}; }
  bool SendNewOrder(NewOrderRequest &, const std::string &) override { return false; }
  void SendNotice(const std::string &, int, const std::string &, const std::string &, const std::string &) override {}
  void SendBasketTypeXMessage(Basket &) override {}
  bool OpenStockOrderBar(const std::string &, const std::string &, int32_t, const std::string &,
                         const std::string &) override {
    return false;
  }
  // An empty optional means no answer at all, whereas the local check below returns an answer with
  // default values.
  std::optional<BasketServerCreditAnswer> CheckOrdersOnServer(const dov::CreditCheckBatch &,
                                                              const std::string &) override {
    return std::nullopt;
  }
  BasketLocalCreditAnswer CheckCreditLimit(const std::string &, const dov::CreditCheckBatch &) override { return {}; }
  bool IsEstablishingTrade(const std::string &, const std::string &, int64_t, const std::string &) override {
    return false;
  }
  bool IsHouseDeskBranch() override { return false; }
  bool IsTarv6Available() override { return false; }
  void ReportTarv6Down(const std::string &) override {}
  // QuickBasketSendLinks
  std::string PingRouteOrderId(const std::string &) override { return {}; }
  bool HasPingRoute(const std::string &) override { return false; }
  bool NewPingOrder(const std::string &, NewOrderRequest &, const std::string &) override { return false; }
  bool HasStrategyTemplate(const std::string &) override { return false; }
  std::string GetLogonBranch() override { return "NY"; }
  // Gives 0 on every call, so link numbers from here do not tell one strategy from another.
  int NextStrategyLink() override { return 0; }
  void AddPreassignedStrategyReference(int, const std::string &, const std::string &, const std::string &) override {}
  void AddCustomerChoice(const std::string &) override {}

private:
  QuickBasketQuotes m_quotes;
  std::vector<std::shared_ptr<BasketTemplate>> m_templates;
};

// One view serves both entries and is never reset, so quotes made for one window are still there
// for the other.
StandInQuickBasketView &QuickView() {
  static StandInQuickBasketView view;
  return view;
}

} // namespace

std::vector<Entry> QuickBasketEntries() {
  return {
      {"quick-basket-order", CQuickBasketOrder::kIdd, "CQuickBasketOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CQuickBasketOrder(s, QuickBasketOrderRoles::Of(QuickView()));
       }},
      {"basket-order-bar", CBasketOrderBar::kIdd, "CBasketOrderBar",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Opens the bar on the first template by its name.
         return new CBasketOrderBar(s, QuickBasketOrderRoles::Of(QuickView()), "Window0", "TECH.BSK", {});
       }},
  };
}

} // namespace qel::gallery
