/*
 * Serves the cross tickets with settings, routes, securities, quotes, customer facts and the
 * sending of legs. Requests are shared out among the document, its roles and the links to the
 * spread tickets, the order entry and the order bar. A ticket typically resolves its security and
 * route here, reads the quote and the customer, and then hands each leg to SendLeg. That call
 * chooses between a new order and a child of a parent order. The linked objects are used on nearly
 * every call, so they must outlive this one.
 */
#include "app/ui/frame/FrameCrossTickets.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/StockSecurity.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/trading/windows/OptionSymbolEntry.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/windows/StationSettingRows.h"

namespace qel {

namespace {

// The text of the credit-limit gate of the tickets' sends.
constexpr const char *kCrossTarv6DownText = "Tarv6 connection is down.  Order not allowed.";

// A template so that one body serves both the stock and the option route maps. It copies the
// entries in the map's own order, so the ticket's list stays as it was if the map changes later.
template <typename Map> std::vector<CrossRoute> CrossRoutesOf(const Map &routes) {
  std::vector<CrossRoute> out;
  for (const auto &[name, destination] : routes)
    out.push_back({.name = name, .destination = destination});
  return out;
}

} // namespace

FrameCrossTickets::FrameCrossTickets(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                                     Links links)
    : m_services(services), m_doc(doc), m_roles(roles), m_links(std::move(links)) {}

CrossTicketSettings FrameCrossTickets::Settings() {
  // Read afresh at every clear and send: the settings pages may change them.
  const DocumentSettings &document = m_roles.settings;
  // Designated initializers must stand in the order the fields are declared in, so a new setting
  // goes at its field's place. Most stored numbers become flags, with anything but 0 as true,
  // while optionOpenClose and cbsxGiveUp pass on the number itself.
  return {.defaultCustomer = document.defaultCustomer,
          .defaultOptionCustomer = m_roles.settings.defaultOptionCustomer,
          .optionOpenClose = ReadSetting(kCrossOptionOpenCloseRow),
          .firm = document.firm,
          .defaultToLocated = ReadSetting(kBarDefaultToLocatedRow) != 0,
          .confirmOrderTransmit = ReadSetting(kConfirmOrderTransmitRow) != 0,
          .leaveQuantityEnabled = ReadSetting(kLeaveQuantityEnabledRow) != 0,
          .leavePriceEnabled = ReadSetting(kLeavePriceEnabledRow) != 0,
          .cbsxGiveUp = ReadSetting(kCbsxGiveUpRow)};
}

std::string FrameCrossTickets::GetBranch() { return m_doc.GetBranch(); }

bool FrameCrossTickets::CanTradeAccount(const std::string &account) { return m_doc.CanTradeAccount(account); }

std::string FrameCrossTickets::TraderId() { return m_links.spreads.TicketStation().GetTraderId(); }

std::string FrameCrossTickets::StationId() { return m_links.spreads.TicketStation().GetStationId(); }

bool FrameCrossTickets::MayTradeOptions() { return m_links.spreads.TicketStation().MayTradeOptions(); }

std::vector<std::string> FrameCrossTickets::CustomerAccounts() { return m_roles.tables.customerChoices; }

// The order bar is reached through an optional callback; when none is set the call does nothing.
void FrameCrossTickets::EnableOrderBar(bool enable) {
  if (m_links.enableOrderBar)
    m_links.enableOrderBar(enable);
}

void FrameCrossTickets::WriteBackCbsxGiveUp() {
  // The test is on the optional and not on the number, so a value of 0 is written back too. When
  // the checked read gives no value, the stored setting is left untouched.
  if (const std::optional<int32_t> value = ReadCheckedSetting(kCbsxGiveUpRow))
    WriteSetting(kCbsxGiveUpRow, *value);
}

std::vector<CrossRoute> FrameCrossTickets::StockRoutes() {
  return CrossRoutesOf(m_roles.appliers.Destinations().StockRoutes());
}

std::vector<CrossRoute> FrameCrossTickets::OptionRoutes() {
  return CrossRoutesOf(m_roles.appliers.Destinations().OptionRoutes());
}

// An option's route is resolved by the spread tickets' checks and a stock's by the order entry's
// routes, so the caller's flag decides which rules apply.
std::string FrameCrossTickets::ResolveDestination(const std::string &route, const std::string &symbol, bool option) {
  return option ? m_links.spreads.TicketChecks().ResolveDestination(route, symbol)
                : m_links.entry.routes.ResolveDestination(route, symbol);
}

// Kind 0 lets the collection tell a stock from an option by its symbol.
Security *FrameCrossTickets::FindOrAddSecurity(const std::string &symbol, bool /*option*/,
                                               const std::string &requester) {
  Securities *securities = m_roles.quotes.GetSecurities();
  return securities ? securities->FindOrAdd(symbol, requester.c_str(), 0, false) : nullptr;
}

Security *FrameCrossTickets::SecurityAt(int64_t index) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // The index comes in signed and is checked at both ends before the cast. With three securities,
  // 0 to 2 return an entry, while -1 and 3 return null.
  if (!securities || index < 0 || static_cast<size_t>(index) >= securities->MainList().size())
    return nullptr;
  return securities->MainList()[static_cast<size_t>(index)];
}

