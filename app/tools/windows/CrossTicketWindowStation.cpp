/*
 * Answers the small roles the cross tickets ask for by passing their questions on to the
 * document's roles, the spread ticket's views and the order entry roles, and turning the answers
 * into the tickets' own structs. It holds only the references and pointers handed to the
 * constructor and caches no answers. The securities, the customer list and the order bar may be
 * absent, and the answers then fall back to null, empty or no action. A leg leaves either as a
 * plain new order or as a child of its parent order, decided in SendLeg.
 */
#include "app/tools/windows/CrossTicketWindowStation.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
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
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/windows/StationSettingRows.h"

namespace qel {

namespace {

// The text of the credit-limit gate of the tickets' sends.
constexpr const char *kCrossTarv6DownText = "Tarv6 connection is down.  Order not allowed.";

// Copies a route map into a list in the map's own iteration order; the tickets sort the names
// themselves when they fill the route box. The list holds its own strings, so a later change of
// the route tables does not reach it.
template <typename Map> std::vector<CrossRoute> CrossRoutesOf(const Map &routes) {
  std::vector<CrossRoute> out;
  for (const auto &[name, destination] : routes)
    out.push_back({.name = name, .destination = destination});
  return out;
}

} // namespace

// What roles and links refer to is kept but not owned, so the modules behind them must outlive
// this object.
CrossTicketWindowStation::CrossTicketWindowStation(plat::WindowServices &services, Roles roles, Links links)
    : m_services(services), m_roles(roles), m_links(std::move(links)) {}

CrossTicketSettings CrossTicketWindowStation::Settings() {
  // Read afresh at every clear and send: the settings pages may change them.
  const DocumentSettings &document = m_roles.station.Settings();
  // The customers and the firm come from the document's settings, the rest from the setting rows.
  // A flag row counts as on for any value but 0, while the give-up stays a number.
  return {.defaultCustomer = document.defaultCustomer,
          .defaultOptionCustomer = document.defaultOptionCustomer,
          .optionOpenClose = ReadSetting(kCrossOptionOpenCloseRow),
          .firm = document.firm,
          .defaultToLocated = ReadSetting(kBarDefaultToLocatedRow) != 0,
          .confirmOrderTransmit = ReadSetting(kConfirmOrderTransmitRow) != 0,
          .leaveQuantityEnabled = ReadSetting(kLeaveQuantityEnabledRow) != 0,
          .leavePriceEnabled = ReadSetting(kLeavePriceEnabledRow) != 0,
          .cbsxGiveUp = ReadSetting(kCbsxGiveUpRow)};
}

std::string CrossTicketWindowStation::GetBranch() { return m_roles.station.Branch(); }

bool CrossTicketWindowStation::CanTradeAccount(const std::string &account) {
  return m_roles.rights.CanTradeAccount(account);
}

// The ids and the option permission come from the spread ticket's station, so both kinds of ticket
// trade under the same ids.
std::string CrossTicketWindowStation::TraderId() { return m_links.spreads.TicketStation().GetTraderId(); }

std::string CrossTicketWindowStation::StationId() { return m_links.spreads.TicketStation().GetStationId(); }

bool CrossTicketWindowStation::MayTradeOptions() { return m_links.spreads.TicketStation().MayTradeOptions(); }

std::vector<std::string> CrossTicketWindowStation::CustomerAccounts() {
  // Without a customer list the boxes offer nothing, but an account can still be typed.
  return m_roles.choices ? m_roles.choices->GetCustomerChoices() : std::vector<std::string>{};
}

void CrossTicketWindowStation::EnableOrderBar(bool enable) {
  if (m_links.bar)
    m_links.bar->EnableOrderBar(enable);
}

void CrossTicketWindowStation::WriteBackCbsxGiveUp() {
  if (const std::optional<int32_t> value = ReadCheckedSetting(kCbsxGiveUpRow))
    WriteSetting(kCbsxGiveUpRow, *value);
}

std::vector<CrossRoute> CrossTicketWindowStation::StockRoutes() {
  return CrossRoutesOf(m_roles.appliers.Destinations().StockRoutes());
}

std::vector<CrossRoute> CrossTicketWindowStation::OptionRoutes() {
  return CrossRoutesOf(m_roles.appliers.Destinations().OptionRoutes());
}

std::string CrossTicketWindowStation::ResolveDestination(const std::string &route, const std::string &symbol,
                                                         bool option) {
  // Options resolve through the spread ticket's checks and stocks through the order entry's
  // routes. The flag alone decides, so the caller must pass the one that fits the symbol.
  return option ? m_links.spreads.TicketChecks().ResolveDestination(route, symbol)
                : m_links.entry.routes.ResolveDestination(route, symbol);
}

// Kind 0 lets the collection tell a stock from an option by its symbol.
Security *CrossTicketWindowStation::FindOrAddSecurity(const std::string &symbol, bool /*option*/,
                                                      const std::string &requester) {
  // Without a collection the ticket gets null, the same answer as for a symbol that cannot be
  // added, and shows no quote.
  Securities *securities = m_roles.quotes.GetSecurities();
  return securities ? securities->FindOrAdd(symbol, requester.c_str(), 0, false) : nullptr;
}

Security *CrossTicketWindowStation::SecurityAt(int64_t index) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // The index comes from a window message, so it is checked against the list as it stands now.
  // With 3 securities 0 to 2 are answered, while 3 or -1 gives null.
  if (!securities || index < 0 || static_cast<size_t>(index) >= securities->MainList().size())
    return nullptr;
  return securities->MainList()[static_cast<size_t>(index)];
}

