#pragma once
// Gallery pages of the option analytics' input windows: the interest-rate
// and dividends dialogs, the stock rates for short sales and the
// calculator, over a stand-in option position store with a few rates and
// dividends.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> OptionDialogEntries();

} // namespace qel::gallery
