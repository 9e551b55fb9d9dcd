#pragma once
// The gallery page of the integrated quote watch over a few fixed quotes
// (the gallery has no feed): stocks, an index, an option, a currency pair
// and a multileg at a credit, in groups split by separator rows.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> IntegratedQuoteWatchEntries();

} // namespace qel::gallery
