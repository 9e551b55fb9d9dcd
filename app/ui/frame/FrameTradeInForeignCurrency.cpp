/*
 * Serves the foreign currency ticket from the document, the quote sources and the conditional
 * order manager. Listen has to come first for a new symbol, because it adds the security;
 * StockQuote, PairQuote and StopListening just look for it and do without if it isn't there.
 * FillIdentity completes a request, AddFloatingOrder hands the stock and hedge requests to the
 * manager, and the order is later found or repriced by its key. The document and the spread views
 * are used without null tests, so they must outlive this object.
 */
#include "app/ui/frame/FrameTradeInForeignCurrency.h"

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
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/FloatingOrder.h"
#include "app/orders/conditional/PricingModels.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/OptionSpreadOrder.h"

namespace qel {

namespace {

// Stocks are kind 0 of the securities; currency pairs kind 5.
constexpr int kForeignFrameStockKind = 0;
constexpr int kForeignFrameCurrencyKind = 5;
constexpr TextSettingRow kForeignFrameCurrencyListRow =
    TextRow("ForeignExchangeTrade", "CurrencyList", "EUR|CAD|JPY|MXN|GBP|AUD|CHF|RUB|CNY|ZAR|USD|NZD");
// The pair record's ask, bid and value date (yyyymmdd).
constexpr int kForeignFrameAskTag = 104;
constexpr int kForeignFrameBidTag = 106;
constexpr int kForeignFrameSettlementTag = 127;
constexpr TextSettingRow kForeignFrameDefaultCustomerRow = TextRow("Input", "DefaultCustomer");

// Tests the form of the symbol: the first "_Q" must start at index 7, after seven characters.
// "EUR/USD_Q" passes; "ABC_Q" has it at index 3 and counts as a stock.
bool ForeignFrameIsPair(const std::string &symbol) { return symbol.size() > 7 && symbol.find("_Q") == 7; }

} // namespace

FrameTradeInForeignCurrency::FrameTradeInForeignCurrency(CBarDoc &doc, const FrameDocumentRoles &roles, Links links)
    : m_doc(doc), m_roles(roles), m_links(std::move(links)) {}

std::vector<std::string> FrameTradeInForeignCurrency::CurrencyList() {
  return SplitText(ReadSetting(kForeignFrameCurrencyListRow), "|", true);
}

std::vector<std::string> FrameTradeInForeignCurrency::RouteNames() {
  std::vector<std::string> names;
  for (const auto &[name, destination] : m_roles.appliers.Destinations().StockRoutes()) {
    // The length is tested first because the subtraction is unsigned and would wrap for a shorter
    // name. "XYMASTER" has 8 characters, so the compare starts at 2 and matches.
    const bool master = destination.size() >= 6 && destination.compare(destination.size() - 6, 6, "MASTER") == 0;
    // Searching backwards from position 0 can match just at the start, so "Ping-A" is left out
    // while "A-Ping-B" stays in.
    if (!master && name.rfind("Ping-", 0) != 0 && name.rfind("Spray-", 0) != 0)
      names.push_back(name);
  }
  return names;
}

std::vector<std::string> FrameTradeInForeignCurrency::AccountChoices() { return m_roles.tables.customerChoices; }

std::string FrameTradeInForeignCurrency::DefaultCustomer() { return ReadSetting(kForeignFrameDefaultCustomerRow); }

std::string FrameTradeInForeignCurrency::DefaultCustomerForSymbol(const std::string &symbol) {
  return m_doc.GetDefaultCustomerForSymbol(symbol, false);
}

std::string FrameTradeInForeignCurrency::DefaultLimitCurrency() { return m_roles.foundation.GetSharedText(); }

std::string FrameTradeInForeignCurrency::GetBranch() { return m_doc.GetBranch(); }

bool FrameTradeInForeignCurrency::CanTradeEmptyAccount() { return m_doc.CanTradeAccount(""); }

bool FrameTradeInForeignCurrency::IsUsdQuoted(const std::string &currency) { return m_doc.IsKnownFxPair(currency); }

// Looks up without adding, unlike Listen. Both derive the kind from the symbol by the same test;
// if they differed, a security added by Listen might not be found here.
Security *FrameTradeInForeignCurrency::Find(const std::string &symbol) {
  Securities *securities = Quotes().GetSecurities();
  if (!securities || symbol.empty())
    return nullptr;
  return securities->Find(symbol, ForeignFrameIsPair(symbol) ? kForeignFrameCurrencyKind : kForeignFrameStockKind);
}

bool FrameTradeInForeignCurrency::Listen(const std::string &symbol, const std::string &requester,
                                         plat::WindowId window) {
  Securities *securities = Quotes().GetSecurities();
  Security *security = securities && !symbol.empty()
                           ? securities->FindOrAdd(
                                 symbol, requester.c_str(),
                                 ForeignFrameIsPair(symbol) ? kForeignFrameCurrencyKind : kForeignFrameStockKind, false)
                           : nullptr;
  if (!security)
    return false;
  // Without a window the security is still found or added, so true means that it exists, not that
  // a window gets its updates.
  if (window)
    security->Advise(window, 0);
  return true;
}

std::optional<ForeignStockQuote> FrameTradeInForeignCurrency::StockQuote(const std::string &symbol) {
  const Security *security = Find(symbol);
  if (!security)
    return std::nullopt;
  const SecurityFacts facts = QuoteFactsOf(*security);
  return ForeignStockQuote{.tradeCurrency = security->GetCurrencyOfTrade(),
                           .line = security->FormatQuoteLine() + " " + security->GetCurrencyText(),
                           .last = facts.last,
                           .bid = facts.bid,
                           .ask = facts.ask,
                           .netChange = security->GetNetChange(),
                           .tick = security->GetTickDirection()};
}

std::optional<ForeignPairQuoteState> FrameTradeInForeignCurrency::PairQuote(const std::string &symbol) {
  // The pair's own quote: the securities' stand-in daily ratio of a pair
  // nobody quotes is no rate to price an order at.
  COptionFutureQuoteProcessor *processor = Quotes().Option();
  // Needs the option processor, a pair already among the securities and the processor's own
  // record; when one is missing there is no quote.
  const CTarv4Option *record = processor && Find(symbol) ? processor->FindRecord(symbol) : nullptr;
  if (!record)
    return std::nullopt;
  const uint32_t settlement = record->GetUnsigned(kForeignFrameSettlementTag);
  // The date may have at most eight digits: 99999999 is kept, while 100000000 and above become 0.
  // The limit also keeps the cast to int32_t in range.
  return ForeignPairQuoteState{.symbol = symbol,
                               .bid = record->GetNumber(kForeignFrameBidTag),
                               .ask = record->GetNumber(kForeignFrameAskTag),
                               .settlementDate = settlement < 100000000u ? static_cast<int32_t>(settlement) : 0};
}

// The window must be the one given to Listen. A symbol that isn't among the securities is left
// alone, since Find doesn't create it.
void FrameTradeInForeignCurrency::StopListening(const std::string &symbol, plat::WindowId window) {
  Security *security = Find(symbol);
  if (security && window)
    security->Unadvise(window, 0);
}

std::string FrameTradeInForeignCurrency::ResolveDestination(const std::string &route, const std::string &symbol) {
  return m_doc.ResolveDestination(route, symbol, false, false, false, false, false);
}

bool FrameTradeInForeignCurrency::IsOffFloorOptionsOnly(const std::string &customer) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(customer);
  return record && record->capacity == '*';
}

