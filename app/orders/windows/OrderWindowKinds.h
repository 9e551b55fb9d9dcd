#pragma once
// The window kinds of order changes and street bookings, as the station opens
// them by kind.
#include "app/ui/context/WindowKinds.h"

namespace qel {

// Adds the rows of this area's windows to the station's kinds.
void RegisterOrderWindows(WindowKinds &kinds);

} // namespace qel
