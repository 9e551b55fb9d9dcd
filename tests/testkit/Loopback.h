#pragma once
// Plain blocking peers on 127.0.0.1 for the socket tests: written against the
// system's sockets directly, so that they stay independent of the code under
// test.
#include <cstddef>
#include <cstdint>
#include <string>

namespace testkit {

// A listening socket on an ephemeral loopback port.
class RawListener {
public:
  RawListener();
  ~RawListener();
  RawListener(const RawListener &) = delete;
  RawListener &operator=(const RawListener &) = delete;

  uint16_t port() const { return m_port; }
  // Accepts one connection (waits up to two seconds of real time); -1 when
  // none came.
  int AcceptOne();

private:
  int m_fd = -1;
  uint16_t m_port = 0;
};

// A loopback port with nobody listening: a socket of this process holds it
// bound (not listening) until the process ends, so connects to it are refused
// and the port cannot be reused meanwhile.
uint16_t UnusedPort();

// A message as the session connections frame it: a 4-byte little-endian
// length, then the body. The length may be given to make a bad prefix.
std::string Frame(const std::string &body, int32_t length);
std::string Frame(const std::string &body);

// Sends every byte (a test failure when the peer refuses them).
void SendAll(int fd, const std::string &bytes);
// Reads exactly count bytes (two seconds of real time at most); fewer when
// the connection ended or nothing more came.
std::string ReadExactly(int fd, size_t count);

} // namespace testkit
