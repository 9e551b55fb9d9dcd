#pragma once
// The option chain windows' delta-neutral trade, answered by the document:
// the underlying's security from the securities collection, the option's
// delta from the option analytics over the position store's rates and
// dividends, and the stock leg registered with the conditional-order
// manager.
#include <memory>
#include <optional>
#include <string>

#include "app/trading/windows/OptionPointNClick.h"

namespace qel {

class CBarDoc;
class COptionPositions;
class CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends;
class QuoteSources;

class FrameOptionPointNClickDeltaNeutral final : public OptionPointNClickDeltaNeutral {
public:
  // store: none while the station keeps no option positions (no delta).
  FrameOptionPointNClickDeltaNeutral(CBarDoc &doc, QuoteSources &quotes, COptionPositions *store);
  ~FrameOptionPointNClickDeltaNeutral() override;

  std::optional<OptionDeltaNeutralStock> UnderlyingStock(const std::string &underlying) override;
  double OptionDelta(const OptionChainRow &row, bool call, double price) override;
  std::string AddDeltaNeutral(const NewOrderRequest &stock, const std::string &optionSymbol) override;
  void CancelDeltaNeutral(const std::string &key) override;

private:
  CBarDoc &m_doc;
  QuoteSources &m_quotes;
  COptionPositions *m_store;
  std::unique_ptr<CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends> m_analytics;
};

} // namespace qel
