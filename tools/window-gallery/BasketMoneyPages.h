#pragma once
// Gallery pages of the basket money windows: the sent-basket list over
// three baskets of the day, and the analysis of a cap-weighted template.
// The gallery has no quote feed: money columns show the zero mark.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> BasketMoneyEntries();

} // namespace qel::gallery