CrossQuote FrameCrossTickets::QuoteOf(Security &security) {
  const SecurityFacts facts = QuoteFactsOf(security);
  CrossQuote quote{.stock = security.IsStock(),
                   .bid = facts.bid,
                   .ask = facts.ask,
                   .midpoint = facts.mid,
                   .last = facts.last,
                   .netChange = security.GetNetChange(),
                   .tickDirection = security.GetTickDirection(),
                   .quoteText = security.FormatQuoteLine(),
                   .expiryDay = security.GetExpiryDay()};
  // The cast is null for anything but a stock, whose two flags are then left at their defaults.
  // For a stock, either kind of pause sets the one paused flag, so the ticket cannot tell which of
  // them it was.
  if (const auto *stock = dynamic_cast<const StockSecurity *>(&security)) {
    quote.shortSaleRestricted = stock->IsShortSaleUptickRequired();
    quote.paused = stock->IsVolatilityPause() || stock->IsShortSalePause();
  }
  return quote;
}

// A missing stock processor counts as not connected, so callers need no null test of their own.
bool FrameCrossTickets::IsStockFeedConnected() {
  CStockQuoteProcessor *stock = m_roles.quotes.Stock();
  return stock && stock->IsConnected();
}

void FrameCrossTickets::SetCurrentSecurity(const std::string &symbol) {
  m_links.entry.accounts.SetCurrentSecurity(symbol);
}

void FrameCrossTickets::AddToSymbolHistory(const std::string &symbol) {
  m_links.entry.accounts.AddToSymbolHistory(symbol);
}

bool FrameCrossTickets::CheckAccountStopped(const std::string &account) {
  return m_links.spreads.TicketChecks().CheckAccountStopped(account);
}

// Hands out copies of three customer facts, so the ticket keeps no pointer into the customer
// table. An empty optional means that no customer could be found or added.
std::optional<CrossCustomer> FrameCrossTickets::FindOrAddCustomer(const std::string &account) {
  const auto facts = m_links.spreads.TicketChecks().FindOrAddKtwCustomer(account);
  if (!facts)
    return std::nullopt;
  return CrossCustomer{.rule80a = facts->rule80a, .firm = facts->firm, .selfLocate = facts->needsLocate};
}

// Returns the character from the spread engine's GetAutoOpenClose unchanged. The result is
// therefore an open/close answer for this account, side, quantity and symbol, not a yes or no on
// credit.
char FrameCrossTickets::CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                                               const std::string &symbol) {
  return m_links.spreads.TicketEngine().GetAutoOpenClose(account, side, quantity, symbol);
}

SpreadLocalCredit &FrameCrossTickets::LocalCredit() { return m_links.spreads.TicketLocalCredit(); }

bool FrameCrossTickets::IsTarv6Available() { return m_links.spreads.TicketSends().IsTarv6Available(); }

void FrameCrossTickets::ReportTarv6Down() { m_links.spreads.TicketSends().ReportTarv6Down(kCrossTarv6DownText); }

void FrameCrossTickets::SendNotice(const NoticeArgs &notice) { m_links.spreads.SendTicketNotice(notice); }

bool FrameCrossTickets::AskQvrInformation(NewOrderRequest &request, std::string &source, std::string &time) {
  return m_links.entry.handOff.AskQvrInformation(request, source, time);
}

bool FrameCrossTickets::SendLeg(NewOrderRequest &request, const CrossLegSend &leg) {
  // With no parent the leg goes out as an order of its own, and only this path carries the quote
  // information's time and source.
  if (!leg.parent)
    return m_links.entry.handOff.SendNewOrder(
        request, {.route = leg.destination, .infoTime = leg.infoTime, .infoSource = leg.infoSource});
  // A leg of a parent order goes as its child, carrying the cross's group.
  SlaveOrderParams params;
  // Quantity, price text, ping id and the other items are copied from the request, so they must be
  // set before the leg is sent. The route comes from the leg.
  params.quantity = request.GetQuantity();
  params.priceText = request.GetPriceText();
  params.route = leg.destination;
  // A child leg is a DAY order whatever the request says, since the request's time in force is not
  // read here.
  params.timeInForce = "DAY";
  params.cross = true;
  params.gText = request.GetPingID();
  params.freeText = request.GetOtherItems();
  // A null child means the parent made no order, which is reported as a failed send.
  return leg.parent->SendNewSlaveOrder(params) != nullptr;
}

std::optional<std::string> FrameCrossTickets::AskOptionSymbol(plat::WindowId owner) {
  COptionSymbolEntry entry(m_services, m_links.kit, false);
  // DoModal returns only once the dialog has closed, so the local entry object outlives its
  // window. Any result but OK gives an empty optional. After OK the text is returned as it stands,
  // with no test here for an empty symbol.
  if (entry.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return entry.m_strOptionSymbol;
}

} // namespace qel
