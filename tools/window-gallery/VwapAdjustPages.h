#pragma once
// Gallery page of the VWAP adjust window, over a stand-in Go-Along strategy
// priced off the market with dynamic aggressiveness and randomized prices.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> VwapAdjustEntries();

} // namespace qel::gallery
