/*
 * Answers the stock ticket's questions about routes, securities, accounts and links by translating
 * them into calls on the document and its roles. Lookups that fail come back as an empty optional,
 * so the ticket can tell an unknown security from one with zero prices. The last-used locate codes
 * are the one thing written here; the rest reads or computes.
 */
#include "app/ui/frame/FrameStockPncTicket.h"

#include "app/document/BarDoc.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "libdov/dialect/OrderKeys.h"

namespace qel {

namespace {

// The locate codes the trader used last, shared with the street bookings.
constexpr TextSettingRow kStockPncTicketLocatesRow = TextRow(kUserLocatesSection, kUserLocatesKey);

} // namespace

std::vector<std::string> FrameStockPncTicket::RouteNames() {
  std::vector<std::string> names;
  for (const auto &route : m_roles.appliers.Destinations().StockRoutes())
    if (!route.first.empty())
      names.push_back(route.first);
  return names;
}

std::string FrameStockPncTicket::OutQueueName(const std::string &routeClass) {
  return m_doc.ResolveDestination(routeClass, "", false, false, false, false, false);
}

std::optional<MaxShowSecurity> FrameStockPncTicket::SecurityOf(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // Uses FindPNC, where the link to a currency below uses FindOrAdd; an empty symbol is turned
  // away before either.
  Security *security = securities && !symbol.empty() ? securities->FindPNC(symbol.c_str(), kKindStock) : nullptr;
  if (!security)
    return std::nullopt;
  const SecurityFacts facts = QuoteFactsOf(*security);
  // The lot size is the security's round lot, so max-show quantities follow the security, not a
  // fixed 100.
  return MaxShowSecurity{
      .symbol = symbol, .ask = facts.ask, .bid = facts.bid, .last = facts.last, .lotSize = facts.roundLot};
}

bool FrameStockPncTicket::IsNasdaqSymbol(const std::string &symbol) { return m_doc.IsNasdaqSymbol(symbol); }

StockPncTicketSettings FrameStockPncTicket::TicketSettings() {
  return {.otcMaxShowQuantity = m_roles.settings.otcMaxShowQuantity,
          .blockWithNoLocateCode = m_roles.settings.blockWithNoLocateCode};
}

bool FrameStockPncTicket::IsPingCapableRoute(const std::string &destination) {
  // Without the qel:: prefix this would call the method itself and never return.
  return qel::IsPingCapableRoute(destination);
}

bool FrameStockPncTicket::IsEstablishingTrade(const std::string &name, const std::string &side, int64_t quantity,
                                              const std::string &symbol) {
  // With no positions to compare against, the trade is reported as not establishing, so a false
  // result does not prove that a position exists.
  if (!m_positions)
    return false;
  PositionsSpreadCredit credit(*m_positions);
  return credit.IsEstablishingTrade(name, side, quantity, symbol);
}

bool FrameStockPncTicket::HasMarketOrIsin(const std::string &symbol) {
  // The length is tested first, so the check digit is worked out only for 12-character symbols. A
  // symbol of 11 characters without a market suffix is refused at once.
  return HasMarketSuffix(symbol) || (symbol.size() == 12 && CheckIsinCheckDigit(symbol));
}

std::string FrameStockPncTicket::OrderCapacityCode(const std::string &account, const std::string &side) {
  return GetOrderCapacityCode(m_roles.appliers.FindKtwCustomer(account), side, 0, {});
}

std::string FrameStockPncTicket::MakeTodayOrderKey(const std::string &symbol, const std::string &branch) {
  char alphabet[36];
  // The alphabet must be filled before the key is made, since the local array starts out
  // uninitialised.
  dov::InitOrderKeyAlphabet(alphabet);
  return dov::MakeTodayOrderKey(alphabet, symbol, branch);
}

std::string FrameStockPncTicket::UserLocates() { return ReadSetting(kStockPncTicketLocatesRow); }

void FrameStockPncTicket::SaveUserLocates(const std::string &codes) { WriteSetting(kStockPncTicketLocatesRow, codes); }

std::optional<StockPncRspSecurity> FrameStockPncTicket::RspSecurity(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // May add the security to the collection, so asking for its currency can have a lasting effect;
  // the false argument and the kind match the cross lookup's.
  Security *security =
      securities && !symbol.empty() ? securities->FindOrAdd(symbol, "StockPncRsp", kKindStock, false) : nullptr;
  if (!security)
    return std::nullopt;
  // The security id is deliberately empty here; the currency is the one fact filled in.
  return StockPncRspSecurity{.securityId = {}, .currency = security->GetCurrency()};
}

double FrameStockPncTicket::CurrencyRate(const std::string &from, const std::string &to) {
  return GetCurrencyConversionRate(&m_roles.foundation, from, to, 0);
}

std::vector<StockPncLinkOffer> FrameStockPncTicket::LinkOffers() {
  // The lists and baskets a strategy may follow are the ones a link offers,
  // under the same branch rule.
  StrategyTrackables trackables(StrategyTrackableRoles(m_roles));
  std::vector<StockPncLinkOffer> offers;
  for (const StrategyTrackable &entry : trackables.Entries({})) {
    // Parents are dropped before the branch rule is asked, since master orders are offered through
    // LinkMasters. What remains is treated as a list or, failing that, a basket, so a new kind of
    // trackable would appear as a basket unless it is handled here.
    if (entry.kind == StrategyTrackable::Kind::kParent || !trackables.Offered(entry))
      continue;
    offers.push_back({.kind = entry.kind == StrategyTrackable::Kind::kList ? StockPncLinkOffer::Kind::kList
                                                                           : StockPncLinkOffer::Kind::kBasket,
                      .branch = entry.branch,
                      .station = entry.station,
                      .id = entry.code,
                      .current = entry.current,
                      .key = entry.key});
  }
  return offers;
}

} // namespace qel
