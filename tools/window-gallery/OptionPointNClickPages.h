#pragma once
// Gallery pages of the option chain window over a fixed chain (the gallery
// has no quote feed): all exchanges by month, and best quotes with the last
// trade by strike.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> OptionPointNClickEntries();

} // namespace qel::gallery
