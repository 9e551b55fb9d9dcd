#pragma once
// Gallery pages of the list manager, over a stand-in day of three lists
// made at this station (one chosen), and of the list account change, with
// lists of two branches.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> LiztManagerEntries();

} // namespace qel::gallery
