// The document's exports: one-line forwarders to the export modules.
#include "app/blotter/ExecutionExports.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"

namespace qel {

void BarDocServices::SaveExecutions() {
  if (auto *exports = Doc().Modules().Find<ExecutionExports>())
    exports->SaveExecutions();
}

} // namespace qel
