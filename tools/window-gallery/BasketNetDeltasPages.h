#pragma once
// Gallery page of the index position and P&L summary window over two
// accounts: an ETF holding, a stock and a sell basket on the index.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> BasketNetDeltasEntries();

} // namespace qel::gallery
