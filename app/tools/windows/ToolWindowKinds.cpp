#include "app/tools/windows/ToolWindowKinds.h"

namespace qel {

void RegisterToolWindows(WindowKinds &kinds) {
  // The strategy windows register here, one line each.
  static_cast<void>(kinds);
}

} // namespace qel
