#pragma once
// Gallery page of the change of a cross's customer, over a stand-in day of
// three crosses, one of another branch, with the second chosen.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> CrossChangeCustEntries();

} // namespace qel::gallery
