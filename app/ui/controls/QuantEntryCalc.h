#pragma once
// The "Quantity" keypad a double click on a quantity edit opens: digit keys,
// "00" and "000", a key that takes back the last digit, "CL", OK and Cancel,
// over a quantity edit that shows the number.
#include <cstdint>
#include <string>

#include "app/ui/controls/QuantityEdit.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// Dialog template 119.
const plat::DialogTemplate &QuantEntryCalcTemplate();

class CQuantEntryCalc : public plat::CDialogModel {
public:
  enum : int {
    kIdDisplay = 1000,
    kIdBack = 1630, // "<="
    kIdClear = 1066,
    kIdDouble0 = 1631,
    kIdTriple0 = 1632,
    kIdDigit0 = 1629,
    kIdDigit1 = 1619, // "2" to "9" are 1621 to 1628
  };
  // The keypad's own picture on the "<=" key.
  static constexpr int kBackBitmap = 193;

  CQuantEntryCalc(plat::WindowServices &services, int32_t quantity);

  // After OK: the keypad's number, a whole one.
  int32_t m_nQuantity = 0;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  // The display's number as text without separators, and the display's
  // selection in that text.
  std::string ValueText();
  void Show(const std::string &text);
  void InsertDigit(char digit);

  CQuantityEdit m_display;
  std::string m_strDigit = "0";
};

} // namespace qel
