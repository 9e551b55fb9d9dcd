#pragma once
// QEL_ASSERT(cond, action): a check that stays in the release station. When
// cond is false the place (file, line and the condition's text) goes to the
// trace log at level 1 and the recovery action runs; the program goes on.
// cond is evaluated once. The action is a statement (`return false`,
// `continue`, `{}` to go on); it may hold commas.
#include "libdov/log/BugOut.h"

namespace dov::detail {

// The file's name without its folders, as the trace shows it.
constexpr const char *AssertFileName(const char *path) {
  const char *name = path;
  for (const char *p = path; *p; ++p)
    if (*p == '/' || *p == '\\')
      name = p + 1;
  return name;
}

} // namespace dov::detail

#define QEL_ASSERT(cond, ...)                                                                                          \
  do {                                                                                                                 \
    if (!(cond)) [[unlikely]] {                                                                                        \
      BugOutLog(1, ::dov::detail::AssertFileName(__FILE__), __LINE__, "QEL_ASSERT(%s) failed", #cond);                 \
      __VA_ARGS__;                                                                                                     \
    }                                                                                                                  \
  } while (false)
