#pragma once
// Gallery pages of the time-and-sales window and its trade filter: IBM's
// morning prints and quotes as a query of the day returns them (the gallery
// has no service; a fixed one answers).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> TimeAndSalesEntries();

} // namespace qel::gallery
