#pragma once
// A FIFO for tests of code that must never wait on one. Should the code under
// test regress and open the FIFO blocking, the guard's thread opens the other
// end, so the open returns and the test fails instead of hanging.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testkit {

class FifoGuard {
public:
  explicit FifoGuard(std::string path) : m_path(std::move(path)) {
    m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
    if (m_made)
      m_thread = std::thread([this] { Watch(); });
  }
  ~FifoGuard() {
    m_done = true;
    if (m_thread.joinable())
      m_thread.join();
  }
  FifoGuard(const FifoGuard &) = delete;
  FifoGuard &operator=(const FifoGuard &) = delete;

  bool made() const { return m_made; }
  const std::string &path() const { return m_path; }

private:
  void Watch() {
    while (!m_done) {
      // A writer opening without O_NONBLOCK waits for a reader, and a reader
      // for a writer: opening the other end without waiting lets either go.
      const int reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
      const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0)
        ::close(writer);
      if (reader >= 0)
        ::close(reader);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  std::string m_path;
  bool m_made = false;
  std::atomic<bool> m_done{false};
  std::thread m_thread;
};

} // namespace testkit
