#pragma once
// Keys the trading windows' tickets share: a letter typed away from any
// text field starts a new symbol.
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace plat {
class ControlSurface;
}

namespace qel {

// A key-down of a letter 'A' to 'Z' without Ctrl (with it the key is a hot
// key's), the focus nowhere, on a list or on a button (check boxes and radio
// buttons too): the symbol box takes the focus and the letter, the caret
// after it. The symbol is taken only when the box's own Enter or loss of
// focus comes. controls: the window's, for the focused control's kind (none:
// only a key with the focus nowhere starts a symbol). True when the key was
// taken.
bool StartSymbolWithKey(const plat::KeyMessage &message, const plat::DialogTemplate *controls,
                        plat::ControlSurface &surface, int symbolControl);

} // namespace qel
