#pragma once
// Gallery pages of the stock point-and-click window, normal and ladder, over
// a fixed book and a few trades (the gallery has no quote feed).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> StockPointNClickEntries();

} // namespace qel::gallery
