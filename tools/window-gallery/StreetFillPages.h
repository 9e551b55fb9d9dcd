#pragma once
// Gallery pages of the street fill ticket, in its one-order and
// several-order forms, and of the bust dialog, over a stand-in station that
// sends nothing.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> StreetFillPageEntries();

} // namespace qel::gallery
