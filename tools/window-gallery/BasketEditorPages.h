#pragma once
// Gallery pages of the basket template editor: a stored cap-weighted
// template being changed, and a new template from imported lines with
// their benchmarks.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> BasketEditorEntries();

} // namespace qel::gallery
