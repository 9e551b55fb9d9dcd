#include "app/tools/windows/ToolWindowKinds.h"

#include "app/tools/windows/MaxShowTemplateEditor.h"
#include "app/tools/windows/StrategyMessageBox.h"
#include "app/tools/windows/StrategyTemplateList.h"

namespace qel {

void RegisterToolWindows(WindowKinds &kinds) {
  // The strategy windows register here, one line each.
  static_cast<void>(kinds);
  RegisterStrategyTemplateListWindows(kinds);
  RegisterStrategyMessageBoxWindows(kinds);
  RegisterMaxShowTemplateEditorWindows(kinds);
}

} // namespace qel
