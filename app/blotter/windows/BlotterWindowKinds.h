#pragma once
// The window kinds of the blotter, as the station opens them by kind.
#include "app/ui/context/WindowKinds.h"

namespace qel {

// Adds the row of the order details window ("OrderDetails": the order,
// a COrderDetails *, in its request; the open windows are the
// OrderDetailsWindows its context offers, so a second ask brings the
// order's open window forward).
void RegisterBlotterWindows(WindowKinds &kinds);

} // namespace qel
