/*
 * Works out a row's implied volatility through an analytics object made at first use and kept
 * afterwards.
 */
#include "app/trading/windows/OptionChainRowVolatility.h"

#include "app/positions/options/OptionAnalytics.h"
#include "app/trading/options/OptionChainRows.h"

namespace qel {

OptionChainRowVolatility::OptionChainRowVolatility(COptionPositions *store) : m_store(store) {}

// Defined here, where the analytics type is complete, as the unique_ptr needs it to delete the
// object.
OptionChainRowVolatility::~OptionChainRowVolatility() = default;

double OptionChainRowVolatility::ImpliedVolatility(const OptionChainRow &row, bool call, double price, double &delta) {
  // Cleared first, so every early return leaves a delta of 0.
  delta = 0;
  if (!m_store || row.underlying.empty())
    return 0;
  double expiry = 0;
  if (!ChainRowExpiryDate(row, expiry))
    return 0;
  if (!m_analytics)
    m_analytics = std::make_unique<CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends>(*m_store);
  return m_analytics->ImpliedVolatility(row.underlying, row.underlyingPrice, row.strike, expiry, call ? 'C' : 'P',
                                        price, delta);
}

} // namespace qel
