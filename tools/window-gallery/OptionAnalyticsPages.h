#pragma once
// Gallery page of the option position analytics window: one customer's
// calls and puts of XYZ around a fixed quote, priced by the station's own
// option model with a flat rate and the stock's default volatility. The
// gallery has no quote feed: the chain and the quote are the page's own.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> OptionAnalyticsEntries();

} // namespace qel::gallery
