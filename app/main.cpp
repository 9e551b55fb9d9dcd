// The station's program entry. The document, windows and sessions are wired
// here as they land; for now it sets up the foundation services and exits.
#include <cstdio>

#include "libdov/BugOut.h"

int main() {
  dov::InstallCrashHandlers();
  BugOutLog(2, "QEL", __LINE__, "main() QEL station starting");
  std::fputs("The QEL station's windows are not built yet; see README.md.\n", stdout);
  return 0;
}
