/*
 * Answers the order import's questions by passing each one on to the document role that holds the
 * fact, and keeps nothing of an import itself. The row checks ask about customers, destinations
 * and open or close; the credit check asks for dollar prices; the orders leave through the order
 * bar's send path. Pricing a row and asking for its security use one subscriber name. Boxes and
 * the file question go through the station's notifier, which is fetched at each use because there
 * may be none.
 */
#include "app/trading/windows/ImportOrderWindowStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/QvrBranch.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/RouterRecords.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/ImportSpreadCredit.h"
#include "app/ui/context/OrderEntryView.h"
#include "platform/ui/kernel/Prompt.h"

#include <utility>

namespace qel {

namespace {

// The source the import's securities are asked for under.
constexpr const char *kImportOrderSubscriber = "QEL";

} // namespace

// The roles in Spreads are references, so what they refer to must outlive this station.
ImportOrderWindowStation::ImportOrderWindowStation(const StockTicketRoles &roles, const OrderEntryRoles &orders,
                                                   Spreads spreads, RangeQuestion askRange)
    : m_roles(roles), m_orders(orders), m_spreads(spreads), m_askRange(std::move(askRange)) {}

// Asked with an empty symbol, so a row without a customer gets the same default whatever it
// trades.
std::string ImportOrderWindowStation::DefaultCustomer() {
  return m_roles.send.Transmission().GetDefaultCustomerForSymbol("", false);
}

std::string ImportOrderWindowStation::DefaultOptionCustomer() {
  return m_roles.station.Settings().defaultOptionCustomer;
}

// The record's own account replaces the text the row gave; a record with an empty account leaves
// that text as it was. Without a record the answer is none, not an empty customer.
std::optional<ImportCustomer> ImportOrderWindowStation::FindCustomer(const std::string &customer) {
  const CustomerRecord *record = m_roles.appliers.FindOrAddKtwCustomer(customer);
  if (!record)
    return std::nullopt;
  return ImportCustomer{record->account.empty() ? customer : record->account, record->selfLocate};
}

std::string ImportOrderWindowStation::ResolveDestination(const std::string &route, const std::string &symbol,
                                                         bool option) {
  return m_roles.appliers.Appliers().Destinations().ResolveDestination(route, symbol,
                                                                       {option, false, false, false, false});
}

bool ImportOrderWindowStation::IsUsdQuoted(const std::string &currency) {
  return m_roles.station.IsKnownFxPair(currency);
}

bool ImportOrderWindowStation::MayTradeOptions() { return m_spreads.station.MayTradeOptions(); }

char ImportOrderWindowStation::GetOpenCloseIndicator(const std::string &customer, const std::string &instruction,
                                                     int32_t quantity, const std::string &symbol) {
  return m_spreads.engine.GetAutoOpenClose(customer, instruction, quantity, symbol);
}

// Worth of one unit of the row's security in dollars: the last price, else the mid, times the
// currency's rate. A price of 10 at a rate of 1.1 gives 11. The answer is 0 when the row has no
// lookup symbol or no security is found.
double ImportOrderWindowStation::DollarPrice(const ImportOrderRow &row) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // FindOrAdd may add the security here, so pricing a row can also be the first request for it.
  const Security *security = securities && !row.lookupSymbol.empty()
                                 ? securities->FindOrAdd(row.lookupSymbol, kImportOrderSubscriber, 0, false)
                                 : nullptr;
  if (!security)
    return 0;
  const SecurityFacts facts = QuoteFactsOf(*security);
  double price = facts.last;
  // The mid counts only when both sides are quoted: with no last price, a bid of 9 and an ask of 0
  // leave the price at 0.
  if (price == 0 && facts.bid > 0 && facts.ask > 0)
    price = facts.mid;
  const std::string currency = security->GetCurrency();
  // A security without a currency is taken as quoted in dollars, so no rate is asked for.
  if (currency.empty() || currency == "USD")
    return price;
  return price * m_spreads.credit.RateToUsd(currency);
}

