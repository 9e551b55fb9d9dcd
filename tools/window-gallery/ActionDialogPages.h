#pragma once
// Gallery pages of the order actions' small dialogs: the cancel dialogs, the
// change-customer dialogs, and the reject pop-up and price dialogs, over a
// stand-in station with a few routes, accounts and baskets.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> ActionDialogEntries();

} // namespace qel::gallery
