/*
 * Builds the keypad dialog and turns its keys into edits of the number on display. The display
 * holds the only working value: the digit, zero and "<=" keys take it as plain text through
 * ValueText, change the text and hand it to Show, which reads it back into the display. The number
 * reaches m_nQuantity only when OnOK runs, so a caller should read it after DoModal has returned
 * OK.
 */
#include "app/ui/controls/QuantEntryCalc.h"

#include <algorithm>
#include <cmath>

#include "app/ui/controls/SendOrderButton.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

// The ids have a gap at 1620, so "1" cannot use the formula of the higher digits: 2 gives 1621 and
// 9 gives 1628, but 1 is 1619.
int DigitId(int digit) {
  if (digit == 0)
    return CQuantEntryCalc::kIdDigit0;
  return digit == 1 ? int{CQuantEntryCalc::kIdDigit1} : 1619 + digit;
}

} // namespace

const plat::DialogTemplate &QuantEntryCalcTemplate() {
  using plat::ControlKind;
  using plat::Ctl;
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid for every keypad.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 119;
    t.caption = "Quantity";
    t.cx = 100;
    t.cy = 138;
    t.controls.push_back(Ctl(CQuantEntryCalc::kIdDisplay, ControlKind::kEdit, "", 5, 5, 90, 14, plat::kCsRight));
    // Digits as on a calculator: 7 8 9 on top.
    for (int digit = 1; digit <= 9; ++digit) {
      // For 7 this gives row 0 and column 0, placed at 5, 24; for 3 it gives row 2 and column 2,
      // placed at 67, 62.
      const int row = 2 - (digit - 1) / 3;
      const int column = (digit - 1) % 3;
      t.controls.push_back(
          Ctl(DigitId(digit), ControlKind::kButton, std::to_string(digit), 5 + 31 * column, 24 + 19 * row, 28, 16));
    }
    t.controls.push_back(Ctl(CQuantEntryCalc::kIdDigit0, ControlKind::kButton, "0", 5, 81, 28, 16));
    t.controls.push_back(Ctl(CQuantEntryCalc::kIdDouble0, ControlKind::kButton, "00", 36, 81, 28, 16));
    t.controls.push_back(Ctl(CQuantEntryCalc::kIdTriple0, ControlKind::kButton, "000", 67, 81, 28, 16));
    t.controls.push_back(Ctl(CQuantEntryCalc::kIdBack, ControlKind::kButton, "<=", 5, 100, 44, 16));
    t.controls.push_back(Ctl(CQuantEntryCalc::kIdClear, ControlKind::kButton, "CL", 51, 100, 44, 16));
    t.controls.push_back(Ctl(plat::kIdOk, ControlKind::kButton, "OK", 5, 119, 44, 14, plat::kCsDefault));
    t.controls.push_back(Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 51, 119, 44, 14));
    return t;
  }();
  return tmpl;
}

CQuantEntryCalc::CQuantEntryCalc(plat::WindowServices &services, int32_t quantity)
    : plat::CDialogModel(services, QuantEntryCalcTemplate()), m_nQuantity(quantity), m_display(services) {
  m_display.Attach(*this, kIdDisplay);
  for (int digit = 0; digit <= 9; ++digit)
    OnCommand(DigitId(digit), [this, digit] { InsertDigit(static_cast<char>('0' + digit)); });
  // The zero keys append at the end whatever is selected: 12 becomes 1200 with "00".
  OnCommand(kIdDouble0, [this] { Show(ValueText() + "00"); });
  OnCommand(kIdTriple0, [this] { Show(ValueText() + "000"); });
  OnCommand(kIdBack, [this] {
    std::string text = ValueText();
    if (!text.empty())
      text.pop_back();
    Show(text);
  });
  OnCommand(kIdClear, [this] { m_display.SetValue(0); });
}

bool CQuantEntryCalc::OnInitDialog() {
  m_display.SetValue(m_nQuantity);
  const plat::Rect back = Surface().GetControlRect(kIdBack);
  Surface().SetDrawList(kIdBack, ButtonPictureFace({0, 0, back.Width(), back.Height()}, kBackBitmap, false));
  m_strDigit = "0";
  return true;
}

void CQuantEntryCalc::OnOK() {
  // Clamping comes before the cast because converting a double outside the int32_t range is
  // undefined; the upper limit of 999,999,999 fits. Any fraction is dropped, not rounded.
  m_nQuantity = static_cast<int32_t>(std::trunc(std::clamp(m_display.GetValue(), 0.0, kMaxQuantity)));
  EndDialog(plat::kIdOk);
}

// The fraction is cut off first so that an appended digit extends the whole number and not its
// decimals.
std::string CQuantEntryCalc::ValueText() { return dov::FormatPriceText(std::trunc(m_display.GetValue())); }

void CQuantEntryCalc::Show(const std::string &text) {
  // Text that cannot be read as a number shows as 0.
  const dov::NumberOr<double> read = dov::ReadPrice(text, "keypad quantity");
  m_display.SetValueChecked(read.ok() ? *read : 0);
}

// Types one digit at the display's caret or over its selection. The positions come from the shown
// text, which has separators, and are translated to the plain text before the edit.
void CQuantEntryCalc::InsertDigit(char digit) {
  m_strDigit = std::string(1, digit);
  if (digit == '0' && m_display.GetValue() <= 0)
    return; // no leading zeros
  std::string text = ValueText();
  // The display's selection counted in the text without its separators.
  const std::string shown = Surface().GetText(kIdDisplay);
  // In "12,345" position 4 has one separator before it and so becomes 3 in "12345". The clamp
  // keeps the count inside the shown text, and the final minimum keeps the result inside the plain
  // text when the shown one is longer.
  const auto digits_before = [&](int pos) {
    pos = std::clamp(pos, 0, static_cast<int>(shown.size()));
    const int separators = static_cast<int>(std::count(shown.begin(), shown.begin() + pos, m_display.m_cThousandSep));
    return std::min(pos - separators, static_cast<int>(text.size()));
  };
  const plat::Selection sel = Surface().GetSel(kIdDisplay);
  const int start = digits_before(sel.start);
  const int end = digits_before(sel.end);
  // With "23" selected in "1,234" the positions are 1 and 3, so typing 9 gives 194. A bare caret
  // inserts in place, except at the very start, where the digit goes to the end.
  if (start < end)
    text.replace(start, end - start, 1, digit);
  else if (start != 0)
    text.insert(static_cast<size_t>(start), 1, digit);
  else
    text += digit;
  Show(text);
}

} // namespace qel
