#pragma once
// The modal dialogs the document's menu commands run, as typed kinds: the
// document opens them through its window port, and the window areas add
// their rows (app/tools/windows, app/trading/windows). The strategy apply
// dialog's kind is beside its answer (app/tools/strategy/StrategyApplyChoice.h).
#include "app/foundation/WindowKind.h"

namespace qel {

inline constexpr PlainWindowKind kStrategyManagerKind{"StrategyManager"};
inline constexpr PlainWindowKind kAllocationManagerKind{"AllocationManager"};
inline constexpr PlainWindowKind kAllocationImportKind{"AllocationImport"};
inline constexpr PlainWindowKind kImportOrderKind{"ImportOrder"};
inline constexpr PlainWindowKind kImportCrossKind{"ImportCross"};
// Modeless: made on the first open, brought to the top on the next.
inline constexpr PlainWindowKind kHotKeyOrderKind{"HotKeyOrder"};

} // namespace qel
