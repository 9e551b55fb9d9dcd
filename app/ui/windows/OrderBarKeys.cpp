#include "app/ui/windows/OrderBarKeys.h"

#include "app/ui/windows/OrderBar.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {
namespace {

// Backspace and the Ctrl letters keep the platform's editing.
bool IsControlChar(uint32_t ch) { return ch < 0x20 || ch == 0x7F; }

} // namespace

bool OrderBarSideKeys::OnChar(uint32_t ch, uint32_t key_data) {
  if (IsControlChar(ch))
    return false;
  // A letter the table has no word for changes nothing (the bar refuses it).
  if (ch < 0x80)
    m_bar.TypeChar(COrderBar::kSideWord, static_cast<char>(ch), key_data);
  return true;
}

bool OrderBarQuantityKeys::OnChar(uint32_t ch, uint32_t key_data) {
  if (IsControlChar(ch) || (ch >= '0' && ch <= '9'))
    return false;
  if (m_bar.TabByDefault() && ch < 0x80) {
    m_bar.FocusField(COrderBar::kSymbol);
    m_bar.TypeChar(COrderBar::kSymbol, static_cast<char>(ch), key_data);
  } else if (Window()) {
    Services().sound().MessageBeep(0);
  }
  return true;
}

} // namespace qel
