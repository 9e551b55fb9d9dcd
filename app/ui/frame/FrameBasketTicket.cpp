/*
 * Answers the basket order ticket from the document: its settings, accounts, templates, baskets,
 * routes, quotes and currency rates. The ticket can list the day's templates and baskets, take the
 * book's current one, and turn a template into a basket through CreateFromTemplate, which makes it
 * in the engine's collection. The engine is looked up at each call, and while it is absent the
 * current template, the current basket and a new basket come back null and the template list comes
 * back empty.
 */
#include "app/ui/frame/FrameBasketTicket.h"

#include "app/document/BarDoc.h"
#include "app/document/BaseCurrencySwitch.h"
#include "app/document/DocumentSettings.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/windows/Basket_PL_Select.h"
#include "app/ui/frame/FrameSettings.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

// Null when the document has no basket source or that source has no engine, which is why its
// callers test it.
DocumentBaskets *FrameBasketTicket::Engine() const { return m_roles.baskets ? m_roles.baskets->Engine() : nullptr; }

// Builds a fresh snapshot at each call from two sources: some values are read row by row with
// ReadSetting, the rest come from the document's settings. A snapshot the ticket already holds
// does not follow later changes.
BasketTicketSettings FrameBasketTicket::Settings() {
  const DocumentSettings &d = m_roles.settings;
  // Designated initializers must keep the order in which BasketTicketSettings declares its fields,
  // so a new field goes in at its declared place.
  return {.confirmEachOrder = ReadSetting(kBasketConfirmOrderTransmitRow) != 0,
          .confirmBasket = ReadSetting(kConfirmOrderTransmitRow) != 0,
          .showExtraCustomerField = ReadSetting(kShowExtraCustomerFieldRow) != 0,
          .extraCustDescription = d.extraCustDescription,
          .competingMarketMaker = static_cast<int32_t>(ReadSetting(kCompetingMarketMakerRow)),
          .defaultCustomer = d.defaultCustomer,
          .numberOfPreviousDaysToShow = d.numberOfPreviousDaysToShow,
          .indexArb = d.indexArb,
          .boothRouting = d.boothRouting,
          .defaultToBooth = d.defaultToBooth != 0,
          .routeAwayByDefault = d.routeAwayByDefault != 0,
          .defaultToLocated = ReadSetting(kBarDefaultToLocatedRow) != 0,
          .warnAboveQuantity = d.basketWarnAboveQuantity,
          .disallowAboveQuantity = d.basketDisallowAboveQuantity,
          .basketDollarLimit = d.basketDollarLimit,
          .disallowAboveLimit = d.basketDisallowAboveLimit != 0};
}

std::string FrameBasketTicket::GetBranch() { return m_doc.GetBranch(); }

bool FrameBasketTicket::CanTradeAccount(const std::string &account) { return m_doc.CanTradeAccount(account); }

std::vector<std::string> FrameBasketTicket::CustomerChoices() { return m_roles.tables.customerChoices; }

std::optional<BasketOrderCustomer> FrameBasketTicket::FindOrAddCustomer(const std::string &account) {
  // An empty account is stopped here, because the lookup can add what it does not find and would
  // otherwise be asked to add a blank customer.
  const CustomerRecord *record = account.empty() ? nullptr : m_doc.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  // The two values are taken out of the record, so the ticket holds no pointer into the document's
  // customers.
  return BasketOrderCustomer{.capacity = record->capacity, .selfLocate = record->selfLocate};
}

// Gives an account only where the symbol calls for a different one. With a default of A1, a symbol
// that maps to A1 or to nothing gives no override, while one that maps to B2 gives B2.
std::optional<std::string> FrameBasketTicket::DefaultCustomerOverride(const std::string &symbol) {
  const std::string account = m_doc.GetDefaultCustomerForSymbol(symbol, false);
  if (account.empty() || account == m_roles.settings.defaultCustomer)
    return std::nullopt;
  return account;
}

void FrameBasketTicket::AddCustomerToLists(const std::string &account) { m_doc.AddCustomerToLists(account, false); }

// The dov:: prefix is essential: the bare name would find this member and call itself without end.
bool FrameBasketTicket::IsAfterMarketClose() { return dov::IsAfterMarketClose(); }

