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

  int port() const { return port_; }
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }
  // Waits (real time, at most ms) until n requests have come.
  bool WaitForRequests(size_t n, int ms = 5000);
  std::vector<HttpRequest> Requests();

private:
  void Serve();
  void Handle(int fd);

  int listen_fd_ = -1;
  int port_ = 0;
  int status_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<HttpRequest> requests_;
  std::thread thread_;
};

} // namespace testkit
