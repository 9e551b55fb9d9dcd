#pragma once
// Gallery pages of the dialogs that change or back out a sent basket, over a
// stand-in day of three baskets, one of another branch and one finished,
// and of the back-out instruction and the basket side question.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> BasketRepriceEntries();

} // namespace qel::gallery
