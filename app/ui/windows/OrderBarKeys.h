#pragma once
// The keyboard of the order-entry bar's side and quantity fields, bound to
// the window that hosts the bar's controls. A side letter gives its side word
// in place of whatever the field held (so "BUY" left in the field and a B give
// "BUY", never "BUYB"), and the focus moves on; the quantity field takes
// digits only, and any other character goes on to the symbol field, so that a
// trader types the quantity and goes straight on to the symbol.
#include <cstdint>

#include "platform/ui/kernel/ControlModel.h"

namespace qel {

class COrderBar;

class OrderBarSideKeys : public plat::CControlModel {
public:
  explicit OrderBarSideKeys(COrderBar &bar) : m_bar(bar) {}
  bool OnChar(uint32_t ch, uint32_t key_data) override;

private:
  COrderBar &m_bar;
};

class OrderBarQuantityKeys : public plat::CControlModel {
public:
  explicit OrderBarQuantityKeys(COrderBar &bar) : m_bar(bar) {}
  bool OnChar(uint32_t ch, uint32_t key_data) override;

private:
  COrderBar &m_bar;
};

} // namespace qel
