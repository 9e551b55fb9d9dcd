#pragma once
// Gallery pages of the allocation dialogs: the chooser on a stock buy, the
// allocate-orders dialog over two finished orders and the trailer dialog.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> AllocationDialogEntries();

} // namespace qel::gallery
