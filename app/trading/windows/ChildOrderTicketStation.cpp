/*
 * Answers a child order ticket's questions by looking things up in the document's roles and
 * handing back plain values. Parents are found by key and securities by symbol at every call, and
 * no pointer to either is kept between calls. Most answers go through Parent, Find or Street, or
 * test m_roles themselves, so after Drop they fall back to nullopt, zero, false, an empty text or
 * default settings. The ping and maximum-show answers need no role and do not change with Drop.
 */
#include "app/trading/windows/ChildOrderTicketStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/SettingsTable.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/PriceText.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/windows/OrderInstructionDialogs.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The custom quantity buttons' captions, shared with the point-and-click
// windows' quantity buttons.
constexpr TextSettingRow kChildTicketCustomQuantityRow = TextRow("PointNClick", "CustomQuantity", "500|1000|2500|");

} // namespace

// The roles are copied into an optional so that Drop can empty them. The window services are held
// by reference and must outlive this object.
ChildOrderTicketStation::ChildOrderTicketStation(const StockTicketRoles &roles, Links links)
    : m_roles(roles), m_services(links.services), m_street(std::move(links.street)), m_dialogs(links.dialogs),
      m_parents(links.parents) {}

ChildOrderTicketStation::~ChildOrderTicketStation() = default;

// There is no way back from this, and a second call changes nothing. m_services is a reference and
// cannot be cleared, so methods that open windows have to test m_roles instead.
void ChildOrderTicketStation::Drop() {
  m_roles.reset();
  m_street = nullptr;
  m_dialogs = nullptr;
  m_parents = nullptr;
}

// m_roles is tested first, so the street function is not called once the station has been dropped.
std::optional<StreetBookingRoles> ChildOrderTicketStation::Street() const {
  return m_roles && m_street ? m_street() : std::nullopt;
}

// Null when there is no source, no manager or no order under the key. The manager is asked for
// anew each time; use the pointer within the call and do not store it.
MasterOrder *ChildOrderTicketStation::Parent(const std::string &key) {
  MasterSlaveManager *manager = m_parents ? m_parents->Manager() : nullptr;
  return manager ? manager->FindMasterOrderByKey(key) : nullptr;
}

Security *ChildOrderTicketStation::Find(const std::string &symbol) {
  // An empty symbol stops here, so FindOrAdd is never asked for a nameless security.
  Securities *securities = m_roles && !symbol.empty() ? m_roles->quotes.GetSecurities() : nullptr;
  return securities ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
}

// Copies the parent's state at this moment, so the ticket must ask again to see later fills. A
// parent may have no order of its own: hasOrder, cover and option are then false and the account
// is empty.
std::optional<ChildParentFacts> ChildOrderTicketStation::FindParent(const std::string &key) {
  MasterOrder *parent = Parent(key);
  if (!parent)
    return std::nullopt;
  DotOrder *order = parent->GetOrder();
  ChildParentFacts facts{.key = parent->GetKey(),
                         .name = parent->GetName(),
                         .symbol = parent->GetSymbol(),
                         .side = parent->GetSide(),
                         .cover = order && order->GetSideTextWithCover().find("COVER") != std::string::npos,
                         .priceText = parent->GetPriceText(),
                         .timeInForce = parent->GetTimeInForce(),
                         .account = order ? order->GetAccount() : std::string(),
                         .balance = ChildOrderBalance(parent->GetAvailableQuantity(), parent->GetOpenQuantityOnClose(),
                                                      parent->GetOpenQuantityOnOpen()),
                         .option = order && order->IsOption(),
                         .hasOrder = order != nullptr};
  // Without an account or the roles, selfLocate keeps the default of the facts.
  if (!facts.account.empty() && m_roles)
    if (const CustomerRecord *record = m_roles->appliers.FindOrAddKtwCustomer(facts.account))
      facts.selfLocate = record->selfLocate;
  return facts;
}

bool ChildOrderTicketStation::IsPriceOutsideParent(const std::string &key, const std::string &price,
                                                   const std::string &discretion) {
  MasterOrder *parent = Parent(key);
  // A discretion is passed on with its prefix, so 0.05 becomes I-0.05, while an empty one stays
  // empty and does not turn into a bare prefix. An unknown parent gives false, the same answer as
  // a price within the limit.
  return parent && parent->IsPriceOutsideLimit(price, discretion.empty() ? std::string() : "I-" + discretion);
}

// Returns the quantity of the child order created. 0 means that no parent was found or that the
// parent made no child.
int32_t ChildOrderTicketStation::SendChild(const std::string &key, SlaveOrderParams &params) {
  MasterOrder *parent = Parent(key);
  SlaveOrder *child = parent ? parent->SendNewSlaveOrder(params) : nullptr;
  return child ? child->GetQuantity() : 0;
}

std::optional<ChildQuote> ChildOrderTicketStation::QuoteOf(const std::string &symbol, bool option, bool buy) {
  const std::optional<SecurityFacts> facts = QuoteFactsOf(Find(symbol));
  if (!facts)
    return std::nullopt;
  // An option's mid is rounded according to the side, so a buy and a sell may see different
  // values; a stock's mid is passed on as the facts give it.
  return ChildQuote{.bid = facts->bid,
                    .ask = facts->ask,
                    .last = facts->last,
                    .mid = option ? RoundedMidOf(*facts, buy ? 'B' : 'S') : facts->mid};
}

