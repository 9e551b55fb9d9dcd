#pragma once
// Gallery page of the desk book's request list, over a stand-in desk with a
// new order, a cancel, a change of price and a change of quantity waiting.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> BookNotifyEntries();

} // namespace qel::gallery
