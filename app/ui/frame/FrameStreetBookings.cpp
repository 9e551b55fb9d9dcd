/*
 * Answers the booking tickets' questions by passing them on to sources it borrows: the document,
 * its roles, the order entry roles, the spread views and the trading dialogs. A method that needs
 * one of these tests it first and gives an empty, false, zero or no-value answer when it is gone,
 * so callers need no check of their own. The setting readers depend on none of them and go
 * straight to the settings table. Drop has to run before the document is destroyed, because open
 * tickets may go on calling.
 */
#include "app/ui/frame/FrameStreetBookings.h"

#include "app/document/BarDoc.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/SettingsTable.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/securities/Tarv4Records.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/windows/StationSettingRows.h"

namespace qel {

namespace {

// The tickets' settings, read at each ticket so that a change holds at the
// next one.
constexpr TextSettingRow kExtraCustomerLabelRow =
    TextRow(kStreetInputSection, kExtraCustomerLabelKey, kExtraCustomerLabelDefault);
constexpr NumberSettingRow kPrintToActRow =
    NumberRow(kStreetInputSection, kPrintToActKey, "0", frame_settings::kMin, frame_settings::kMax);
constexpr TextSettingRow kCurrencyListRow = TextRow(kCurrencyListSection, kCurrencyListKey, kCurrencyListDefault);
constexpr TextSettingRow kContraBrokerListRow = TextRow(kStreetSection, kContraBrokerListKey, kContraBrokerListDefault);
constexpr TextSettingRow kClearingBrokerListRow =
    TextRow(kStreetSection, kClearingBrokerListKey, kClearingBrokerListDefault);
// The locate codes the trader typed, shared with the point-and-click windows.
constexpr TextSettingRow kUserLocatesRow = TextRow(kUserLocatesSection, kUserLocatesKey);
constexpr TextSettingRow kOptionTifRow = TextRow(kStreetInputSection, kOptionTifKey, kOptionTifDefault);
constexpr TextSettingRow kBookingOptionSymbolRow = TextRow(kDefaultOptionSymbolSection, kDefaultOptionSymbolKey);

} // namespace

// The document comes by reference, so there is one at the start, yet it is kept as a pointer so
// that Drop can clear it. The spread views are still null here: until SetSpreads, TraderId is
// empty, MayTradeOptions is false and OpenCloseFor gives 0.
FrameStreetBookings::FrameStreetBookings(CBarDoc &doc, const FrameDocumentRoles &roles, OrderEntryRoles entry,
                                         OrderEntryDialogs *dialogs)
    : m_doc(&doc), m_roles(roles), m_entry(entry), m_dialogs(dialogs) {}

FrameStreetBookings::~FrameStreetBookings() = default;

// Clears the links without deleting anything, since the objects behind them are borrowed. A second
// call does no harm. A link added to this class later must be cleared here too, or a ticket left
// open could reach a destroyed object through it.
void FrameStreetBookings::Drop() {
  m_doc = nullptr;
  m_roles.reset();
  m_entry.reset();
  m_spreads = nullptr;
  m_dialogs = nullptr;
}

bool FrameStreetBookings::ShowExtraCustomerField() { return ReadSetting(kShowExtraCustomerFieldRow) != 0; }

std::string FrameStreetBookings::ExtraCustomerLabel() { return ReadSetting(kExtraCustomerLabelRow); }

bool FrameStreetBookings::PrintToAct() { return ReadSetting(kPrintToActRow) != 0; }

std::string FrameStreetBookings::CurrencyList() { return ReadSetting(kCurrencyListRow); }

std::string FrameStreetBookings::ContraBrokerList() { return ReadSetting(kContraBrokerListRow); }

std::string FrameStreetBookings::ClearingBrokerList() { return ReadSetting(kClearingBrokerListRow); }

std::string FrameStreetBookings::UserLocates() { return ReadSetting(kUserLocatesRow); }

// Writes the same row that UserLocates reads. The row gets this text alone, so a caller adding one
// code must pass the earlier codes along with it.
void FrameStreetBookings::SaveUserLocates(const std::string &codes) { WriteSetting(kUserLocatesRow, codes); }

std::string FrameStreetBookings::OptionTif() { return ReadSetting(kOptionTifRow); }

std::string FrameStreetBookings::DefaultOptionSymbol() { return ReadSetting(kBookingOptionSymbolRow); }

std::string FrameStreetBookings::Branch() { return m_doc ? m_doc->GetBranch() : std::string(); }

std::string FrameStreetBookings::TraderId() {
  return m_spreads ? m_spreads->TicketStation().GetTraderId() : std::string();
}

bool FrameStreetBookings::CanTradeAccounts() { return m_doc && m_doc->CanTradeAccount(""); }

bool FrameStreetBookings::MayTradeOptions() { return m_spreads && m_spreads->TicketStation().MayTradeOptions(); }

RequestSender FrameStreetBookings::Sender() {
  if (!m_spreads)
    return {};
  return {.traderId = m_spreads->TicketStation().GetTraderId(), .station = m_spreads->TicketStation().GetStationId()};
}

std::string FrameStreetBookings::DefaultCustomer() { return m_roles ? m_roles->settings.defaultCustomer : ""; }

std::string FrameStreetBookings::DefaultOptionCustomer() {
  if (!m_roles)
    return {};
  const DocumentSettings &settings = m_roles->settings;
  // An empty option customer falls back to the general one: with "" and "C1" the answer is "C1",
  // with "P2" and "C1" it is "P2". If both are empty, so is the answer.
  return settings.defaultOptionCustomer.empty() ? settings.defaultCustomer : settings.defaultOptionCustomer;
}

bool FrameStreetBookings::DefaultToLocated() { return ReadSetting(kBarDefaultToLocatedRow) != 0; }

bool FrameStreetBookings::BlockWithNoLocateCode() { return m_roles && m_roles->settings.blockWithNoLocateCode; }

bool FrameStreetBookings::ConfirmOrderTransmit() { return ReadSetting(kConfirmOrderTransmitRow) != 0; }

std::vector<std::string> FrameStreetBookings::RecentSymbols() {
  if (!m_roles)
    return {};
  return {m_roles->tables.recentSymbols.begin(), m_roles->tables.recentSymbols.end()};
}

std::vector<std::string> FrameStreetBookings::CustomerChoices() {
  return m_roles ? m_roles->tables.customerChoices : std::vector<std::string>{};
}

std::string FrameStreetBookings::DefaultAccountFor(const std::string &symbol, bool option) {
  return m_doc ? m_doc->GetDefaultAccountForSymbol(symbol, option ? 1 : 0) : std::string();
}

std::optional<KtwCustomer> FrameStreetBookings::FindOrAddCustomer(const std::string &account) {
  return m_entry ? m_entry->accounts.FindOrAddCustomer(account) : std::nullopt;
}

bool FrameStreetBookings::IsSelfLocating(const std::string &account) {
  return m_entry && m_entry->accounts.IsSelfLocating(account);
}

// Gives 0 when there is no document or no record, whereas CapacityFor gives a blank for a missing
// code, so callers can't test the two alike.
char FrameStreetBookings::Rule80ALetter(const std::string &account) {
  const CustomerRecord *record = m_doc ? m_doc->FindOrAddKtwCustomer(account) : nullptr;
  return record ? record->capacity : 0;
}

// Uses no link to the document, so Drop doesn't affect it. Just the first character of the code
// counts: "AB" gives 'A'.
char FrameStreetBookings::CapacityFor(const KtwCustomer &customer, const std::string &side) {
  const std::string code = GetOrderCapacityCode(&customer, side, 0, "");
  return code.empty() ? ' ' : code[0];
}

void FrameStreetBookings::AddCustomerToLists(const std::string &account) {
  if (m_entry)
    m_entry->accounts.AddCustomerToLists(account);
}

void FrameStreetBookings::AddCustomerChoice(const std::string &account) {
  if (m_doc)
    m_doc->AddCustomerChoice(account, false);
}

void FrameStreetBookings::AddToSymbolHistory(const std::string &symbol) {
  if (m_entry)
    m_entry->accounts.AddToSymbolHistory(symbol);
}

void FrameStreetBookings::SetCurrentSecurity(const std::string &symbol) {
  if (m_entry)
    m_entry->accounts.SetCurrentSecurity(symbol);
}

// The one way to a security in this class, with the null tests for dropped roles and for quote
// sources that have no securities. The pointer is borrowed: the callers use it within their own
// call and don't keep it.
Security *FrameStreetBookings::Find(const std::string &key, const char *requester) {
  Securities *securities = m_roles ? m_roles->quotes.GetSecurities() : nullptr;
  return securities ? securities->FindOrAdd(key, requester, 0, false) : nullptr;
}

// The last parameter is ignored: whether this is an option is asked of the security itself.
std::optional<StreetSecurity> FrameStreetBookings::FindOrAddSecurity(const std::string &key,
                                                                     const std::string &requester, bool) {
  Security *security = Find(key, requester.c_str());
  if (!security)
    return std::nullopt;
  StreetSecurity out{.currency = security->GetCurrency(), .isOption = security->IsOption()};
  // The expiration day needs both an option object and its record; otherwise the field keeps the
  // default it has in StreetSecurity.
  if (const auto *option = dynamic_cast<const OptionSecurity *>(security))
    if (const CTarv4Option *record = option->GetRecord())
      out.expirationDay = record->GetExpirationDay();
  return out;
}

// True means the window was signed up with the security. UnadviseSecurity must later get the same
// symbol and window to undo it.
bool FrameStreetBookings::AdviseSecurity(const std::string &symbol, plat::WindowId window) {
  Security *security = Find(symbol, "QEL");
  if (!security)
    return false;
  security->Advise(window, 0);
  return true;
}

void FrameStreetBookings::UnadviseSecurity(const std::string &symbol, plat::WindowId window) {
  if (Security *security = Find(symbol, "QEL"))
    security->Unadvise(window, 0);
}

// No value is distinct from a room of 0, so callers must test for it before using the number.
std::optional<int64_t> FrameStreetBookings::ShortSaleRoom(const std::string &symbol) {
  return m_entry ? m_entry->accounts.ShortSaleRoom(symbol) : std::nullopt;
}

char FrameStreetBookings::OpenCloseFor(const std::string &account, const std::string &side, int32_t quantity,
                                       const std::string &seriesKey) {
  return m_spreads ? m_spreads->TicketEngine().GetAutoOpenClose(account, side, quantity, seriesKey) : 0;
}

std::string FrameStreetBookings::CheckRealtimePrice(const std::string &text, const std::string &side,
                                                    const std::string &securityKey) {
  return m_entry ? m_entry->handOff.CheckRealtimePrice(text, side, securityKey) : std::string();
}

std::optional<std::string> FrameStreetBookings::AskBoothMessage() {
  if (!m_dialogs)
    return std::nullopt;
  const BoothMessageResult answer = m_dialogs->RunBoothMessage();
  // A dialog that isn't accepted gives no value, while an accepted one gives its text even when
  // that is empty, so the caller can tell the two apart.
  if (!answer.Ok())
    return std::nullopt;
  return answer.message;
}

bool FrameStreetBookings::ConfirmTransmit(const NewOrderRequest &request) {
  return m_entry && m_entry->handOff.ConfirmTransmit(request);
}

// The request is passed on by non-const reference, so it may come back changed. False also covers
// the case where there was no hand-off to call.
bool FrameStreetBookings::SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) {
  return m_entry && m_entry->handOff.SendNewOrder(request, args);
}

} // namespace qel
