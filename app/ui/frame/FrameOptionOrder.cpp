/*
 * Answers the option order ticket by passing its questions to the street roles, the spreads view,
 * the document and its roles. The street roles cover customers, securities, trader facts, price
 * checks and sends, while the spreads view gives the options right and the route names. That view
 * arrives through SetSpreads after construction, and until then OptionTradingBlocked answers true.
 * Drop clears all these sources, so methods that need one test it first and fall back to empty,
 * false or 0. The route class, route value and price text come from free functions and need none
 * of them.
 */
#include "app/ui/frame/FrameOptionOrder.h"
#include "app/foundation/DocumentSettingsValue.h"

#include <utility>

#include "app/document/BarDoc.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/PriceText.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/trading/options/OptionSweep.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/ui/frame/FrameOrderEntry.h"
#include "app/ui/frame/FrameSettings.h"

namespace qel {

namespace {

// The good-for time a GFT order starts with.
constexpr TextSettingRow kOptionOrderCxlMinRow = TextRow("Input", "OptionTifCxlMin", "0");
// Text like the minutes, so TicketSettings hands both to the ticket without parsing them.
constexpr TextSettingRow kOptionOrderCxlSecRow = TextRow("Input", "OptionTifCxlSec", "0");

} // namespace

// The street roles are copied, but the document and the entry are kept by address, so Drop has to
// come before either is destroyed. The spreads start out null.
FrameOptionOrder::FrameOptionOrder(CBarDoc &doc, const FrameDocumentRoles &roles, Links links)
    : m_doc(&doc), m_roles(roles), m_street(links.street), m_entry(&links.entry),
      m_enableOrderBar(std::move(links.enableOrderBar)) {}

// Unlike the ladders' station, this one holds no windows, so there is nothing to close.
FrameOptionOrder::~FrameOptionOrder() = default;

// Leaves the object alive but without sources, so a ticket still open can go on calling it.
void FrameOptionOrder::Drop() {
  m_doc = nullptr;
  m_roles.reset();
  m_street.reset();
  m_entry = nullptr;
  m_spreads = nullptr;
  // Releases the callback and whatever it captured; EnableOrderBar tests for this empty state.
  m_enableOrderBar = nullptr;
}

// Gathers the ticket's settings in one answer, from stored rows, the street roles and the
// document. After Drop the ticket gets the struct's defaults.
OptionOrderTicketSettings FrameOptionOrder::TicketSettings() {
  if (!m_street || !m_entry)
    return {};
  // Designated initializers must follow the order in which the struct declares its fields, so a
  // new setting has to be placed to match.
  return {.showExtraField = m_street->settings.ShowExtraCustomerField(),
          .openClose = ReadSetting(kCrossOptionOpenCloseRow),
          .tif = m_street->settings.OptionTif(),
          .gftMinutes = ReadSetting(kOptionOrderCxlMinRow),
          .gftSeconds = ReadSetting(kOptionOrderCxlSecRow),
          .defaultOptionCustomer = m_street->trader.DefaultOptionCustomer(),
          .defaultStockSymbol = m_roles ? m_roles->settings.defaultStockSymbol : std::string(),
          .confirmTransmit = m_street->trader.ConfirmOrderTransmit()};
}

// Without the document nothing may be traded.
bool FrameOptionOrder::OptionTradingBlocked() { return !m_spreads || !m_spreads->TicketStation().MayTradeOptions(); }

std::string FrameOptionOrder::Branch() { return m_street ? m_street->trader.Branch() : std::string(); }

// Without the street roles the answer is no, so a dropped ticket fails on the closed side.
bool FrameOptionOrder::CanTradeAccounts() { return m_street && m_street->trader.CanTradeAccounts(); }

RequestSender FrameOptionOrder::Sender() { return m_street ? m_street->trader.Sender() : RequestSender{}; }

std::vector<std::string> FrameOptionOrder::AccountChoices() {
  return m_street ? m_street->customers.CustomerChoices() : std::vector<std::string>{};
}

std::vector<std::string> FrameOptionOrder::RecentSymbols() {
  return m_street ? m_street->securities.RecentSymbols() : std::vector<std::string>{};
}

void FrameOptionOrder::EnableOrderBar(bool enable) {
  // Calling an empty std::function throws, and the callback is empty when none was linked or after
  // Drop.
  if (m_enableOrderBar)
    m_enableOrderBar(enable);
}

// The list stays empty until SetSpreads has been called, just as trading stays blocked until then.
std::vector<std::string> FrameOptionOrder::OptionRouteNames() {
  return m_spreads ? m_spreads->OptionRouteNames() : std::vector<std::string>{};
}

std::string FrameOptionOrder::ResolveOptionDestination(const std::string &route, const std::string &symbol) {
  return m_doc ? m_doc->ResolveDestination(route, symbol, true, false, false, false, false) : std::string();
}

// The option routes' all-or-none class, the one the chain window's sweeps use.
bool FrameOptionOrder::IsAllOrNoneRoute(const std::string &route) { return qel::IsAllOrNoneRoute(route); }

// Membership is tested first, so a destination outside the global route table gives empty text and
// its option value is never looked up.
std::string FrameOptionOrder::RouteValue(const std::string &destination) {
  return IsInGlobalRouteTable(destination) ? GetOptionRouteIniValue(destination) : std::string();
}

// The shared lookup behind the option methods. It does not test for an empty key; UnderlyingOf and
// FindOption do that before calling. The pointer belongs to the securities, so callers must not
// delete it.
Security *FrameOptionOrder::Find(const std::string &key, const std::string &requester) {
  Securities *securities = m_roles ? m_roles->quotes.GetSecurities() : nullptr;
  return securities ? securities->FindOrAdd(key, requester.c_str(), 2, false) : nullptr;
}

// "None" means no security could be had, while present but empty text would be a security whose
// quote line is empty; the caller should keep the two apart.
std::optional<std::string> FrameOptionOrder::FindOrAddOption(const std::string &key, const std::string &requester) {
  Security *security = Find(key, requester);
  if (!security)
    return std::nullopt;
  return security->FormatQuoteLine();
}

void FrameOptionOrder::AdviseOption(const std::string &key, plat::WindowId window) {
  if (m_street)
    m_street->securities.AdviseSecurity(key, window);
}

// Takes the same key and window pair as AdviseOption; both are passed on unchanged.
void FrameOptionOrder::UnadviseOption(const std::string &key, plat::WindowId window) {
  if (m_street)
    m_street->securities.UnadviseSecurity(key, window);
}

void FrameOptionOrder::SetCurrentSecurity(const std::string &key) {
  if (m_street)
    m_street->securities.SetCurrentSecurity(key);
}

// The ticket names no requester here, so the lookup is made under the fixed name "QEL". FindOption
// does the same.
std::string FrameOptionOrder::UnderlyingOf(const std::string &key) {
  Security *security = key.empty() ? nullptr : Find(key, "QEL");
  return security ? security->GetUnderlyingSymbol() : std::string();
}

// Hands out the securities' own object, read-only, rather than a copy.
const Security *FrameOptionOrder::FindOption(const std::string &key) {
  return key.empty() ? nullptr : Find(key, "QEL");
}

std::string FrameOptionOrder::DefaultCustomerForSymbol(const std::string &underlying) {
  return m_street ? m_street->customers.DefaultAccountFor(underlying, true) : std::string();
}

// "None" also covers a dropped station, so it is no proof that the account is unknown.
std::optional<KtwCustomer> FrameOptionOrder::FindOrAddCustomer(const std::string &account) {
  return m_street ? m_street->customers.FindOrAddCustomer(account) : std::nullopt;
}

void FrameOptionOrder::AddCustomerToLists(const std::string &account) {
  if (m_street)
    m_street->customers.AddCustomerToLists(account);
}

void FrameOptionOrder::AddCustomerChoice(const std::string &account) {
  if (m_street)
    m_street->customers.AddCustomerChoice(account);
}

void FrameOptionOrder::AddToSymbolHistory(const std::string &symbol) {
  if (m_street)
    m_street->securities.AddToSymbolHistory(symbol);
}

// The fallback is the null character, not the digit '0', so a caller must test for 0 before
// putting the answer into text.
char FrameOptionOrder::OpenCloseFor(const std::string &account, const std::string &side, int32_t quantity,
                                    const std::string &key) {
  return m_street ? m_street->securities.OpenCloseFor(account, side, quantity, key) : 0;
}

// Empty text is also the answer without the street roles, when no check has run. That lets no
// order through, as SendNewOrder refuses in the same state.
std::string FrameOptionOrder::CheckRealtimePrice(const std::string &text, const std::string &side,
                                                 const std::string &key) {
  return m_street ? m_street->sends.CheckRealtimePrice(text, side, key) : std::string();
}

// The qualifier reaches the free function; the bare name would find this member, which takes a
// single argument. The document isn't needed, so this works after Drop too.
std::string FrameOptionOrder::NormalizePriceText(const std::string &text) {
  return qel::NormalizePriceText(text, false, false);
}

// False means either that the confirmation was not given or that the station was dropped; in both
// cases the caller must not send.
bool FrameOptionOrder::ConfirmTransmit(const NewOrderRequest &request) {
  return m_street && m_street->sends.ConfirmTransmit(request);
}

// Does not ask for confirmation itself; the caller runs ConfirmTransmit beforehand where it is
// wanted. The request is modifiable and the arguments are the ticket's own, passed on as they are.
bool FrameOptionOrder::SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) {
  return m_street && m_street->sends.SendNewOrder(request, args);
}

// Needs only the document, not the street roles that ordinary sends go through.
bool FrameOptionOrder::SendHotKeyOrder(const std::string &key, const std::string &optionKey) {
  return m_doc && m_doc->SendHotKeyOrder(key, optionKey);
}

// A kind of 0 means no hot key, which is also the answer after Drop.
int FrameOptionOrder::HotKeyKind(const std::string &key) {
  // The document's own table, as the stock windows read it: a key the
  // settings still name but the document no longer holds is no hot key.
  return m_roles ? m_roles->tables.HotKeyKind(key) : 0;
}

} // namespace qel
