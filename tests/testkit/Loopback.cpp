/*
 * Each helper works on plain blocking sockets, with a poll before accepts and reads so that a
 * silent peer cannot hang a test. Failed setup or sending is reported as a gtest failure, while a
 * missing connection or short read shows in the returned value.
 */
#include "tests/testkit/Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace testkit {

RawListener::RawListener() {
  m_fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(0, bind(m_fd, reinterpret_cast<sockaddr *>(&sin), sizeof sin));
  EXPECT_EQ(0, listen(m_fd, 8));
  socklen_t len = sizeof sin;
  getsockname(m_fd, reinterpret_cast<sockaddr *>(&sin), &len);
  m_port = ntohs(sin.sin_port);
}

RawListener::~RawListener() { close(m_fd); }

int RawListener::AcceptOne() {
  pollfd p{m_fd, POLLIN, 0};
  if (poll(&p, 1, 2000) != 1)
    return -1;
  // The caller owns the returned descriptor and must close it.
  return accept(m_fd, nullptr, nullptr);
}

uint16_t UnusedPort() {
  // The socket stays bound, without listening, for the rest of the test
  // process: a connect is refused, and no other socket can take the port.
  static std::vector<int> *const kept = new std::vector<int>;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(0, bind(fd, reinterpret_cast<sockaddr *>(&sin), sizeof sin));
  socklen_t len = sizeof sin;
  getsockname(fd, reinterpret_cast<sockaddr *>(&sin), &len);
  kept->push_back(fd);
  return ntohs(sin.sin_port);
}

// The prefix is independent of the body's size. A length of 258 gives the bytes 02 01 00 00, and
// -1 gives four FF bytes.
std::string Frame(const std::string &body, int32_t length) {
  std::string f(4, '\0');
  const uint32_t v = static_cast<uint32_t>(length);
  for (int i = 0; i < 4; ++i)
    f[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return f + body;
}

std::string Frame(const std::string &body) { return Frame(body, static_cast<int32_t>(body.size())); }

void SendAll(int fd, const std::string &bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
    // into an error instead of a SIGPIPE that would end the test process.
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    ASSERT_GT(n, 0);
    sent += static_cast<size_t>(n);
  }
}

std::string ReadExactly(int fd, size_t count) {
  std::string out;
  char buf[4096];
  while (out.size() < count) {
    pollfd p{fd, POLLIN, 0};
    // Each wait has its own two seconds, so data that trickles in can take longer overall.
    if (poll(&p, 1, 2000) != 1)
      break;
    // Asking for no more than is still missing leaves later bytes in the socket for the next call.
    const ssize_t n = recv(fd, buf, std::min(sizeof buf, count - out.size()), 0);
    if (n <= 0)
      break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

} // namespace testkit
