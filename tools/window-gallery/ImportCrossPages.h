#pragma once
// Gallery page of the cross import window, over a stand-in station on a
// desk branch with a few cross routes (nothing is sent).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> ImportCrossEntries();

} // namespace qel::gallery
