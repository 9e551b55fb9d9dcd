/*
 * Turns one typed letter into a side word, then updates the cover box, tells the owner and moves
 * the focus, in that order.
 */
#include "app/ui/controls/InstructionEdit.h"

#include <cctype>

namespace qel {

// Consumes every character; one without a side word beeps and changes nothing.
bool CInstructionEdit::OnChar(uint32_t ch, uint32_t) {
  const char *text = nullptr;
  bool cover = false;
  switch (ch < 0x80 ? std::toupper(static_cast<int>(ch)) : 0) {
  case 'B':
    text = "BUY";
    break;
  case 'C':
  case 'V':
    text = "BUY";
    cover = true;
    break;
  case 'M':
    text = "BUY MINUS";
    break;
  case 'P':
    text = "SL PLUS";
    break;
  case 'S':
    text = "SL";
    break;
  case 'T':
  case 'X':
    text = "SSHRT";
    break;
  default:
    m_services.sound().MessageBeep(0);
    return true;
  }
  // Text and check box are set before the Dispatch, so the owner's handler reads the new state.
  SetWindowText(text);
  if (m_pCoverCheck != 0) {
    Surface().SetCheck(m_pCoverCheck, cover ? plat::kBstChecked : plat::kBstUnchecked);
    if (m_pOwner)
      m_pOwner->Dispatch(plat::kWmCommand, plat::MakeWParam(kCoverId, plat::kBnClicked), 0);
  }
  if (m_pOwner && m_bAutoAdvance != 0 && m_pOwner->HasSurface()) {
    const int next = m_pOwner->GetNextTabStop(GetDlgCtrlID());
    if (next != 0)
      m_pOwner->Surface().SetFocus(next);
  }
  return true;
}

} // namespace qel
