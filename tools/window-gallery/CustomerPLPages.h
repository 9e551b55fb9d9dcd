#pragma once
// Gallery page of the customer P/L window over one account's positions of
// the day: a long and a short stock and an option, valued at fixed marks.
// The gallery has no quote feed: the current prices are the accounts' own.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel {
class CustomerPLStation;
class CustomerPositionCollection;
} // namespace qel

namespace qel::gallery {

std::vector<Entry> CustomerPLEntries();
// The station those pages read (the account detail page reads it too).
CustomerPLStation &CustomerPLGalleryStation();
// The account's positions, for the other pages that show them.
CustomerPositionCollection &CustomerPLPagePositions();

} // namespace qel::gallery
