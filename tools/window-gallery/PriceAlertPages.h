#pragma once
// Gallery pages of the alert windows: the price alert notification window
// with two triggered alerts (the gallery has no alert collection), and the
// security status alerts with no feed.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> PriceAlertEntries();

} // namespace qel::gallery
