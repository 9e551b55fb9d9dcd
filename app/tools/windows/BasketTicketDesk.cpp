/*
 * Answers a basket ticket's questions from the station roles kept in m_roles, mostly by forwarding
 * the call and handing back the result. Nothing is cached, so two calls can give different answers
 * when the station changes between them. Questions about templates and baskets go through
 * Engine(), looked up anew for each call, and a station with no basket engine gives null pointers
 * or an empty template list instead of failing. The stored basket id and date come from an
 * IniBasketSettings object opened for that one read.
 */
#include "app/tools/windows/BasketTicketDesk.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/positions/CreditServerState.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketDeskDocument.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/windows/Basket_PL_Select.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

// Null when the station has no basket source. The methods below that use it test the result before
// reaching for a store, a collection or a book.
DocumentBaskets *BasketTicketDesk::Engine() const { return m_roles.baskets ? m_roles.baskets->Engine() : nullptr; }

BasketTicketSettings BasketTicketDesk::Settings() {
  const DocumentSettings &d = m_roles.settings;
  // Flags are stored as numbers, so a row holding 2 reads as true just as 1 does. The market maker
  // row keeps its number, narrowed to 32 bits.
  return {.confirmEachOrder = ReadSetting(kBasketDeskConfirmEachOrderRow) != 0,
          .confirmBasket = ReadSetting(kBasketDeskConfirmTransmitRow) != 0,
          .showExtraCustomerField = ReadSetting(kBasketDeskExtraCustomerFieldRow) != 0,
          .extraCustDescription = d.extraCustDescription,
          .competingMarketMaker = static_cast<int32_t>(ReadSetting(kBasketDeskCompetingMarketMakerRow)),
          .defaultCustomer = d.defaultCustomer,
          .numberOfPreviousDaysToShow = d.numberOfPreviousDaysToShow,
          .indexArb = d.indexArb,
          .boothRouting = d.boothRouting,
          .defaultToBooth = d.defaultToBooth != 0,
          .routeAwayByDefault = d.routeAwayByDefault != 0,
          .defaultToLocated = ReadSetting(kBasketDeskDefaultToLocatedRow) != 0,
          .warnAboveQuantity = d.basketWarnAboveQuantity,
          .disallowAboveQuantity = d.basketDisallowAboveQuantity,
          .basketDollarLimit = d.basketDollarLimit,
          .disallowAboveLimit = d.basketDisallowAboveLimit != 0};
}

std::string BasketTicketDesk::GetBranch() { return m_roles.foundation.GetBranch(); }

bool BasketTicketDesk::CanTradeAccount(const std::string &account) { return m_roles.document.CanTradeAccount(account); }

std::vector<std::string> BasketTicketDesk::CustomerChoices() { return m_roles.customers.GetCustomerChoices(); }

std::optional<BasketOrderCustomer> BasketTicketDesk::FindOrAddCustomer(const std::string &account) {
  // An empty account stops here, so a blank entry never reaches a call that may add a customer.
  const CustomerRecord *record = account.empty() ? nullptr : m_roles.appliers.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  // Copies the two values out, so the caller holds no pointer into the customer records.
  return BasketOrderCustomer{.capacity = record->capacity, .selfLocate = record->selfLocate};
}

// A value means the symbol's account really differs from the document's default. With default
// "ABC", a symbol mapped to "ABC" or to nothing gives nullopt, and one mapped to "XYZ" gives
// "XYZ".
std::optional<std::string> BasketTicketDesk::DefaultCustomerOverride(const std::string &symbol) {
  const std::string account = m_roles.transmission.GetDefaultCustomerForSymbol(symbol, false);
  if (account.empty() || account == m_roles.settings.defaultCustomer)
    return std::nullopt;
  return account;
}

void BasketTicketDesk::AddCustomerToLists(const std::string &account) {
  m_roles.accounts.AddCustomerToLists(account, false);
}

bool BasketTicketDesk::IsAfterMarketClose() { return dov::IsAfterMarketClose(); }

// True means the order must stop and the user has been told. A house desk branch passes whether or
// not the credit server is up, so the report is made when both tests fail.
bool BasketTicketDesk::RefuseWithoutCreditServer(const std::string &text) {
  if (IsHouseDeskBranch(m_roles.foundation.GetBranch()) || m_roles.credit.IsTarv6Available())
    return false;
  m_roles.credit.ReportTarv6Down(text);
  return true;
}

