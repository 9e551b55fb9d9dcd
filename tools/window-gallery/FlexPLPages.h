#pragma once
// Gallery page of the flexible P/L window over a small trading day: a
// stock bought and partly sold, a short sale and an option, each valued at
// a fixed mark. The gallery has no quote feed.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> FlexPLEntries();

} // namespace qel::gallery
