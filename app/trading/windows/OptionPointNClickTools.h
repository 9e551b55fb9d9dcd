#pragma once
// What an option chain window's menus and analytics reach of the station:
// the option position store (the account's positions in the underlying,
// their value at a scenario, the underlying's dividends and the analytics
// inputs), the implied volatility of a quote, and the companions the menus
// open (the risk charts, the calculator and the modal dialogs of the
// analytics inputs). The frame answers it over the option positions module
// and the window registry.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/positions/options/OptionChartData.h"

namespace qel {

class C_Dividends;
class COptionPointNClick;
struct OptionChainRow;

// One dated dividend of an underlying; month 0 for an empty slot.
struct OptionPointNClickDividend {
  unsigned month = 0;
  unsigned day = 0;
  unsigned year = 0;
  double amount = 0;
  bool operator==(const OptionPointNClickDividend &) const = default;
};

class OptionPointNClickAnalytics {
public:
  virtual ~OptionPointNClickAnalytics() = default;
  // The option analytics checkpoints, loaded once per run.
  virtual void LoadCheckpoints() = 0;
  // Whether the interest-rate table holds a rate above 0.
  virtual bool HasPositiveInterestRate() = 0;
  // The positions' value at an underlying price, a volatility shift in
  // points and a day offset, and their delta in shares; 0 without entries.
  virtual double PositionValueAt(const std::string &account, const std::string &underlying, double price,
                                 double volatilityShift, int32_t dayOffset, double &delta) = 0;
  // The underlying's dividend record, made when missing; null without the
  // store.
  virtual C_Dividends *Dividends(const std::string &underlying) = 0;
  // The underlying's record filled again from the dividends its quote
  // projects; null when the quote projects none.
  virtual C_Dividends *DividendsFromQuote(const std::string &underlying) = 0;
  // The underlying's dividend record takes its implied volatility when
  // there is one (a record without a default volatility, and every quote
  // notice of the underlying).
  virtual void TakeUnderlyingVolatility(const std::string &underlying) = 0;
  // The analytics inputs' change count of the underlying.
  virtual uint32_t InputsVersion(const std::string &underlying) = 0;
  // The volatility that prices the row's call or put at the price, at the
  // row's underlying price, strike and expiry; delta gets its second
  // result. 0 without a model.
  virtual double ImpliedVolatility(const OptionChainRow &row, bool call, double price, double &delta) = 0;
};

class OptionPointNClickTools {
public:
  virtual ~OptionPointNClickTools() = default;
  // The modal dialogs of the analytics inputs, one of a kind at a time in
  // the program; every option window takes the new inputs after one
  // closes. False when none ran.
  virtual bool RunInterestRates() = 0;
  virtual bool RunDividends(const std::string &underlying) = 0;
  virtual bool RunStockRates() = 0;
  // The calculator of an opener (its window key), and its close.
  virtual bool OpenCalculator(const std::string &opener, const std::string &underlying, double price,
                              double volatility) = 0;
  virtual void CloseCalculator(const std::string &opener) = 0;
  // The risk charts' opener; null when the station has none.
  virtual OptionChartsOpener *Charts() = 0;
};

// The risk charts of a chain window's positions: the curves are worked out
// over the position account's entries in the window's underlying, a few
// points per posted message (0x8226) once the chart is open.
class OptionPointNClickCharts final : public OptionChartSource {
public:
  explicit OptionPointNClickCharts(COptionPointNClick &window) : m_window(window) {}

  std::string ChartUnderlying() override;
  std::string ChartOptionCustomer() override;
  std::string ChartEquityCustomer() override { return ChartOptionCustomer(); }
  double ChartModelPrice() override;
  C_Dividends *ChartDividends() override;
  double ChartPositionValueAt(double price, double volatilityShift, int32_t dayOffset, double &delta) override;
  int32_t GetVolatilityStep() override { return m_volatilityStep; }
  void SetVolatilityStep(int32_t step) override { m_volatilityStep = step; }
  void PostChartStep() override;
  void RefreshForCharts() override;

  OptionChartComputation computation{*this};

private:
  COptionPointNClick &m_window;
  int32_t m_volatilityStep = 1;
};

// The implied volatility of one quote of a row, worked out again only when
// the analytics inputs, the underlying's price or the quote moved.
struct OptionChainVolatilityCache {
  double volatility = 0;
  double delta = 0;
  double underlyingPrice = -1;
  double quote = -1;
  uint32_t version = 0;
  bool known = false;
};
// The four quotes of each series (call bid, call ask, put bid, put ask).
using OptionChainVolatilityCaches = std::unordered_map<std::string, std::array<OptionChainVolatilityCache, 4>>;

// "Dividends:\n" and up to four dated dividends above 0 ("%02u/%02u/%04u"
// and the amount, "%0.2lf" when it has at most two decimals, else "%lf"),
// joined by ", "; "\nNo Dividends For Stock" when there are none.
std::string FormatOptionChainDividends(const std::vector<OptionPointNClickDividend> &dividends);

// A "Vol Bid" or "Vol Ask" cell: the volatility ("-" when not above 0) and
// its delta ("-" when 0), as money with two decimals, joined by " / ".
std::string FormatOptionChainVolatilityCell(double volatility, double delta);

} // namespace qel
