/*
 * Lets the spread ticket and the spread import work on the live document: it prices legs from
 * security records, puts accounts and quantities through the document's checks, and sends spreads
 * and their legs to the router. DocSpreadViews plays many small roles in one object and mostly
 * turns the document's answers into the plain values those roles expect, with nullopt, 0 or empty
 * text for "no answer". FrameSpreadImport asks the user for the workbook and range, then hands
 * credit checks and sends to DocSpreadViews, so tickets and imports share the same quotes and
 * checks.
 */
#include "app/ui/frame/FrameSpreadViews.h"

#include <limits>
#include <utility>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSettings.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/SendContext.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/CreditSessionLink.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/windows/WorkbookRangePrompt.h"
#include "app/ui/frame/FrameSettings.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kSpreadViewsSource = "FrameSpreadViews.cpp";

// Copies a record's prices into the plain form the spread code uses. Contract size, strike and
// expiration are filled in for options only; a stock keeps the defaults of SpreadLegQuote.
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
  // US dollars are passed on as empty text, which GetCurrencyRateToUsd reads as a rate of 1. Any
  // other code goes through unchanged, so "CAD" stays "CAD".
  quote.currency = currency == "USD" ? std::string() : currency;
  return quote;
}

constexpr NumberSettingRow kSuppressPriceWarningRow =
    NumberRow("SpreadOrder", "SuppressPriceWarning", "0", frame_settings::kMin, frame_settings::kMax);
constexpr NumberSettingRow kBlockWithNoLocateCodeRow =
    NumberRow("Input", "BlockWithNoLocateCode", "0", frame_settings::kMin, frame_settings::kMax);
// The locate codes the trader typed, shared with the point-and-click windows.
constexpr TextSettingRow kSpreadViewsUserLocatesRow = TextRow("PointNClick", "UserLocates");

} // namespace

// m_local is built from m_parts, not from the parts argument, which has been moved from by then.
// Members are built in the order the class declares them, so m_parts must stay declared before
// m_local.
DocSpreadViews::DocSpreadViews(CBarDoc &doc, const FrameDocumentRoles &roles, Parts parts)
    : m_doc(doc), m_roles(roles), m_parts(std::move(parts)), m_local(m_parts.positions) {}

TransmissionHost &DocSpreadViews::Host() const { return m_parts.send.Host(); }

Securities *DocSpreadViews::QuoteSecurities() { return m_roles.quotes.GetSecurities(); }

// The one lookup behind most quote methods here. It finds or adds, so asking about an unknown
// symbol can create a record for it. Empty text is stopped first and never reaches the table.
// Callers must allow for null, which also covers the time when there are no securities.
Security *DocSpreadViews::Find(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  return securities && !symbol.empty() ? securities->FindOrAdd(symbol, kSubscriber, 0, false) : nullptr;
}

std::optional<SpreadLegQuote> DocSpreadViews::FindLeg(const std::string &quoteSymbol) {
  const Security *security = Find(quoteSymbol);
  return security ? std::optional<SpreadLegQuote>(QuoteOf(*security)) : std::nullopt;
}

// Tries the FindOrAddPNC record first and uses it only if it carries some price. Otherwise the
// plain record answers through FindLeg, so an unpriced first record does not hide a priced second
// one.
std::optional<SpreadLegQuote> DocSpreadViews::FindUnderlying(const std::string &underlying) {
  Securities *securities = m_roles.quotes.GetSecurities();
  if (!securities || underlying.empty())
    return std::nullopt;
  if (const Security *pnc = securities->FindOrAddPNC(underlying, 0, kSubscriber))
    if (HasAnyPrice(QuoteFactsOf(*pnc)))
      return QuoteOf(*pnc);
  // Reached both without a first record and with an unpriced one. The answer here may itself have
  // no prices, or be nullopt.
  return FindLeg(underlying);
}

SpreadModelDelta DocSpreadViews::OptionDelta(const std::string &quoteSymbol, const std::string &, double, double, char,
                                             double) {
  const Security *security = Find(quoteSymbol);
  // A record counts as usable only when it is an option with a strike and an expiration year above
  // 0; a null record fails at the first test.
  const bool whole = security && security->IsOption() && security->GetStrike() > 0 && security->GetExpirationYear() > 0;
  return {.recordUsable = whole, .delta = 0};
}

bool DocSpreadViews::MayTradeOptions() const { return !Host().IsTraderBarredFromOptions(); }