// Both strings are passed on by reference, so what the transmission writes into them reaches the
// caller beside the returned text.
std::string BasketTicketDesk::AskBoothRouting(std::string &floor, std::string &message) {
  return m_roles.transmission.AskBoothRouting("", true, floor, message);
}

std::string BasketTicketDesk::StoredBasketId() {
  IniBasketSettings settings;
  return settings.Read("BasketID", "AA");
}

std::string BasketTicketDesk::StoredBasketDate() {
  IniBasketSettings settings;
  return settings.Read("BasketDate", "");
}

// The list holds shared pointers, so a template in it stays alive even if the store drops it while
// the ticket still shows it.
std::vector<std::shared_ptr<const BasketTemplate>> BasketTicketDesk::Templates() {
  std::vector<std::shared_ptr<const BasketTemplate>> out;
  DocumentBaskets *engine = Engine();
  // The engine and its store can each be absent; either case skips the loop and returns the empty
  // list.
  if (BasketTemplateStore *store = engine ? engine->Templates() : nullptr)
    for (const auto &[name, basketTemplate] : store->Templates())
      out.push_back(basketTemplate);
  return out;
}

std::vector<Basket *> BasketTicketDesk::Baskets() {
  DocumentBaskets *engine = Engine();
  // A missing engine is passed on as a null collection, so CollectionBaskets settles what the list
  // holds then.
  return CollectionBaskets(engine ? engine->Collection() : nullptr);
}

std::shared_ptr<const BasketTemplate> BasketTicketDesk::CurrentTemplate() {
  DocumentBaskets *engine = Engine();
  return engine ? engine->Book().GetCurrentTemplate() : nullptr;
}

Basket *BasketTicketDesk::CurrentBasket() {
  DocumentBaskets *engine = Engine();
  return engine ? engine->Book().GetCurrentBasket() : nullptr;
}

Basket *BasketTicketDesk::CreateFromTemplate(const std::shared_ptr<const BasketTemplate> &basketTemplate,
                                             const std::string &branch, double units) {
  DocumentBaskets *engine = Engine();
  BasketCollection *collection = engine ? engine->Collection() : nullptr;
  // The station id is added here, so the ticket supplies just the template, branch and units. Null
  // comes back when there is no engine or no collection, and the caller must test for it.
  return collection ? collection->CreateFromTemplate(basketTemplate, branch, m_roles.foundation.GetStationId(), units)
                    : nullptr;
}

std::vector<std::string> BasketTicketDesk::RouteNames() {
  // "DEFAULT" is the branch's own destination, there whatever the table
  // holds.
  std::vector<std::string> names{"DEFAULT"};
  // The table's own "DEFAULT" is skipped to keep the name from appearing twice: a table of A,
  // DEFAULT, B gives DEFAULT, A, B.
  for (const auto &[name, destination] : m_roles.appliers.Destinations().StockRoutes())
    if (name != "DEFAULT")
      names.push_back(name);
  return names;
}

std::string BasketTicketDesk::ResolveDestination(const std::string &route, const std::string &symbol,
                                                 BasketTicketRouteUse use) {
  // The second and third flags are opposites, so exactly one is set: a basket use passes false,
  // true, false, false, false, and any other use passes false, false, true, false, false.
  const bool basket = use == BasketTicketRouteUse::kBasket;
  return m_roles.appliers.Destinations().ResolveDestination(route, symbol, {false, basket, !basket, false, false});
}

bool BasketTicketDesk::IsQuoteFeedConnected() {
  CStockQuoteProcessor *stock = m_roles.quotes.Stock();
  // A station without a stock quote processor counts as disconnected.
  return stock && stock->IsConnected();
}

Securities *BasketTicketDesk::GetSecurities() { return m_roles.quotes.GetSecurities(); }

double BasketTicketDesk::CurrencyRate(const std::string &from, const std::string &to) {
  return GetCurrencyConversionRate(&m_roles.foundation, from, to, 0);
}

std::string BasketTicketDesk::BaseCurrency() { return m_roles.document.BaseCurrencyText(); }

} // namespace qel
