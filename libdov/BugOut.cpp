// Temporary: replaced by the full trace log.
#include "libdov/BugOut.h"

namespace dov {
std::atomic<int> g_bugOutTraceLevel{2};
void SetBugOutTraceLevel(int level) { g_bugOutTraceLevel.store(level); }
}  // namespace dov

void BugOutLog(int, const char*, int, const char*, ...) {}
