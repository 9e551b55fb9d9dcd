#pragma once
// Gallery pages of the VWAP template editor: a new template, and a stored
// one in participation mode with market-based prices and destinations.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> VwapEditorEntries();

} // namespace qel::gallery
