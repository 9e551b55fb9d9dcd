#pragma once
// The implied volatility and delta of a chain row's option at a price, from
// the option analytics over the position store's rates and dividends (made
// at the first question).
#include <memory>

namespace qel {

class COptionPositions;
class CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends;
struct OptionChainRow;

class OptionChainRowVolatility {
public:
  // store: none while the station keeps no option positions (every answer 0).
  explicit OptionChainRowVolatility(COptionPositions *store);
  ~OptionChainRowVolatility();
  OptionChainRowVolatility(const OptionChainRowVolatility &) = delete;
  OptionChainRowVolatility &operator=(const OptionChainRowVolatility &) = delete;

  bool HasStore() const { return m_store != nullptr; }
  // The volatility, with the delta; 0 and a delta of 0 without a store, an
  // underlying or the row's expiry date.
  double ImpliedVolatility(const OptionChainRow &row, bool call, double price, double &delta);

private:
  COptionPositions *m_store;
  std::unique_ptr<CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends> m_analytics;
};

} // namespace qel
