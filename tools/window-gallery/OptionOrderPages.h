#pragma once
// Gallery pages of the option order ticket and the one-series ladder, over
// stand-in stations.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> OptionOrderEntries();

} // namespace qel::gallery
