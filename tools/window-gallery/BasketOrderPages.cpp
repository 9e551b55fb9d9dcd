/*
 * Opens the basket order ticket over a view that answers from fixed data and creates no basket.
 * The view owns both the templates the ticket can choose from and a small quote store that makes a
 * quote for whatever symbol is asked. BasketTicketRoles::Of takes this one view for the ticket's
 * roles, so they draw on the same templates and quotes. The view is a function static: quotes made
 * during one opening are still there at the next.
 */
#include "tools/window-gallery/BasketOrderPages.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/windows/BasketOrder.h"

namespace qel::gallery {

namespace {

class BasketOrderPageQuote final : public Security {
public:
  explicit BasketOrderPageQuote(const std::string &symbol) : Security(symbol.c_str()) {}
  int GetType() const override { return kKindStock; }
  // The prices are the same for every symbol and agree with each other: the mid of 40.10 and 40.20
  // is 40.15, which is also the last trade.
  double GetBid() const override { return 40.10; }
  double GetAsk() const override { return 40.20; }
  double GetLastTrade() const override { return 40.15; }
  double GetLast() const override { return 40.15; }
  double GetMid() const override { return 40.15; }
  std::string FormatQuoteDetail() const override { return {}; }
};

class BasketOrderPageQuotes final : public Securities {
public:
  // Makes the quote on the first request and returns the same object afterwards. The map owns it
  // through a unique_ptr, so the raw pointer stays valid when other symbols are added; callers
  // must not delete it. The remaining arguments have no effect.
  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override {
    auto &slot = m_quotes[symbol];
    // The lookup above inserts a null entry for a new symbol, so null here means first request.
    if (!slot)
      slot = std::make_unique<BasketOrderPageQuote>(symbol);
    return slot.get();
  }

private:
  std::map<std::string, std::unique_ptr<BasketOrderPageQuote>> m_quotes;
};

// The gallery sends nothing: no basket is made and every check is refused.
class StandInBasketTicketView final : public BasketTicketView {
public:
  StandInBasketTicketView() {
    auto tech = std::make_shared<BasketTemplate>();
    tech->m_name = "TECH.BSK";
    tech->m_description = "Technology leaders";
    tech->AddItem("IBM", 100);
    tech->AddItem("MSFT", 250);
    auto value = std::make_shared<BasketTemplate>();
    value->m_name = "VALUE.BSK";
    value->m_description = "Value names";
    value->AddItem("ORCL", 50);
    // Order matters: the first template is the one CurrentTemplate reports, so TECH.BSK is the
    // chosen one.
    m_templates = {tech, value};
  }

  BasketTicketSettings Settings() override {
    BasketTicketSettings settings;
    settings.defaultCustomer = "HOUSE";
    return settings;
  }
  std::string GetBranch() override { return "NY"; }
  bool CanTradeAccount(const std::string &) override { return true; }
  std::vector<std::string> CustomerChoices() override { return {"HOUSE", "ACCT1"}; }
  std::optional<BasketOrderCustomer> FindOrAddCustomer(const std::string &) override { return std::nullopt; }
  std::optional<std::string> DefaultCustomerOverride(const std::string &) override { return std::nullopt; }
  void AddCustomerToLists(const std::string &) override {}
  bool IsAfterMarketClose() override { return false; }
  bool RefuseWithoutCreditServer(const std::string &) override { return true; }
  std::string AskBoothRouting(std::string &, std::string &) override { return {}; }
  std::string StoredBasketId() override { return "AC"; }
  std::string StoredBasketDate() override { return {}; }
  std::vector<std::shared_ptr<const BasketTemplate>> Templates() override {
    // A vector of pointers to mutable templates does not convert to one of pointers to const, so a
    // new vector is built. The templates themselves are shared, not copied.
    return std::vector<std::shared_ptr<const BasketTemplate>>(m_templates.begin(), m_templates.end());
  }
  std::vector<Basket *> Baskets() override { return {}; }
  // Needs a non-empty list, which the constructor guarantees; front() on an empty vector is
  // undefined.
  std::shared_ptr<const BasketTemplate> CurrentTemplate() override { return m_templates.front(); }
  Basket *CurrentBasket() override { return nullptr; }
  // Null tells the ticket that no basket came out of the template.
  Basket *CreateFromTemplate(const std::shared_ptr<const BasketTemplate> &, const std::string &, double) override {
    return nullptr;
  }
  std::vector<std::string> RouteNames() override { return {"DEFAULT", "NYSE", "MASTER"}; }
  // The route name serves as its own destination, so NYSE resolves to NYSE whatever the other
  // arguments say.
  std::string ResolveDestination(const std::string &route, const std::string &, BasketTicketRouteUse) override {
    return route;
  }
  bool IsQuoteFeedConnected() override { return true; }
  Securities *GetSecurities() override { return &m_quotes; }
  double CurrencyRate(const std::string &, const std::string &) override { return 1; }
  std::string BaseCurrency() override { return {}; }

private:
  BasketOrderPageQuotes m_quotes;
  std::vector<std::shared_ptr<BasketTemplate>> m_templates;
};

StandInBasketTicketView &TicketView() {
  static StandInBasketTicketView view;
  return view;
}

} // namespace

std::vector<Entry> BasketOrderEntries() {
  return {
      {"basket-order", CBasketOrder::kIdd, "CBasketOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CBasketOrder(s, BasketTicketRoles::Of(TicketView()));
       }},
  };
}

} // namespace qel::gallery
