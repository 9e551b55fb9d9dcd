#pragma once
// The side edit of the order windows: one typed letter gives the side word
// and sets the "Cover" check box.
#include <cstdint>

#include "platform/ui/kernel/ControlModel.h"

namespace qel {

class CInstructionEdit : public plat::CControlModel {
public:
  explicit CInstructionEdit(plat::WindowServices &services) : m_services(services) {}

  // The order window told of changes; null for none.
  plat::CWndModel *m_pOwner = nullptr;
  // After a side letter the focus moves on (owners set "TabByDefault").
  int32_t m_bAutoAdvance = 1;
  // The owner's "Cover" check box; 0 for none.
  int m_pCoverCheck = 0;

  static constexpr int kCoverId = 1848;

  bool OnChar(uint32_t ch, uint32_t key_data) override;

private:
  plat::WindowServices &m_services;
};

} // namespace qel
