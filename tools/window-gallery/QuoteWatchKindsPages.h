#pragma once
// Gallery pages of the option, index and currency quote watches over a
// handful of fixed quotes (the gallery has no feed): two option series,
// the default indexes and the default currency pairs, EUR/USD shown through
// its quoted inverse.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> QuoteWatchKindsEntries();

} // namespace qel::gallery
