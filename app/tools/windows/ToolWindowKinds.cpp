#include "app/tools/windows/ToolWindowKinds.h"

#include "app/tools/windows/StrategyCommentary.h"
#include "app/tools/windows/VwapStatus.h"

namespace qel {

void RegisterToolWindows(WindowKinds &kinds) {
  // The strategy windows register here, one line each.
  static_cast<void>(kinds);
  RegisterVwapStatusWindow(kinds);
  RegisterStrategyCommentaryWindow(kinds);
}

} // namespace qel
