#pragma once
// Gallery pages of the stock tickets' windows: the locate window over a
// stand-in station whose book holds a request of each status; the stock
// order bar over a desk that sends nothing.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> StockTicketEntries();

} // namespace qel::gallery
