#pragma once
// Gallery pages of the child order tickets: the single ticket in child and
// street mode and the multi ticket, over a stand-in station with two parent
// orders; nothing is sent.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> ChildOrderEntries();

} // namespace qel::gallery
