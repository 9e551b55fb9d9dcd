/*
 * Reads the underlying's quote facts, works out an option's delta, and registers or withdraws the
 * stock leg. Each call works from what the constructor was given, and no record of a trade is kept
 * here. The securities collection and the conditional-order manager may both be absent, so each is
 * tested before it is used.
 */
#include "app/trading/windows/OptionDeltaNeutralStation.h"

#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "libdov/log/BugOut.h"

namespace qel {

OptionDeltaNeutralStation::OptionDeltaNeutralStation(QuoteSources &quotes, COptionPositions *store,
                                                     ConditionalOrderManager *conditional)
    : m_quotes(quotes), m_conditional(conditional), m_volatility(store) {}

OptionDeltaNeutralStation::~OptionDeltaNeutralStation() = default;

std::optional<OptionDeltaNeutralStock> OptionDeltaNeutralStation::UnderlyingStock(const std::string &underlying) {
  Securities *securities = m_quotes.GetSecurities();
  // An absent collection, an empty name and a name that is not found all end in the same nullopt.
  const Security *security = securities && !underlying.empty() ? securities->Find(underlying, 0) : nullptr;
  if (!security)
    return std::nullopt;
  const SecurityFacts facts = QuoteFactsOf(*security);
  return OptionDeltaNeutralStock{
      .symbol = security->GetSymbol(), .bid = facts.bid, .ask = facts.ask, .last = facts.last};
}

double OptionDeltaNeutralStation::OptionDelta(const OptionChainRow &row, bool call, double price) {
  // ImpliedVolatility writes the delta through its last argument. Starting at 0 gives a defined
  // answer when it writes none. The call's own result is not used.
  double delta = 0;
  m_volatility.ImpliedVolatility(row, call, price, delta);
  return delta;
}

std::string OptionDeltaNeutralStation::AddDeltaNeutral(const NewOrderRequest &stock, const std::string &optionSymbol) {
  ConditionalOrderManager *manager = m_conditional;
  if (!manager) {
    BugOutLog(1, "OptionDeltaNeutralStation", __LINE__,
              "COptionPointNClick::TradeDeltaNeutral: no conditional-order manager for '%s'", optionSymbol.c_str());
    // An empty string tells the caller that no stock leg was registered.
    return {};
  }
  std::string tag;
  manager->AddDeltaNeutral(stock, "DEFAULT", optionSymbol, &tag);
  return tag;
}

void OptionDeltaNeutralStation::CancelDeltaNeutral(const std::string &key) {
  ConditionalOrderManager *manager = m_conditional;
  // A missing manager and a refused cancel share this one log line, and the caller gets no result
  // in either case.
  if (!manager || !manager->CancelOrder(key, false))
    BugOutLog(1, "OptionDeltaNeutralStation", __LINE__,
              "COptionPointNClick::TradeDeltaNeutral: the stock leg '%s' could not be withdrawn", key.c_str());
}

} // namespace qel
