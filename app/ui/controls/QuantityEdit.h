#pragma once
// The quantity edit of the order windows: a whole-number numeric edit whose
// step follows the security (the normal trading unit of a stock, contracts
// for an option), with function keys for thousands and the quantity keypad
// on a double click. Every quantity stays at or below 999,999,999: a key that
// would pass it beeps and changes nothing.
#include <cstdint>

#include "app/ui/controls/FloatEdit.h"

namespace qel {

class Security;

// The largest quantity any quantity control takes.
inline constexpr double kMaxQuantity = 999999999;

// What the quantity edit reads of the document's input switches.
class InputSwitchesView {
public:
  virtual ~InputSwitchesView() = default;
  // "QuantityCalc" of "Input": a double click opens the quantity keypad.
  virtual bool QuantityCalc() const = 0;
};

class CQuantityEdit : public CFloatEdit {
public:
  explicit CQuantityEdit(plat::WindowServices &services);

  // A stock sets mode 1, an option mode 2, each with its trading unit as the
  // step; other kinds (and null) change nothing.
  void SetSecurity(const Security *security);
  void SetMode(int32_t mode);

  double m_dStep = 100;
  int32_t m_nMode = 1; // 1 stock, 2 option, 3 and 4 a fixed step of 1
  const Security *m_pSecurity = nullptr;
  // The document's switches; null: the keypad opens.
  const InputSwitchesView *m_pInput = nullptr;

  bool ExceedsLimit(double value) const override { return !(value <= kMaxQuantity); }
  bool OnKeyDown(const plat::ControlKey &key) override;
  bool OnLButtonDblClk() override;
};

} // namespace qel