bool DocSpreadViews::CanTradeAccount(const std::string &account) const { return m_doc.CanTradeAccount(account); }

std::string DocSpreadViews::GetBranch() const { return m_doc.GetBranch(); }

std::string DocSpreadViews::GetTraderId() const { return Host().GetTraderId(); }

std::string DocSpreadViews::GetStationId() const { return Host().GetStationId(); }

std::string DocSpreadViews::GetDefaultCustomer(const std::string &symbol) {
  return m_doc.GetDefaultCustomerForSymbol(symbol, true);
}

void DocSpreadViews::AddCustomerToLists(const std::string &account) { m_doc.AddCustomerToLists(account, false); }

bool DocSpreadViews::CheckShareLimit(int64_t quantity, const std::string &text) {
  // A quantity the limit check cannot carry is over every limit: refused
  // without asking, never narrowed.
  if (quantity < 0 || quantity > std::numeric_limits<int32_t>::max()) {
    BugOutLog(1, kSpreadViewsSource, __LINE__, "DocSpreadViews::CheckShareLimit() quantity %lld refused",
              static_cast<long long>(quantity));
    return false;
  }
  // The call needs this variable, but it is not read afterwards: the caller learns only the yes or
  // no.
  bool overridden = false;
  return m_doc.CheckShareLimit(static_cast<int32_t>(quantity), overridden, "", "", "", "", text, false);
}

bool DocSpreadViews::CheckAccountStopped(const std::string &account) { return m_doc.CheckAccountStopped(account); }

// Nullopt means that no record could be had, which differs from a record that needs no locate.
std::optional<SpreadCustomerFacts> DocSpreadViews::FindOrAddKtwCustomer(const std::string &account) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  // A self-locating account names the locate of its short sales.
  return SpreadCustomerFacts{
      .firm = record->clearingFirm, .rule80a = record->capacity, .needsLocate = record->selfLocate};
}

std::string DocSpreadViews::ResolveDestination(const std::string &route, const std::string &underlying) {
  return m_doc.ResolveDestination(route, underlying, true, false, false, false, false);
}

std::string DocSpreadViews::TranslateCmsRoute(const std::string &destination) {
  return m_doc.TranslateCmsRoute(destination);
}

// Dollars are answered without asking the host, in both spellings: "USD" and the empty text
// QuoteOf makes of it.
double DocSpreadViews::GetCurrencyRateToUsd(const std::string &currency) {
  if (currency.empty() || currency == "USD")
    return 1;
  return Host().GetCurrencyConversionRate(currency, "USD");
}

// Gives the credit session the prices it needs before a leg is checked. For an option the
// underlying's price goes in first, then the option's own. Without a session or a record nothing
// is fed, and the caller is not told.
void DocSpreadViews::FeedLegPrices(const std::string &quoteSymbol, bool option) {
  CreditLimitSession *session = CreditSession();
  const Security *security = Find(quoteSymbol);
  if (!session || !security)
    return;
  if (option) {
    const std::string underlying = security->GetUnderlyingSymbol();
    // The underlying may have no record. Its prices are then left out, and the option's own price
    // is still sent below.
    if (const std::optional<SecurityFacts> stock = QuoteFactsOf(Find(underlying))) {
      // The root is the text before the first underscore: "XYZ_A" gives "XYZ". Without an
      // underscore find returns npos and the whole symbol is used. The root is passed beside the
      // underlying because the two need not be the same text.
      const std::string root = quoteSymbol.substr(0, quoteSymbol.find('_'));
      session->SetSymbolPrices(root, underlying, security->GetMultiplier(), stock->last);
      session->SetLastPrice(underlying, stock->last);
    }
    // An option is fed its mid price, while a stock below is fed its last trade.
    session->SetLastPrice(quoteSymbol, QuoteFactsOf(*security).mid);
    return;
  }
  session->SetLastPrice(quoteSymbol, QuoteFactsOf(*security).last);
}

// Without a credit session the answer is 0, so a caller must not take 0 for a side.
char DocSpreadViews::CheckOrderCredit(const std::string &account, const std::string &symbol, char sideCode,
                                      int32_t quantity) {
  CreditLimitSession *session = CreditSession();
  return session ? session->ResolveOrderSide(account, symbol, sideCode, quantity) : 0;
}

