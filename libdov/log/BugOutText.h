#pragma once
// BugOutLog for formats chosen at run time (a caller's table of texts, a text
// handed down by the caller): the compiler cannot check such a format, so the
// arguments are formatted by fmt with printf rules, only when the level passes.
#include <fmt/printf.h>

#include "libdov/log/BugOut.h"

template <class... Args>
void BugOutLogRuntime(int level, const char *source, int line, const char *format, const Args &...args) {
  if (level > dov::GetBugOutTraceLevel())
    return;
  BugOutLog(level, source, line, "%s", fmt::sprintf(format, args...).c_str());
}
