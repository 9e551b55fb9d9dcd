#pragma once
// Gallery pages of the windows a customer P/L window opens: the option
// exercise dialog over one long call position, the cash balances window and
// the margin windows.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> PLDialogEntries();

} // namespace qel::gallery
