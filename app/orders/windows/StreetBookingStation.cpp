/*
 * Answers the street booking tickets' questions by passing each one to the settings store or to a
 * role of the document. Settings are read afresh through the row constants, while customers,
 * securities, checks and sends go through m_roles, m_entry, m_spreads, m_engine and m_dialogs.
 * Those five links are the shared state, and Drop clears them together. Tickets can outlive that
 * moment, so the methods that use a link test it first and fall back to an empty, false or null
 * answer.
 */
#include "app/orders/windows/StreetBookingStation.h"

#include <limits>

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/SettingsPageRoles.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolAccounts.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/securities/Tarv4Records.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/trading/spreads/SpreadTicketViews.h"

namespace qel {

namespace {

// The settings' numbers are bounded by the full int32_t range, though the rows carry the bounds as
// int64_t.
constexpr int64_t kStreetStationNumberMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kStreetStationNumberMax = std::numeric_limits<int32_t>::max();

// The tickets' settings, read at each ticket so that a change holds at the
// next one.
constexpr NumberSettingRow kStreetShowExtraCustomerRow =
    NumberRow(kStreetInputSection, kShowExtraCustomerFieldKey, "1", kStreetStationNumberMin, kStreetStationNumberMax);
constexpr TextSettingRow kStreetExtraCustomerLabelRow =
    TextRow(kStreetInputSection, kExtraCustomerLabelKey, kExtraCustomerLabelDefault);
constexpr NumberSettingRow kStreetPrintToActRow =
    NumberRow(kStreetInputSection, kPrintToActKey, "0", kStreetStationNumberMin, kStreetStationNumberMax);
constexpr TextSettingRow kStreetCurrencyListRow = TextRow(kCurrencyListSection, kCurrencyListKey, kCurrencyListDefault);
constexpr TextSettingRow kStreetContraBrokerListRow =
    TextRow(kStreetSection, kContraBrokerListKey, kContraBrokerListDefault);
constexpr TextSettingRow kStreetClearingBrokerListRow =
    TextRow(kStreetSection, kClearingBrokerListKey, kClearingBrokerListDefault);
// The locate codes the trader typed, shared with the point-and-click windows.
constexpr TextSettingRow kStreetUserLocatesRow = TextRow(kUserLocatesSection, kUserLocatesKey);
constexpr TextSettingRow kStreetOptionTifRow = TextRow(kStreetInputSection, kOptionTifKey, kOptionTifDefault);
constexpr TextSettingRow kStreetOptionSymbolRow = TextRow(kDefaultOptionSymbolSection, kDefaultOptionSymbolKey);
// The order bar's own two switches, read as the ticket asks.
constexpr NumberSettingRow kStreetDefaultToLocatedRow =
    NumberRow("Input", "DefaultToLocated", "0", kStreetStationNumberMin, kStreetStationNumberMax);
constexpr NumberSettingRow kStreetConfirmTransmitRow =
    NumberRow("Rir", "ConfirmOrderTransmit", "1", kStreetStationNumberMin, kStreetStationNumberMax);

// The source the tickets' securities are listened to under.
constexpr const char *kStreetStationSubscriber = "QEL";

} // namespace

// Roles holds references, so it cannot be assigned anew; keeping it in a std::optional lets Drop
// end it with reset. The objects behind the roles are not owned here and must live until Drop is
// called.
StreetBookingStation::StreetBookingStation(Roles roles, Links links)
    : m_roles(roles), m_entry(links.entry), m_spreads(links.spreads), m_engine(links.engine),
      m_dialogs(std::move(links.dialogs)) {}

StreetBookingStation::~StreetBookingStation() = default;

// Must run while the roles still exist, since open tickets may call in at any later moment.
// Calling it twice does no harm. A new link added to the class has to be cleared here as well.
void StreetBookingStation::Drop() {
  m_roles.reset();
  m_entry.reset();
  m_spreads = nullptr;
  m_engine = nullptr;
  m_dialogs = nullptr;
}

// Any number but 0 switches the field on, so -1 counts the same as 1. The other on/off settings
// are read the same way.
bool StreetBookingStation::ShowExtraCustomerField() { return ReadSetting(kStreetShowExtraCustomerRow) != 0; }

std::string StreetBookingStation::ExtraCustomerLabel() { return ReadSetting(kStreetExtraCustomerLabelRow); }

bool StreetBookingStation::PrintToAct() { return ReadSetting(kStreetPrintToActRow) != 0; }

std::string StreetBookingStation::CurrencyList() { return ReadSetting(kStreetCurrencyListRow); }

std::string StreetBookingStation::ContraBrokerList() { return ReadSetting(kStreetContraBrokerListRow); }

std::string StreetBookingStation::ClearingBrokerList() { return ReadSetting(kStreetClearingBrokerListRow); }

std::string StreetBookingStation::UserLocates() { return ReadSetting(kStreetUserLocatesRow); }

// Writes the same row that UserLocates reads, so codes saved by one ticket are there at the next
// read.
void StreetBookingStation::SaveUserLocates(const std::string &codes) { WriteSetting(kStreetUserLocatesRow, codes); }

std::string StreetBookingStation::OptionTif() { return ReadSetting(kStreetOptionTifRow); }

std::string StreetBookingStation::DefaultOptionSymbol() { return ReadSetting(kStreetOptionSymbolRow); }

std::string StreetBookingStation::Branch() { return m_roles ? m_roles->station.Branch() : std::string(); }

std::string StreetBookingStation::TraderId() { return m_spreads ? m_spreads->GetTraderId() : std::string(); }

// Asks with no account named, because the answer serves the ticket as a whole:
// CStreetBookingTicket shows or hides its branch box by it.
bool StreetBookingStation::CanTradeAccounts() { return m_entry && m_entry->accounts.CanTradeAccount(""); }

bool StreetBookingStation::MayTradeOptions() { return m_spreads && m_spreads->MayTradeOptions(); }

RequestSender StreetBookingStation::Sender() {
  if (!m_spreads)
    return {};
  return {.traderId = m_spreads->GetTraderId(), .station = m_spreads->GetStationId()};
}

std::string StreetBookingStation::DefaultCustomer() {
  return m_roles ? m_roles->station.Settings().defaultCustomer : std::string();
}

// Falls back to the general default when no option customer is set. With "ACC1" as the general
// default and an empty option default this gives "ACC1", whereas DefaultAccountFor leaves an
// option booking's account empty.
std::string StreetBookingStation::DefaultOptionCustomer() {
  if (!m_roles)
    return {};
  const DocumentSettings &settings = m_roles->station.Settings();
  return settings.defaultOptionCustomer.empty() ? settings.defaultCustomer : settings.defaultOptionCustomer;
}

bool StreetBookingStation::DefaultToLocated() { return ReadSetting(kStreetDefaultToLocatedRow) != 0; }

bool StreetBookingStation::BlockWithNoLocateCode() {
  return m_roles && m_roles->station.Settings().blockWithNoLocateCode;
}

bool StreetBookingStation::ConfirmOrderTransmit() { return ReadSetting(kStreetConfirmTransmitRow) != 0; }

// Two links can be missing here: the roles after Drop, and the tables, which may be null from the
// start. Both give an empty list.
std::vector<std::string> StreetBookingStation::RecentSymbols() {
  return m_roles && m_roles->tables ? m_roles->tables->RecentSymbols() : std::vector<std::string>{};
}

std::vector<std::string> StreetBookingStation::CustomerChoices() {
  return m_roles && m_roles->choices ? m_roles->choices->GetCustomerChoices() : std::vector<std::string>{};
}

// Stock and option bookings take different routes: a stock asks the order bar's accounts, an
// option looks at the symbol overrides and then the option default. An override is taken whenever
// one is found, even if its text is empty, because the optional is tested and not the string.
std::string StreetBookingStation::DefaultAccountFor(const std::string &symbol, bool option) {
  if (!option)
    return m_entry ? m_entry->accounts.GetDefaultAccountForSymbol(symbol) : std::string();
  if (!m_roles)
    return {};
  // An option booking: the symbol's override, else the option default as
  // set (an empty option default stays empty).
  if (m_roles->symbolAccounts)
    if (std::optional<std::string> account = m_roles->symbolAccounts->FindSymbolAccount(symbol))
      return *account;
  return m_roles->station.Settings().defaultOptionCustomer;
}

std::optional<KtwCustomer> StreetBookingStation::FindOrAddCustomer(const std::string &account) {
  return m_entry ? m_entry->accounts.FindOrAddCustomer(account) : std::nullopt;
}

bool StreetBookingStation::IsSelfLocating(const std::string &account) {
  return m_entry && m_entry->accounts.IsSelfLocating(account);
}

// 0 stands for "no customer record", which differs from the blank that CapacityFor gives when
// there is no code.
char StreetBookingStation::Rule80ALetter(const std::string &account) {
  const CustomerRecord *record = m_roles ? m_roles->appliers.FindOrAddKtwCustomer(account) : nullptr;
  return record ? record->capacity : 0;
}

// Works from the customer passed in and uses no link, so Drop does not change its answer. Only the
// first character of the code is kept.
char StreetBookingStation::CapacityFor(const KtwCustomer &customer, const std::string &side) {
  const std::string code = GetOrderCapacityCode(&customer, side, 0, "");
  return code.empty() ? ' ' : code[0];
}

void StreetBookingStation::AddCustomerToLists(const std::string &account) {
  if (m_entry)
    m_entry->accounts.AddCustomerToLists(account);
}

void StreetBookingStation::AddCustomerChoice(const std::string &account) {
  if (m_roles)
    m_roles->lists.AddCustomerChoice(account, false);
}

void StreetBookingStation::AddToSymbolHistory(const std::string &symbol) {
  if (m_entry)
    m_entry->accounts.AddToSymbolHistory(symbol);
}

void StreetBookingStation::SetCurrentSecurity(const std::string &symbol) {
  if (m_entry)
    m_entry->accounts.SetCurrentSecurity(symbol);
}

// The one way to a security for the methods below. Null means the view is dropped or there is no
// securities list or entry, so callers must test the result.
Security *StreetBookingStation::Find(const std::string &key, const char *requester) {
  Securities *securities = m_roles ? m_roles->quotes.GetSecurities() : nullptr;
  return securities ? securities->FindOrAdd(key, requester, 0, false) : nullptr;
}

// Copies the few facts a ticket needs into a value, so the ticket holds no pointer to the
// Security. Whether it is an option is asked of the security itself; the last argument is not
// used.
std::optional<StreetSecurity> StreetBookingStation::FindOrAddSecurity(const std::string &key,
                                                                      const std::string &requester, bool) {
  Security *security = Find(key, requester.c_str());
  if (!security)
    return std::nullopt;
  StreetSecurity out{.currency = security->GetCurrency(), .isOption = security->IsOption()};
  // The expiration day is filled only for an option that already has its record; otherwise it
  // keeps StreetSecurity's initial value.
  if (const auto *option = dynamic_cast<const OptionSecurity *>(security))
    if (const CTarv4Option *record = option->GetRecord())
      out.expirationDay = record->GetExpirationDay();
  return out;
}

// False means no security was found and nothing is being listened to. The subscriber name and the
// 0 must stay the same as in UnadviseSecurity, so that the two calls pair up.
bool StreetBookingStation::AdviseSecurity(const std::string &symbol, plat::WindowId window) {
  Security *security = Find(symbol, kStreetStationSubscriber);
  if (!security)
    return false;
  security->Advise(window, 0);
  return true;
}

void StreetBookingStation::UnadviseSecurity(const std::string &symbol, plat::WindowId window) {
  if (Security *security = Find(symbol, kStreetStationSubscriber))
    security->Unadvise(window, 0);
}

std::optional<int64_t> StreetBookingStation::ShortSaleRoom(const std::string &symbol) {
  return m_entry ? m_entry->accounts.ShortSaleRoom(symbol) : std::nullopt;
}

char StreetBookingStation::OpenCloseFor(const std::string &account, const std::string &side, int32_t quantity,
                                        const std::string &seriesKey) {
  return m_engine ? m_engine->GetAutoOpenClose(account, side, quantity, seriesKey) : 0;
}

// A dropped view answers with an empty text, but no order can go out on it, since ConfirmTransmit
// and SendNewOrder both answer false from then on.
std::string StreetBookingStation::CheckRealtimePrice(const std::string &text, const std::string &side,
                                                     const std::string &securityKey) {
  return m_entry ? m_entry->handOff.CheckRealtimePrice(text, side, securityKey) : std::string();
}

// The dialogs are looked up at each call and not kept. No finder, no dialogs and an answer that is
// not Ok all give nullopt, while an empty message accepted with Ok is still returned as a message.
std::optional<std::string> StreetBookingStation::AskBoothMessage() {
  OrderEntryDialogs *dialogs = m_dialogs ? m_dialogs() : nullptr;
  if (!dialogs)
    return std::nullopt;
  const BoothMessageResult answer = dialogs->RunBoothMessage();
  if (!answer.Ok())
    return std::nullopt;
  return answer.message;
}

bool StreetBookingStation::ConfirmTransmit(const NewOrderRequest &request) {
  return m_entry && m_entry->handOff.ConfirmTransmit(request);
}

// The request is passed on by non-const reference, so the hand-off may change it and callers
// should not count on it being as it was.
bool StreetBookingStation::SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) {
  return m_entry && m_entry->handOff.SendNewOrder(request, args);
}

} // namespace qel
