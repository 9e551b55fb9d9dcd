#pragma once
// Tests: the trace log and the crash reports start afresh (log closed and
// pending, trace level 2, no hooks) and are left so at the end of the scope.
namespace dov {

class ScopedBugOut {
public:
  ScopedBugOut() { Restart(); }
  ~ScopedBugOut() { Restart(); }
  ScopedBugOut(const ScopedBugOut &) = delete;
  ScopedBugOut &operator=(const ScopedBugOut &) = delete;

  // The start values again, in the middle of a test.
  static void Restart();
};

} // namespace dov
