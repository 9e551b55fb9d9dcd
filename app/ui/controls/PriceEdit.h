#pragma once
// The price edit of the order windows: a price text that also holds the
// order-type words ("MKT", "MKT CLO", "12.50 CLO", "12.50 STP 12.40"). Letters
// type those words, '+' and '-' step the price, the function keys put or move
// a price.
#include <cstdint>
#include <string>

#include "platform/ui/kernel/ControlModel.h"

namespace qel {

class Security;

class CPriceEdit : public plat::CControlModel {
public:
  explicit CPriceEdit(plat::WindowServices &services) : m_services(services) {}

  // ---- Fields the owner sets.
  double m_dStep = 0.01;         // the step of '+' and '-'
  bool m_bAllowFraction = false; // '/' may be typed (10 1/2)
  bool m_bAllowNegative = false; // '+' and '-' are typed, spins may pass 0
  Security *m_pSecurity = nullptr;
  char m_cSide = 0; // 'B' or 'S': the side a spun market price takes

  // ---- Control model.
  void PreSubclassWindow() override;
  bool OnKeyDown(const plat::ControlKey &key) override;
  bool OnChar(uint32_t ch, uint32_t key_data) override;

  static constexpr int kLimit = 32;

private:
  void Beep();
  plat::WindowServices &m_services;
};

// The number with the decimals (kept within 0 to 6), cut to 31 characters,
// without trailing zeros and a bare point, one remaining decimal padded to
// two: 12.5 with 4 gives "12.50", 12 gives "12", 12.125 gives "12.125".
std::string FormatPriceToDecimals(double value, int decimals);

// The number a price text starts with (after blanks), 0 when none.
double LeadingPrice(const std::string &text);

} // namespace qel
