/*
 * Adapts the station's roles to the narrow interfaces that the spread ticket and the import work
 * through; most methods forward one call and turn its answer into a small struct, an optional or a
 * flag. Leg quotes, credit prices and import prices all start from Find, so they read the same
 * security records under one subscriber name. The securities, the credit session and the spread
 * collection can be absent, so they are asked for at each call and their absence becomes an empty,
 * zero or false answer. The import's station at the end goes through the same views object, apart
 * from the questions it puts to the user and one setting it reads itself.
 */
#include "app/trading/windows/SpreadStationViews.h"

#include <limits>
#include <utility>

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/TraderRights.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/SendContext.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/CreditServerState.h"
#include "app/positions/CreditSessionLink.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/spreads/SpreadCollection.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kSpreadViewsSource = "SpreadStationViews.cpp";

// Turns a security record into the ticket's leg quote. Whatever is not an option counts as stock,
// and a stock leaves contract size, strike and expiration day at their defaults, so a reader has
// to look at isStock before using them.
SpreadLegQuote QuoteOf(const Security &security) {
  const SecurityFacts facts = QuoteFactsOf(security);
  SpreadLegQuote quote{.isStock = !security.IsOption(), .bid = facts.bid, .ask = facts.ask, .last = facts.last};
  if (security.IsOption()) {
    // A record without its contract size prices as the usual 100 shares.
    quote.contractSize = security.GetMultiplier() > 0 ? security.GetMultiplier() : 100;
    quote.strike = security.GetStrike();
    quote.expirationDay = security.GetExpiryDay();
  }
  const std::string currency = security.GetCurrency();
  // Dollars travel as an empty currency, which GetCurrencyRateToUsd answers with 1; any other
  // code, such as "CAD", is passed on as it is.
  quote.currency = currency == "USD" ? std::string() : currency;
  return quote;
}

// The switches below span the whole 32-bit range, and their readers test for nonzero, so a stored
// -1 turns one on just as 1 does.
constexpr int64_t kSpreadViewsSettingMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kSpreadViewsSettingMax = std::numeric_limits<int32_t>::max();
// The one switch here whose default is "1": orders are confirmed unless the setting turns that
// off.
constexpr NumberSettingRow kSpreadViewsConfirmTransmitRow =
    NumberRow("Rir", "ConfirmOrderTransmit", "1", kSpreadViewsSettingMin, kSpreadViewsSettingMax);
constexpr NumberSettingRow kSpreadViewsDefaultToLocatedRow =
    NumberRow("Input", "DefaultToLocated", "0", kSpreadViewsSettingMin, kSpreadViewsSettingMax);
constexpr NumberSettingRow kSuppressPriceWarningRow =
    NumberRow("SpreadOrder", "SuppressPriceWarning", "0", kSpreadViewsSettingMin, kSpreadViewsSettingMax);
constexpr NumberSettingRow kBlockWithNoLocateCodeRow =
    NumberRow("Input", "BlockWithNoLocateCode", "0", kSpreadViewsSettingMin, kSpreadViewsSettingMax);
// The locate codes the trader typed, shared with the point-and-click windows.
constexpr TextSettingRow kSpreadViewsUserLocatesRow = TextRow("PointNClick", "UserLocates");

} // namespace

// m_local is built from the stored m_roles, which works because m_roles is declared before it. The
// roles are references and plain pointers, so the objects behind them must outlive this one.
SpreadStationViews::SpreadStationViews(const Roles &roles) : m_roles(roles), m_local(m_roles.send.Positions()) {}

TransmissionHost &SpreadStationViews::Host() const { return m_roles.send.Host(); }

CreditLimitSession *SpreadStationViews::CreditSession() const { return m_roles.credit.Session(); }

UserNotifier *SpreadStationViews::Notifier() const { return m_roles.station.Notifier(); }

// The empty account stands for all of them in the rights check, where a named one asks about
// itself alone.
bool SpreadStationViews::CanTradeAllAccounts() const { return m_roles.rights.CanTradeAccount(""); }

