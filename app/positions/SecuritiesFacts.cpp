#include "app/positions/SecuritiesFacts.h"

#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/Securities.h"

namespace qel {

namespace {

SecurityFacts Snapshot(const std::string &symbol, const Security &security) {
  SecurityFacts facts;
  facts.symbol = symbol;
  if (IsOptionSymbol(symbol.c_str())) {
    facts.kind = SecurityFactsKind::kOption;
    facts.contractSize = 100;
    const auto cut = symbol.find_first_of(" _");
    facts.underlying = symbol.substr(0, cut);
  } else if (IsCurrencySymbol(symbol.c_str())) {
    facts.kind = SecurityFactsKind::kCurrency;
  }
  facts.bid = security.GetBid();
  facts.ask = security.GetAsk();
  facts.mid = security.GetMid();
  facts.last = security.GetFallbackPrice();
  facts.mark = facts.last != 0 ? facts.last : facts.mid;
  // A stock's round lot is its quote record's (100 without one); other
  // securities have none.
  if (security.IsStock())
    facts.roundLot = security.GetLotSize();
  const std::string currency = security.GetCurrency();
  if (!currency.empty())
    facts.currency = currency;
  return facts;
}

} // namespace

std::optional<SecurityFacts> SecuritiesFacts::FindOrAdd(const std::string &symbol, const char *requester, int kind) {
  if (!m_securities || symbol.empty())
    return std::nullopt;
  const Security *security = m_securities->FindOrAdd(symbol, requester, kind, false);
  if (!security)
    return std::nullopt;
  return Snapshot(symbol, *security);
}

std::optional<SecurityFacts> SecuritiesFacts::Find(const std::string &symbol) {
  if (!m_securities || symbol.empty())
    return std::nullopt;
  const Security *security = m_securities->Find(symbol, 0);
  if (!security)
    return std::nullopt;
  return Snapshot(symbol, *security);
}

} // namespace qel
