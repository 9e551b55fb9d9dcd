#pragma once
// Gallery page of the foreign-currency stock ticket, over a stand-in desk
// quoting a stock in euros and EUR/USD (nothing is registered).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> TradeInForeignCurrencyEntries();

} // namespace qel::gallery
