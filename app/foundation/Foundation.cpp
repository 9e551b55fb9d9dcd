#include "app/foundation/Foundation.h"

#include "app/foundation/DocAccess.h"
#include "app/foundation/FoundationHost.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

void StartFoundation() {
  // Errors of the start-up itself are logged before the settings are read.
  dov::SetBugOutTraceLevel(2);
  dov::CreateBugFileIfMissing();
  dov::SetBugOutTraceLevel(dov::GetIniInt("Debug", "DebugAppEx", 3));
  dov::InstallCrashHandlers();
  dov::SetClockSkewSource([] {
    const FoundationHost *doc = GetActiveDocHost();
    return doc ? doc->GetClockSkew() : int64_t{0};
  });
}

void StopFoundation() { dov::SetClockSkewSource(nullptr); }

} // namespace qel
