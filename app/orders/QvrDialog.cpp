/*
 * Holds one process-wide runner and forwards dialog requests to it; while none is set, the answer
 * is a default, cancelled result.
 */
#include "app/orders/QvrDialog.h"

#include "libdov/log/BugOut.h"

namespace {

// Built on first use, so a runner can be installed during static initialisation.
QvrDialogRunner& Runner() {
  static QvrDialogRunner runner;
  return runner;
}

}  // namespace

void SetQvrDialogRunner(QvrDialogRunner runner) { Runner() = std::move(runner); }

QvrDialogResult RunQvrDialog(plat::WindowId parent, const QvrDialogSetup& setup) {
  if (!Runner()) {
    BugOutLog(1, "QVRDialog", __LINE__, "QVRDialog::DoModal() no dialog available for '%s'", setup.title.c_str());
    return {};
  }
  return Runner()(parent, setup);
}
