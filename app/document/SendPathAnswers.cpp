/*
 * Answers the send path's questions about the trader, customers, routes, symbols and short selling
 * by reading the session, the linked modules and the state kept in m_state. Link must hand over
 * the modules before orders are sent: the router, appliers, commands and rights links are used
 * without a null check, while tables, classification and services may be missing and then give a
 * negative answer. Where the router's tables and m_state both know something, the answer either
 * prefers the router's or accepts a yes from either side, so check which rule a method follows
 * before changing it.
 */
#include "app/document/SendPathAnswers.h"

#include <algorithm>

#include "app/document/CommandsModule.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentServices.h"
#include "app/document/FromServer.h"
#include "app/document/OrderClassification.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderHost.h"
#include "app/orders/appliers/AppliersModule.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/positions/PositionHost.h"
#include "app/positions/StationMessages.h"
#include "libdov/dialect/Notice.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

const CheckSteps *SendPathAnswers::GetCheckSteps() { return &m_links.commands->Checks().SendSteps(); }

std::string SendPathAnswers::GetTraderId() const { return m_session.GetTraderName(); }

std::string SendPathAnswers::GetStationId() const { return m_session.GetStationId(); }

std::string SendPathAnswers::GetUserBranch() const { return m_session.GetBranch(); }

// The qel:: prefix is needed: without it the name would find this member, which hides the free
// function.
bool SendPathAnswers::IsHouseDeskBranch() const { return qel::IsHouseDeskBranch(m_session.GetBranch()); }

void SendPathAnswers::SetOrderRouter(OrderRouterLink *router) { m_links.router->SetOrderLink(router); }

OrderRouterLink *SendPathAnswers::OrderRouter() const { return m_links.router->OrderLinkSet(); }

RouterOutbox &SendPathAnswers::Outbox() { return m_links.router->Outbox(); }

SecurityFactsSource *SendPathAnswers::GetSecurityFacts() { return m_positions.GetSecurityFacts(); }

DotOrderCollection *SendPathAnswers::GetOrders() { return &m_orders; }

OrderEntryDialogs *SendPathAnswers::GetOrderEntryDialogs() { return m_dialogs; }

int SendPathAnswers::MessageBox(const std::string &text, const std::string &caption, uint32_t kind) {
  return plat::ShowMessageBox(0, text, caption, kind);
}

void SendPathAnswers::SendNotice(const NoticeArgs &args) { m_links.appliers->Station().SendNotice(args); }

std::optional<CustomerFacts> SendPathAnswers::FindOrAddKtwCustomer(const std::string &account) {
  const CustomerRecord *record = m_links.appliers->Appliers().FindOrAddKtwCustomer(account);
  // An account the appliers do not give a record for is unknown here, even if m_state.customers
  // has an entry for it.
  if (!record)
    return std::nullopt;
  CustomerFacts facts;
  facts.record = *record;
  facts.mayTradeOptions = record->options;
  // The seeded entry can add the options right but not take it away: a record with options off and
  // a seeded yes gives yes, and a record with options on stays yes whatever the seed says. Using
  // find keeps the lookup from creating an entry.
  if (const auto seeded = m_state.customers.find(account); seeded != m_state.customers.end())
    facts.mayTradeOptions = facts.mayTradeOptions || seeded->second.mayTradeOptions;
  return facts;
}

// The document's recent-symbol list, as the symbol history keeps it.
bool SendPathAnswers::IsRecentSymbol(const std::string &symbol) const {
  // Without the start-up tables no symbol counts as recent.
  if (!m_links.tables)
    return false;
  const auto &recent = m_links.tables->recentSymbols;
  return std::find(recent.begin(), recent.end(), symbol) != recent.end();
}

std::vector<std::string> SendPathAnswers::GetRouterProhibitedSymbols() const { return m_state.routerProhibitedSymbols; }

bool SendPathAnswers::IsOptionEntitled() const {
  // Either source is enough to grant options; in IsTraderBarredFromOptions below, either source is
  // enough to refuse them.
  return m_entitlements.IsOn(QuoteService::Options) || m_state.optionEntitled;
}

bool SendPathAnswers::IsTraderBarredFromOptions() const { return m_links.rights->noOptions || m_state.traderNoOpt; }

// The router's "<Ignores" rules: the ones that keep the station from seeing
// an order's messages also keep it from sending the order.
bool SendPathAnswers::IsRestrictedBranchCustomerSymbol(const std::string &branch, const std::string &customer,
                                                       const std::string &symbol) const {
  return m_links.appliers->Appliers().MessagesToIgnore().IsMessageToIgnore(branch, customer, symbol);
}

bool SendPathAnswers::IsExecutionOnlyAccount(const std::string &branch) const {
  return m_accounts.IsExecutionOnlyAccount(branch);
}

