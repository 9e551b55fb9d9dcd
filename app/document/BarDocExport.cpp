// The document's exports: one-line forwarders to the export modules.
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/commands/ExecutionExportModule.h"

namespace qel {

void BarDocServices::SaveExecutions() {
  if (auto *exports = Doc().Modules().Find<ExecutionExportModule>())
    exports->SaveExecutions();
}

} // namespace qel