// True means that the ticket must stop and that the outage has already been reported. A house desk
// branch passes even while the credit server is down, and nothing is reported for it.
bool FrameBasketTicket::RefuseWithoutCreditServer(const std::string &text) {
  if (IsHouseDeskBranch(m_doc.GetBranch()) || m_doc.IsTarv6Available())
    return false;
  m_doc.ReportTarv6Down(text);
  return true;
}

std::string FrameBasketTicket::AskBoothRouting(std::string &floor, std::string &message) {
  return m_doc.AskBoothRouting("", true, floor, message);
}

// The settings object is made for each call, so nothing read earlier is kept here. AA is the
// fallback for a missing id, where StoredBasketDate falls back to an empty text.
std::string FrameBasketTicket::StoredBasketId() {
  IniBasketSettings settings;
  return settings.Read("BasketID", "AA");
}

std::string FrameBasketTicket::StoredBasketDate() {
  IniBasketSettings settings;
  return settings.Read("BasketDate", "");
}

// The result shares ownership of the templates, so they stay valid for the ticket even if the
// store drops one later. No engine or no store gives an empty list.
std::vector<std::shared_ptr<const BasketTemplate>> FrameBasketTicket::Templates() {
  std::vector<std::shared_ptr<const BasketTemplate>> out;
  DocumentBaskets *engine = Engine();
  if (BasketTemplateStore *store = engine ? engine->Templates() : nullptr)
    for (const auto &[name, basketTemplate] : store->Templates())
      out.push_back(basketTemplate);
  return out;
}

std::vector<Basket *> FrameBasketTicket::Baskets() {
  DocumentBaskets *engine = Engine();
  return CollectionBaskets(engine ? engine->Collection() : nullptr);
}

std::shared_ptr<const BasketTemplate> FrameBasketTicket::CurrentTemplate() {
  DocumentBaskets *engine = Engine();
  return engine ? engine->Book().GetCurrentTemplate() : nullptr;
}

Basket *FrameBasketTicket::CurrentBasket() {
  DocumentBaskets *engine = Engine();
  return engine ? engine->Book().GetCurrentBasket() : nullptr;
}

// The ticket supplies the template, branch and units, and the station id is added here. The result
// is null while there is no engine or collection, so the caller has to test it.
Basket *FrameBasketTicket::CreateFromTemplate(const std::shared_ptr<const BasketTemplate> &basketTemplate,
                                              const std::string &branch, double units) {
  DocumentBaskets *engine = Engine();
  BasketCollection *collection = engine ? engine->Collection() : nullptr;
  return collection ? collection->CreateFromTemplate(basketTemplate, branch, m_roles.foundation.GetStationId(), units)
                    : nullptr;
}

std::vector<std::string> FrameBasketTicket::RouteNames() {
  // "DEFAULT" is the branch's own destination, there whatever the table
  // holds.
  std::vector<std::string> names{"DEFAULT"};
  // The table's own DEFAULT is skipped, as it already heads the list: a table of DEFAULT and X
  // gives DEFAULT, X, and an empty table gives DEFAULT alone.
  for (const auto &[name, destination] : m_roles.appliers.Destinations().StockRoutes())
    if (name != "DEFAULT")
      names.push_back(name);
  return names;
}

std::string FrameBasketTicket::ResolveDestination(const std::string &route, const std::string &symbol,
                                                  BasketTicketRouteUse use) {
  // One choice drives two opposite flags, so exactly one of them is set: kBasket passes true then
  // false, and any other use passes false then true.
  const bool basket = use == BasketTicketRouteUse::kBasket;
  return m_doc.ResolveDestination(route, symbol, false, basket, !basket, false, false);
}

bool FrameBasketTicket::IsQuoteFeedConnected() {
  CStockQuoteProcessor *stock = m_roles.quotes.Stock();
  // No stock quote processor counts as a feed that is not connected.
  return stock && stock->IsConnected();
}

Securities *FrameBasketTicket::GetSecurities() { return m_roles.quotes.GetSecurities(); }

double FrameBasketTicket::CurrencyRate(const std::string &from, const std::string &to) {
  return GetCurrencyConversionRate(&m_roles.foundation, from, to, 0);
}

std::string FrameBasketTicket::BaseCurrency() { return m_doc.BaseCurrency().Get(); }

} // namespace qel
