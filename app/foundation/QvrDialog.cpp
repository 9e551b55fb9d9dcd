/*
 * Passes the dialog request to the host's dialog services and returns their answer.
 */
#include "app/foundation/QvrDialog.h"

#include "app/foundation/DialogServices.h"
#include "app/foundation/FoundationHost.h"
#include "libdov/log/BugOut.h"

namespace qel {

QvrDialogResult RunQvrDialog(DialogHost &host, plat::WindowId parent, const QvrDialogSetup &setup) {
  DialogServices *dialogs = host.GetDialogs();
  if (!dialogs) {
    BugOutLog(1, "QVRDialog", __LINE__, "QVRDialog::DoModal() no dialog available for '%s'", setup.title.c_str());
    // The default result has ok false, so callers see a cancelled dialog.
    return {};
  }
  return dialogs->RunQvrDialog(parent, setup);
}

} // namespace qel
