#pragma once
// Private to libdov/log: what the crash report takes from the trace log, and
// the restart that libdov/log/testing offers to tests.
#include "libdov/log/LogHooks.h"

namespace dov::detail {

LogHooks CurrentLogHooks();

// Every program-wide value of the log as at program start: the file closed
// and pending, the levels and counters reset, no hooks, no last exception.
void ResetTraceLog();
// The crash reports as at program start: no report file, no handler armed
// (installed signal handlers stay), no recent report.
void ResetCrashReports();

} // namespace dov::detail
