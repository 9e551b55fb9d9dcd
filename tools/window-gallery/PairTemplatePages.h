#pragma once
// Gallery page of the pairs template window: a new template as it opens.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> PairTemplateEntries();

} // namespace qel::gallery
