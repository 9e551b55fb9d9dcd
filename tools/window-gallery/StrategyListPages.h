#pragma once
// Gallery pages of the strategy template list and apply dialogs, the
// strategy alert box and the Max Show template editor, over a stand-in
// station with a few templates, routes and a driver order to track.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> StrategyListEntries();

} // namespace qel::gallery
