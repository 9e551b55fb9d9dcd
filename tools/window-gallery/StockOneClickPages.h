#pragma once
// Gallery pages of the stock point-and-click window's dialogs for trade
// reports and the hot-key dock.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> StockOneClickEntries();

} // namespace qel::gallery
