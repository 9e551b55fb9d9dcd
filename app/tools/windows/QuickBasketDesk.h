#pragma once
// The quick basket order window's view of the station: the document's
// settings, customers, routes and basket engine, the baskets' module for the
// send's station and credit check, the order bar's view for the ping routes,
// strategy links and confirmation, and the trading dialogs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/BaseCurrencyListeners.h"
#include "app/tools/windows/BasketDeskRoles.h"
#include "app/tools/windows/QuickBasketOrder.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

class OrderEntryDialogs;

class QuickBasketDesk final : public QuickBasketOrderView, public QuickBasketSendLinks {
public:
  // sends: the baskets' module; entry: the order bar's roles; dialogs may be
  // null (a missing price is then cancelled and a price prompt skipped).
  QuickBasketDesk(const BasketDeskRoles &roles, BasketSendSource &sends, const OrderEntryRoles &entry,
                  OrderEntryDialogs *dialogs)
      : m_roles(roles), m_sends(sends), m_entry(entry), m_dialogs(dialogs) {}

  // The open quick basket order window follows the document's base
  // currency; null: none follows it (the window holder goes first).
  void FollowBaseCurrency(QuickBasketWindows *windows);
  ~QuickBasketDesk() override { FollowBaseCurrency(nullptr); }

  // QuickBasketStation
  QuickBasketSettings Settings() override;
  void WriteShowAdjusted(bool on) override;
  std::string DefaultCustomer() override;
  std::vector<std::string> CustomerAccounts() override;
  std::vector<std::string> RouteNames() override;
  std::string ResolveRoute(const std::string &route) override;
  std::optional<BasketOrderCustomer> FindOrAddCustomer(const std::string &account) override;
  bool AnySelfLocatingOverride(const std::vector<std::string> &symbols) override;
  std::optional<StrategyTemplateList> StrategyTemplates() override;
  std::optional<std::string> StrategyTemplateClass(const std::string &name) override;
  bool IsAfterMarketClose() override;
  bool IsStartingUp() override;
  std::string LogonBranch() override;
  // QuickBasketMarket
  std::vector<std::shared_ptr<const BasketTemplate>> Templates() override;
  std::string LastUsedTemplate() override;
  std::string DisplayCurrency() override;
  double CurrencyRate(const std::string &from, const std::string &to) override;
  Securities *GetSecurities() override;
  std::string GetBranch() override;
  // QuickBasketSending
  Basket *MakeBasket(const std::shared_ptr<const BasketTemplate> &basketTemplate, double units) override;
  StreamingBasketOrderStation &SendStation() override { return m_sends.SendStation(); }
  BasketSends::CreditCheck SendCredit() override { return m_sends.SendCredit(); }
  QuickBasketSendLinks &SendLinks() override { return *this; }
  MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &title,
                                            const std::string &choice1, const std::string &choice2,
                                            const std::string &choice3) override;
  LimitEntryResult RunLimitEntry(const std::string &prompt) override;
  bool ConfirmTransmit(const NewOrderRequest &request) override;
  // QuickBasketSendLinks
  std::string PingRouteOrderId(const std::string &destination) override;
  bool HasPingRoute(const std::string &name) override;
  bool NewPingOrder(const std::string &pingRoute, NewOrderRequest &request, const std::string &id) override;
  bool HasStrategyTemplate(const std::string &name) override;
  std::string GetLogonBranch() override { return LogonBranch(); }
  int NextStrategyLink() override;
  void AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                       const std::string &account) override;
  void AddCustomerChoice(const std::string &account) override;

private:
  // The base-currency switch's slot of the quick basket order window.
  class CurrencySlot final : public BaseCurrencyListener {
  public:
    void OnBaseCurrencyChanged(const std::string &currency) override {
      if (CQuickBasketOrder *open = windows ? windows->Open() : nullptr)
        open->OnBaseCurrencyChanged(currency);
    }
    QuickBasketWindows *windows = nullptr;
  };

  CurrencySlot m_currencySlot;
  const BasketDeskRoles m_roles;
  BasketSendSource &m_sends;
  const OrderEntryRoles m_entry;
  OrderEntryDialogs *m_dialogs;
};

} // namespace qel
