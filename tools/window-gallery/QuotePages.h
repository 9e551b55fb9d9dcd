#pragma once
// Gallery pages of the kit's quote panels and order-entry combos, each in
// its typical states, over stand-in securities and a stand-in document.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> QuotePageEntries();

} // namespace qel::gallery
