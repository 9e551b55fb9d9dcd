#pragma once
// Where a window stands, as its layout entry keeps it.
#include "app/ui/context/LayoutEntries.h"

namespace plat {
class CWndModel;
}

namespace qel {

// The rectangle of a window's "|" entry: its normal place (where it stands
// when neither minimised nor maximised); zero while it has no surface.
LayoutRect NormalLayoutRect(const plat::CWndModel &window);

} // namespace qel