std::string SendPathAnswers::ResolveDestination(const std::string &route, const std::string &symbol, bool option,
                                                bool basket, bool child, int, int isp) {
  // An empty route is looked up as "DEFAULT". The unnamed int parameter plays no part, and isp
  // counts as set for any value but 0.
  const std::string queue = m_links.appliers->Appliers().Destinations().ResolveDestination(
      route.empty() ? "DEFAULT" : route, symbol, {option, basket, child, false, isp != 0});
  // For an empty or "DEFAULT" route the table's answer is final, so the result can be empty and
  // the caller must expect that.
  if (!queue.empty() || route.empty() || route == "DEFAULT")
    return queue;
  const auto alias = m_state.routeAliases.find(route);
  // A named route with neither a queue nor an alias comes back unchanged: "ABC" gives "ABC", not
  // an empty text. A non-empty result therefore does not prove that the router knows the route.
  return alias == m_state.routeAliases.end() ? route : alias->second;
}

// The routes the router announced for stocks, in name order. The spray
// routes the station keeps beside them are lists of these, not routes an
// order or a ping route can name.
std::vector<std::string> SendPathAnswers::GetRouteList() const {
  std::vector<std::string> names;
  for (const auto &[name, queue] : m_links.appliers->Appliers().Destinations().StockRoutes())
    if (!name.starts_with("Spray-"))
      names.push_back(name);
  return names;
}

bool SendPathAnswers::IsRouteAllowedForSuffix(const std::string &suffix, const std::string &route) const {
  return m_links.appliers->Appliers().Destinations().RouteHandlesSuffix(suffix, route);
}

std::optional<std::set<std::string>> SendPathAnswers::GetSuffixRoutes(const std::string &suffix) const {
  const auto &sets = m_links.appliers->Appliers().Destinations().SuffixRouteSets();
  const auto found = sets.find(suffix);
  // No value means that no set is kept for this suffix, which differs from a set that is present
  // but empty.
  if (found == sets.end())
    return std::nullopt;
  return found->second;
}

bool SendPathAnswers::IsNasdaqSymbol(const std::string &symbol) const {
  // Without the classification module the answer is no for every symbol.
  return m_links.classification && m_links.classification->IsNasdaqSymbol(symbol);
}

std::string SendPathAnswers::GetDefaultStockDestination() const {
  return m_links.appliers->Appliers().Destinations().StockDefault();
}

std::string SendPathAnswers::FindStockRouteAlias(const std::string &key) const {
  return m_links.appliers->Appliers().Destinations().StockRouteAlias(key);
}

std::string SendPathAnswers::GetLiquidityRoute(const std::string &name) const {
  return m_links.appliers->Appliers().Destinations().ClassQueue(name);
}

// On false, code and exchange keep what the caller put in them, so the result must be checked
// before they are read.
bool SendPathAnswers::FindBoothEntry(const std::string &route, std::string &code, std::string &exchange) const {
  const auto found = m_state.booths.find(route);
  if (found == m_state.booths.end())
    return false;
  code = found->second.first;
  exchange = found->second.second;
  return true;
}

bool SendPathAnswers::IsTarv6Available() const {
  // A missing services module counts as unavailable, and ReportTarv6Down then drops its text
  // without a word.
  return m_links.services != nullptr && m_links.services->IsTarv6Available();
}

void SendPathAnswers::ReportTarv6Down(const std::string &text) {
  if (m_links.services != nullptr)
    m_links.services->ReportTarv6Down(text);
}

std::optional<int64_t> SendPathAnswers::GetEasyToBorrowQuantity(const std::string &symbol) const {
  const auto &router = m_links.appliers->Appliers().EasyToBorrow();
  // The router's entry wins even when its total is 0: with 0 from the router and 5000 in m_state
  // the answer is 0. The state is read only for symbols the router has no entry for, and no value
  // means that neither knows the symbol.
  if (const auto told = router.find(symbol); told != router.end())
    return told->second.total;
  const auto found = m_state.easyToBorrow.find(symbol);
  if (found == m_state.easyToBorrow.end())
    return std::nullopt;
  return found->second;
}

int64_t SendPathAnswers::GetShortQuantitySent(const std::string &symbol) const {
  const auto &router = m_links.appliers->Appliers().EasyToBorrow();
  // Unlike the quantity above, a router entry without orders does not settle the matter. If the
  // router lists a symbol with no orders and m_state holds 300 sent, the answer is 300. The two
  // counts are not added together, and a symbol unknown to both gives 0.
  if (const auto told = router.find(symbol); told != router.end() && !told->second.orders.empty())
    return told->second.QuantitySent();
  const auto found = m_state.shortQuantitySent.find(symbol);
  return found == m_state.shortQuantitySent.end() ? 0 : found->second;
}

// The base currency is the session's shared text, which the base-currency
// switch keeps from start-up on.
std::string SendPathAnswers::GetBaseCurrency() const { return m_session.GetSharedText(); }

double SendPathAnswers::GetCurrencyConversionRate(const std::string &from, const std::string &to) const {
  // Every dollar order asks for the dollar's rate to itself a few times.
  if (IsCurrencyToItself(from, to))
    return 1;
  return qel::GetCurrencyConversionRate(&m_currencies, from, to, 0);
}

} // namespace qel
