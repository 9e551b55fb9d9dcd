#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: accepts requests on an
// ephemeral port, records each one and answers with a fixed status.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testkit {

struct HttpRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers; // names in lower case
  std::string body;
};

class HttpServer {
public:
  explicit HttpServer(int status = 201);
  ~HttpServer();
  HttpServer(const HttpServer &) = delete;
  HttpServer &operator=(const HttpServer &) = delete;

  int port() const { return m_port; }
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(m_port); }
  // Waits (real time, at most ms) until n requests have come.
  bool WaitForRequests(size_t n, int ms = 5000);
  std::vector<HttpRequest> Requests();

private:
  void Serve();
  void Handle(int fd);

  int m_listenFd = -1;
  int m_port = 0;
  int m_status;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<HttpRequest> m_requests;
  std::thread m_thread;
};

} // namespace testkit
