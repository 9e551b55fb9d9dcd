#pragma once
// The option analytics' input windows as the windows of other areas open
// them: their kinds in the window registry, the calculator's request, and
// the station the input dialogs read (the option position store, the stock
// rates line and the one-at-a-time rule of the modal dialogs).
#include <string>

#include "app/foundation/WindowKind.h"

namespace qel {

class COptionPositions;

// The kinds of the window registry.
inline constexpr PlainWindowKind kInterestRateDlgKind{"OptionAnalyticsInterestRateDlg"};
inline constexpr TextWindowKind kDividendsDlgKind{"OptionAnalyticsDividendsDlg"};
inline constexpr PlainWindowKind kShortSaleStockRateDlgKind{"ShortSaleStockRateDlg"};

// The station as the input dialogs see it; the option windows' area answers
// it over the option positions module and the document's settings.
class OptionInputsStation {
public:
  virtual ~OptionInputsStation() = default;
  // Null while the station has no option analytics.
  virtual COptionPositions *OptionStore() = 0;
  // Writes the stock rates line ("OptionPointNClick"/"StockRates").
  virtual void SaveStockRates(const std::string &value) = 0;
  // Each modal dialog kind is open at most once in the program: false, and
  // nothing marked, while one of the kind is open.
  virtual bool BeginInputDialog(const std::string &kind) = 0;
  virtual void EndInputDialog(const std::string &kind) = 0;
};

// What opens a calculator: its opener (which keeps at most one; named by
// its settings key, "Window3" of an analytics window), the underlying, its
// price and its default volatility in percent. The kind's argument "close"
// closes the opener's calculator instead.
struct OptionCalculatorRequest {
  std::string opener{};
  std::string underlying{};
  double price = 0;
  double volatility = 0;
  // Closes the opener's calculator instead.
  bool close = false;
};
inline constexpr WindowKind<OptionCalculatorRequest> kCalculatorDlgKind{"OptionAnalyticsCalculatorDlg"};

} // namespace qel
