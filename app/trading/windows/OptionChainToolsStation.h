#pragma once
// The option chain windows' analytics and tools, answered from the option
// positions module's store (the account's positions, their value at a
// scenario, dividends, the inputs' version and the implied volatility of a
// quote), the securities (the underlying's implied volatility) and the
// window port (the modal input dialogs and the calculators, each opened by
// its kind, and the positions' area's risk charts).
#include <string>

#include "app/trading/windows/OptionChainRowVolatility.h"
#include "app/trading/windows/OptionPointNClickTools.h"

namespace qel {

class COptionPositions;
class AreaWindows;
class OptionChartsOpener;
class QuoteSources;

class OptionChainToolsStation final : public OptionPointNClickAnalytics, public OptionPointNClickTools {
public:
  // store: null while the station keeps no option positions (no analytics);
  // charts: null without the risk charts.
  OptionChainToolsStation(AreaWindows &windows, QuoteSources &quotes, COptionPositions *store,
                          OptionChartsOpener *charts);

  // OptionPointNClickAnalytics
  void LoadCheckpoints() override;
  bool HasPositiveInterestRate() override;
  double PositionValueAt(const std::string &account, const std::string &underlying, double price,
                         double volatilityShift, int32_t dayOffset, double &delta) override;
  C_Dividends *Dividends(const std::string &underlying) override;
  C_Dividends *DividendsFromQuote(const std::string &underlying) override;
  void TakeUnderlyingVolatility(const std::string &underlying) override;
  uint32_t InputsVersion(const std::string &underlying) override;
  double ImpliedVolatility(const OptionChainRow &row, bool call, double price, double &delta) override;

  // OptionPointNClickTools
  bool RunInterestRates() override;
  bool RunDividends(const std::string &underlying) override;
  bool RunStockRates() override;
  bool OpenCalculator(const std::string &opener, const std::string &underlying, double price,
                      double volatility) override;
  void CloseCalculator(const std::string &opener) override;
  OptionChartsOpener *Charts() override;

private:
  AreaWindows &m_windows;
  QuoteSources &m_quotes;
  COptionPositions *m_store;
  OptionChartsOpener *m_charts;
  OptionChainRowVolatility m_volatility;
};

} // namespace qel
