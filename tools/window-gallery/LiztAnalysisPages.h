#pragma once
// Gallery page of the List Analysis window over a list of three items, one
// of them bought in part through an order of the day. The gallery has no
// quote feed and no send path: prices are the page's own securities'.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> LiztAnalysisEntries();

} // namespace qel::gallery