// Resolved by the lookup symbol and always as a non-option, unlike the row checks' call, which
// passes its own option flag.
std::string ImportOrderWindowStation::ResolveRowDestination(const ImportOrderRow &row) {
  return ResolveDestination(row.route, row.lookupSymbol, false);
}

std::string ImportOrderWindowStation::GetBranch() { return m_orders.accounts.GetBranch(); }

bool ImportOrderWindowStation::CanTradeEmptyAccount() { return m_orders.accounts.CanTradeAccount(""); }

bool ImportOrderWindowStation::IsQvrBranch() { return CompareQvrBranch(m_orders.accounts.GetBranch()); }

// Only a stored 1 turns this on, while the confirmation below is on for any value but 0: a 2 would
// confirm but not locate.
bool ImportOrderWindowStation::DefaultToLocated() { return ReadSetting(kStockTicketDefaultToLocatedRow) == 1; }

bool ImportOrderWindowStation::ConfirmOrderTransmit() { return ReadSetting(kStockTicketConfirmTransmitRow) != 0; }

bool ImportOrderWindowStation::IsTarv6Available() { return m_spreads.sends.IsTarv6Available(); }

void ImportOrderWindowStation::ReportTarv6Down(const std::string &text) { m_orders.checks.ReportTarv6Down(text); }

// The filter is ignored, since a typed path has no list to narrow.
std::optional<std::string> ImportOrderWindowStation::AskOpenFile(const std::string &) {
  // The platform has no file dialog yet: the path is asked as a line; an
  // empty answer is a cancel.
  std::string path;
  UserNotifier *notifier = m_roles.station.Notifier();
  if (!notifier || !notifier->AskLine("Open", "Workbook of orders to import:", path))
    return std::nullopt;
  // Trimmed before the test for empty, so a line of blanks is a cancel too.
  path = TrimmedCopy(path);
  if (path.empty())
    return std::nullopt;
  return path;
}

// Calling an empty std::function throws, so a station built without the question answers as if the
// user had cancelled.
bool ImportOrderWindowStation::AskRange(std::string &firstCell, std::string &lastCell) {
  return m_askRange && m_askRange(firstCell, lastCell);
}

BatchCreditChecker *ImportOrderWindowStation::CreditServer() { return m_spreads.credit.Server(); }

SpreadLocalCredit &ImportOrderWindowStation::LocalCredit() { return m_spreads.credit.Local(); }

std::string ImportOrderWindowStation::Station() { return m_spreads.station.GetStationId(); }

ImportSendIdentity ImportOrderWindowStation::Identity() {
  return {.trader = m_spreads.station.GetTraderId(), .firm = m_roles.station.Settings().firm};
}

// Same lookup as FindCustomer, but asked by account and answering with what an order carries:
// capacity, clearing firm and self-locate.
std::optional<ImportSendCustomer> ImportOrderWindowStation::FindSendCustomer(const std::string &account) {
  const CustomerRecord *record = m_roles.appliers.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  return ImportSendCustomer{
      .typeLetter = record->capacity, .deliverTo = record->clearingFirm, .selfLocate = record->selfLocate};
}

// Called for its effect alone, so the security returned is dropped on purpose.
void ImportOrderWindowStation::FindOrAddSecurity(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  if (securities && !symbol.empty())
    static_cast<void>(securities->FindOrAdd(symbol, kImportOrderSubscriber, 0, false));
}

bool ImportOrderWindowStation::SendImportedOrder(NewOrderRequest &request, const NewOrderArgs &args) {
  return m_orders.handOff.SendNewOrder(request, args);
}

// Without a notifier the answer is OK whatever buttons were asked for, so a caller goes on as if
// the box had been closed with OK.
int ImportOrderWindowStation::MessageBox(const std::string &text, const std::string &caption, uint32_t kind) {
  UserNotifier *notifier = m_roles.station.Notifier();
  return notifier ? notifier->MessageBox(text, caption, kind) : plat::kIdOk;
}

void ImportOrderWindowStation::SendNotice(const NoticeArgs &notice) { m_roles.send.Host().SendNotice(notice); }

} // namespace qel
