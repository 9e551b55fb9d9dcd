#pragma once
// Gallery pages of the VWAP status window (with its graph) and the strategy
// commentary window, over one stand-in VWAP strategy of a morning's trading.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> StrategyStatusEntries();

} // namespace qel::gallery
