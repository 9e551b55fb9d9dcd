#pragma once
// Gallery page of the order import window, over a stand-in station (nothing
// is read or sent).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> ImportOrderEntries();

} // namespace qel::gallery
