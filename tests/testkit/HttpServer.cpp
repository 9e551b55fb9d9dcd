/*
 * One background thread accepts loopback connections one at a time, reads each request whole,
 * answers it and records it. The test's thread shares the request list and the kept files with it
 * under one mutex, and the mode flags are atomics. A condition variable wakes a test waiting for
 * requests. Destruction sets the stop flag and joins the thread before any socket is closed.
 */
#include "tests/testkit/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace testkit {

HttpServer::HttpServer(int status) : m_status(status) {
  m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(m_listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 || ::listen(m_listenFd, 16) != 0) {
    throw std::runtime_error("HttpServer: bind/listen failed");
  }
  // The bind asked for port 0, so the kernel chose one; it is read back here, before the thread
  // starts.
  socklen_t len = sizeof(addr);
  ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&addr), &len);
  m_port = ntohs(addr.sin_port);
  m_thread = std::thread([this] { Serve(); });
}

HttpServer::~HttpServer() {
  m_stop = true;
  // After the join nobody else touches m_held, so it needs no lock. A request still being read can
  // delay this by up to Handle's five seconds.
  m_thread.join();
  for (int fd : m_held)
    ::close(fd);
  ::close(m_listenFd);
}

void HttpServer::Serve() {
  while (!m_stop) {
    pollfd p{m_listenFd, POLLIN, 0};
    // The short wait lets the loop notice m_stop even when nobody connects.
    if (::poll(&p, 1, 50) <= 0)
      continue;
    int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
      continue;
    Handle(fd);
    // A silent server keeps the connection open, since closing it would tell the client that no
    // answer is coming.
    if (m_silent)
      m_held.push_back(fd);
    else
      ::close(fd);
  }
}

void HttpServer::Handle(int fd) {
  std::string data;
  char buf[4096];
  size_t header_end = std::string::npos;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  size_t content_length = 0;
  HttpRequest req;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0)
      continue;
    ssize_t n = ::read(fd, buf, sizeof(buf));
    if (n <= 0)
      break;
    data.append(buf, static_cast<size_t>(n));
    if (header_end == std::string::npos) {
      header_end = data.find("\r\n\r\n");
      if (header_end == std::string::npos)
        continue;
      size_t line_end = data.find("\r\n");
      std::string request_line = data.substr(0, line_end);
      size_t sp1 = request_line.find(' ');
      size_t sp2 = request_line.find(' ', sp1 + 1);
      req.method = request_line.substr(0, sp1);
      // For "PUT /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4:
      // "/a".
      req.path = request_line.substr(sp1 + 1, sp2 - sp1 - 1);
      size_t pos = line_end + 2;
      while (pos < header_end) {
        size_t e = data.find("\r\n", pos);
        std::string h = data.substr(pos, e - pos);
        size_t colon = h.find(':');
        if (colon != std::string::npos) {
          std::string name = h.substr(0, colon);
          std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
          std::string value = h.substr(colon + 1);
          // A value of spaces only becomes empty, as npos erases it all.
          value.erase(0, value.find_first_not_of(' '));
          req.headers[name] = value;
        }
        pos = e + 2;
      }
      // Such a client may hold its body back until it gets this interim answer.
      if (req.headers.count("expect")) {
        const char cont[] = "HTTP/1.1 100 Continue\r\n\r\n";
        (void)!::write(fd, cont, sizeof(cont) - 1);
      }
      if (req.headers.count("content-length"))
        content_length = std::stoul(req.headers["content-length"]);
    }
    // With header_end at 40 and a content length of 10, reading ends once 54 bytes are in. Without
    // a length the headers alone suffice.
    if (data.size() - (header_end + 4) >= content_length)
      break;
  }
  // Incomplete headers leave no record and no answer; a body cut short is still recorded as far as
  // it came.
  if (header_end == std::string::npos)
    return;
  req.body = data.substr(header_end + 4);
  std::string reply =
      "HTTP/1.1 " + std::to_string(m_status) + " Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  // Held through both the answer and the record, so a client that has its answer and then calls
  // Requests() finds its request there.
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_keepFiles) {
    if (req.method == "PUT") {
      m_files[req.path] = req.body;
      reply = "HTTP/1.1 201 Created\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else if (auto it = m_files.find(req.path); it == m_files.end()) {
      reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
      reply =
          "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(it->second.size()) + "\r\nConnection: close\r\n\r\n";
      // HEAD gets the body's length without the body.
      if (req.method == "GET")
        reply += it->second;
    }
  }
  if (!m_silent)
    (void)!::write(fd, reply.data(), reply.size());
  m_requests.push_back(std::move(req));
  m_cv.notify_all();
}

bool HttpServer::WaitForRequests(size_t n, int ms) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // n counts from the server's start, not from this call.
  return m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_requests.size() >= n; });
}

void HttpServer::SetFile(const std::string &path, std::string body) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_files[path] = std::move(body);
}

std::vector<HttpRequest> HttpServer::Requests() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

} // namespace testkit