// Looks for the symbol as an option series first and as a position of its own second. Nullopt
// means that the customer or the symbol is not on file; a position with no open orders gives two
// zeros instead.
std::optional<SpreadTicketCreditEngine::OpenQuantities>
DocSpreadViews::FindOpenQuantities(const std::string &account, const std::string &quoteSymbol) {
  const CustomerIndividual *customer = m_parts.positions.FindCustomer(account.c_str());
  if (!customer)
    return std::nullopt;
  // A series' day orders are filed under its underlying, beside the stock's.
  if (const std::optional<SeriesPosition> series = customer->FindSeries(quoteSymbol))
    return OpenQuantities{.buy = series->openBuyQuantity, .sell = series->openSellQuantity};
  const CustomerPositionItem *item = customer->FindItem(quoteSymbol);
  if (!item)
    return std::nullopt;
  return OpenQuantities{.buy = item->GetOpenBuyQuantity(), .sell = item->GetOpenSellQuantity()};
}

// The credit check answers with a number that may or may not be a letter. Only 'O' and 'C' are
// passed on; any other value becomes 0, so a status such as 1 is never taken for an open or close
// mark.
char DocSpreadViews::GetAutoOpenClose(const std::string &account, const std::string &side, int32_t quantity,
                                      const std::string &symbol) {
  const int answer = m_roles.credit.CheckClientCreditLimit(account, side, quantity, symbol);
  return answer == 'O' || answer == 'C' ? static_cast<char>(answer) : 0;
}

bool DocSpreadViews::IsTarv6Available() { return m_doc.IsTarv6Available(); }

void DocSpreadViews::ReportTarv6Down(const std::string &text) { m_doc.ReportTarv6Down(text); }

// Only kSent counts as success; every other outcome of the outbox comes back as false.
bool DocSpreadViews::SendSpreadElement(const std::string &destination, const std::string &text) {
  return Host().Outbox().Element({.destination = destination, .element = text}) == RouterOutbox::kSent;
}

// A leg has no price of its own in this call: the word "SPREAD" stands where the price text goes.
// Only an answer of exactly 1 counts as sent, so other non-zero answers are failures too.
bool DocSpreadViews::SendLegOrder(const SpreadLegSend &leg) {
  return m_doc.SendMessageToRouter({.orderText = leg.text,
                                    .side = leg.side,
                                    .quantity = leg.quantity,
                                    .symbol = leg.symbol,
                                    .priceText = "SPREAD",
                                    .customer = leg.account,
                                    .route = leg.destination,
                                    .timeInForce = leg.timeInForce,
                                    .branch = leg.branch}) == 1;
}

void DocSpreadViews::AddCustomerChoice(const std::string &account) { m_doc.AddCustomerChoice(account, false); }

std::string DocSpreadViews::GetUserLocates() { return ReadSetting(kSpreadViewsUserLocatesRow); }

// Uses the section and key of the same row GetUserLocates reads, so the text written here is the
// text read back.
void DocSpreadViews::SetUserLocates(const std::string &text) {
  WriteSettingText(kSpreadViewsUserLocatesRow.section, kSpreadViewsUserLocatesRow.key, text);
}

int64_t DocSpreadViews::GetSingleOrderLimit() const { return m_parts.limits.singleOrderLimit; }

// Asks where the default route leads with the last switch on, the one the other ResolveDestination
// calls here leave off. An empty answer or "ISP" means there is no such queue; any other name
// means there is.
bool DocSpreadViews::HasSpreadOutQueue() const {
  const std::string spread = m_doc.ResolveDestination("DEFAULT", "", false, false, false, false, true);
  return !spread.empty() && spread != "ISP";
}

std::string DocSpreadViews::GetUnderlyingSymbol(const std::string &optionKey) {
  const Security *security = Find(optionKey);
  return security ? security->GetUnderlyingSymbol() : std::string();
}

// The price is the last trade as GetLastWithinSpread gives it, not the plain last that QuoteOf
// copies. Only the currency comes from QuoteOf, so dollars arrive as empty text and RateToUsd
// turns them into 1.
std::optional<ImportLegPrice> DocSpreadViews::FindLegPrice(const std::string &optionKey) {
  const Security *security = Find(optionKey);
  if (!security)
    return std::nullopt;
  const SpreadLegQuote quote = QuoteOf(*security);
  return ImportLegPrice{.price = security->GetLastWithinSpread(), .currency = quote.currency};
}

double DocSpreadViews::RateToUsd(const std::string &currency) { return GetCurrencyRateToUsd(currency); }

// The checker is handed out only while there is a credit session. Callers get null otherwise, even
// if a checker was supplied.
BatchCreditChecker *DocSpreadViews::Server() { return CreditSession() ? m_parts.credit : nullptr; }

