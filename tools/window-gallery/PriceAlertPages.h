#pragma once
// Gallery pages of the price alert windows: the notification window with
// two triggered alerts (the gallery has no alert collection).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> PriceAlertEntries();

} // namespace qel::gallery
