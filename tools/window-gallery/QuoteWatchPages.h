#pragma once
// Gallery pages of the stock quote watch and its manager, over a handful of
// stocks quoted at fixed prices (the gallery has no quote feed).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> QuoteWatchEntries();

} // namespace qel::gallery
