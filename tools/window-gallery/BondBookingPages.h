#pragma once
// Gallery page of the bond booking ticket, over a stand-in station with two
// contra brokers, a few accounts and the usual currencies.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> BondBookingEntries();

} // namespace qel::gallery
