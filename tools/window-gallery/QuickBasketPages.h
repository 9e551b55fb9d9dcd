#pragma once
// Gallery page of the quick basket order window: two templates with quotes,
// the last used one chosen.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> QuickBasketEntries();

} // namespace qel::gallery
