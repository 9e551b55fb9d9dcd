#pragma once
// Gallery pages of the trailing-stop and stop-order dialogs, opened as the
// profit-and-loss window opens them for a long stock position and a short
// option position, over a stand-in station whose securities have a price.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> StopOrderEntries();

} // namespace qel::gallery
