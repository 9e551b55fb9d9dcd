/*
 * Decides from the key and the kind of the focused control whether a typed letter starts a symbol,
 * and if so moves the focus and replaces the symbol box's text.
 */
#include "app/trading/windows/TicketKeys.h"

#include <string>

#include "platform/ui/kernel/ControlSurface.h"

namespace qel {

bool StartSymbolWithKey(const plat::KeyMessage &message, const plat::DialogTemplate *controls,
                        plat::ControlSurface &surface, int symbolControl) {
  if (message.message != plat::kWmKeyDown || message.virtual_key < 'A' || message.virtual_key > 'Z' || message.ctrl ||
      symbolControl == 0)
    return false;
  const int focus = message.control_id;
  if (focus != 0) {
    const plat::ControlTemplate *control = controls ? controls->Find(focus) : nullptr;
    // A focused control that cannot be looked up counts as an edit, so its typing is left alone.
    const plat::ControlKind kind = control ? control->kind : plat::ControlKind::kEdit;
    if (kind != plat::ControlKind::kListView && kind != plat::ControlKind::kListBox &&
        kind != plat::ControlKind::kButton && kind != plat::ControlKind::kRadio && kind != plat::ControlKind::kCheck)
      return false;
  }
  surface.SetFocus(symbolControl);
  // Letter key codes equal the capitals' character codes, so the symbol starts in upper case
  // without Shift.
  surface.SetText(symbolControl, std::string(1, static_cast<char>(message.virtual_key)));
  surface.SetSel(symbolControl, 1, 1);
  return true;
}

} // namespace qel
