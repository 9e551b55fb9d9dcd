#pragma once
// Gallery pages of the station's controls: the numeric edits, the price and
// quantity edits with their spins, the small buttons, and the quantity
// keypad, each in its typical states.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

// Control ids of the pages that tests type into.
enum : int {
  kPageQuantity = 3101,
  kPageQuantitySpin = 3102,
  kPageSymbol = 3103,
  kPagePrice = 3104,
  kPagePriceSpin = 3105,
  kPageSide = 3106,
  kPageMenuButton = 3107, // the price sources' drop-down arrow
  kPageMenuChoice = 3108, // shows the command the menu gave, "0" for none
};

std::vector<Entry> ControlKitEntries();

} // namespace qel::gallery
