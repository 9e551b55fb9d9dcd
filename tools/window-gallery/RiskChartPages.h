#pragma once
// Gallery page of the option risk charts window, fed by the real chart
// computation over a stand-in position: long stock with a long straddle.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> RiskChartEntries();

} // namespace qel::gallery
