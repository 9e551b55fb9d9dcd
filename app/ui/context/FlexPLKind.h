#pragma once
// The kind of the flexible P/L window in the window registry: the layout's
// "FlexPL" section and the document's "&Flex P/L..." command open it by
// this name (the station keeps at most one such window).

namespace qel {

inline constexpr const char *kFlexPLKind = "FlexPL";

} // namespace qel
