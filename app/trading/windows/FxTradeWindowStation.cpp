/*
 * Answers the currency order window's three roles by passing each question to a document role or
 * to a link given at construction. A tier symbol is the key of both lookups: the securities hold
 * the window's subscription, while the option quote processor holds the record with the prices and
 * the dealers' entries. Pointers the code tests for null, such as the securities, the processor or
 * the order bar, lead to an empty, zero or do-nothing answer. The dealers' names and routes and
 * the default customer come from settings, read again at each call. A send ends in the
 * transmission, which takes over the request.
 */
#include "app/trading/windows/FxTradeWindowStation.h"

#include <cmath>
#include <utility>

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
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
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/ui/context/OrderBarSwitch.h"

namespace qel {

namespace {

// The same kind goes into the adding, finding and listening calls, so that StopListening and
// SecurityQuote look for the security under the kind Listen used.
constexpr int kFxTradeStationCurrencyKind = 5;
// The tier record's ask, bid and value date (yyyymmdd).
constexpr int kFxTradeStationAskTag = 104;
constexpr int kFxTradeStationBidTag = 106;
constexpr int kFxTradeStationSettlementTag = 127;
// Unlike the dealers' rows below, this row gives no default text.
constexpr TextSettingRow kFxTradeStationDefaultCustomerRow = TextRow("Input", "DefaultFXCustomer");
// The two dealers of the currency quotes: their names in the quote data and
// the routes their orders go to.
constexpr TextSettingRow kFxTradeStationDealerRows[] = {
    TextRow("FxTrade", "DealerAName", "NATIXIS"),
    TextRow("FxTrade", "DealerARoute", "ANATFX"),
    TextRow("FxTrade", "DealerBName", "BMO"),
    TextRow("FxTrade", "DealerBRoute", "ABMOFX"),
};

// A time or date field as the whole number it holds; 0 past 32 bits.
int32_t FxTradeStationWhole(const CTarv4OptionData &data, int tag) {
  // The bound keeps the cast from turning negative: 2147483647 passes unchanged, 2147483648
  // becomes 0, and a date such as 20261222 fits easily.
  const uint32_t value = data.GetUnsigned(tag);
  return value <= 0x7FFFFFFFu ? static_cast<int32_t>(value) : 0;
}

} // namespace

// The links hold a reference and bare pointers, so the spreads view, the order bar and any quotes
// given here must outlive the station.
FxTradeWindowStation::FxTradeWindowStation(CurrencyWindowRoles roles, Links links)
    : m_roles(roles), m_links(std::move(links)) {}

double FxTradeWindowStation::PairMid(const std::string &pair, const std::string &requester) {
  Securities *securities = Quotes().GetSecurities();
  // An empty pair skips FindOrAdd, so that no security is added under an empty symbol.
  const Security *security = securities && !pair.empty()
                                 ? securities->FindOrAdd(pair, requester.c_str(), kFxTradeStationCurrencyKind, false)
                                 : nullptr;
  const std::optional<SecurityFacts> facts = QuoteFactsOf(security);
  return facts ? facts->mid : 0;
}

bool FxTradeWindowStation::Listen(const std::string &symbol, const std::string &requester, plat::WindowId window) {
  return ListenToCurrencySecurity(Quotes(), symbol, requester, kFxTradeStationCurrencyKind, window);
}

// Uses Find and not FindOrAdd: ending a subscription must not create the security it fails to
// find. An empty window id is ignored.
void FxTradeWindowStation::StopListening(const std::string &symbol, plat::WindowId window) {
  Securities *securities = Quotes().GetSecurities();
  Security *security = securities ? securities->Find(symbol, kFxTradeStationCurrencyKind) : nullptr;
  if (security && window)
    security->Unadvise(window, 0);
}

std::vector<DealerQuote> FxTradeWindowStation::DealerQuotes(const std::string &symbol) {
  COptionFutureQuoteProcessor *processor = Quotes().Option();
  // The processor owns the record; its entries are copied into the result, so the caller keeps no
  // pointer into the feed's data.
  const CTarv4Option *record = processor ? processor->FindRecord(symbol) : nullptr;
  std::vector<DealerQuote> quotes;
  if (!record)
    return quotes;
  for (const auto &entry : record->Options().Entries()) {
    // A NaN would make each price comparison false, so a bid or offer that is not finite becomes 0
    // by itself: NaN against 1.2350 gives bid 0 and offer 1.2350.
    const double bid = entry->GetNumber(tarv4dealer::kBid);
    const double offer = entry->GetNumber(tarv4dealer::kOffer);
    quotes.push_back({.name = entry->Name(),
                      .bid = std::isfinite(bid) ? bid : 0,
                      .offer = std::isfinite(offer) ? offer : 0,
                      .valueDate = FxTradeStationWhole(*entry, tarv4dealer::kValueDate),
                      .bidTime = FxTradeStationWhole(*entry, tarv4dealer::kBidTime),
                      .offerTime = FxTradeStationWhole(*entry, tarv4dealer::kOfferTime),
                      .quoteId = entry->GetText(tarv4dealer::kQuoteId)});
  }
  return quotes;
}

std::optional<CurrencySecurityQuote> FxTradeWindowStation::SecurityQuote(const std::string &symbol) {
  // The tier symbol's own quote: the securities' stand-in daily ratio of a
  // symbol nobody quotes is no price to send at.
  Securities *securities = Quotes().GetSecurities();
  const Security *security = securities ? securities->Find(symbol, kFxTradeStationCurrencyKind) : nullptr;
  COptionFutureQuoteProcessor *processor = Quotes().Option();
  // The record is looked up only when the security was found, so a record past the check below
  // also means that security is not null where its time text is read.
  const CTarv4Option *record = processor && security ? processor->FindRecord(symbol) : nullptr;
  if (!record)
    return std::nullopt;
  // A date of yyyymmdd has eight digits: 20261222 is kept, while 100000000 and above become 0.
  const uint32_t settlement = record->GetUnsigned(kFxTradeStationSettlementTag);
  // Trimmed before the cut, because a leading blank would otherwise leave nothing in front of the
  // first space. "9:30:15 ET" becomes "9:30:15"; a text without a space is kept whole.
  const std::string time = TrimmedCopy(security->GetTimeText());
  return CurrencySecurityQuote{.bid = record->GetNumber(kFxTradeStationBidTag),
                               .offer = record->GetNumber(kFxTradeStationAskTag),
                               .valueDate = settlement < 100000000u ? static_cast<int32_t>(settlement) : 0,
                               .quoteTimeText = time.substr(0, time.find(' '))};
}

std::vector<std::string> FxTradeWindowStation::AccountChoices() {
  return m_roles.choices ? m_roles.choices->GetCustomerChoices() : std::vector<std::string>{};
}

std::string FxTradeWindowStation::DefaultFxCustomer() { return ReadSetting(kFxTradeStationDefaultCustomerRow); }

std::string FxTradeWindowStation::GetBranch() { return m_roles.station.Branch(); }

bool FxTradeWindowStation::CanTradeEmptyAccount() { return m_roles.rights.CanTradeAccount(""); }

bool FxTradeWindowStation::IsStartingUp() { return m_roles.appliers.IsStartupMode(); }

void FxTradeWindowStation::RememberDisplayMode(int mode) { m_roles.station.Settings().fxExchange = mode; }

void FxTradeWindowStation::EnableOrderBar(bool enable) {
  if (m_links.bar)
    m_links.bar->EnableOrderBar(enable);
}

CurrencyDealers FxTradeWindowStation::Dealers() {
  // The indexes follow the order of the rows table: name and route of the first dealer, then of
  // the second. Reordering the table would send orders to the wrong route.
  return {.nameA = ReadSetting(kFxTradeStationDealerRows[0]),
          .routeA = ReadSetting(kFxTradeStationDealerRows[1]),
          .nameB = ReadSetting(kFxTradeStationDealerRows[2]),
          .routeB = ReadSetting(kFxTradeStationDealerRows[3])};
}

bool FxTradeWindowStation::ConfirmTransmit(const NewOrderRequest &request) {
  // Without the dialog nobody said OK.
  return m_links.confirm && m_links.confirm(request);
}

std::string FxTradeWindowStation::TraderId() { return m_links.spreads.TicketStation().GetTraderId(); }

CurrencyOrderIdentity FxTradeWindowStation::Identity(const std::string &account, const std::string &side) {
  // The lookup may add the account's record, so even a question about an unknown account can
  // change the customers.
  const CustomerRecord *record = m_roles.customers.FindOrAddKtwCustomer(account);
  if (record && !record->clearingFirm.empty()) {
    // Only the first character of the code is used, and an empty code becomes 'A'. The trader
    // stays empty here, as TraderId answers it apart.
    const std::string capacity = GetOrderCapacityCode(record, side, 0, "");
    return {.trader = {}, .deliverTo = record->clearingFirm, .capacity = capacity.empty() ? 'A' : capacity[0]};
  }
  // Also reached by a record whose clearing firm is empty; its own capacity is then not asked for.
  return {.trader = {}, .deliverTo = m_roles.station.Settings().firm, .capacity = 'A'};
}

bool FxTradeWindowStation::IsOffFloorOptionsOnly(const std::string &account) {
  const CustomerRecord *record = m_roles.customers.FindOrAddKtwCustomer(account);
  return record && record->capacity == '*';
}

std::string FxTradeWindowStation::SecurityKey(const NewOrderRequest &request) {
  return request.GetSecurityKey(&m_roles.foundation);
}

int FxTradeWindowStation::SendMessageToRouter(SendRequest request) {
  return m_roles.send.Transmission().SendMessageToRouter(std::move(request));
}

} // namespace qel
