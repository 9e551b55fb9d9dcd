#pragma once
// Gallery pages of the change dialogs of working orders: the quantity,
// price and details changes of one order and the price change of several,
// over a stand-in station with a few routes and quotes.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> OrderChangeEntries();

} // namespace qel::gallery
