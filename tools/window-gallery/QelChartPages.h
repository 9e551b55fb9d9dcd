#pragma once
// Gallery page of the chart window: a morning of one-minute bars of one
// stock with its trend and moving-average lines (the gallery has no
// time-and-sales service: its feed answers at once).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> QelChartEntries();

} // namespace qel::gallery
