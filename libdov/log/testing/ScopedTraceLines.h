#pragma once
// Tests: the lines the trace log takes within a scope, kept in memory. The
// log starts afresh without a file at trace level 3, so each line of level 3
// and below reaches the debugger output, which this records (from any
// thread). The start values are back at the end of the scope.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Process.h"

namespace dov {

class ScopedTraceLines {
public:
  ScopedTraceLines() {
    ScopedBugOut::Restart();
    SetBugOutTraceLevel(3);
    plat::SetDebugOutputSink([this](std::string_view text) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_lines.emplace_back(text);
    });
  }
  ~ScopedTraceLines() {
    plat::SetDebugOutputSink(nullptr);
    ScopedBugOut::Restart();
  }
  ScopedTraceLines(const ScopedTraceLines &) = delete;
  ScopedTraceLines &operator=(const ScopedTraceLines &) = delete;

  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }
  // Whether a line holds text.
  bool Has(std::string_view text) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::string &line : m_lines)
      if (line.find(text) != std::string::npos)
        return true;
    return false;
  }

private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

} // namespace dov
