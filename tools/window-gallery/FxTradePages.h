#pragma once
// Gallery page of the one-click currency order window, over a stand-in desk
// quoting EUR/USD by two dealers (nothing is sent).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> FxTradeEntries();

} // namespace qel::gallery
