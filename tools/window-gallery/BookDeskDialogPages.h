#pragma once
// Gallery pages of the desk book's fill, bust and related-order dialogs over
// a stand-in principal order of 500 with two fills.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> BookDeskDialogEntries();

} // namespace qel::gallery
