#pragma once
// Gallery pages of the control kit: controls and dialog bases that no window
// of the gallery shows yet, in their typical states.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> ControlPageEntries();

} // namespace qel::gallery
