#pragma once
// Gallery page of the account detail window over the customer P/L page's
// account, without a credit-limit server (the station tab only).
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> AccountDetailEntries();

} // namespace qel::gallery
