#pragma once
// Gallery page of the currency booking window, over a stand-in desk
// (nothing is booked).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> BookFxTradeEntries();

} // namespace qel::gallery
