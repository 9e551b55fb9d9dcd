/*
 * Changes a quantity by function key, by step key or through the keypad, and refuses commas and
 * decimal points. SetSecurity and SetMode decide the step that the plus and minus keys use. New
 * values go through SetValueChecked, to which ExceedsLimit supplies the upper limit.
 */
#include "app/ui/controls/QuantityEdit.h"

#include <algorithm>
#include <cmath>

#include "app/marketdata/securities/Security.h"
#include "app/ui/controls/QuantEntryCalc.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The quantity step of a security: a stock's normal trading unit from its
// quote record (100 without one), 10 for an option, else 1.
double TradingUnit(const Security &security) { return security.GetLotSize(); }

} // namespace

CQuantityEdit::CQuantityEdit(plat::WindowServices &services) : CFloatEdit(services) { m_bAllowNegative = 0; }

// The pointer is stored even when the mode and step stay as they are. It is not owned, and SetMode
// reads it later, so the security must outlive its use here or be replaced by null first.
void CQuantityEdit::SetSecurity(const Security *security) {
  m_pSecurity = security;
  if (!security)
    return;
  if (security->IsOption())
    m_nMode = 2;
  else if (security->IsStock())
    m_nMode = 1;
  else
    return;
  m_dStep = TradingUnit(*security);
}

void CQuantityEdit::SetMode(int32_t mode) {
  m_nMode = mode;
  if (mode == 2)
    m_dStep = m_pSecurity ? TradingUnit(*m_pSecurity) : 10;
  else if (mode == 3 || mode == 4)
    m_dStep = 1;
  else
    m_dStep = m_pSecurity ? TradingUnit(*m_pSecurity) : 100;
}

bool CQuantityEdit::OnKeyDown(const plat::ControlKey &key) {
  const int vk = key.virtual_key;
  const int n = vk - plat::kVkF1 + 1; // 1 for F1
  if (n >= 1 && n <= 9) {
    const double v = GetValue();
    const double thousands = 1000.0 * n;
    // F3 turns 0 into 3,000 and 500 into 3,500; with Ctrl, 5,000 becomes 2,000 and 500 stops at 0.
    // An empty quantity takes the thousands even with Ctrl.
    SetValueChecked(v == 0 ? thousands : key.ctrl ? std::max(0.0, v - thousands) : v + thousands);
    return false;
  }
  if (vk == plat::kVkAdd || vk == plat::kVkOemPlus || vk == plat::kVkSubtract || vk == plat::kVkOemMinus) {
    const double v = GetValue();
    const bool up = vk == plat::kVkAdd || vk == plat::kVkOemPlus;
    // Stepping down stops at zero: 50 less a step of 100 gives 0.
    SetValueChecked(up ? v + m_dStep : std::max(0.0, v - m_dStep));
    // The step is the key's whole effect: its character is not typed too.
    return true;
  }
  if (vk == plat::kVkOemComma) {
    Window()->MessageBox("You may not enter a comma into a Quantity field.", "QEL", plat::kMbOk);
    return true;
  }
  if ((vk == plat::kVkOemPeriod || vk == plat::kVkDecimal) && m_nDecimals == 0) {
    Window()->MessageBox("You may not enter a decimal point into a Quantity field.", "QEL", plat::kMbOk);
    return true;
  }
  return false;
}

bool CQuantityEdit::OnLButtonDblClk() {
  // With the keypad switched off, a double click just selects the whole number.
  if (m_pInput && !m_pInput->QuantityCalc()) {
    SetSel(0, -1);
    SetFocus();
    return true;
  }
  const double v = std::trunc(GetValue());
  // The range is tested before the cast, since an out-of-range double must not be converted; such
  // a value opens the keypad at 0.
  CQuantEntryCalc keypad(m_services, v >= 0 && v <= kMaxQuantity ? static_cast<int32_t>(v) : 0);
  if (keypad.DoModal(Window()->GetSafeHwnd()) != plat::kIdOk)
    return true;
  // Messages keep running while the keypad is open, so the edit may have been detached or have
  // lost its surface by now.
  if (!IsAttached() || !Window()->HasSurface())
    return true;
  SetValueChecked(keypad.m_nQuantity);
  SetSel(0, -1);
  SetFocus();
  return true;
}

} // namespace qel
