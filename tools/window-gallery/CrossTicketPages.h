#pragma once
// Gallery pages of the stock and option cross tickets, opened empty over a
// stand-in station with cross venues among its routes and a quoted stock.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> CrossTicketEntries();

} // namespace qel::gallery
