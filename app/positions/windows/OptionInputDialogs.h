#pragma once
// What the option analytics' input windows share: the station's view they
// read (the option position store, where the stock rates are saved, the
// one-at-a-time rule of the modal dialogs), the number texts and readers of
// typed rates, amounts and volatilities, and the window kinds that open
// them: the interest-rate, dividends and short-sale stock rate dialogs and
// the option analytics calculator.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/foundation/WindowKind.h"
#include "app/ui/context/OptionInputKinds.h"
#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace plat {
class ControlSurface;
} // namespace plat

namespace qel {

class COptionAnalyticsCalculatorDlg;
class WindowKinds;

// The open calculators by opener. The calculator tells it when its window
// is gone.
class OptionCalculatorWindows {
public:
  OptionCalculatorWindows() = default;
  ~OptionCalculatorWindows();
  OptionCalculatorWindows(const OptionCalculatorWindows &) = delete;
  OptionCalculatorWindows &operator=(const OptionCalculatorWindows &) = delete;

  COptionAnalyticsCalculatorDlg *Find(const std::string &opener) const;
  void Add(const std::string &opener, COptionAnalyticsCalculatorDlg *window) { m_open[opener] = window; }
  void Forget(const COptionAnalyticsCalculatorDlg *window);
  // Destroys the opener's calculator; false when it has none.
  bool CloseFor(const std::string &opener);
  void CloseAll();
  size_t Count() const { return m_open.size(); }

private:
  std::map<std::string, COptionAnalyticsCalculatorDlg *> m_open;
};

// The rate of the default interest-rate point of exactly that term; 0 when
// there is none or days <= 0.
double GetDefaultInterestRate(const COptionPositions &store, int64_t days);

// Rates: "%0.02lf" when the value has at most two decimals, else "%lf".
std::string FormatRateText(double value);
// Dividend amounts: "%0.2lf" when at most two decimals, else "%lf".
std::string FormatAmountText(double value);
// Volatilities: "%0.2lf" when the value x 100 has no fraction, else "%lf".
std::string FormatVolatilityText(double value);

// The number typed into a control: 0 for an empty (blank) field, nullopt
// (logged at level 2 with the window's name and the field) for a text that
// is no finite number or, with `nonNegative`, one below zero.
std::optional<double> ReadTypedNumber(const plat::ControlSurface &surface, int id, const char *window,
                                      const std::string &field, bool nonNegative);

// A date picker's day as an OLE date (no time of day); 0 when it holds none.
double ReadPickerDay(const plat::ControlSurface &surface, int id);
// Shows an OLE date's day in a date picker (the time of day kept from it).
void ShowPickerDate(plat::ControlSurface &surface, int id, double oleDate);

void RegisterOptionInputWindows(WindowKinds &kinds);

} // namespace qel
