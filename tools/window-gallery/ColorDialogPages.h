#pragma once
// Gallery pages of the colour dialogs, on their default colours.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> ColorDialogEntries();

} // namespace qel::gallery
