#pragma once
// Gallery pages of the tickets that book trades done on the street (stock
// and option), over a stand-in station with two brokers of each kind.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> StreetBookingEntries();

} // namespace qel::gallery
