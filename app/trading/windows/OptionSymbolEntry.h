#pragma once
// The dialog that builds one listed option's key from its parts: underlying,
// expiration, strike, call or put, and, for the windows that need it, open or
// close. The result reads "ABC_CALL_19JAN18_150". The trading windows open it
// from the button beside their symbol field.
#include <cstdint>
#include <string>

#include "app/ui/controls/FloatEdit.h"
#include "app/ui/controls/SymbolCombo.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class ControlKitView;

class COptionSymbolEntry : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 194,
    kSymbol = 1241,
    kExpiry = 3420,
    kStrike = 3418,
    kStrikeSpin = 3419,
    kCall = 1943,
    kPut = 1944,
    kOpenCloseGroup = 2354,
    kOpen = 1945,
    kClose = 1946,
  };

  // view: the symbol history the combo offers; may be null.
  COptionSymbolEntry(plat::WindowServices &services, ControlKitView *view, bool openClose);
  static const plat::DialogTemplate &Template();

  // Valid after IDOK.
  std::string m_strOptionSymbol;
  std::string m_strUnderlying;
  bool m_bOpenClose = false;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void OnDatetimeChangeExpiry(const plat::SystemTime &chosen);
  void OnDeltaposStrikeSpin(int delta);
  void Refuse(const std::string &text, int focus);

  CSymbolCombo m_symbol;
  CFloatEdit m_strike;
  uint16_t m_month = 0;
  uint16_t m_year = 0;
};

// The checks of the OK button, alone: the symbol rule (1 to 19 letters,
// digits or blanks; with a '-' also '&', '*', '-', '.' and '/').
bool IsValidOptionUnderlying(const std::string &symbol);

} // namespace qel
