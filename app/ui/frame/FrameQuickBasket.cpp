/*
 * Serves the quick basket order window with settings, accounts, routes, templates and rates, and
 * passes its orders on. Customer, route and rate questions go to the send station, strategy and
 * ping order work goes to the order entry roles, and baskets are made by the baskets engine. That
 * engine and the alert dialogs may be missing, and each method that needs them has its own
 * fallback result. The window also hears of base currency changes through a listener slot that is
 * set and cleared here.
 */
#include "app/ui/frame/FrameQuickBasket.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/StartupTables.h"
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
#include "app/ui/frame/FrameSettings.h"

namespace qel {

namespace {

// Null means either no baskets source in the document or a source with no engine at the moment, so
// each caller checks the result before using it.
DocumentBaskets *QuickBasketEngine(const FrameDocumentRoles &roles) {
  return roles.baskets ? roles.baskets->Engine() : nullptr;
}

} // namespace

// Call with the windows to start listening and with null to stop. The currency switch holds the
// address of m_currencySlot while it is registered, so the slot must live at least that long.
void FrameQuickBasket::FollowBaseCurrency(QuickBasketWindows *windows) {
  BaseCurrencySwitch &currency = m_doc.BaseCurrency();
  // The slot gets its target before it is registered, so a change reported right after SetListener
  // already finds the windows. On the null call the target is cleared first in the same way.
  m_currencySlot.windows = windows;
  // On null the listener is removed only if it is still this object's slot; a listener that
  // another object has since put in its place stays.
  if (windows)
    currency.SetListener(BaseCurrencySlot::kQuickBasketOrder, &m_currencySlot);
  else if (currency.GetListener(BaseCurrencySlot::kQuickBasketOrder) == &m_currencySlot)
    currency.SetListener(BaseCurrencySlot::kQuickBasketOrder, nullptr);
}

// Two sources are mixed: the rows passed to ReadSetting are read on each call, while the document
// fields hold whatever the document has at that time. The designated initializers must keep the
// order in which QuickBasketSettings declares its fields.
QuickBasketSettings FrameQuickBasket::Settings() {
  const DocumentSettings &document = m_roles.settings;
  return {.showAdjusted = ReadSetting(kQuickBasketShowAdjustedRow) != 0,
          .decimalPlaces = ReadSetting(kBasketDecimalPlacesRow),
          .warnAboveQuantity = document.basketWarnAboveQuantity,
          .disallowAboveQuantity = document.basketDisallowAboveQuantity,
          .basketDollarLimit = document.basketDollarLimit,
          .disallowAboveLimit = document.basketDisallowAboveLimit != 0,
          .confirmBasket = ReadSetting(kConfirmOrderTransmitRow) != 0,
          .useUpDown = document.useUpDown,
          .defaultToLocated = ReadSetting(kBarDefaultToLocatedRow) != 0,
          .tabByDefault = ReadSetting(kTabByDefaultRow) != 0};
}

void FrameQuickBasket::WriteShowAdjusted(bool on) { WriteSetting(kQuickBasketShowAdjustedRow, on ? 1 : 0); }

std::string FrameQuickBasket::DefaultCustomer() { return m_roles.settings.defaultCustomer; }

std::vector<std::string> FrameQuickBasket::CustomerAccounts() { return m_roles.tables.customerChoices; }

std::vector<std::string> FrameQuickBasket::RouteNames() {
  // DEFAULT is put first by hand and skipped in the loop, so it appears once and also when the
  // table lacks it. With stock routes ARCH and DEFAULT and a ping route X, the list is DEFAULT,
  // ARCH, Ping-X.
  std::vector<std::string> names{"DEFAULT"};
  for (const auto &[name, destination] : m_roles.appliers.Destinations().StockRoutes())
    if (name != "DEFAULT")
      names.push_back(name);
  // The prefix marks ping routes in the list, so a ping route and a stock route of the same name
  // remain two entries.
  for (const std::string &ping : m_roles.pingRoutes.PingRouteNames())
    names.push_back("Ping-" + ping);
  return names;
}

std::string FrameQuickBasket::ResolveRoute(const std::string &route) {
  return m_sends.SendStation().ResolveDestination(route, "");
}

std::optional<BasketOrderCustomer> FrameQuickBasket::FindOrAddCustomer(const std::string &account) {
  return m_sends.SendStation().FindOrAddKtwCustomer(account);
}

// Tells whether any symbol is assigned to an account other than the default one that locates for
// itself. The search ends at the first hit, so later symbols are not looked up.
bool FrameQuickBasket::AnySelfLocatingOverride(const std::vector<std::string> &symbols) {
  StreamingBasketOrderStation &station = m_sends.SendStation();
  const std::string defaultCustomer = station.GetDefaultCustomer();
  for (const std::string &symbol : symbols) {
    const std::string account = station.GetDefaultCustomerForSymbol(symbol);
    // Symbols without an own account, or with the default one, are no override. With default A1
    // and symbol accounts empty, A1 and B2, only B2 is looked up.
    if (account.empty() || account == defaultCustomer)
      continue;
    // An account for which the station gives no record counts as not self locating, and the search
    // goes on.
    if (const std::optional<BasketOrderCustomer> record = station.FindOrAddKtwCustomer(account);
        record && record->selfLocate)
      return true;
  }
  return false;
}

std::optional<StrategyTemplateList> FrameQuickBasket::StrategyTemplates() {
  return m_entry.strategies.StrategyTemplates();
}

std::optional<std::string> FrameQuickBasket::StrategyTemplateClass(const std::string &name) {
  return m_entry.strategies.StrategyTemplateClass(name);
}

bool FrameQuickBasket::IsAfterMarketClose() { return m_entry.strategies.IsAfterMarketClose(); }

bool FrameQuickBasket::IsStartingUp() { return m_roles.appliers.IsStartupMode(); }

std::string FrameQuickBasket::LogonBranch() { return m_doc.GetBranch(); }

// The list holds shared pointers, so a template in it stays alive for the caller even if the store
// drops it later. Without an engine or store the list is empty.
std::vector<std::shared_ptr<const BasketTemplate>> FrameQuickBasket::Templates() {
  std::vector<std::shared_ptr<const BasketTemplate>> out;
  DocumentBaskets *engine = QuickBasketEngine(m_roles);
  if (BasketTemplateStore *store = engine ? engine->Templates() : nullptr)
    for (const auto &[name, basketTemplate] : store->Templates())
      out.push_back(basketTemplate);
  return out;
}

std::string FrameQuickBasket::LastUsedTemplate() {
  DocumentBaskets *engine = QuickBasketEngine(m_roles);
  // There are two ways to have no template: a null pointer here means no engine, and an empty
  // shared pointer behind it means that the book has no current template. Both are tested before
  // the name is read.
  const std::shared_ptr<const BasketTemplate> *current = engine ? &engine->Book().GetCurrentTemplate() : nullptr;
  return current && *current ? (*current)->m_name : std::string();
}

std::string FrameQuickBasket::DisplayCurrency() { return m_roles.settings.baseCurrency; }

double FrameQuickBasket::CurrencyRate(const std::string &from, const std::string &to) {
  return m_sends.SendStation().GetCurrencyConversionRate(from, to);
}

Securities *FrameQuickBasket::GetSecurities() { return m_roles.quotes.GetSecurities(); }

std::string FrameQuickBasket::GetBranch() { return m_doc.GetBranch(); }

// Null means that there is no baskets engine or collection to create in, so the caller must check
// before filling the basket. The new basket is given the document's branch and the foundation's
// station id.
Basket *FrameQuickBasket::MakeBasket(const std::shared_ptr<const BasketTemplate> &basketTemplate, double units) {
  DocumentBaskets *engine = QuickBasketEngine(m_roles);
  BasketCollection *collection = engine ? engine->Collection() : nullptr;
  if (!collection)
    return nullptr;
  return collection->CreateFromTemplate(basketTemplate, m_doc.GetBranch(), m_roles.foundation.GetStationId(), units);
}

MissingPricesResult FrameQuickBasket::RunMissingPricesAlert(const std::string &text, const std::string &title,
                                                            const std::string &choice1, const std::string &choice2,
                                                            const std::string &choice3) {
  // Without dialogs the caller gets a default-made result and no question is shown.
  return m_dialogs ? m_dialogs->RunMissingRTPricesAlert(text, title, choice1, choice2, choice3) : MissingPricesResult{};
}

LimitEntryResult FrameQuickBasket::RunLimitEntry(const std::string &prompt) {
  if (m_dialogs)
    return m_dialogs->RunLimitEntry(prompt);
  // With no dialog to ask, the result is marked as skipped, so the caller can tell it from a limit
  // the user entered.
  LimitEntryResult skipped;
  skipped.skipped = true;
  return skipped;
}

bool FrameQuickBasket::ConfirmTransmit(const NewOrderRequest &request) {
  return m_entry.handOff.ConfirmTransmit(request);
}

std::string FrameQuickBasket::PingRouteOrderId(const std::string &destination) {
  return m_entry.routes.PingRouteOrderId(destination);
}

bool FrameQuickBasket::HasPingRoute(const std::string &name) { return m_entry.routes.HasPingRoute(name); }

// The request is passed by non-const reference, so the hand-off can change it; the caller should
// read it again after the call.
bool FrameQuickBasket::NewPingOrder(const std::string &pingRoute, NewOrderRequest &request, const std::string &id) {
  return m_entry.handOff.NewPingOrder(pingRoute, request, id);
}

// Only the presence of a class counts, not its text, so a template whose class is an empty string
// still exists.
bool FrameQuickBasket::HasStrategyTemplate(const std::string &name) {
  return m_entry.strategies.StrategyTemplateClass(name).has_value();
}

int FrameQuickBasket::NextStrategyLink() { return m_entry.strategies.NextStrategyLink(); }

void FrameQuickBasket::AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                                       const std::string &account) {
  m_entry.strategies.AddPreassignedStrategyReference(link, name, branch, account);
}

void FrameQuickBasket::AddCustomerChoice(const std::string &account) { m_doc.AddCustomerChoice(account, false); }

} // namespace qel
