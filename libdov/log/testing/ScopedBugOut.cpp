/*
 * Puts the log back through detail::ResetTraceLog, keeping no state here.
 */
#include "libdov/log/testing/ScopedBugOut.h"

#include "libdov/log/LogState.h"

namespace dov {

void ScopedBugOut::Restart() { detail::ResetTraceLog(); }

} // namespace dov
