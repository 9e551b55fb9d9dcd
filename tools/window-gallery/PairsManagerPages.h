#pragma once
// Gallery page of the pairs manager. The gallery has no pairs engine: the
// window shows its buttons, switches and details area over an empty list.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> PairsManagerEntries();

} // namespace qel::gallery
