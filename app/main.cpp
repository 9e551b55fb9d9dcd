// The station's program entry. The document, windows and sessions are wired
// here as they land; for now it starts the foundation services and exits.
#include <cstdio>

#include "app/foundation/Foundation.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/HomeOffice.h"
#include "platform/core/Process.h"

int main() {
  plat::VersionInfo version;
  version.product_name = "QEL Trading Station";
  version.product_version = QEL_VERSION;
  version.file_version = QEL_VERSION;
  version.file_description = "QEL trading station";
  plat::SetVersionInfo(version);
  // The upload service lives for the whole run; starting it gives the trace
  // log and the crash reports their hooks, before the foundation logs.
  dov::HomeOffice home_office;
  home_office.SendFileToHomeOffice_initialization();
  qel::StartFoundation();
  BugOutLog(2, "QEL", __LINE__, "main() QEL station starting");
  std::fputs("QEL station: the foundation services started; the windows are not built yet (see README.md).\n", stdout);
  BugOutLog(2, "QEL", __LINE__, "main() QEL station ending");
  qel::StopFoundation();
  home_office.SendFileToHomeOffice_shutdown();
  return 0;
}
