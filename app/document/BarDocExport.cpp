// The document's exports: one-line forwarders to the export modules.
#include "app/document/BarDocState.h"
#include "app/document/commands/ExecutionExportModule.h"

namespace qel {

void BarDocServices::SaveExecutions() {
  if (ExecutionExportModule *exports = Doc().m_state->m_executionExport)
    exports->SaveExecutions();
}

} // namespace qel