bool SpreadStationViews::CanSelfLocate(const std::string &customer) {
  // An account not yet known may get a record by this question, so it is more than a read; without
  // a record the answer is false.
  const CustomerRecord *record = m_roles.appliers.FindOrAddKtwCustomer(customer);
  return record && record->selfLocate;
}

Securities *SpreadStationViews::QuoteSecurities() { return m_roles.quotes.GetSecurities(); }

// Looks a symbol up for the spread ticket, adding it to the collection when it is new. Callers
// must expect null, which comes back without a collection, for an empty symbol, or when no record
// could be had.
Security *SpreadStationViews::Find(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // The empty symbol is stopped here so that it never reaches FindOrAdd as something to add.
  return securities && !symbol.empty() ? securities->FindOrAdd(symbol, kSubscriber, 0, false) : nullptr;
}

std::optional<SpreadLegQuote> SpreadStationViews::FindLeg(const std::string &quoteSymbol) {
  const Security *security = Find(quoteSymbol);
  return security ? std::optional<SpreadLegQuote>(QuoteOf(*security)) : std::nullopt;
}

std::optional<SpreadLegQuote> SpreadStationViews::FindUnderlying(const std::string &underlying) {
  Securities *securities = m_roles.quotes.GetSecurities();
  if (!securities || underlying.empty())
    return std::nullopt;
  // The PNC record answers as soon as it has any price. One that is missing or has no price yet
  // would leave the ticket with a blank quote, so the plain symbol is asked instead.
  if (const Security *pnc = securities->FindOrAddPNC(underlying, 0, kSubscriber))
    if (HasAnyPrice(QuoteFactsOf(*pnc)))
      return QuoteOf(*pnc);
  return FindLeg(underlying);
}

SpreadModelDelta SpreadStationViews::OptionDelta(const std::string &quoteSymbol, const std::string &, double, double,
                                                 char, double) {
  const Security *security = Find(quoteSymbol);
  // A missing security, a stock, or an option lacking its strike or expiration year is not whole:
  // strike 150 with year 0 gives recordUsable false. The test tells a broken record from one that
  // merely has no model delta.
  const bool whole = security && security->IsOption() && security->GetStrike() > 0 && security->GetExpirationYear() > 0;
  return {.recordUsable = whole, .delta = 0};
}

bool SpreadStationViews::MayTradeOptions() const { return !Host().IsTraderBarredFromOptions(); }

bool SpreadStationViews::CanTradeAccount(const std::string &account) const {
  return m_roles.rights.CanTradeAccount(account);
}

std::string SpreadStationViews::GetBranch() const { return m_roles.station.Branch(); }

std::string SpreadStationViews::GetTraderId() const { return Host().GetTraderId(); }

std::string SpreadStationViews::GetStationId() const { return Host().GetStationId(); }

std::string SpreadStationViews::GetDefaultCustomer(const std::string &symbol) {
  return m_roles.send.Transmission().GetDefaultCustomerForSymbol(symbol, true);
}

void SpreadStationViews::AddCustomerToLists(const std::string &account) {
  m_roles.lists.AddCustomerToLists(account, false);
}

bool SpreadStationViews::CheckShareLimit(int64_t quantity, const std::string &text) {
  // A quantity the limit check cannot carry is over every limit: refused
  // without asking, never narrowed.
  if (quantity < 0 || quantity > std::numeric_limits<int32_t>::max()) {
    BugOutLog(1, kSpreadViewsSource, __LINE__, "SpreadStationViews::CheckShareLimit() quantity %lld refused",
              static_cast<long long>(quantity));
    return false;
  }
  // The check reports an override through this argument, but the ticket's interface has no place
  // for it, so just the verdict goes back.
  bool overridden = false;
  // The range test above makes this cast exact: 2147483647 arrives unchanged, while 2147483648 has
  // already been refused.
  return m_roles.checks.CheckShareLimit(static_cast<int32_t>(quantity), overridden, "", "", "", "", text, false);
}

bool SpreadStationViews::CheckAccountStopped(const std::string &account) {
  return m_roles.checks.CheckAccountStopped(account);
}

