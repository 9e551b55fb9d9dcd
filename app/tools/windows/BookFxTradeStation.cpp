/*
 * Answers the currency booking window's questions by forwarding each one to the role objects in
 * m_roles, or to a setting or New York clock call. The station keeps no state besides m_roles, so
 * each answer is read afresh and the referenced roles must outlive the station. Roles held as
 * pointers may be null and are tested where they are used: a missing one gives an empty list or
 * false, or makes the call do nothing. A booking can draw on MayBook, the account checks and the
 * confirmation before SendNewOrder, but no method here enforces that order; the caller does.
 */
#include "app/tools/windows/BookFxTradeStation.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/BatchCreditChecker.h"
#include "app/positions/CreditSessionLink.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/context/OrderEntryView.h"
#include "libdov/text/NewYorkTime.h"

#include <limits>

namespace qel {

namespace {

constexpr const char *kBookFxSubscriber = "Book Foreign Exchange Trade";
constexpr int kBookFxCurrencyKind = 5;
constexpr TextSettingRow kBookFxCurrencyListRow =
    TextRow("ForeignExchangeTrade", "CurrencyList", "EUR|CAD|JPY|MXN|GBP|AUD|CHF|RUB|CNY|ZAR|USD|NZD");
// The dealer accounts a booking names.
constexpr TextSettingRow kBookFxDealerAccountsRow =
    TextRow("ForeignExchangeTrade", "DealerAccounts", "FX_DEALER|FX_DEALER_UK");
// Whether a booking is confirmed before it is sent, as the order bar reads it.
constexpr NumberSettingRow kBookFxConfirmTransmitRow = NumberRow(
    "Rir", "ConfirmOrderTransmit", "1", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());

} // namespace

std::vector<std::string> BookFxTradeStation::CurrencyList() {
  return SplitText(ReadSetting(kBookFxCurrencyListRow), "|", true);
}

std::vector<std::string> BookFxTradeStation::DealerAccounts() {
  return SplitText(ReadSetting(kBookFxDealerAccountsRow), "|", true);
}

std::vector<std::string> BookFxTradeStation::ContraChoices() {
  return m_roles.choices ? m_roles.choices->GetCustomerChoices() : std::vector<std::string>();
}

std::string BookFxTradeStation::GetBranch() { return m_roles.foundation.GetBranch(); }

bool BookFxTradeStation::CanTradeEmptyAccount() { return m_roles.accounts && m_roles.accounts->CanTradeAccount(""); }

bool BookFxTradeStation::IsUsdQuoted(const std::string &currency) { return m_roles.foundation.IsKnownFxPair(currency); }

int32_t BookFxTradeStation::NewYorkToday() {
  plat::SystemTime now;
  // A failed clock read gives 0, which can't be mistaken for a real date.
  if (!dov::GetNewYorkSystemTime(now))
    return 0;
  // Packs the date into decimal digits, so 7 March 2024 becomes 20240000 + 300 + 7 = 20240307.
  // Comparing two such numbers compares the dates.
  return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

int64_t BookFxTradeStation::NewYorkStamp() { return static_cast<int64_t>(dov::GetLocalNewYorkFileTime()); }

std::optional<FxBookingQuote> BookFxTradeStation::FindQuote(const std::string &symbol) {
  // An empty symbol or a missing securities table stops here, so FindOrAdd is called only with a
  // real table and a non-empty symbol.
  Securities *securities = m_roles.quotes.GetSecurities();
  const Security *security = securities && !symbol.empty()
                                 ? securities->FindOrAdd(symbol, kBookFxSubscriber, kBookFxCurrencyKind, false)
                                 : nullptr;
  if (!security)
    return std::nullopt;
  const double settlement = security->GetSettlementNumber();
  // The settlement number is a double and is cast only when strictly between 0 and 1e8, which fits
  // an int32_t. 20240307.0 becomes 20240307, while 0, a negative, 1e8 or NaN gives a value date of
  // 0.
  return FxBookingQuote{.plainText = security->FormatQuoteLine(),
                        .invertedText = security->FormatInverseQuote(),
                        .valueDate = settlement > 0 && settlement < 1e8 ? static_cast<int32_t>(settlement) : 0};
}

void BookFxTradeStation::EnableOrderBar(bool enable) {
  if (m_roles.orderBar)
    m_roles.orderBar->EnableOrderBar(enable);
}

// False covers two cases: the check found no stop, or there is no checks role to ask.
bool BookFxTradeStation::IsAccountStopped(const std::string &account) {
  return m_roles.checks && m_roles.checks->CheckAccountStopped(account);
}

bool BookFxTradeStation::IsOffFloorOptionsOnly(const std::string &contra) {
  const CustomerRecord *record = m_roles.customers.FindOrAddKtwCustomer(contra);
  return record && record->capacity == '*';
}

bool BookFxTradeStation::MayBook() {
  // The house desk is let through before any credit role is looked at. Other branches need a
  // credit link with a session, a server object and a live connection, and lacking one of them
  // means no booking.
  if (IsHouseDeskBranch(GetBranch()))
    return true;
  // The server's state counts only while the credit-limit session is there.
  const BatchCreditChecker *server =
      m_roles.credit && m_roles.credit->Session() != nullptr ? m_roles.creditServer : nullptr;
  return server && server->IsServerConnected();
}

void BookFxTradeStation::ReportTarv6Down(const std::string &text) {
  if (m_roles.checks)
    m_roles.checks->ReportTarv6Down(text);
}

// The row admits the whole int32_t range and any nonzero value means yes, so 2 or -1 asks for
// confirmation just as 1 does.
bool BookFxTradeStation::ConfirmOrderTransmit() { return ReadSetting(kBookFxConfirmTransmitRow) != 0; }

bool BookFxTradeStation::ConfirmTransmit(const NewOrderRequest &request) {
  // Without the dialog nobody said OK.
  return m_roles.entry && m_roles.entry->ConfirmTransmit(request);
}

std::string BookFxTradeStation::TraderId() { return m_roles.send.Host().GetTraderId(); }

std::string BookFxTradeStation::FirmCode() { return m_roles.station.Settings().firm; }

std::optional<KtwCustomer> BookFxTradeStation::FindOrAddCustomer(const std::string &account) {
  const CustomerRecord *record = m_roles.customers.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  // The optional holds a copy, so changes the caller makes to it don't reach the stored record.
  return static_cast<const KtwCustomer &>(*record);
}

// The request is passed on by non-const reference, so the caller should not assume it is unchanged
// afterwards. False also means there was no order entry to send through.
bool BookFxTradeStation::SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) {
  return m_roles.entry && m_roles.entry->SendNewOrder(request, args);
}

} // namespace qel