std::string FrameTradeInForeignCurrency::TraderId() { return m_links.spreads.TicketStation().GetTraderId(); }

std::string FrameTradeInForeignCurrency::StationId() { return m_links.spreads.TicketStation().GetStationId(); }

void FrameTradeInForeignCurrency::FillIdentity(NewOrderRequest &request, const std::string &account) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
  // A customer with a clearing firm uses its first three characters ("ABCD" gives "ABC", "AB"
  // stays "AB"). A customer without a record or a clearing firm goes on to the settings' firm and
  // 'A' below.
  if (record && !record->clearingFirm.empty()) {
    request.SetDeliverTo(record->clearingFirm.substr(0, 3));
    // The side must be set on the request before this method is called, because the capacity code
    // is worked out from it.
    const std::string capacity = GetOrderCapacityCode(record, request.GetSideText(), 0, "");
    // 'A' also serves when the code is empty; without that test the string's terminating null
    // would become the capacity.
    request.SetCapacity(capacity.empty() ? 'A' : capacity[0]);
    return;
  }
  request.SetDeliverTo(m_roles.settings.firm);
  request.SetCapacity('A');
}

bool FrameTradeInForeignCurrency::AutoFxPossible() { return m_roles.settings.custPosNotifications; }

std::string FrameTradeInForeignCurrency::AddFloatingOrder(const NewOrderRequest &stock, double price,
                                                          const std::string &limitCurrency,
                                                          const NewOrderRequest &hedge, bool tPlus3, bool autoFx) {
  ConditionalOrderManager *manager = m_doc.ConditionalOrders();
  if (!manager)
    return {};
  // Both calls take the same arguments; autoFx alone decides which is made, and FindFloatingOrder
  // later reports the choice through IsWithAutoFX.
  return autoFx ? manager->AddFloatingOrderWithAutoFX(stock, price, limitCurrency, hedge, tPlus3, true)
                : manager->AddFloatingOrderInForeignCurrency(stock, price, limitCurrency, hedge, tPlus3, true);
}

