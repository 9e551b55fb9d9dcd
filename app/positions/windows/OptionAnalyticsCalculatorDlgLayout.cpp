// Dialog template 279: the option's inputs and the figures on the left, the
// interest rates and the dividends on the right.
#include "app/positions/windows/OptionAnalyticsCalculatorDlg.h"

namespace qel {

// The table is built once, on the first call, by the lambda below; later calls return the same
// static object. Control positions are written as x, y, width, height.
const plat::DialogTemplate &COptionAnalyticsCalculatorDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    using plat::Ctl;
    using plat::ControlKind;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.icon = kIcon;
    t.cx = 400;
    t.cy = 296;
    // Labels share id -1 since no code reaches them by id. The text drops by 2 units so that it
    // lines up with a 12-high field given the same y.
    auto label = [&t](const char *text, int x, int y) {
      t.controls.push_back(Ctl(-1, ControlKind::kStatic, text, x, y + 2, 60, 10));
    };
    // The border is part of every field made here; style only adds to it.
    auto edit = [&t](int id, int x, int y, uint32_t style = 0) {
      t.controls.push_back(Ctl(id, ControlKind::kEdit, "", x, y, 56, 12, plat::kCsBorder | style));
    };
    // The group flag stands on the first radio alone, so that both modes form one group and
    // choosing one clears the other.
    t.controls.push_back(Ctl(kModePrice, ControlKind::kRadio, "Price", 7, 7, 50, 12, plat::kCsGroup));
    t.controls.push_back(Ctl(kModeImplied, ControlKind::kRadio, "Implied Volatility", 60, 7, 80, 12));
    label("Strike Price:", 7, 24);
    edit(kStrike, 70, 24);
    label("Expiration Date:", 7, 40);
    t.controls.push_back(Ctl(kExpiration, ControlKind::kDateTime, "", 70, 40, 70, 12));
    label("Stock Price:", 7, 56);
    edit(kStockPrice, 70, 56);
    label("Short Stock Rate:", 7, 72);
    edit(kShortStockRate, 70, 72);
    t.controls.push_back(Ctl(kVolatilityLabel, ControlKind::kStatic, "Volatility:", 7, 90, 60, 10));
    edit(kVolatility, 70, 88);
    t.controls.push_back(Ctl(kPutVolatilityLabel, ControlKind::kStatic, "Put Volatility:", 7, 106, 60, 10));
    edit(kPutVolatility, 70, 104);
    label("Call Price:", 7, 124);
    edit(kCallPrice, 70, 122);
    label("Put Price:", 130, 124);
    edit(kPutPrice, 180, 122);
    label("Call Delta:", 7, 140);
    edit(kCallDelta, 70, 138);
    label("Put Delta:", 130, 140);
    edit(kPutDelta, 180, 138);
    label("Call Gamma:", 7, 156);
    edit(kCallGamma, 70, 154);
    label("Put Gamma:", 130, 156);
    edit(kPutGamma, 180, 154);
    label("Call Theta:", 7, 172);
    edit(kCallTheta, 70, 170);
    label("Put Theta:", 130, 172);
    edit(kPutTheta, 180, 170);
    t.controls.push_back(Ctl(kCalculate, ControlKind::kButton, "Calculate", 7, 195, 60, 14));
    // Hidden, yet needed: as the default button it turns Enter into OnOK, which calculates instead
    // of closing.
    t.controls.push_back(Ctl(plat::kIdOk, ControlKind::kButton, "OK", 0, 0, 1, 1, plat::kCsHidden | plat::kCsDefault));
    // Its hidden partner gives Escape a way to OnCancel, which destroys the window.
    t.controls.push_back(Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 0, 0, 1, 1, plat::kCsHidden));
    t.controls.push_back(Ctl(-1, ControlKind::kGroup, "Interest Rates (Annual %)", 245, 2, 150, 128));
    const char *terms[kRateTerms] = {"30 - Day", "60 - Day", "90 - Day", "120 - Day", "180 - Day",
                                     "1 - Year", "2 - Year", "3 - Year", "5 - Year"};
    // Rows are 13 units apart: the ninth starts at 12 + 8 * 13 = 116 and its field ends at 128,
    // inside the box that ends at 130. The order of terms must match kRateIds.
    for (int term = 0; term < kRateTerms; ++term) {
      label(terms[term], 252, 12 + term * 13);
      edit(kRateIds[term], 320, 12 + term * 13);
    }
    // Two bands of six rows: the ex-date above its amount.
    t.controls.push_back(Ctl(-1, ControlKind::kGroup, "Dividends", 7, 214, 388, 78));
    for (int band = 0; band < 2; ++band) {
      const int y = 224 + band * 34;
      t.controls.push_back(Ctl(-1, ControlKind::kStatic, "ExDate", 12, y + 2, 56, 8));
      t.controls.push_back(Ctl(-1, ControlKind::kStatic, "Dividend Amount", 12, y + 17, 56, 8));
      for (int column = 0; column < 6; ++column) {
        // Rows count left to right, then down. Row 7 is band 1, column 1: x = 70 + 54 = 124, date
        // at y = 258 and amount at 273. More columns would not fit, as the sixth ends at 392 and
        // the box at 395.
        const int row = band * 6 + column;
        const int x = 70 + column * 54;
        t.controls.push_back(Ctl(kDividendDateIds[row], ControlKind::kDateTime, "", x, y, 52, 13));
        t.controls.push_back(Ctl(kDividendAmountIds[row], ControlKind::kEdit, "", x, y + 15, 52, 12, plat::kCsBorder));
      }
    }
    return t;
  }();
  return tmpl;
}

} // namespace qel
