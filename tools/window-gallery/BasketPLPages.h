#pragma once
// Gallery pages of the basket P&L window over a cap-weighted basket of the
// day, its fill-cost modifiers dialog, and the basket template chooser. The
// gallery has no quote feed: money fields show the zero mark.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> BasketPLEntries();

} // namespace qel::gallery
