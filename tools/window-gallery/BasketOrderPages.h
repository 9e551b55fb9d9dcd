#pragma once
// Gallery page of the basket order ticket: two templates and a working
// basket of the day, the template chosen.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> BasketOrderEntries();

} // namespace qel::gallery
