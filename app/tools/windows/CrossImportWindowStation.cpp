/*
 * Answers the cross import window's questions by passing each to the document role, spread ticket
 * view or order entry role that knows the answer. Most methods are a single call; the rest turn
 * foreign results into the import's own types, such as security facts into a quote or a credit
 * code into an answer. Symbols are looked up through Find and paths are asked through AskPath, so
 * the rules for empty input sit in those two. The object holds references to its sources and keeps
 * no results between calls.
 */
#include "app/tools/windows/CrossImportWindowStation.h"

#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/StockSecurity.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/DeskNotices.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CreditServerState.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/windows/StationSettingRows.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The source the import's securities are asked for under.
constexpr const char *kCrossImportSubscriber = "QEL";

// Blanks inside the path stay, as file names may hold them: "day 1.xlsx \r" becomes "day 1.xlsx".
// Text of nothing but blanks comes back empty, which AskPath takes as a cancel.
std::string CrossPathTrimmed(std::string text) {
  TrimText(text);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.pop_back();
  return text;
}

} // namespace

// Roles is copied, but it is a struct of references, so the document's roles and the spread view
// must outlive this object.
CrossImportWindowStation::CrossImportWindowStation(Roles roles, SpreadTicketWindowView &spreads, OrderEntryRoles entry)
    : m_roles(roles), m_spreads(spreads), m_entry(entry) {}

std::string CrossImportWindowStation::DefaultCustomer() {
  return m_roles.send.Transmission().GetDefaultCustomerForSymbol("", false);
}

std::string CrossImportWindowStation::GetBranch() { return m_roles.station.Branch(); }

bool CrossImportWindowStation::IsAccountStopped(const std::string &account) {
  return m_roles.checks.CheckAccountStopped(account);
}

std::optional<std::string> CrossImportWindowStation::FindOrAddCustomerAccount(const std::string &account) {
  const CustomerRecord *record = m_roles.customers.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  // A record without an account text of its own answers with the account that was asked for, so a
  // found customer does not turn into an empty name.
  return record->account.empty() ? account : record->account;
}

std::string CrossImportWindowStation::ResolveDestination(const std::string &route, const std::string &symbol) {
  return m_roles.appliers.Destinations().ResolveDestination(route, symbol, {});
}

Security *CrossImportWindowStation::Find(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // Null means either that there is no securities table or that the symbol is empty; an empty
  // symbol never reaches FindOrAdd. Callers must test the result.
  return securities && !symbol.empty() ? securities->FindOrAdd(symbol, kCrossImportSubscriber, 0, false) : nullptr;
}

// Called for its effect on the securities table; a symbol that cannot be looked up is passed over
// silently.
void CrossImportWindowStation::FindOrAddSecurity(const std::string &symbol) { static_cast<void>(Find(symbol)); }

// The lookup goes through FindOrAdd, so asking for a quote is not a pure read. The result is a
// copy of the values at this moment and does not follow later ticks.
std::optional<CrossImportQuote> CrossImportWindowStation::FindQuote(const std::string &symbol) {
  const Security *security = Find(symbol);
  if (!security)
    return std::nullopt;
  const SecurityFacts facts = QuoteFactsOf(*security);
  CrossImportQuote quote{.bid = facts.bid,
                         .ask = facts.ask,
                         .midpoint = facts.mid,
                         .last = facts.last,
                         .currency = security->GetCurrency(),
                         .stock = security->IsStock()};
  // The downcast below is valid only because IsStock was true; for other instruments the three
  // flags keep the defaults of CrossImportQuote.
  if (quote.stock) {
    // The stock quote's status bits 2, 3 and 4.
    const auto &stock = static_cast<const StockSecurity &>(*security);
    quote.shortSaleRestricted = stock.IsShortSaleUptickRequired();
    quote.tradingPaused = stock.IsVolatilityPause();
    quote.tradingHalted = stock.IsShortSalePause();
  }
  return quote;
}

double CrossImportWindowStation::RateToUsd(const std::string &currency) {
  return m_spreads.TicketChecks().GetCurrencyRateToUsd(currency);
}