std::optional<SpreadCustomerFacts> SpreadStationViews::FindOrAddKtwCustomer(const std::string &account) {
  const CustomerRecord *record = m_roles.appliers.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  // A self-locating account names the locate of its short sales.
  return SpreadCustomerFacts{
      .firm = record->clearingFirm, .rule80a = record->capacity, .needsLocate = record->selfLocate};
}

std::string SpreadStationViews::ResolveDestination(const std::string &route, const std::string &underlying) {
  // The route is resolved as an option route; HasSpreadOutQueue asks the same table for the spread
  // class, and the two answers can differ.
  return m_roles.appliers.Appliers().Destinations().ResolveDestination(route, underlying, {.option = true});
}

std::string SpreadStationViews::TranslateCmsRoute(const std::string &destination) {
  return m_roles.send.Transmission().TranslateCmsRoute(destination);
}

double SpreadStationViews::GetCurrencyRateToUsd(const std::string &currency) {
  // Both forms of dollars end here, the empty one that QuoteOf writes and a plain "USD", so the
  // host is asked for foreign currencies alone.
  if (currency.empty() || currency == "USD")
    return 1;
  return Host().GetCurrencyConversionRate(currency, "USD");
}

// Puts a leg's current prices into the credit session, the same one CheckOrderCredit asks, so
// feeding has to come first for a check to see them. Without a session or a security record
// nothing is fed and the caller is not told. The caller decides whether the leg is an option; the
// record is not asked.
void SpreadStationViews::FeedLegPrices(const std::string &quoteSymbol, bool option) {
  CreditLimitSession *session = CreditSession();
  const Security *security = Find(quoteSymbol);
  if (!session || !security)
    return;
  if (option) {
    const std::string underlying = security->GetUnderlyingSymbol();
    // When the underlying has no quote facts this block is skipped, and the option's own price is
    // still fed below.
    if (const std::optional<SecurityFacts> stock = QuoteFactsOf(Find(underlying))) {
      // The root is the text before the first underscore: "IBM_CALL_19JAN18_150" gives "IBM".
      // Without an underscore, find returns npos and substr keeps the whole symbol.
      const std::string root = quoteSymbol.substr(0, quoteSymbol.find('_'));
      session->SetSymbolPrices(root, underlying, security->GetMultiplier(), stock->last);
      // The underlying's last price goes in a second time under its own symbol, besides the entry
      // made for the option root.
      session->SetLastPrice(underlying, stock->last);
    }
    // Options are valued at the middle of their quote and stocks, below, at their last trade.
    session->SetLastPrice(quoteSymbol, QuoteFactsOf(*security).mid);
    return;
  }
  session->SetLastPrice(quoteSymbol, QuoteFactsOf(*security).last);
}

char SpreadStationViews::CheckOrderCredit(const std::string &account, const std::string &symbol, char sideCode,
                                          int32_t quantity) {
  CreditLimitSession *session = CreditSession();
  // 0 is the answer when no credit session exists, so a caller has to treat it as no side resolved
  // and not as a side code.
  return session ? session->ResolveOrderSide(account, symbol, sideCode, quantity) : 0;
}

std::optional<SpreadTicketCreditEngine::OpenQuantities>
SpreadStationViews::FindOpenQuantities(const std::string &account, const std::string &quoteSymbol) {
  // The three steps go from account to option series to plain item. No value means that the
  // account or the position is unknown, which differs from a known position with 0 open on both
  // sides.
  const CustomerIndividual *customer = m_roles.send.Positions().FindCustomer(account.c_str());
  if (!customer)
    return std::nullopt;
  // A series' day orders are filed under its underlying, beside the stock's.
  if (const std::optional<SeriesPosition> series = customer->FindSeries(quoteSymbol))
    return OpenQuantities{.buy = series->openBuyQuantity, .sell = series->openSellQuantity};
  // Reached when the symbol is no series of this account, as with a stock leg.
  const CustomerPositionItem *item = customer->FindItem(quoteSymbol);
  if (!item)
    return std::nullopt;
  return OpenQuantities{.buy = item->GetOpenBuyQuantity(), .sell = item->GetOpenSellQuantity()};
}

