/*
 * Answers the foreign-currency stock ticket's questions by passing each to the document role that
 * knows: securities for quotes, destination table for routes, customer records for identity,
 * conditional-order manager for floating orders. It keeps no state of its own beyond the roles and
 * links. Quotes are looked up and never added by the reading methods, so Listen has to come before
 * StockQuote or PairQuote can find a new symbol. Optional roles may be null, and the methods that
 * use them then answer with an empty result.
 */
#include "app/trading/windows/ForeignCurrencyWindowStation.h"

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
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/FloatingOrder.h"
#include "app/orders/conditional/PricingModels.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/ui/context/OrderBarSwitch.h"

namespace qel {

namespace {

// Stocks are kind 0 of the securities; currency pairs kind 5.
constexpr int kForeignStationStockKind = 0;
constexpr int kForeignStationCurrencyKind = 5;
constexpr TextSettingRow kForeignStationCurrencyListRow =
    TextRow("ForeignExchangeTrade", "CurrencyList", "EUR|CAD|JPY|MXN|GBP|AUD|CHF|RUB|CNY|ZAR|USD|NZD");
// The pair record's ask, bid and value date (yyyymmdd).
constexpr int kForeignStationAskTag = 104;
constexpr int kForeignStationBidTag = 106;
constexpr int kForeignStationSettlementTag = 127;
constexpr TextSettingRow kForeignStationDefaultCustomerRow = TextRow("Input", "DefaultCustomer");

// A pair has exactly seven characters before its first "_Q": "EUR/USD_Q" is a pair, while plain
// "EUR/USD" is not and would be looked up as a stock.
bool ForeignStationIsPair(const std::string &symbol) { return symbol.size() > 7 && symbol.find("_Q") == 7; }

} // namespace

// The roles are mostly references, so the objects behind them must outlive this station.
ForeignCurrencyWindowStation::ForeignCurrencyWindowStation(CurrencyWindowRoles roles, Links links)
    : m_roles(roles), m_links(std::move(links)) {}

std::vector<std::string> ForeignCurrencyWindowStation::CurrencyList() {
  return SplitText(ReadSetting(kForeignStationCurrencyListRow), "|", true);
}

std::vector<std::string> ForeignCurrencyWindowStation::RouteNames() {
  std::vector<std::string> names;
  for (const auto &[name, destination] : m_roles.appliers.Destinations().StockRoutes()) {
    // The length test comes first because size() - 6 would wrap around for a shorter destination
    // and compare would throw. Routes that lead to a destination ending in "MASTER" are left out
    // whatever their own name is.
    const bool master = destination.size() >= 6 && destination.compare(destination.size() - 6, 6, "MASTER") == 0;
    // rfind with position 0 tests the beginning only: "Ping-X" is dropped, while "X-Ping-" would
    // stay.
    if (!master && name.rfind("Ping-", 0) != 0 && name.rfind("Spray-", 0) != 0)
      names.push_back(name);
  }
  return names;
}

std::vector<std::string> ForeignCurrencyWindowStation::AccountChoices() {
  return m_roles.choices ? m_roles.choices->GetCustomerChoices() : std::vector<std::string>{};
}

std::string ForeignCurrencyWindowStation::DefaultCustomer() { return ReadSetting(kForeignStationDefaultCustomerRow); }

std::string ForeignCurrencyWindowStation::DefaultCustomerForSymbol(const std::string &symbol) {
  return m_roles.send.Transmission().GetDefaultCustomerForSymbol(symbol, false);
}

std::string ForeignCurrencyWindowStation::DefaultLimitCurrency() { return m_roles.foundation.GetSharedText(); }

std::string ForeignCurrencyWindowStation::GetBranch() { return m_roles.station.Branch(); }

bool ForeignCurrencyWindowStation::CanTradeEmptyAccount() { return m_roles.rights.CanTradeAccount(""); }

bool ForeignCurrencyWindowStation::IsUsdQuoted(const std::string &currency) {
  return m_roles.station.IsKnownFxPair(currency);
}

// Only looks, never adds. The kind follows from the form of the symbol exactly as in Listen; if
// the two differed, a security listened to under one kind would not be found again for its quotes
// or for StopListening.
Security *ForeignCurrencyWindowStation::Find(const std::string &symbol) {
  Securities *securities = Quotes().GetSecurities();
  if (!securities || symbol.empty())
    return nullptr;
  return securities->Find(symbol,
                          ForeignStationIsPair(symbol) ? kForeignStationCurrencyKind : kForeignStationStockKind);
}

bool ForeignCurrencyWindowStation::Listen(const std::string &symbol, const std::string &requester,
                                          plat::WindowId window) {
  return ListenToCurrencySecurity(Quotes(), symbol, requester,
                                  ForeignStationIsPair(symbol) ? kForeignStationCurrencyKind : kForeignStationStockKind,
                                  window);
}

// Reads everything from one security at the moment of the call. No value means that the symbol is
// unknown to the securities, not that its prices are zero.
std::optional<ForeignStockQuote> ForeignCurrencyWindowStation::StockQuote(const std::string &symbol) {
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

std::optional<ForeignPairQuoteState> ForeignCurrencyWindowStation::PairQuote(const std::string &symbol) {
  // The pair's own quote: the securities' stand-in daily ratio of a pair
  // nobody quotes is no rate to price an order at.
  COptionFutureQuoteProcessor *processor = Quotes().Option();
  // Two things are required: the securities must know the pair, and the option quote processor
  // must hold a record for it. Lacking either, the caller gets no quote rather than one with zero
  // prices.
  const CTarv4Option *record = processor && Find(symbol) ? processor->FindRecord(symbol) : nullptr;
  if (!record)
    return std::nullopt;
  // Anything above eight digits cannot be yyyymmdd and is passed on as 0. The bound also keeps the
  // cast to int32_t in range: 99999999 still passes, 100000000 becomes 0.
  const uint32_t settlement = record->GetUnsigned(kForeignStationSettlementTag);
  return ForeignPairQuoteState{.symbol = symbol,
                               .bid = record->GetNumber(kForeignStationBidTag),
                               .ask = record->GetNumber(kForeignStationAskTag),
                               .settlementDate = settlement < 100000000u ? static_cast<int32_t>(settlement) : 0};
}

// Undoes the Advise made through Listen. A window of 0 was never advised, so there is nothing to
// take back; the security itself stays in the table.
void ForeignCurrencyWindowStation::StopListening(const std::string &symbol, plat::WindowId window) {
  Security *security = Find(symbol);
  if (security && window)
    security->Unadvise(window, 0);
}

std::string ForeignCurrencyWindowStation::ResolveDestination(const std::string &route, const std::string &symbol) {
  return m_roles.appliers.Destinations().ResolveDestination(route, symbol, {});
}

// The lookup can add a record for a customer not seen before, so calling this is more than a read.
bool ForeignCurrencyWindowStation::IsOffFloorOptionsOnly(const std::string &customer) {
  const CustomerRecord *record = m_roles.customers.FindOrAddKtwCustomer(customer);
  return record && record->capacity == '*';
}

std::string ForeignCurrencyWindowStation::TraderId() { return m_links.spreads.TicketStation().GetTraderId(); }

std::string ForeignCurrencyWindowStation::StationId() { return m_links.spreads.TicketStation().GetStationId(); }

// The side must already be in the request, because the capacity is worked out from it. An account
// with a clearing firm delivers to the first three characters of that firm, so "ABCD" becomes
// "ABC", and takes the first letter of its capacity code, or 'A' when the code is empty. Without a
// record or a clearing firm, the station's own firm is used uncut, with capacity 'A'.
void ForeignCurrencyWindowStation::FillIdentity(NewOrderRequest &request, const std::string &account) {
  const CustomerRecord *record = m_roles.customers.FindOrAddKtwCustomer(account);
  if (record && !record->clearingFirm.empty()) {
    request.SetDeliverTo(record->clearingFirm.substr(0, 3));
    const std::string capacity = GetOrderCapacityCode(record, request.GetSideText(), 0, "");
    request.SetCapacity(capacity.empty() ? 'A' : capacity[0]);
    return;
  }
  request.SetDeliverTo(m_roles.station.Settings().firm);
  request.SetCapacity('A');
}

// Automatic currency hedging has no switch of its own here: it follows the station's customer
// position notification setting.
bool ForeignCurrencyWindowStation::AutoFxPossible() { return m_roles.station.Settings().custPosNotifications; }

// The stock order and its currency hedge go to the manager together; autoFx only decides which of
// its two entry points takes them. An empty text comes back when there is no manager, and then
// nothing is held.
std::string ForeignCurrencyWindowStation::AddFloatingOrder(const NewOrderRequest &stock, double price,
                                                           const std::string &limitCurrency,
                                                           const NewOrderRequest &hedge, bool tPlus3, bool autoFx) {
  ConditionalOrderManager *manager = m_roles.conditional;
  if (!manager)
    return {};
  return autoFx ? manager->AddFloatingOrderWithAutoFX(stock, price, limitCurrency, hedge, tPlus3, true)
                : manager->AddFloatingOrderInForeignCurrency(stock, price, limitCurrency, hedge, tPlus3, true);
}

// Gathers the order's request, pricing model and flags into one value for the ticket to show. The
// request stores a queue, so the route name is looked up backwards from it.
std::optional<ForeignFloatingOrder> ForeignCurrencyWindowStation::FindFloatingOrder(const std::string &key) {
  const ConditionalOrderManager *manager = m_roles.conditional;
  const COFloatingOrder *order = manager ? FindForeignCurrencyFloatingOrder(*manager, key) : nullptr;
  if (!order)
    return std::nullopt;
  const NewOrderRequest &request = order->GetRequest();
  const COPricingModel &model = *order->GetPricingModel();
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

// False covers three cases that the caller cannot tell apart: no manager, no foreign-currency
// order under the key, and an order that does not allow a price change now.
bool ForeignCurrencyWindowStation::ChangeFloatingOrderPrice(const std::string &key, double price) {
  const ConditionalOrderManager *manager = m_roles.conditional;
  COFloatingOrder *order = manager ? FindForeignCurrencyFloatingOrder(*manager, key) : nullptr;
  if (!order || !order->CanChangePrice())
    return false;
  COPricingModel &model = *order->GetPricingModel();
  model.SetPrice(price);
  // Follows SetPrice, so that the model is updated with the new limit and not the old one.
  model.Update();
  return true;
}

void ForeignCurrencyWindowStation::AddToSymbolHistory(const std::string &symbol) {
  m_roles.lists.AddToSymbolHistory(symbol);
}

void ForeignCurrencyWindowStation::EnableOrderBar(bool enable) {
  if (m_links.bar)
    m_links.bar->EnableOrderBar(enable);
}

} // namespace qel