bool ChildOrderTicketStation::QuotesConnected() {
  CStockQuoteProcessor *stock = m_roles ? m_roles->quotes.Stock() : nullptr;
  return stock && stock->IsConnected();
}

// The option flag is unnamed because the symbol alone picks the security.
std::optional<ChildQuoteLine> ChildOrderTicketStation::QuoteLine(const std::string &symbol, bool) {
  const Security *security = Find(symbol);
  if (!security)
    return std::nullopt;
  return ChildQuoteLine{.text = security->FormatQuoteLine(),
                        .netChange = security->GetNetChange(),
                        .tickDirection = security->GetTickDirection()};
}

// Advise and Unadvise get the same window and the same second argument, so a later call with
// follow false matches the earlier one. A zero window or an unknown symbol does nothing.
void ChildOrderTicketStation::FollowQuotes(const std::string &symbol, bool, plat::WindowId window, bool follow) {
  Security *security = window ? Find(symbol) : nullptr;
  if (!security)
    return;
  if (follow)
    security->Advise(window, 0);
  else
    security->Unadvise(window, 0);
}

double ChildOrderTicketStation::PriceStep(const std::string &symbol, bool option, double price) {
  // Only options are looked up. A stock steps by 0.01 at every price, and so does an option whose
  // security is not found.
  const Security *security = option ? Find(symbol) : nullptr;
  return security ? security->GetPriceStep(price, 1) : 0.01;
}

ChildTicketSettings ChildOrderTicketStation::TicketSettings() {
  if (!m_roles)
    return {};
  const DocumentSettings &settings = m_roles->station.Settings();
  // Asked once, so the broker lists and the transmit confirmation below come from the same answer.
  // Without one, the lists are the defaults and the confirmation is read from the settings table.
  const std::optional<StreetBookingRoles> street = Street();
  return {.customQuantity = ReadSetting(kChildTicketCustomQuantityRow),
          .contraBrokers = street ? street->settings.ContraBrokerList() : kContraBrokerListDefault,
          .clearingBrokers = street ? street->settings.ClearingBrokerList() : kClearingBrokerListDefault,
          .defaultToLocated = ReadSetting(kStockTicketDefaultToLocatedRow) != 0,
          .routeAwayByDefault = settings.routeAwayByDefault != 0,
          .boothRouting = settings.boothRouting,
          .defaultToBooth = settings.defaultToBooth != 0,
          .confirmTransmit =
              street ? street->trader.ConfirmOrderTransmit() : ReadSetting(kStockTicketConfirmTransmitRow) != 0};
}

std::vector<std::string> ChildOrderTicketStation::RouteNames(bool option) {
  std::vector<std::string> names;
  if (!m_roles)
    return names;
  const DestinationTable &table = m_roles->appliers.Appliers().Destinations();
  // Keeps the table's own order and drops the queue of each pair.
  for (const auto &[route, queue] : option ? table.OptionRoutes() : table.StockRoutes())
    names.push_back(route);
  return names;
}

std::string ChildOrderTicketStation::ResolveChildDestination(const std::string &route, const std::string &symbol,
                                                             bool option) {
  // The braced flags go by position; only the first changes from call to call.
  return m_roles ? m_roles->appliers.Appliers().Destinations().ResolveDestination(route, symbol,
                                                                                  {option, false, true, false, false})
                 : std::string();
}

bool ChildOrderTicketStation::IsPingCapableRoute(const std::string &destination) {
  // The qel:: is needed: without it the name would find this member, which would then call itself
  // without end.
  return qel::IsPingCapableRoute(destination);
}

std::string ChildOrderTicketStation::DefaultMaxShow(bool option) {
  return option ? GetDefaultMaxShowOptionQuantity() : GetDefaultMaxShowQuantity();
}

std::string ChildOrderTicketStation::LivePrice(const std::string &price, const std::string &side,
                                               const std::string &symbol) {
  if (!m_roles)
    return {};
  const std::optional<StreetBookingRoles> street = Street();
  // Without the street answers the price goes on as typed and is only normalised.
  const std::string live = street ? street->sends.CheckRealtimePrice(price, side, symbol) : price;
  // An empty text means the price was refused, and it is returned as it is so that the caller can
  // tell.
  return live.empty() ? live : NormalizePriceText(live, false, false);
}

ChildBoothAnswer ChildOrderTicketStation::AskBoothRouting(const std::string &symbol) {
  if (!m_roles)
    return {};
  ChildBoothAnswer answer;
  // The booth id is the return value, while exchange and message are handed in empty for the same
  // call to fill.
  answer.boothId = m_roles->send.Transmission().AskBoothRouting(symbol, true, answer.exchange, answer.message);
  return answer;
}

std::optional<std::pair<std::string, std::string>> ChildOrderTicketStation::AskPegDiscretion() {
  // The dialog itself uses no role; this test keeps it from opening after Drop.
  if (!m_roles)
    return std::nullopt;
  CPegDiscretion dialog(m_services);
  // Anything but OK gives nullopt, which stays distinct from an OK with both texts left empty.
  if (dialog.DoModal(0) != plat::kIdOk)
    return std::nullopt;
  return std::make_pair(dialog.m_strPeg, dialog.m_strDiscretion);
}

} // namespace qel
