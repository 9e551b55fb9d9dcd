#pragma once
// The station's window registry as the program fills it: every window
// area's kinds, added once when the frame's ports are made (and by the test
// that holds each declared kind to its row).
#include "app/ui/context/WindowKinds.h"

namespace qel {

void RegisterStationWindows(WindowKinds &kinds);

} // namespace qel
