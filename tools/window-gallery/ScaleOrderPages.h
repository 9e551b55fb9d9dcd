#pragma once
// Gallery page of the scale order ticket, over a stand-in desk (nothing is
// sent).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> ScaleOrderEntries();

} // namespace qel::gallery
