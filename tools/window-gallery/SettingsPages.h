#pragma once
// Gallery pages of the settings pages, over a stand-in station.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> SettingsPageEntries();

} // namespace qel::gallery