char SpreadStationViews::GetAutoOpenClose(const std::string &account, const std::string &side, int32_t quantity,
                                          const std::string &symbol) {
  const int answer = m_roles.credit.CheckClientCreditLimit(account, side, quantity, symbol);
  // The credit check answers with an int, and just 'O' and 'C' are let through. Any other code
  // becomes 0, so it cannot be taken for an open or close mark on the order.
  return answer == 'O' || answer == 'C' ? static_cast<char>(answer) : 0;
}

bool SpreadStationViews::IsTarv6Available() { return m_roles.creditServer.IsTarv6Available(); }

void SpreadStationViews::ReportTarv6Down(const std::string &text) { m_roles.creditServer.ReportTarv6Down(text); }

bool SpreadStationViews::SendNewSpread(const RouterNewSpread &spread) {
  // Every outbox result other than kSent counts as not sent.
  return Host().Outbox().NewSpread(spread) == RouterOutbox::kSent;
}

bool SpreadStationViews::SendLegOrder(const SpreadLegSend &leg) {
  // A leg goes out with the word "SPREAD" where an order's price text stands, so no price is given
  // for it here. Exactly 1 is success; a different nonzero answer is a failure, which a plain test
  // for nonzero would miss.
  return m_roles.send.Transmission().SendMessageToRouter({.orderText = leg.text,
                                                          .side = leg.side,
                                                          .quantity = leg.quantity,
                                                          .symbol = leg.symbol,
                                                          .priceText = "SPREAD",
                                                          .customer = leg.account,
                                                          .route = leg.destination,
                                                          .timeInForce = leg.timeInForce,
                                                          .branch = leg.branch}) == 1;
}

void SpreadStationViews::AddCustomerChoice(const std::string &account) {
  m_roles.lists.AddCustomerChoice(account, false);
}

std::string SpreadStationViews::GetUserLocates() { return ReadSetting(kSpreadViewsUserLocatesRow); }

void SpreadStationViews::SetUserLocates(const std::string &text) {
  // Writes under the section and key of the row that GetUserLocates reads, so the two cannot drift
  // apart when the row changes.
  WriteSettingText(kSpreadViewsUserLocatesRow.section, kSpreadViewsUserLocatesRow.key, text);
}

int64_t SpreadStationViews::GetSingleOrderLimit() const { return m_roles.checks.Settings().singleOrderLimit; }

bool SpreadStationViews::HasSpreadOutQueue() const {
  const std::string spread =
      m_roles.appliers.Appliers().Destinations().ResolveDestination("DEFAULT", "", {.spread = true});
  return !spread.empty() && spread != "ISP";
}

std::string SpreadStationViews::GetUnderlyingSymbol(const std::string &optionKey) {
  const Security *security = Find(optionKey);
  return security ? security->GetUnderlyingSymbol() : std::string();
}

std::optional<ImportLegPrice> SpreadStationViews::FindLegPrice(const std::string &optionKey) {
  const Security *security = Find(optionKey);
  if (!security)
    return std::nullopt;
  // The quote is built for its currency alone, to get dollars in their empty form here too. The
  // price is the record's last within the spread and not the quote's plain last.
  const SpreadLegQuote quote = QuoteOf(*security);
  return ImportLegPrice{.price = security->GetLastWithinSpread(), .currency = quote.currency};
}

double SpreadStationViews::RateToUsd(const std::string &currency) { return GetCurrencyRateToUsd(currency); }

// The batch checker is handed out just while a credit session exists: with batch set but no
// session the answer is still null. The ticket's TicketCreditServer goes through here as well, so
// both follow the same rule.
BatchCreditChecker *SpreadStationViews::Server() { return CreditSession() ? m_roles.batch : nullptr; }

void SpreadStationViews::SendCreditNotice(const std::string &text, const std::string &customer) {
  // Credit notices name the station and the customer besides the branch, where SendNotice gives
  // the branch alone.
  Host().SendNotice(
      {.text = text, .errorLevel = 1, .branch = GetBranch(), .station = GetStationId(), .customer = customer});
}

