/*
 * Answers the currency booking window from state held elsewhere: the document for account checks,
 * branch and sending, the roles for quotes, contra choices and firm, and the spread views for the
 * trader id and the credit server. Nothing is cached here, so each answer reflects the moment of
 * the call. A booking passes through separate checks (MayBook, the account checks,
 * ConfirmTransmit) before SendNewOrder, and SendNewOrder repeats none of them, so the caller must
 * have made them first.
 */
#include "app/ui/frame/FrameBookFxTrade.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocumentSettingsValue.h"

#include "app/document/BarDoc.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/ui/frame/FrameSettings.h"
#include "app/ui/frame/FrameSpreadViews.h"
#include "libdov/text/NewYorkTime.h"

#include <utility>

namespace qel {

namespace {

constexpr const char *kBookFxSubscriber = "Book Foreign Exchange Trade";
constexpr int kBookFxCurrencyKind = 5;
constexpr TextSettingRow kBookFxCurrencyListRow =
    TextRow("ForeignExchangeTrade", "CurrencyList", "EUR|CAD|JPY|MXN|GBP|AUD|CHF|RUB|CNY|ZAR|USD|NZD");
// The dealer accounts a booking names.
constexpr TextSettingRow kBookFxDealerAccountsRow =
    TextRow("ForeignExchangeTrade", "DealerAccounts", "FX_DEALER|FX_DEALER_UK");

} // namespace

// The roles are copied, but the document and the spread views are held by reference and must
// outlive this object.
FrameBookFxTrade::FrameBookFxTrade(CBarDoc &doc, const FrameDocumentRoles &roles, DocSpreadViews &spreads,
                                   Confirmation confirm)
    : m_doc(doc), m_roles(roles), m_spreads(spreads), m_confirm(std::move(confirm)) {}

std::vector<std::string> FrameBookFxTrade::CurrencyList() {
  return SplitText(ReadSetting(kBookFxCurrencyListRow), "|", true);
}

std::vector<std::string> FrameBookFxTrade::DealerAccounts() {
  return SplitText(ReadSetting(kBookFxDealerAccountsRow), "|", true);
}

std::vector<std::string> FrameBookFxTrade::ContraChoices() { return m_roles.tables.customerChoices; }

std::string FrameBookFxTrade::GetBranch() { return m_doc.GetBranch(); }

bool FrameBookFxTrade::CanTradeEmptyAccount() { return m_doc.CanTradeAccount(""); }

bool FrameBookFxTrade::IsUsdQuoted(const std::string &currency) { return m_doc.IsKnownFxPair(currency); }

int32_t FrameBookFxTrade::NewYorkToday() {
  plat::SystemTime now;
  if (!dov::GetNewYorkSystemTime(now))
    return 0;
  // Packs the date as yyyymmdd: 7 March 2024 gives 20240000 + 300 + 7 = 20240307. A result of 0
  // means the New York time could not be had.
  return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

int64_t FrameBookFxTrade::NewYorkStamp() { return static_cast<int64_t>(dov::GetLocalNewYorkFileTime()); }

std::optional<FxBookingQuote> FrameBookFxTrade::FindQuote(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // An empty symbol or an absent securities collection ends in no quote, without the lookup being
  // tried.
  const Security *security = securities && !symbol.empty()
                                 ? securities->FindOrAdd(symbol, kBookFxSubscriber, kBookFxCurrencyKind, false)
                                 : nullptr;
  if (!security)
    return std::nullopt;
  const double settlement = security->GetSettlementNumber();
  // The range test comes before the cast because converting a double that does not fit an int32_t
  // is undefined. 20240307.0 passes and becomes 20240307; zero, negatives, NaN and anything from
  // 100000000 up become 0.
  return FxBookingQuote{.plainText = security->FormatQuoteLine(),
                        .invertedText = security->FormatInverseQuote(),
                        .valueDate = settlement > 0 && settlement < 1e8 ? static_cast<int32_t>(settlement) : 0};
}

void FrameBookFxTrade::EnableOrderBar(bool enable) {
  // The switch is optional, and calling an empty std::function would throw.
  if (m_enableOrderBar)
    m_enableOrderBar(enable);
}

bool FrameBookFxTrade::IsAccountStopped(const std::string &account) { return m_doc.CheckAccountStopped(account); }

bool FrameBookFxTrade::IsOffFloorOptionsOnly(const std::string &contra) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(contra);
  // A contra without a customer record counts as not restricted.
  return record && record->capacity == '*';
}

bool FrameBookFxTrade::MayBook() {
  // A house desk branch may book whatever the state of the credit server; other branches need a
  // server that exists and is connected.
  if (IsHouseDeskBranch(m_doc.GetBranch()))
    return true;
  const BatchCreditChecker *server = m_spreads.Server();
  return server && server->IsServerConnected();
}

void FrameBookFxTrade::ReportTarv6Down(const std::string &text) { m_doc.ReportTarv6Down(text); }

bool FrameBookFxTrade::ConfirmOrderTransmit() { return ReadSetting(kConfirmOrderTransmitRow) != 0; }

bool FrameBookFxTrade::ConfirmTransmit(const NewOrderRequest &request) {
  // Without the dialog nobody said OK.
  return m_confirm && m_confirm(request);
}

std::string FrameBookFxTrade::TraderId() { return m_spreads.GetTraderId(); }

std::string FrameBookFxTrade::FirmCode() { return m_roles.settings.firm; }

std::optional<KtwCustomer> FrameBookFxTrade::FindOrAddCustomer(const std::string &account) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  // The downcast is unchecked, so it relies on the document's records here really being
  // KtwCustomer objects. The return copies the record, so later changes to the document's one do
  // not reach the caller.
  return static_cast<const KtwCustomer &>(*record);
}

bool FrameBookFxTrade::SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) {
  // The request goes on by address, so whatever the document writes into it is seen by the caller.
  return m_doc.SendNewOrder(&request, args);
}

} // namespace qel
