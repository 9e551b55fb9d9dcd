#pragma once
// Gallery page of the option exercise dialog over one long call position.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> OptionExerciseEntries();

} // namespace qel::gallery
