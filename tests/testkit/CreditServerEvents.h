#pragma once
// For tests where the session under test runs on a worker thread and the
// local credit server records what it saw as "session <n>: <event>".
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testkit {

// Polls until done() holds or the seconds have passed; the last answer.
inline bool WaitFor(const std::function<bool()> &done, int seconds = 20) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// How many events read exactly `what` after their "session <n>: ".
inline size_t CountOf(const std::vector<std::string> &events, const std::string &what) {
  return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const std::string &e) {
    const size_t colon = e.find(": ");
    return colon != std::string::npos && e.compare(colon + 2, std::string::npos, what) == 0;
  }));
}

} // namespace testkit
