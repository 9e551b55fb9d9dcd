/*
 * Gives the import of crosses from a workbook what it needs from the station: customers, quotes,
 * credit checks, routes, order sending and prompts. Most calls go straight to the document, the
 * spread ticket view or the order entry roles, while quotes, credit answers and file paths are
 * converted here into the import's own forms. Lookups that find nothing return an empty optional
 * instead of raising an error. No results are cached, so each call reads the station's present
 * state.
 */
#include "app/ui/frame/FrameCrossImport.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/StockSecurity.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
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

// Takes off any blanks, tabs and carriage returns still at the end after TrimText. An answer made
// only of these becomes empty, which AskPath relies on to see a cancel.
std::string CrossPathTrimmed(std::string text) {
  TrimText(text);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.pop_back();
  return text;
}

} // namespace

FrameCrossImport::FrameCrossImport(CBarDoc &doc, const FrameDocumentRoles &roles, SpreadTicketWindowView &spreads,
                                   OrderEntryRoles entry, UserNotifier *notifier)
    : m_doc(doc), m_roles(roles), m_spreads(spreads), m_entry(entry), m_notifier(notifier) {}

std::string FrameCrossImport::DefaultCustomer() { return m_doc.GetDefaultCustomerForSymbol("", false); }

std::string FrameCrossImport::GetBranch() { return m_doc.GetBranch(); }

bool FrameCrossImport::IsAccountStopped(const std::string &account) { return m_doc.CheckAccountStopped(account); }

std::optional<std::string> FrameCrossImport::FindOrAddCustomerAccount(const std::string &account) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  // The record's own account is preferred, so the result can differ from the text passed in. A
  // record with an empty account gives back the input.
  return record->account.empty() ? account : record->account;
}

std::string FrameCrossImport::ResolveDestination(const std::string &route, const std::string &symbol) {
  return m_doc.ResolveDestination(route, symbol, false, false, false, false, false);
}

// Shared by FindOrAddSecurity and FindQuote, so asking for a quote can also add the symbol to the
// collection. Returns null for an empty symbol or while there is no collection.
Security *FrameCrossImport::Find(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  return securities && !symbol.empty() ? securities->FindOrAdd(symbol, kCrossImportSubscriber, 0, false) : nullptr;
}

void FrameCrossImport::FindOrAddSecurity(const std::string &symbol) { static_cast<void>(Find(symbol)); }

std::optional<CrossImportQuote> FrameCrossImport::FindQuote(const std::string &symbol) {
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
  // IsStock() is what makes the static_cast below valid, so the cast must stay inside this test.
  // For other securities the three flags keep their defaults.
  if (quote.stock) {
    // The stock quote's status bits 2, 3 and 4.
    const auto &stock = static_cast<const StockSecurity &>(*security);
    quote.shortSaleRestricted = stock.IsShortSaleUptickRequired();
    quote.tradingPaused = stock.IsVolatilityPause();
    quote.tradingHalted = stock.IsShortSalePause();
  }
  return quote;
}

double FrameCrossImport::RateToUsd(const std::string &currency) {
  return m_spreads.TicketChecks().GetCurrencyRateToUsd(currency);
}

bool FrameCrossImport::IsHouseDesk() { return IsHouseDeskBranch(m_doc.GetBranch()); }

BatchCreditChecker *FrameCrossImport::CreditServer() { return m_spreads.TicketCreditServer(); }

CrossImportCreditAnswer FrameCrossImport::CheckLocalCredit(const std::string &customer,
                                                           const dov::CreditCheckBatch &batch) {
  std::string name;
  std::string reason;
  // Turns the check's code into the import's answer: 3 gives 0, 2 gives -1, and any other code
  // gives 1. The reason text goes along in all three cases, while the name the check fills in is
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

void FrameCrossImport::ReportTarv6Down(const std::string &text) { m_doc.ReportTarv6Down(text); }

std::optional<KtwCustomer> FrameCrossImport::FindOrAddCustomer(const std::string &account) {
  return m_entry.accounts.FindOrAddCustomer(account);
}

CrossImportIdentity FrameCrossImport::Identity() {
  return {.trader = m_spreads.TicketStation().GetTraderId(),
          .station = m_spreads.TicketStation().GetStationId(),
          .firm = m_roles.settings.firm,
          .branch = m_doc.GetBranch()};
}

// The request is passed by reference, so the hand-off works on the caller's object and not on a
// copy.
bool FrameCrossImport::SendLegOrder(NewOrderRequest &request, const NewOrderArgs &args) {
  return m_entry.handOff.SendNewOrder(request, args);
}

void FrameCrossImport::SendNotice(const NoticeArgs &notice) { m_doc.SendNotice(notice); }

// Without a notifier nothing is shown and the answer is OK, so a caller that asks a question must
// expect kIdOk even where its box has other buttons.
int FrameCrossImport::ShowBox(const std::string &text, uint32_t kind) {
  return m_notifier ? m_notifier->MessageBox(text, "QEL", kind) : plat::kIdOk;
}

std::optional<std::string> FrameCrossImport::AskPath(const std::string &caption, const std::string &prompt,
                                                     std::string path) {
  // The platform has no file dialog yet: the path is asked as a line; an
  // empty answer is a cancel.
  if (!m_notifier || !m_notifier->AskLine(caption, prompt, path))
    return std::nullopt;
  // Trimming comes before the empty test, so that an answer of blanks alone counts as a cancel and
  // is not taken for a file name.
  path = CrossPathTrimmed(std::move(path));
  if (path.empty())
    return std::nullopt;
  return path;
}

// The line starts empty, and the argument is not used.
std::optional<std::string> FrameCrossImport::AskOpenFile(const std::string &) {
  return AskPath("Open", "Excel workbook of crosses to import:", "");
}

// The suggested file name is the line's starting text, so accepting it unchanged returns that name
// with no folder added. The first argument is not used.
std::optional<std::string> FrameCrossImport::AskSaveFile(const std::string &, const std::string &fileName) {
  return AskPath("Save As", "New Excel sheet for crosses:", fileName);
}

bool FrameCrossImport::ConfirmOrderTransmit() { return ReadSetting(kConfirmOrderTransmitRow) != 0; }

// Returns a copy of the stock routes as name and destination pairs. Later changes to the routes do
// not reach a table already handed out, and option routes are not part of it.
std::vector<std::pair<std::string, std::string>> FrameCrossImport::RouteTable() {
  const auto &routes = m_roles.appliers.Destinations().StockRoutes();
  return {routes.begin(), routes.end()};
}

} // namespace qel
