/*
 * Copies a live security into a plain SecurityFacts value. FindOrAdd and Find look the security up
 * in the collection, SnapshotOf takes one the caller holds, and all three end in Snapshot, which
 * does the filling. Nothing is cached, so each call reads the quotes afresh.
 */
#include "app/positions/SecuritiesFacts.h"

#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/Securities.h"

namespace qel {

namespace {

// An option's (or a root's) contract size from its record, the standard 100
// while the record has none; a stock's 1, or 0.01 for a listing quoted in
// pence.
double ContractSizeOf(const Security &security) {
  const double multiplier = security.GetMultiplier();
  if (security.IsOption())
    return multiplier > 0 ? multiplier : 100;
  if (security.IsStock() && multiplier > 0)
    return multiplier;
  return 1;
}

} // namespace

// The kind is decided by the symbol's text, while the contract size and the exchange fields follow
// the security's own type. Fields not set here keep their defaults; effectiveCurrency stays empty,
// so GetEffectiveCurrency answers with the price currency.
SecurityFacts SecuritiesFacts::Snapshot(const std::string &symbol, const Security &security) const {
  SecurityFacts facts;
  facts.symbol = symbol;
  if (IsOptionSymbol(symbol.c_str())) {
    facts.kind = SecurityFactsKind::kOption;
    facts.underlying = security.GetUnderlyingSymbol();
    // Without an underlying on the security, the symbol is cut at its first blank or underscore:
    // "IBM_CALL_20MAR26_150" gives "IBM". With neither in it, the whole symbol is used.
    if (facts.underlying.empty())
      facts.underlying = symbol.substr(0, symbol.find_first_of(" _"));
    facts.strike = security.GetStrike();
    facts.putCall = security.GetPutCall();
  } else if (IsCurrencySymbol(symbol.c_str())) {
    facts.kind = SecurityFactsKind::kCurrency;
    facts.currencyRate = security.GetCurrencyRate();
  }
  facts.contractSize = ContractSizeOf(security);
  facts.bid = security.GetBid();
  facts.ask = security.GetAsk();
  facts.mid = security.GetMid();
  facts.last = security.GetLast();
  facts.mark = security.GetMarkPrice();
  facts.previousClose = security.GetPreviousClose();
  const std::string currency = security.GetCurrency();
  // An empty currency must not overwrite the "USD" default.
  if (!currency.empty())
    facts.currency = currency;
  facts.bidSize = security.GetBidSize();
  facts.askSize = security.GetAskSize();
  facts.totalVolume = security.GetVolume();
  facts.roundLot = security.GetLotSize();
  facts.marketMakerQuoted = security.IsMarketMakerQuoted();
  facts.tickTable = security.GetTickTable();
  // For anything but a stock the exchange codes stay at 255, meaning none.
  if (security.IsStock()) {
    facts.bidExchangeCode = security.GetBidExchangeCode();
    facts.askExchangeCode = security.GetAskExchangeCode();
    facts.bidExchangeName = security.GetBidExchangeName();
    facts.askExchangeName = security.GetAskExchangeName();
    facts.primaryExchangeName = security.GetPrimaryRoute();
    facts.otcRestricted = security.IsRestrictedOtcTier();
    if (facts.otcRestricted)
      facts.disclosureStatus = security.GetOtcTierText();
  } else if (security.IsOption()) {
    facts.optionBidExchange = security.GetBidExchangeName();
    facts.optionAskExchange = security.GetAskExchangeName();
    // A root (or an index) filed under the option feed: its deliverable.
    if (m_rootStockValue && symbol.find('_') == std::string::npos)
      facts.stockValue = m_rootStockValue(symbol);
  }
  return facts;
}

SecurityFacts SecuritiesFacts::SnapshotOf(const Security &security) const {
  return Snapshot(security.GetSymbol(), security);
}

// An empty symbol or an absent collection gives nullopt before any lookup. The snapshot carries
// the symbol as asked for, not the security's own spelling.
std::optional<SecurityFacts> SecuritiesFacts::FindOrAdd(const std::string &symbol, const char *requester, int kind) {
  if (!m_securities || symbol.empty())
    return std::nullopt;
  const Security *security = m_securities->FindOrAdd(symbol, requester, kind, false);
  if (!security)
    return std::nullopt;
  return Snapshot(symbol, *security);
}

// Unlike FindOrAdd, this does not file a missing symbol; it answers nullopt.
std::optional<SecurityFacts> SecuritiesFacts::Find(const std::string &symbol) {
  if (!m_securities || symbol.empty())
    return std::nullopt;
  const Security *security = m_securities->Find(symbol, 0);
  if (!security)
    return std::nullopt;
  return Snapshot(symbol, *security);
}

} // namespace qel
