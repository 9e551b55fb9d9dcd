#pragma once
// Gallery pages of the day's notices and executions: the main window's
// messages pane alone on a window, and the report window, each filled with a
// stand-in day.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> ReportEntries();

} // namespace qel::gallery