std::optional<ForeignFloatingOrder> FrameTradeInForeignCurrency::FindFloatingOrder(const std::string &key) {
  const ConditionalOrderManager *manager = m_doc.ConditionalOrders();
  const COFloatingOrder *order = manager ? FindForeignCurrencyFloatingOrder(*manager, key) : nullptr;
  if (!order)
    return std::nullopt;
  const NewOrderRequest &request = order->GetRequest();
  // Dereferenced without a test, here and in ChangeFloatingOrderPrice, so
  // FindForeignCurrencyFloatingOrder must yield orders that have a pricing model.
  const COPricingModel &model = *order->GetPricingModel();
  // The request holds a queue, so RouteForQueue turns it back into a route for the ticket.
  return ForeignFloatingOrder{.key = order->GetKey(),
                              .sideText = request.GetSideText(),
                              .symbol = request.GetSymbol(),
                              .quantity = request.GetQuantity(),
                              .account = request.GetCustomer(),
                              .branch = request.GetBranch(),
                              .route = m_roles.appliers.Destinations().RouteForQueue(request.GetRoute()),
                              .limitCurrency = model.GetCurrency(),
                              .limitPrice = model.GetPrice(),
                              .tPlus3 = model.IsTPlus3(),
                              .autoFx = order->IsWithAutoFX()};
}

bool FrameTradeInForeignCurrency::ChangeFloatingOrderPrice(const std::string &key, double price) {
  const ConditionalOrderManager *manager = m_doc.ConditionalOrders();
  COFloatingOrder *order = manager ? FindForeignCurrencyFloatingOrder(*manager, key) : nullptr;
  // False covers a missing manager, an unknown key and an order that doesn't allow the change; the
  // price is left untouched in these cases.
  if (!order || !order->CanChangePrice())
    return false;
  COPricingModel &model = *order->GetPricingModel();
  model.SetPrice(price);
  // Update comes after SetPrice so that the model works from the new price; the other way round it
  // would run with the old one.
  model.Update();
  return true;
}

void FrameTradeInForeignCurrency::AddToSymbolHistory(const std::string &symbol) {
  m_doc.AddToSymbolHistory(symbol, true);
}

void FrameTradeInForeignCurrency::EnableOrderBar(bool enable) {
  if (m_links.enableOrderBar)
    m_links.enableOrderBar(enable);
}

} // namespace qel
