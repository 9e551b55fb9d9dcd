#pragma once
// Gallery pages of the quick basket order window (two templates with quotes,
// the last used one chosen) and of the basket order bar on one of them.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> QuickBasketEntries();

} // namespace qel::gallery