std::string SpreadStationViews::MakeSpreadID() {
  // Either the source or the collection behind it can be missing; both cases give an empty ID,
  // which callers must not use as a real one.
  SpreadCollection *spreads = m_roles.spreads ? m_roles.spreads->Spreads() : nullptr;
  return spreads ? spreads->MakeSpreadID() : std::string();
}

SpreadTicketSettings SpreadStationViews::TicketSettings() {
  return {.confirmOrderTransmit = ReadSetting(kSpreadViewsConfirmTransmitRow) != 0,
          .suppressPriceWarning = ReadSetting(kSuppressPriceWarningRow) != 0,
          .blockWithNoLocateCode = ReadSetting(kBlockWithNoLocateCodeRow) != 0};
}

void SpreadStationViews::SendTicketNotice(const NoticeArgs &notice) { Host().SendNotice(notice); }

std::vector<std::string> SpreadStationViews::OptionRouteNames() {
  std::vector<std::string> names;
  // Just the names are taken, in the table's own order; the queue behind each route is left out.
  for (const auto &[route, queue] : m_roles.appliers.Appliers().Destinations().OptionRoutes())
    names.push_back(route);
  return names;
}

std::vector<std::string> SpreadStationViews::TicketCustomerChoices() { return m_roles.choices.GetCustomerChoices(); }

ImportSendPorts SpreadStationViews::ImportPorts() {
  // Every port leads back to this object, so the bundle is good only as long as the views exist.
  return ImportSendPorts{.station = *this,
                         .checks = *this,
                         .ids = *this,
                         .sends = *this,
                         .quotes = *this,
                         .engine = *this,
                         .underlyings = this};
}

void SpreadStationViews::SendNotice(const std::string &text, int level) {
  Host().SendNotice({.text = text, .errorLevel = level, .branch = GetBranch()});
}

bool SpreadStationViews::DisallowAboveLimit() const { return m_roles.checks.Settings().disallowAboveLimit; }

std::string SpreadStationViews::DefaultOptionCustomer() const {
  return m_roles.station.Settings().defaultOptionCustomer;
}

bool SpreadStationViews::IsHouseDesk() const { return IsHouseDeskBranch(GetBranch()); }

std::string SpreadStationImport::GetBranch() { return m_views.GetBranch(); }

bool SpreadStationImport::CanTradeAllAccounts() { return m_views.CanTradeAllAccounts(); }

// The filter is left unnamed because a typed line has no file list to narrow.
std::optional<std::string> SpreadStationImport::AskOpenFile(const std::string &) {
  // The platform has no file dialog yet: the workbook's path is asked as a
  // line; an empty answer is a cancel.
  std::string path;
  UserNotifier *notifier = m_views.Notifier();
  if (!notifier || !notifier->AskLine("Open", "Excel workbook to import:", path))
    return std::nullopt;
  // Trimmed before the empty test, so an answer of nothing but blanks is a cancel as well.
  path = TrimmedCopy(path);
  if (path.empty())
    return std::nullopt;
  return path;
}

bool SpreadStationImport::AskRange(std::string &firstCell, std::string &lastCell) {
  // An unset question counts as cancelled; calling an empty std::function would throw.
  return m_askRange && m_askRange(firstCell, lastCell);
}

bool SpreadStationImport::CanSelfLocate(const std::string &customer) { return m_views.CanSelfLocate(customer); }

// Read at each call, so a change of the setting shows at the next question.
bool SpreadStationImport::DefaultToLocated() { return ReadSetting(kSpreadViewsDefaultToLocatedRow) != 0; }

ImportCreditVerdict SpreadStationImport::CheckCredit(const std::vector<SpreadData> &valid) {
  // The views object serves as the credit ports: the check gets its leg prices, rates, batch
  // checker and local credit from it.
  return CheckImportCredit(valid, m_views);
}

ImportSendResult SpreadStationImport::SendSpread(const SpreadData &spread, bool located) {
  // Built anew for each send and leading back to m_views, which this class does not own, so the
  // views must outlive the import's station.
  ImportSendPorts ports = m_views.ImportPorts();
  return SendImportedSpread(spread, located, ports);
}

} // namespace qel