bool CrossImportWindowStation::IsHouseDesk() { return IsHouseDeskBranch(m_roles.station.Branch()); }

BatchCreditChecker *CrossImportWindowStation::CreditServer() { return m_spreads.TicketCreditServer(); }

CrossImportCreditAnswer CrossImportWindowStation::CheckLocalCredit(const std::string &customer,
                                                                   const dov::CreditCheckBatch &batch) {
  std::string name;
  std::string reason;
  // The desk's codes are mapped to the import's: 3 becomes 0, 2 becomes -1, and any other code
  // becomes 1. The reason goes along in all three cases, while the name the check fills in is
  // dropped.
  switch (m_spreads.TicketLocalCredit().CheckCreditLimit(customer, batch, name, reason)) {
  case 3: // over the limit, or would be
    return {0, reason};
  case 2: // approaching it
    return {-1, reason};
  default:
    return {1, reason};
  }
}

void CrossImportWindowStation::ReportTarv6Down(const std::string &text) { m_roles.creditServer.ReportTarv6Down(text); }

// Unlike FindOrAddCustomerAccount, which yields just the account text, this returns the whole
// customer and asks the order entry's accounts for it.
std::optional<KtwCustomer> CrossImportWindowStation::FindOrAddCustomer(const std::string &account) {
  return m_entry.accounts.FindOrAddCustomer(account);
}

CrossImportIdentity CrossImportWindowStation::Identity() {
  // The trader and station come from the spread tickets' station, the firm and branch from the
  // document's station role.
  return {.trader = m_spreads.TicketStation().GetTraderId(),
          .station = m_spreads.TicketStation().GetStationId(),
          .firm = m_roles.station.Settings().firm,
          .branch = m_roles.station.Branch()};
}

bool CrossImportWindowStation::SendLegOrder(NewOrderRequest &request, const NewOrderArgs &args) {
  return m_entry.handOff.SendNewOrder(request, args);
}

void CrossImportWindowStation::SendNotice(const NoticeArgs &notice) {
  // The cast drops the send's result on purpose, so the caller does not learn whether the notice
  // went out.
  static_cast<void>(m_roles.notices.SendDeskNotice(notice));
}

int CrossImportWindowStation::ShowBox(const std::string &text, uint32_t kind) {
  UserNotifier *notifier = m_roles.station.Notifier();
  // With no notifier nothing is shown and the answer is kIdOk, whatever buttons the kind asked
  // for.
  return notifier ? notifier->MessageBox(text, "QEL", kind) : plat::kIdOk;
}

// The path is taken by value because it serves both ways: it carries the suggested text in and the
// user's answer out.
std::optional<std::string> CrossImportWindowStation::AskPath(const std::string &caption, const std::string &prompt,
                                                             std::string path) {
  // The platform has no file dialog yet: the path is asked as a line; an
  // empty answer is a cancel.
  UserNotifier *notifier = m_roles.station.Notifier();
  if (!notifier || !notifier->AskLine(caption, prompt, path))
    return std::nullopt;
  path = CrossPathTrimmed(std::move(path));
  if (path.empty())
    return std::nullopt;
  return path;
}

// The filter is ignored, since a typed line has no file list to narrow; the box starts empty.
std::optional<std::string> CrossImportWindowStation::AskOpenFile(const std::string &) {
  return AskPath("Open", "Excel workbook of crosses to import:", "");
}

std::optional<std::string> CrossImportWindowStation::AskSaveFile(const std::string &, const std::string &fileName) {
  // The proposed file name is the starting text, so the user can accept it as it stands.
  return AskPath("Save As", "New Excel sheet for crosses:", fileName);
}

// Read again on each call, so a changed setting counts from the next question on.
bool CrossImportWindowStation::ConfirmOrderTransmit() { return ReadSetting(kConfirmOrderTransmitRow) != 0; }

std::vector<std::pair<std::string, std::string>> CrossImportWindowStation::RouteTable() {
  const auto &routes = m_roles.appliers.Destinations().StockRoutes();
  // The pairs are copied in the table's own order, so the caller's list does not change with the
  // table.
  return {routes.begin(), routes.end()};
}

} // namespace qel
