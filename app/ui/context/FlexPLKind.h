#pragma once
// The kind of the flexible P/L window in the window registry: the layout's
// "FlexPL" section and the document's "&Flex P/L..." command open it by
// this name (the station keeps at most one such window).
#include "app/foundation/WindowKind.h"

namespace qel {

inline constexpr PlainWindowKind kFlexPLKind{"FlexPL"};

} // namespace qel
