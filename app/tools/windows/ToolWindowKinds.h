#pragma once
// The window kinds of the trading tools, as the station opens them by kind.
#include "app/ui/context/WindowKinds.h"

namespace qel {

// Adds the rows of this area's windows to the station's kinds; the strategy
// windows' rows are the strategies' window area's (RegisterStrategyWindows).
void RegisterToolWindows(WindowKinds &kinds);

} // namespace qel
