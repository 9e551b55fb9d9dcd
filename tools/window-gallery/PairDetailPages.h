#pragma once
// Gallery page of the pair detail window over a legged pair half done, with
// a currency hedge on its first leg. The gallery has no quote feed: prices
// are the pair's own securities' figures.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> PairDetailEntries();

} // namespace qel::gallery