void DocSpreadViews::SendCreditNotice(const std::string &text, const std::string &customer) {
  m_doc.SendNotice(
      {.text = text, .errorLevel = 1, .branch = m_doc.GetBranch(), .station = GetStationId(), .customer = customer});
}

// Without an id source the id is empty text, which a caller has to test for before using it.
std::string DocSpreadViews::MakeSpreadID() { return m_parts.ids ? m_parts.ids->MakeSpreadID() : std::string(); }

// The switches are stored as numbers, and any value but 0 is on. They are read at each call, so a
// change in the settings counts from the next call on.
SpreadTicketSettings DocSpreadViews::TicketSettings() {
  return {.confirmOrderTransmit = ReadSetting(kConfirmOrderTransmitRow) != 0,
          .suppressPriceWarning = ReadSetting(kSuppressPriceWarningRow) != 0,
          .blockWithNoLocateCode = ReadSetting(kBlockWithNoLocateCodeRow) != 0};
}

void DocSpreadViews::SendTicketNotice(const NoticeArgs &notice) { m_doc.SendNotice(notice); }

// Returns the names in the table's own order and drops the queue behind each one.
std::vector<std::string> DocSpreadViews::OptionRouteNames() {
  std::vector<std::string> names;
  for (const auto &[route, queue] : m_roles.appliers.Destinations().OptionRoutes())
    names.push_back(route);
  return names;
}

std::vector<std::string> DocSpreadViews::TicketCustomerChoices() { return m_roles.tables.customerChoices; }

// All the roles an import needs are this one object, so the ports must not outlive it.
ImportSendPorts DocSpreadViews::ImportPorts() {
  return ImportSendPorts{.station = *this,
                         .checks = *this,
                         .ids = *this,
                         .sends = *this,
                         .quotes = *this,
                         .engine = *this,
                         .underlyings = this};
}

void DocSpreadViews::SendNotice(const std::string &text, int level) {
  m_doc.SendNotice({.text = text, .errorLevel = level, .branch = m_doc.GetBranch()});
}

bool DocSpreadViews::DisallowAboveLimit() const { return m_parts.limits.disallowAboveLimit; }

std::string DocSpreadViews::DefaultOptionCustomer() const { return m_roles.settings.defaultOptionCustomer; }

bool DocSpreadViews::IsHouseDesk() const { return IsHouseDeskBranch(m_doc.GetBranch()); }

std::string FrameSpreadImport::GetBranch() { return m_doc.GetBranch(); }

// The right to every account is asked as the right to trade the empty account name.
bool FrameSpreadImport::CanTradeAllAccounts() { return m_doc.CanTradeAccount(""); }

std::optional<std::string> FrameSpreadImport::AskOpenFile(const std::string &) {
  // The platform has no file dialog yet: the workbook's path is asked as a
  // line; an empty answer is a cancel.
  std::string path;
  // A missing notifier and a dismissed prompt end the same way, as a cancel.
  if (!m_notifier || !m_notifier->AskLine("Open", "Excel workbook to import:", path))
    return std::nullopt;
  // Trimming comes before the empty test, so an answer of blanks alone is also a cancel, and
  // blanks around a pasted path do no harm.
  path = TrimmedCopy(path);
  if (path.empty())
    return std::nullopt;
  return path;
}

bool FrameSpreadImport::AskRange(std::string &firstCell, std::string &lastCell) {
  return m_range.AskExcelRange(firstCell, lastCell);
}

// A customer without a record cannot self-locate. The flag is the same one DocSpreadViews reports
// as needsLocate.
bool FrameSpreadImport::CanSelfLocate(const std::string &customer) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(customer);
  return record && record->selfLocate;
}

bool FrameSpreadImport::DefaultToLocated() { return ReadSetting(kBarDefaultToLocatedRow) != 0; }

// Takes all the valid spreads in one call, whereas SendSpread takes them one at a time, so the
// verdict is about the batch.
ImportCreditVerdict FrameSpreadImport::CheckCredit(const std::vector<SpreadData> &valid) {
  return CheckImportCredit(valid, m_views);
}

// The ports are made anew for each spread and live only for this call. They lead back to m_views,
// so an imported spread goes out through the same methods as a ticket's.
ImportSendResult FrameSpreadImport::SendSpread(const SpreadData &spread, bool located) {
  ImportSendPorts ports = m_views.ImportPorts();
  return SendImportedSpread(spread, located, ports);
}

} // namespace qel
