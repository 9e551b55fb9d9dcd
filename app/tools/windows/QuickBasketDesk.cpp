#include "app/tools/windows/QuickBasketDesk.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/controls/ControlSettings.h"

namespace qel {

namespace {

DocumentBaskets *QuickBasketEngine(const BasketDeskRoles &roles) {
  return roles.baskets ? roles.baskets->Engine() : nullptr;
}

} // namespace

void QuickBasketDesk::FollowBaseCurrency(QuickBasketWindows *windows) {
  BaseCurrencyListeners &currency = m_roles.currencyListeners;
  m_currencySlot.windows = windows;
  if (windows)
    currency.SetListener(BaseCurrencySlot::kQuickBasketOrder, &m_currencySlot);
  else if (currency.GetListener(BaseCurrencySlot::kQuickBasketOrder) == &m_currencySlot)
    currency.SetListener(BaseCurrencySlot::kQuickBasketOrder, nullptr);
}

QuickBasketSettings QuickBasketDesk::Settings() {
  const DocumentSettings &document = m_roles.settings;
  return {.showAdjusted = ReadSetting(kBasketDeskQuickShowAdjustedRow) != 0,
          .decimalPlaces = ReadSetting(kBasketDeskDecimalPlacesRow),
          .warnAboveQuantity = document.basketWarnAboveQuantity,
          .disallowAboveQuantity = document.basketDisallowAboveQuantity,
          .basketDollarLimit = document.basketDollarLimit,
          .disallowAboveLimit = document.basketDisallowAboveLimit != 0,
          .confirmBasket = ReadSetting(kBasketDeskConfirmTransmitRow) != 0,
          .useUpDown = document.useUpDown,
          .defaultToLocated = ReadSetting(kBasketDeskDefaultToLocatedRow) != 0,
          .tabByDefault = ReadSetting(kTabByDefaultRow) != 0};
}

void QuickBasketDesk::WriteShowAdjusted(bool on) { WriteSetting(kBasketDeskQuickShowAdjustedRow, on ? 1 : 0); }

std::string QuickBasketDesk::DefaultCustomer() { return m_roles.settings.defaultCustomer; }

std::vector<std::string> QuickBasketDesk::CustomerAccounts() { return m_roles.customers.GetCustomerChoices(); }

std::vector<std::string> QuickBasketDesk::RouteNames() {
  std::vector<std::string> names{"DEFAULT"};
  for (const auto &[name, destination] : m_roles.appliers.Destinations().StockRoutes())
    if (name != "DEFAULT")
      names.push_back(name);
  for (const std::string &ping : m_roles.station.PingRoutes().PingRouteNames())
    names.push_back("Ping-" + ping);
  return names;
}

std::string QuickBasketDesk::ResolveRoute(const std::string &route) {
  return m_sends.SendStation().ResolveDestination(route, "");
}

std::optional<BasketOrderCustomer> QuickBasketDesk::FindOrAddCustomer(const std::string &account) {
  return m_sends.SendStation().FindOrAddKtwCustomer(account);
}

bool QuickBasketDesk::AnySelfLocatingOverride(const std::vector<std::string> &symbols) {
  StreamingBasketOrderStation &station = m_sends.SendStation();
  const std::string defaultCustomer = station.GetDefaultCustomer();
  for (const std::string &symbol : symbols) {
    const std::string account = station.GetDefaultCustomerForSymbol(symbol);
    if (account.empty() || account == defaultCustomer)
      continue;
    if (const std::optional<BasketOrderCustomer> record = station.FindOrAddKtwCustomer(account);
        record && record->selfLocate)
      return true;
  }
  return false;
}

std::optional<StrategyTemplateList> QuickBasketDesk::StrategyTemplates() {
  return m_entry.strategies.StrategyTemplates();
}

std::optional<std::string> QuickBasketDesk::StrategyTemplateClass(const std::string &name) {
  return m_entry.strategies.StrategyTemplateClass(name);
}

bool QuickBasketDesk::IsAfterMarketClose() { return m_entry.strategies.IsAfterMarketClose(); }

bool QuickBasketDesk::IsStartingUp() { return m_roles.appliers.IsStartupMode(); }

std::string QuickBasketDesk::LogonBranch() { return m_roles.foundation.GetBranch(); }

std::vector<std::shared_ptr<const BasketTemplate>> QuickBasketDesk::Templates() {
  std::vector<std::shared_ptr<const BasketTemplate>> out;
  DocumentBaskets *engine = QuickBasketEngine(m_roles);
  if (BasketTemplateStore *store = engine ? engine->Templates() : nullptr)
    for (const auto &[name, basketTemplate] : store->Templates())
      out.push_back(basketTemplate);
  return out;
}

std::string QuickBasketDesk::LastUsedTemplate() {
  DocumentBaskets *engine = QuickBasketEngine(m_roles);
  const std::shared_ptr<const BasketTemplate> *current = engine ? &engine->Book().GetCurrentTemplate() : nullptr;
  return current && *current ? (*current)->m_name : std::string();
}

std::string QuickBasketDesk::DisplayCurrency() { return m_roles.settings.baseCurrency; }

double QuickBasketDesk::CurrencyRate(const std::string &from, const std::string &to) {
  return m_sends.SendStation().GetCurrencyConversionRate(from, to);
}

Securities *QuickBasketDesk::GetSecurities() { return m_roles.quotes.GetSecurities(); }

std::string QuickBasketDesk::GetBranch() { return m_roles.foundation.GetBranch(); }

Basket *QuickBasketDesk::MakeBasket(const std::shared_ptr<const BasketTemplate> &basketTemplate, double units) {
  DocumentBaskets *engine = QuickBasketEngine(m_roles);
  BasketCollection *collection = engine ? engine->Collection() : nullptr;
  if (!collection)
    return nullptr;
  return collection->CreateFromTemplate(basketTemplate, m_roles.foundation.GetBranch(),
                                        m_roles.foundation.GetStationId(), units);
}

MissingPricesResult QuickBasketDesk::RunMissingPricesAlert(const std::string &text, const std::string &title,
                                                           const std::string &choice1, const std::string &choice2,
                                                           const std::string &choice3) {
  return m_dialogs ? m_dialogs->RunMissingRTPricesAlert(text, title, choice1, choice2, choice3) : MissingPricesResult{};
}

LimitEntryResult QuickBasketDesk::RunLimitEntry(const std::string &prompt) {
  if (m_dialogs)
    return m_dialogs->RunLimitEntry(prompt);
  LimitEntryResult skipped;
  skipped.skipped = true;
  return skipped;
}

bool QuickBasketDesk::ConfirmTransmit(const NewOrderRequest &request) {
  return m_entry.handOff.ConfirmTransmit(request);
}

std::string QuickBasketDesk::PingRouteOrderId(const std::string &destination) {
  return m_entry.routes.PingRouteOrderId(destination);
}

bool QuickBasketDesk::HasPingRoute(const std::string &name) { return m_entry.routes.HasPingRoute(name); }

bool QuickBasketDesk::NewPingOrder(const std::string &pingRoute, NewOrderRequest &request, const std::string &id) {
  return m_entry.handOff.NewPingOrder(pingRoute, request, id);
}

bool QuickBasketDesk::HasStrategyTemplate(const std::string &name) {
  return m_entry.strategies.StrategyTemplateClass(name).has_value();
}

int QuickBasketDesk::NextStrategyLink() { return m_entry.strategies.NextStrategyLink(); }

void QuickBasketDesk::AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                                      const std::string &account) {
  m_entry.strategies.AddPreassignedStrategyReference(link, name, branch, account);
}

void QuickBasketDesk::AddCustomerChoice(const std::string &account) {
  m_roles.station.AddCustomerChoice(account, false);
}

} // namespace qel
