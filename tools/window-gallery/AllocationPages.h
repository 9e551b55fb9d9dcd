#pragma once
// Gallery pages of the allocation windows: the batch import over a quiet
// stand-in station (no file chosen, nothing sent), the manager over no
// store, and the details window of a dialect allocation kept in memory.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> AllocationEntries();

} // namespace qel::gallery
