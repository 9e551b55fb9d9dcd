#pragma once
// "Option Analytics Calculator": a what-if calculator for one strike and
// expiry. The trader types the stock price, the strike, the expiry, the
// interest rates, up to twelve dividends and a short stock rate, and either
// a volatility (mode Price: call and put prices and greeks) or the call and
// put prices (mode Implied Volatility: their volatilities and the greeks at
// them). Modeless, one per opening window; all pricing goes through the
// analytics object it is.
#include <string>

#include "app/positions/options/OptionAnalytics.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class COptionPositions;
class OptionCalculatorWindows;

class COptionAnalyticsCalculatorDlg : public plat::CDialogModel, public COptionAnalytics {
public:
  enum : int {
    kIdd = 279,
    kIcon = 4,
    kModePrice = 2482,
    kModeImplied = 2483,
    kStrike = 2515,
    kExpiration = 2513,
    kStockPrice = 2481,
    kShortStockRate = 3563,
    kVolatilityLabel = 2520,
    kVolatility = 2477,
    kPutVolatilityLabel = 2519,
    kPutVolatility = 2471,
    kCallPrice = 2479,
    kPutPrice = 2478,
    kCallDelta = 2474,
    kPutDelta = 2470,
    kCallGamma = 2475,
    kPutGamma = 2472,
    kCallTheta = 2476,
    kPutTheta = 2473,
    kCalculate = 2484,
  };
  static constexpr int kRateTerms = 9;
  static constexpr int kDividendRows = 12;
  static const int kRateIds[kRateTerms];
  static const int kDividendDateIds[kDividendRows];
  static const int kDividendAmountIds[kDividendRows];
  static constexpr const char *kTitle = "Option Analytics Calculator";

  // store: the default rates and the underlying's dividends it starts with
  // (none: empty fields). windows: told when the window is gone.
  COptionAnalyticsCalculatorDlg(plat::WindowServices &services, COptionPositions *store,
                                OptionCalculatorWindows *windows, std::string underlying, double stockPrice,
                                double volatility);
  ~COptionAnalyticsCalculatorDlg() override;
  static const plat::DialogTemplate &Template();

  // The list of open calculators let go of this one.
  void LeaveWindowList() { m_windows = nullptr; }
  // The Calculate button.
  void Calculate();
  bool ImpliedMode() const { return m_impliedMode; }
  const std::string &Underlying() const { return m_underlying; }

protected:
  bool OnInitDialog() override;
  void OnOK() override { Calculate(); }
  void OnCancel() override { DestroyWindow(); }
  void OnDestroy() override;

private:
  void SetMode(bool implied);
  void OnDividendDateChanged(int row);
  // The typed number (empty: 0); false, the user told and the focus on the
  // field, when the text is refused.
  bool Read(int id, const char *field, double &value, bool nonNegative);
  double ReadExpiration();
  void ShowIntrinsic(double stockPrice, double strike);
  // Rates, dividends and the short stock rate as typed.
  bool LoadInputs();

  COptionPositions *m_store;
  OptionCalculatorWindows *m_windows;
  std::string m_underlying;
  double m_stockPrice;
  double m_openingVolatility;
  bool m_impliedMode = false;
};

} // namespace qel