CrossQuote CrossTicketWindowStation::QuoteOf(Security &security) {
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
  // Only a stock has these flags. For another security both stay false, so the ticket's short-sale
  // checks never stop it.
  if (const auto *stock = dynamic_cast<const StockSecurity *>(&security)) {
    quote.shortSaleRestricted = stock->IsShortSaleUptickRequired();
    quote.paused = stock->IsVolatilityPause() || stock->IsShortSalePause();
  }
  return quote;
}

bool CrossTicketWindowStation::IsStockFeedConnected() {
  CStockQuoteProcessor *stock = m_roles.quotes.Stock();
  // A missing stock processor counts as disconnected, and the stock ticket then refuses an Inside
  // NBBO cross.
  return stock && stock->IsConnected();
}

void CrossTicketWindowStation::SetCurrentSecurity(const std::string &symbol) {
  m_links.entry.accounts.SetCurrentSecurity(symbol);
}

void CrossTicketWindowStation::AddToSymbolHistory(const std::string &symbol) {
  m_links.entry.accounts.AddToSymbolHistory(symbol);
}

bool CrossTicketWindowStation::CheckAccountStopped(const std::string &account) {
  return m_links.spreads.TicketChecks().CheckAccountStopped(account);
}

std::optional<CrossCustomer> CrossTicketWindowStation::FindOrAddCustomer(const std::string &account) {
  // The empty result leaves the defaults to the caller: both tickets then take the station's firm,
  // and the option leg takes 'A' as its rule80a.
  const auto facts = m_links.spreads.TicketChecks().FindOrAddKtwCustomer(account);
  if (!facts)
    return std::nullopt;
  // needsLocate arrives as selfLocate, which decides whether the stock ticket shows its located
  // box.
  return CrossCustomer{.rule80a = facts->rule80a, .firm = facts->firm, .selfLocate = facts->needsLocate};
}

char CrossTicketWindowStation::CheckClientCreditLimit(const std::string &account, const std::string &side,
                                                      int32_t quantity, const std::string &symbol) {
  // Asks the ticket engine which of open or close the leg gets by itself; the option ticket hands
  // the answer to CrossOpenClose together with its own ticks.
  return m_links.spreads.TicketEngine().GetAutoOpenClose(account, side, quantity, symbol);
}

SpreadLocalCredit &CrossTicketWindowStation::LocalCredit() { return m_links.spreads.TicketLocalCredit(); }

bool CrossTicketWindowStation::IsTarv6Available() { return m_links.spreads.TicketSends().IsTarv6Available(); }

void CrossTicketWindowStation::ReportTarv6Down() { m_links.spreads.TicketSends().ReportTarv6Down(kCrossTarv6DownText); }

void CrossTicketWindowStation::SendNotice(const NoticeArgs &notice) { m_links.spreads.SendTicketNotice(notice); }

bool CrossTicketWindowStation::AskQvrInformation(NewOrderRequest &request, std::string &source, std::string &time) {
  return m_links.entry.handOff.AskQvrInformation(request, source, time);
}

bool CrossTicketWindowStation::SendLeg(NewOrderRequest &request, const CrossLegSend &leg) {
  if (!leg.parent)
    return m_links.entry.handOff.SendNewOrder(
        request, {.route = leg.destination, .infoTime = leg.infoTime, .infoSource = leg.infoSource});
  // A leg of a parent order goes as its child, carrying the cross's group.
  SlaveOrderParams params;
  // The child's terms are copied out of the request, so the ticket must have filled it before this
  // call. The time in force is fixed to DAY, as in the cross record.
  params.quantity = request.GetQuantity();
  params.priceText = request.GetPriceText();
  params.route = leg.destination;
  params.timeInForce = "DAY";
  params.cross = true;
  params.gText = request.GetPingID();
  params.freeText = request.GetOtherItems();
  // A null answer means no child order was made and is reported as a leg that did not go.
  return leg.parent->SendNewSlaveOrder(params) != nullptr;
}

std::optional<std::string> CrossTicketWindowStation::AskOptionSymbol(plat::WindowId owner) {
  COptionSymbolEntry entry(m_services, m_links.kit, false);
  // Any ending but OK counts as cancelled, so the symbol is read only after the trader confirmed
  // it.
  if (entry.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return entry.m_strOptionSymbol;
}

} // namespace qel
