#pragma once
// Gallery pages of the list editor (a new list with imported rows to
// review) and of the list price change (the command's form over the day's
// lists, and the form for items chosen in the List Analysis window).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> ListEditorEntries();

} // namespace qel::gallery
