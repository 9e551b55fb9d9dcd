#include "app/tools/windows/ToolWindowKinds.h"

#include "app/tools/windows/VwapAdjust.h"
#include "app/tools/windows/VwapTemplateEditor.h"

namespace qel {

void RegisterToolWindows(WindowKinds &kinds) {
  RegisterVwapTemplateEditor(kinds);
  RegisterVwapAdjustWindow(kinds);
}

} // namespace qel
