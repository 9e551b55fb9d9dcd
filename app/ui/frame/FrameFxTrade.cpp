/*
 * Serves the currency trading windows with quotes, accounts, dealer names and order details, and
 * passes their orders to the document for sending. Prices come from two places: the securities,
 * which also notify a listening window, and the option quote processor's records, which hold the
 * dealers' quotes and the tier symbol's bid and offer. Both are looked up on each call and may be
 * absent, in which case the answer is empty, 0 or false. A window that calls Listen ends it with
 * StopListening, using the same symbol and window.
 */
#include "app/ui/frame/FrameFxTrade.h"

#include <cmath>
#include <utility>

#include "app/document/BarDoc.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Tarv4DealerQuote.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/OptionSpreadOrder.h"

namespace qel {

namespace {

// Listen, StopListening and the quote lookups must all pass this one kind, or the security added
// by one would not be the one found by another.
constexpr int kFrameFxTradeCurrencyKind = 5;
// The tier record's ask, bid and value date (yyyymmdd).
constexpr int kFrameFxTradeAskTag = 104;
constexpr int kFrameFxTradeBidTag = 106;
constexpr int kFrameFxTradeSettlementTag = 127;
constexpr TextSettingRow kFrameFxTradeDefaultCustomerRow = TextRow("Input", "DefaultFXCustomer");
// The two dealers of the currency quotes: their names in the quote data and
// the routes their orders go to.
constexpr TextSettingRow kFrameFxTradeDealerRows[] = {
    TextRow("FxTrade", "DealerAName", "NATIXIS"),
    TextRow("FxTrade", "DealerARoute", "ANATFX"),
    TextRow("FxTrade", "DealerBName", "BMO"),
    TextRow("FxTrade", "DealerBRoute", "ABMOFX"),
};

// A time or date field as the whole number it holds; 0 past 32 bits.
int32_t FrameFxTradeWhole(const CTarv4OptionData &data, int tag) {
  // The test comes before the cast so that a large value cannot turn negative: 20240315 passes
  // unchanged, while 2147483648 gives 0.
  const uint32_t value = data.GetUnsigned(tag);
  return value <= 0x7FFFFFFFu ? static_cast<int32_t>(value) : 0;
}

} // namespace

FrameFxTrade::FrameFxTrade(CBarDoc &doc, const FrameDocumentRoles &roles, Links links)
    : m_doc(doc), m_roles(roles), m_links(std::move(links)) {}

double FrameFxTrade::PairMid(const std::string &pair, const std::string &requester) {
  Securities *securities = Quotes().GetSecurities();
  // An empty pair is never looked up, so no nameless security is added.
  const Security *security = securities && !pair.empty()
                                 ? securities->FindOrAdd(pair, requester.c_str(), kFrameFxTradeCurrencyKind, false)
                                 : nullptr;
  const std::optional<SecurityFacts> facts = QuoteFactsOf(security);
  // The answer 0 stands for no mid price. A null security is handed to QuoteFactsOf as it is, so
  // this relies on that function giving no facts for null.
  return facts ? facts->mid : 0;
}

bool FrameFxTrade::Listen(const std::string &symbol, const std::string &requester, plat::WindowId window) {
  Securities *securities = Quotes().GetSecurities();
  Security *security = securities && !symbol.empty()
                           ? securities->FindOrAdd(symbol, requester.c_str(), kFrameFxTradeCurrencyKind, false)
                           : nullptr;
  // True means that the security exists, not that a window was registered: with a null window the
  // security is looked up or added and nothing is advised.
  if (!security)
    return false;
  if (window)
    security->Advise(window, 0);
  return true;
}

void FrameFxTrade::StopListening(const std::string &symbol, plat::WindowId window) {
  Securities *securities = Quotes().GetSecurities();
  // Find is used here rather than FindOrAdd, so that stopping does not create a security that was
  // never listened to.
  Security *security = securities ? securities->Find(symbol, kFrameFxTradeCurrencyKind) : nullptr;
  if (security && window)
    security->Unadvise(window, 0);
}

std::vector<DealerQuote> FrameFxTrade::DealerQuotes(const std::string &symbol) {
  COptionFutureQuoteProcessor *processor = Quotes().Option();
  const CTarv4Option *record = processor ? processor->FindRecord(symbol) : nullptr;
  std::vector<DealerQuote> quotes;
  // An empty list covers a missing processor, a missing record and a record without dealers alike.
  if (!record)
    return quotes;
  for (const auto &entry : record->Options().Entries()) {
    const double bid = entry->GetNumber(tarv4dealer::kBid);
    const double offer = entry->GetNumber(tarv4dealer::kOffer);
    // NaN fails every comparison and infinity is no price, so either becomes 0 here. The two sides
    // are treated apart: a dealer with a good bid and a NaN offer is still listed, with the offer
    // at 0.
    quotes.push_back({.name = entry->Name(),
                      .bid = std::isfinite(bid) ? bid : 0,
                      .offer = std::isfinite(offer) ? offer : 0,
                      .valueDate = FrameFxTradeWhole(*entry, tarv4dealer::kValueDate),
                      .bidTime = FrameFxTradeWhole(*entry, tarv4dealer::kBidTime),
                      .offerTime = FrameFxTradeWhole(*entry, tarv4dealer::kOfferTime),
                      .quoteId = entry->GetText(tarv4dealer::kQuoteId)});
  }
  return quotes;
}

std::optional<CurrencySecurityQuote> FrameFxTrade::SecurityQuote(const std::string &symbol) {
  // The tier symbol's own quote: the securities' stand-in daily ratio of a
  // symbol nobody quotes is no price to send at.
  Securities *securities = Quotes().GetSecurities();
  const Security *security = securities ? securities->Find(symbol, kFrameFxTradeCurrencyKind) : nullptr;
  COptionFutureQuoteProcessor *processor = Quotes().Option();
  // The record is looked up only when the security was found, so a record that is not null also
  // proves that security is not null. The use of security below depends on this.
  const CTarv4Option *record = processor && security ? processor->FindRecord(symbol) : nullptr;
  if (!record)
    return std::nullopt;
  // A date written as yyyymmdd has at most eight digits: 20240315 is kept, while 100000000 or more
  // becomes 0. The limit also keeps the cast within 32 bits.
  const uint32_t settlement = record->GetUnsigned(kFrameFxTradeSettlementTag);
  // Only the part before the first space is returned: 09:30:15 ET gives 09:30:15, and a text
  // without a space is returned whole. Trimming comes first because a leading space would make
  // that part empty.
  const std::string time = TrimmedCopy(security->GetTimeText());
  return CurrencySecurityQuote{.bid = record->GetNumber(kFrameFxTradeBidTag),
                               .offer = record->GetNumber(kFrameFxTradeAskTag),
                               .valueDate = settlement < 100000000u ? static_cast<int32_t>(settlement) : 0,
                               .quoteTimeText = time.substr(0, time.find(' '))};
}

std::vector<std::string> FrameFxTrade::AccountChoices() { return m_roles.tables.customerChoices; }

std::string FrameFxTrade::DefaultFxCustomer() { return ReadSetting(kFrameFxTradeDefaultCustomerRow); }

std::string FrameFxTrade::GetBranch() { return m_doc.GetBranch(); }

bool FrameFxTrade::CanTradeEmptyAccount() { return m_doc.CanTradeAccount(""); }

bool FrameFxTrade::IsStartingUp() { return m_roles.appliers.IsStartupMode(); }

void FrameFxTrade::RememberDisplayMode(int mode) { m_roles.settings.fxExchange = mode; }

void FrameFxTrade::EnableOrderBar(bool enable) {
  if (m_links.enableOrderBar)
    m_links.enableOrderBar(enable);
}

// The rows are read by position, as name and route of dealer A and then of dealer B, so the order
// of the table above must not change.
CurrencyDealers FrameFxTrade::Dealers() {
  return {.nameA = ReadSetting(kFrameFxTradeDealerRows[0]),
          .routeA = ReadSetting(kFrameFxTradeDealerRows[1]),
          .nameB = ReadSetting(kFrameFxTradeDealerRows[2]),
          .routeB = ReadSetting(kFrameFxTradeDealerRows[3])};
}

bool FrameFxTrade::ConfirmTransmit(const NewOrderRequest &request) {
  // Without the dialog nobody said OK.
  return m_links.confirm && m_links.confirm(request);
}

std::string FrameFxTrade::TraderId() { return m_links.spreads.TicketStation().GetTraderId(); }

// An account with a clearing firm on record is delivered to that firm, with the first letter of
// its capacity code, or A when the code is empty; a code of PX would give P. An unknown account,
// or one without a clearing firm, goes to the document's own firm with A. The trader stays empty
// in both cases and comes from TraderId instead.
CurrencyOrderIdentity FrameFxTrade::Identity(const std::string &account, const std::string &side) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
  if (record && !record->clearingFirm.empty()) {
    const std::string capacity = GetOrderCapacityCode(record, side, 0, "");
    return {.trader = {}, .deliverTo = record->clearingFirm, .capacity = capacity.empty() ? 'A' : capacity[0]};
  }
  return {.trader = {}, .deliverTo = m_roles.settings.firm, .capacity = 'A'};
}

bool FrameFxTrade::IsOffFloorOptionsOnly(const std::string &account) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
  // An asterisk as the recorded capacity is the only mark tested; an account without a record
  // answers false.
  return record && record->capacity == '*';
}

std::string FrameFxTrade::SecurityKey(const NewOrderRequest &request) {
  return request.GetSecurityKey(&m_roles.foundation);
}

// The request is taken by value and moved on to the document, whose result is returned unchanged.
int FrameFxTrade::SendMessageToRouter(SendRequest request) { return m_doc.SendMessageToRouter(std::move(request)); }

} // namespace qel
