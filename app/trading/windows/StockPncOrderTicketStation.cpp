/*
 * Answers the stock ticket's questions about the station by passing them to the roles given at
 * construction. Routes and capacity come from the order appliers, prices and currencies from the
 * quote sources' securities, and locate codes from a stored setting. A missing optional role or an
 * unknown symbol gives false, an empty list or no value rather than an error, so the ticket can
 * ask without checking the roles first. No answer is cached in this class, so a repeated question
 * goes back to the role.
 */
#include "app/trading/windows/StockPncOrderTicketStation.h"

#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolMarkets.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/UserLocatesSetting.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/windows/StockPncStrategyLinks.h"
#include "libdov/dialect/OrderKeys.h"

namespace qel {

namespace {

// The locate codes the trader used last, shared with the street bookings.
constexpr TextSettingRow kStockPncTicketLocatesRow = TextRow(kUserLocatesSection, kUserLocatesKey);

} // namespace

// Routes without a name are left out, so the ticket's list has no blank entry from here.
std::vector<std::string> StockPncOrderTicketStation::RouteNames() {
  std::vector<std::string> names;
  for (const auto &route : m_roles.appliers.Destinations().StockRoutes())
    if (!route.first.empty())
      names.push_back(route.first);
  return names;
}

std::string StockPncOrderTicketStation::OutQueueName(const std::string &routeClass) {
  return m_roles.appliers.Destinations().ResolveDestination(routeClass, "", {});
}

// An empty symbol, a missing collection and an unknown security all give no value.
std::optional<MaxShowSecurity> StockPncOrderTicketStation::SecurityOf(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  Security *security = securities && !symbol.empty() ? securities->FindPNC(symbol.c_str(), kKindStock) : nullptr;
  if (!security)
    return std::nullopt;
  // The figures are copied out at the time of the call; a caller that needs newer prices must ask
  // again.
  const SecurityFacts facts = QuoteFactsOf(*security);
  return MaxShowSecurity{
      .symbol = symbol, .ask = facts.ask, .bid = facts.bid, .last = facts.last, .lotSize = facts.roundLot};
}

bool StockPncOrderTicketStation::IsNasdaqSymbol(const std::string &symbol) {
  return m_roles.markets && m_roles.markets->IsNasdaqSymbol(symbol);
}

StockPncTicketSettings StockPncOrderTicketStation::TicketSettings() {
  return {.otcMaxShowQuantity = m_roles.settings.otcMaxShowQuantity,
          .blockWithNoLocateCode = m_roles.settings.blockWithNoLocateCode};
}

bool StockPncOrderTicketStation::IsPingCapableRoute(const std::string &destination) {
  // The qel:: prefix reaches the free function. Without it the name would find this method and
  // call itself without end.
  return qel::IsPingCapableRoute(destination);
}

bool StockPncOrderTicketStation::IsEstablishingTrade(const std::string &name, const std::string &side, int64_t quantity,
                                                     const std::string &symbol) {
  if (!m_roles.positions)
    return false;
  PositionsSpreadCredit credit(*m_roles.positions);
  return credit.IsEstablishingTrade(name, side, quantity, symbol);
}

bool StockPncOrderTicketStation::HasMarketOrIsin(const std::string &symbol) {
  // A market suffix is enough by itself. Otherwise the text must have the 12 characters of an
  // ISIN, and the length is tested before the check digit is computed.
  return HasMarketSuffix(symbol) || (symbol.size() == 12 && CheckIsinCheckDigit(symbol));
}

std::string StockPncOrderTicketStation::OrderCapacityCode(const std::string &account, const std::string &side) {
  return GetOrderCapacityCode(m_roles.appliers.FindKtwCustomer(account), side, 0, {});
}

std::string StockPncOrderTicketStation::MakeTodayOrderKey(const std::string &symbol, const std::string &branch) {
  // The array starts with no defined contents, so it must be filled before a key is made from it.
  char alphabet[36];
  dov::InitOrderKeyAlphabet(alphabet);
  return dov::MakeTodayOrderKey(alphabet, symbol, branch);
}

std::string StockPncOrderTicketStation::UserLocates() { return ReadSetting(kStockPncTicketLocatesRow); }

// Replaces the whole stored text. The ticket therefore merges a new code into UserLocates() first
// and saves the merged list.
void StockPncOrderTicketStation::SaveUserLocates(const std::string &codes) {
  WriteSetting(kStockPncTicketLocatesRow, codes);
}

std::optional<StockPncRspSecurity> StockPncOrderTicketStation::RspSecurity(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  Security *security =
      securities && !symbol.empty() ? securities->FindOrAdd(symbol, "StockPncRsp", kKindStock, false) : nullptr;
  if (!security)
    return std::nullopt;
  // Only the currency is filled in; the security id is left empty.
  return StockPncRspSecurity{.securityId = {}, .currency = security->GetCurrency()};
}

double StockPncOrderTicketStation::CurrencyRate(const std::string &from, const std::string &to) {
  return GetCurrencyConversionRate(&m_roles.foundation, from, to, 0);
}

std::vector<StockPncLinkOffer> StockPncOrderTicketStation::LinkOffers() {
  return m_roles.strategies ? m_roles.strategies->StrategyLinkOffers() : std::vector<StockPncLinkOffer>{};
}

} // namespace qel
