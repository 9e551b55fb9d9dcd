#pragma once
// The stock point-and-click window's kind, which the modules below the
// windows open on a symbol (none: an empty window); the window marked for
// reuse takes it.
#include "app/foundation/WindowKind.h"

namespace qel {

inline constexpr TextWindowKind kStockPointNClickKind{"PointNClick"};

} // namespace qel
