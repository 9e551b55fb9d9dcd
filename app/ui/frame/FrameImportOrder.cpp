/*
 * Answers the order import window by handing its questions to the document, the spread ticket
 * view, the quotes and the settings. Row checks ask for customers, routes and prices first;
 * sending then goes through SendImportedOrder into the document's own send path. Boxes and the
 * file question go through an optional notifier, and the range question through an optional
 * callback. Lookups that find nothing answer with an empty optional or a zero price, so callers
 * have to test for those.
 */
#include "app/ui/frame/FrameImportOrder.h"
#include "app/foundation/DocumentSettingsValue.h"

#include "app/document/BarDoc.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/QvrBranch.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/ui/frame/FrameSettings.h"
#include "platform/ui/kernel/Prompt.h"

#include <utility>

namespace qel {

namespace {

// The source the import's securities are asked for under.
constexpr const char *kImportOrderSubscriber = "QEL";

} // namespace

FrameImportOrder::FrameImportOrder(CBarDoc &doc, const FrameDocumentRoles &roles, SpreadTicketWindowView &spreads,
                                   RangeQuestion askRange, UserNotifier *notifier)
    : m_doc(doc), m_roles(roles), m_spreads(spreads), m_askRange(std::move(askRange)), m_notifier(notifier) {}

std::string FrameImportOrder::DefaultCustomer() { return m_doc.GetDefaultCustomerForSymbol("", false); }

std::string FrameImportOrder::DefaultOptionCustomer() { return m_roles.settings.defaultOptionCustomer; }

std::optional<ImportCustomer> FrameImportOrder::FindCustomer(const std::string &customer) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(customer);
  if (!record)
    return std::nullopt;
  // A record without an account gives back the text that was looked up, so the caller still has a
  // name to put on the order.
  return ImportCustomer{record->account.empty() ? customer : record->account, record->selfLocate};
}

std::string FrameImportOrder::ResolveDestination(const std::string &route, const std::string &symbol, bool option) {
  return m_doc.ResolveDestination(route, symbol, option, false, false, false, false);
}

bool FrameImportOrder::IsUsdQuoted(const std::string &currency) { return m_doc.IsKnownFxPair(currency); }

bool FrameImportOrder::MayTradeOptions() { return m_spreads.TicketStation().MayTradeOptions(); }

char FrameImportOrder::GetOpenCloseIndicator(const std::string &customer, const std::string &instruction,
                                             int32_t quantity, const std::string &symbol) {
  return m_spreads.TicketEngine().GetAutoOpenClose(customer, instruction, quantity, symbol);
}

// Prices a row in dollars from the security's quote. Zero means that no price is known: no
// securities, an empty symbol, no security or no usable quote.
double FrameImportOrder::DollarPrice(const ImportOrderRow &row) {
  Securities *securities = m_roles.quotes.GetSecurities();
  const Security *security = securities && !row.lookupSymbol.empty()
                                 ? securities->FindOrAdd(row.lookupSymbol, kImportOrderSubscriber, 0, false)
                                 : nullptr;
  if (!security)
    return 0;
  const SecurityFacts facts = QuoteFactsOf(*security);
  double price = facts.last;
  // The mid stands in only when there is no last price and both sides are quoted. With last 0, bid
  // 10 and ask 0 the price stays 0, as half a quote gives no fair middle.
  if (price == 0 && facts.bid > 0 && facts.ask > 0)
    price = facts.mid;
  const std::string currency = security->GetCurrency();
  // A security without a currency counts as quoted in dollars. Otherwise the rate multiplies the
  // price: 20 at a rate of 1.10 gives 22.
  if (currency.empty() || currency == "USD")
    return price;
  return price * m_spreads.TicketChecks().GetCurrencyRateToUsd(currency);
}

std::string FrameImportOrder::ResolveRowDestination(const ImportOrderRow &row) {
  // Uses the row's lookup symbol, as DollarPrice does, and always resolves as a non-option.
  return ResolveDestination(row.route, row.lookupSymbol, false);
}

std::string FrameImportOrder::GetBranch() { return m_doc.GetBranch(); }

bool FrameImportOrder::CanTradeEmptyAccount() { return m_doc.CanTradeAccount(""); }

bool FrameImportOrder::IsQvrBranch() { return CompareQvrBranch(m_doc.GetBranch()); }

// Only the value 1 turns this on, while ConfirmOrderTransmit takes any value but 0. A stored 2 is
// therefore off here and on there.
bool FrameImportOrder::DefaultToLocated() { return ReadSetting(kBarDefaultToLocatedRow) == 1; }

bool FrameImportOrder::ConfirmOrderTransmit() { return ReadSetting(kConfirmOrderTransmitRow) != 0; }

bool FrameImportOrder::IsTarv6Available() { return m_spreads.TicketSends().IsTarv6Available(); }

void FrameImportOrder::ReportTarv6Down(const std::string &text) { m_doc.ReportTarv6Down(text); }

std::optional<std::string> FrameImportOrder::AskOpenFile(const std::string &) {
  // The platform has no file dialog yet: the path is asked as a line; an
  // empty answer is a cancel.
  std::string path;
  if (!m_notifier || !m_notifier->AskLine("Open", "Workbook of orders to import:", path))
    return std::nullopt;
  // Trimming comes before the empty test, so an answer of blanks alone is a cancel too.
  path = TrimmedCopy(path);
  if (path.empty())
    return std::nullopt;
  return path;
}

bool FrameImportOrder::AskRange(std::string &firstCell, std::string &lastCell) {
  // Without a callback the answer is false and both cells stay as the caller passed them.
  return m_askRange && m_askRange(firstCell, lastCell);
}

BatchCreditChecker *FrameImportOrder::CreditServer() { return m_spreads.TicketCreditServer(); }

SpreadLocalCredit &FrameImportOrder::LocalCredit() { return m_spreads.TicketLocalCredit(); }

std::string FrameImportOrder::Station() { return m_spreads.TicketStation().GetStationId(); }

ImportSendIdentity FrameImportOrder::Identity() {
  return {.trader = m_spreads.TicketStation().GetTraderId(), .firm = m_roles.settings.firm};
}

std::optional<ImportSendCustomer> FrameImportOrder::FindSendCustomer(const std::string &account) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  return ImportSendCustomer{
      .typeLetter = record->capacity, .deliverTo = record->clearingFirm, .selfLocate = record->selfLocate};
}

void FrameImportOrder::FindOrAddSecurity(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // The returned security is dropped on purpose: the call is made for its effect on the
  // securities, under the same source name as in DollarPrice.
  if (securities && !symbol.empty())
    static_cast<void>(securities->FindOrAdd(symbol, kImportOrderSubscriber, 0, false));
}

bool FrameImportOrder::SendImportedOrder(NewOrderRequest &request, const NewOrderArgs &args) {
  return m_doc.SendNewOrder(&request, args);
}

int FrameImportOrder::MessageBox(const std::string &text, const std::string &caption, uint32_t kind) {
  // Without a notifier no box is shown and the caller gets the OK answer at once.
  return m_notifier ? m_notifier->MessageBox(text, caption, kind) : plat::kIdOk;
}

void FrameImportOrder::SendNotice(const NoticeArgs &notice) { m_doc.SendNotice(notice); }

} // namespace qel
