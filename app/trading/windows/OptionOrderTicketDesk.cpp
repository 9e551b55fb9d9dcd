/*
 * Answers the option ticket's questions about settings, rights, routes, quotes and sending by
 * passing each one to the role in m_roles that knows. Most go to the StreetBookingView, which is
 * looked up anew on every call and may be absent; the method then returns an empty, false or zero
 * answer, or does nothing. Routes come from the appliers' destination table and the global route
 * table, and securities from the quotes role's collection, all through Find. The order bar and the
 * hot-key roles are optional pointers, each tested before use.
 */
#include "app/trading/windows/OptionOrderTicketDesk.h"

#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/StockWindowDefaults.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/PriceText.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/trading/options/OptionSweep.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/context/WindowArea.h"

namespace qel {

namespace {

// The open/close the ticket starts with (shared with the cross tickets).
constexpr TextSettingRow kOptionOrderOpenCloseRow = TextRow("Input", "OptionOpenClose", "None");
// The good-for time a GFT order starts with.
constexpr TextSettingRow kOptionOrderCxlMinRow = TextRow("Input", "OptionTifCxlMin", "0");
constexpr TextSettingRow kOptionOrderCxlSecRow = TextRow("Input", "OptionTifCxlSec", "0");

} // namespace

// Null when no window offers the view, so every caller tests the result. Ask again for each call
// instead of keeping the pointer, as the methods below do.
StreetBookingView *OptionOrderTicketDesk::Street() const { return m_roles.windows.FindOffered<StreetBookingView>(); }

OptionOrderTicketSettings OptionOrderTicketDesk::TicketSettings() {
  StreetBookingView *street = Street();
  // Without the view the whole answer falls back to the struct's own defaults: time in force
  // "DAY", good-for time "0" and "0", confirmation on. The stored settings are not read either, so
  // openClose is then empty and not the "None" of its row.
  if (!street)
    return {};
  return {.showExtraField = street->ShowExtraCustomerField(),
          .openClose = ReadSetting(kOptionOrderOpenCloseRow),
          .tif = street->OptionTif(),
          .gftMinutes = ReadSetting(kOptionOrderCxlMinRow),
          .gftSeconds = ReadSetting(kOptionOrderCxlSecRow),
          .defaultOptionCustomer = street->DefaultOptionCustomer(),
          .defaultStockSymbol = m_roles.settings.defaultStockSymbol,
          .confirmTransmit = street->ConfirmOrderTransmit()};
}

// Asked of the permissions and not of the street view, so the bar on options holds even when that
// view is absent.
bool OptionOrderTicketDesk::OptionTradingBlocked() { return m_roles.permissions.IsTraderBarredFromOptions(); }

std::string OptionOrderTicketDesk::Branch() {
  StreetBookingView *street = Street();
  return street ? street->Branch() : std::string();
}

bool OptionOrderTicketDesk::CanTradeAccounts() {
  StreetBookingView *street = Street();
  // No view means no right to choose accounts, the narrower of the two answers.
  return street && street->CanTradeAccounts();
}

RequestSender OptionOrderTicketDesk::Sender() {
  StreetBookingView *street = Street();
  return street ? street->Sender() : RequestSender{};
}

std::vector<std::string> OptionOrderTicketDesk::AccountChoices() {
  StreetBookingView *street = Street();
  return street ? street->CustomerChoices() : std::vector<std::string>{};
}

std::vector<std::string> OptionOrderTicketDesk::RecentSymbols() {
  StreetBookingView *street = Street();
  return street ? street->RecentSymbols() : std::vector<std::string>{};
}

void OptionOrderTicketDesk::EnableOrderBar(bool enable) {
  // The order bar is optional; without one there is nothing to switch off or on.
  if (m_roles.orderBar)
    m_roles.orderBar->EnableOrderBar(enable);
}

std::vector<std::string> OptionOrderTicketDesk::OptionRouteNames() {
  std::vector<std::string> names;
  // Only the names are kept, in the table's order; the queue half of each entry is dropped. The
  // ticket's route box has the sorted style, so this order need not be the one shown.
  for (const auto &[route, queue] : m_roles.appliers.Destinations().OptionRoutes())
    names.push_back(route);
  return names;
}

std::string OptionOrderTicketDesk::ResolveOptionDestination(const std::string &route, const std::string &symbol) {
  // The same table that supplies the route names resolves them. Only the option flag is set, so
  // the order is resolved as a single option order, not as part of a basket, child, pair or
  // spread.
  return m_roles.appliers.Destinations().ResolveDestination(
      route, symbol, {.option = true, .basket = false, .child = false, .pair = false, .spread = false});
}

// The option routes' all-or-none class, the one the chain window's sweeps use.
bool OptionOrderTicketDesk::IsAllOrNoneRoute(const std::string &route) { return qel::IsAllOrNoneRoute(route); }

std::string OptionOrderTicketDesk::RouteValue(const std::string &destination) {
  // The table is checked first, so a destination it does not hold gives the empty text that the
  // interface promises and its value is never asked for.
  return IsInGlobalRouteTable(destination) ? GetOptionRouteIniValue(destination) : std::string();
}

// The one way from a key to its security. It is not a pure lookup, since FindOrAdd may add the key
// to the collection. Null comes back when there is no collection or when FindOrAdd finds none, so
// callers must test it.
Security *OptionOrderTicketDesk::Find(const std::string &key, const std::string &requester) {
  Securities *securities = m_roles.quotes.GetSecurities();
  return securities ? securities->FindOrAdd(key, requester.c_str(), 2, false) : nullptr;
}

std::optional<std::string> OptionOrderTicketDesk::FindOrAddOption(const std::string &key,
                                                                  const std::string &requester) {
  Security *security = Find(key, requester);
  // None tells the ticket there is no such security, which differs from a security whose quote
  // line happens to be empty.
  if (!security)
    return std::nullopt;
  return security->FormatQuoteLine();
}

void OptionOrderTicketDesk::AdviseOption(const std::string &key, plat::WindowId window) {
  if (StreetBookingView *street = Street())
    street->AdviseSecurity(key, window);
}

void OptionOrderTicketDesk::UnadviseOption(const std::string &key, plat::WindowId window) {
  if (StreetBookingView *street = Street())
    street->UnadviseSecurity(key, window);
}

void OptionOrderTicketDesk::SetCurrentSecurity(const std::string &key) {
  if (StreetBookingView *street = Street())
    street->SetCurrentSecurity(key);
}

std::string OptionOrderTicketDesk::UnderlyingOf(const std::string &key) {
  // An empty key is stopped here because Find could otherwise add a security under it. The
  // ticket's key is empty whenever its fields make no option.
  Security *security = key.empty() ? nullptr : Find(key, "QEL");
  return security ? security->GetUnderlyingSymbol() : std::string();
}

const Security *OptionOrderTicketDesk::FindOption(const std::string &key) {
  // Guards the empty key as UnderlyingOf does; the caller gets a read-only pointer that may be
  // null.
  return key.empty() ? nullptr : Find(key, "QEL");
}

std::string OptionOrderTicketDesk::DefaultCustomerForSymbol(const std::string &underlying) {
  StreetBookingView *street = Street();
  return street ? street->DefaultAccountFor(underlying, true) : std::string();
}

std::optional<KtwCustomer> OptionOrderTicketDesk::FindOrAddCustomer(const std::string &account) {
  StreetBookingView *street = Street();
  return street ? street->FindOrAddCustomer(account) : std::nullopt;
}

void OptionOrderTicketDesk::AddCustomerToLists(const std::string &account) {
  if (StreetBookingView *street = Street())
    street->AddCustomerToLists(account);
}

void OptionOrderTicketDesk::AddCustomerChoice(const std::string &account) {
  if (StreetBookingView *street = Street())
    street->AddCustomerChoice(account);
}

void OptionOrderTicketDesk::AddToSymbolHistory(const std::string &symbol) {
  if (StreetBookingView *street = Street())
    street->AddToSymbolHistory(symbol);
}

char OptionOrderTicketDesk::OpenCloseFor(const std::string &account, const std::string &side, int32_t quantity,
                                         const std::string &key) {
  StreetBookingView *street = Street();
  // Zero is also the answer for a position that does not tell, so the caller needs no separate
  // case for a missing view.
  return street ? street->OpenCloseFor(account, side, quantity, key) : 0;
}

std::string OptionOrderTicketDesk::CheckRealtimePrice(const std::string &text, const std::string &side,
                                                      const std::string &key) {
  StreetBookingView *street = Street();
  // The empty text given without a view reads to the caller as a price the trader cancelled.
  return street ? street->CheckRealtimePrice(text, side, key) : std::string();
}

std::string OptionOrderTicketDesk::NormalizePriceText(const std::string &text) {
  // The qualifier is needed: inside the class the bare name finds this one-argument member, which
  // hides the namespace function.
  return qel::NormalizePriceText(text, false, false);
}

bool OptionOrderTicketDesk::ConfirmTransmit(const NewOrderRequest &request) {
  StreetBookingView *street = Street();
  // Without a view nothing can be confirmed, so the answer is the same false as a refusal.
  return street && street->ConfirmTransmit(request);
}

bool OptionOrderTicketDesk::SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) {
  StreetBookingView *street = Street();
  // The request goes on by plain reference, so the send path may change the caller's own object.
  // False also covers the case where no view was there to send it.
  return street && street->SendNewOrder(request, args);
}

bool OptionOrderTicketDesk::SendHotKeyOrder(const std::string &key, const std::string &optionKey) {
  // Uses the hot-key sender, a different pointer from the table HotKeyKind reads; either can be
  // missing while the other is present.
  return m_roles.hotKeys && m_roles.hotKeys->SendHotKeyOrder(key, optionKey);
}

int OptionOrderTicketDesk::HotKeyKind(const std::string &key) {
  // The document's own table, as the stock windows read it: a key the
  // settings still name but the document no longer holds is no hot key.
  return m_roles.hotKeyTable ? m_roles.hotKeyTable->HotKeyKind(key) : 0;
}

} // namespace qel
