#pragma once
// The trace log silenced for a fuzz target's whole run: most inputs are
// refused, and every refusal would be a line of the station's trace file.
#include "libdov/log/BugOut.h"

namespace fuzz {

// Call first thing for every input; only the first call does anything.
inline void QuietTrace() {
  static const bool once = [] {
    dov::SetBugOutTraceLevel(-1);
    return true;
  }();
  (void)once;
}

} // namespace fuzz
