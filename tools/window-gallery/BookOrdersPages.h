#pragma once
// Gallery page of the desk's book window, over a stand-in book holding a few
// customer orders of the day (nothing is sent).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> BookOrdersEntries();

} // namespace qel::gallery
