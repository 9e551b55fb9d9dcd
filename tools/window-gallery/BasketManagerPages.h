#pragma once
// Gallery pages of the basket manager and the streaming quote templates:
// the manager over three templates (one of them quotable), the template
// editor on a two-level template, and the template manager.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> BasketManagerEntries();

} // namespace qel::gallery
