#pragma once
// The option chain windows' delta-neutral trade, answered from the roles:
// the underlying's security from the securities collection, the option's
// delta from the option analytics over the position store's rates and
// dividends, and the stock leg registered with the conditional-order
// manager.
#include <optional>
#include <string>

#include "app/trading/windows/OptionChainRowVolatility.h"
#include "app/trading/windows/OptionPointNClick.h"

namespace qel {

class COptionPositions;
class ConditionalOrderManager;
class QuoteSources;

class OptionDeltaNeutralStation final : public OptionPointNClickDeltaNeutral {
public:
  // store: none while the station keeps no option positions (no delta);
  // conditional: none while it has no conditional orders (no stock leg).
  OptionDeltaNeutralStation(QuoteSources &quotes, COptionPositions *store, ConditionalOrderManager *conditional);
  ~OptionDeltaNeutralStation() override;

  std::optional<OptionDeltaNeutralStock> UnderlyingStock(const std::string &underlying) override;
  double OptionDelta(const OptionChainRow &row, bool call, double price) override;
  std::string AddDeltaNeutral(const NewOrderRequest &stock, const std::string &optionSymbol) override;
  void CancelDeltaNeutral(const std::string &key) override;

private:
  QuoteSources &m_quotes;
  ConditionalOrderManager *m_conditional;
  OptionChainRowVolatility m_volatility;
};

} // namespace qel
