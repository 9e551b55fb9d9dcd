#include "app/foundation/Foundation.h"

#include "app/foundation/FoundationHost.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

void StartFoundation() {
  // Errors of the start-up itself are logged before the settings are read.
  dov::SetBugOutTraceLevel(2);
  dov::CreateBugFileIfMissing();
  dov::SetBugOutTraceLevel(ReadSetting(kTraceLevelRow));
  dov::InstallCrashHandlers();
}

void StopFoundation() { dov::SetClockSkewSource(nullptr); }

void FollowRouterClockSkew(std::function<const RouterClockSkew *()> source) {
  if (!source) {
    dov::SetClockSkewSource(nullptr);
    return;
  }
  dov::SetClockSkewSource([source = std::move(source)] {
    const RouterClockSkew *skew = source();
    return skew ? skew->GetClockSkew() : int64_t{0};
  });
}

} // namespace qel
