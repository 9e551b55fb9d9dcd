#pragma once
// Gallery page of the option order ticket, over a stand-in station.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> OptionOrderEntries();

} // namespace qel::gallery
