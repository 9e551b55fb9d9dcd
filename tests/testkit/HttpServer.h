#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: accepts requests on an
// ephemeral port, records each one and answers with a fixed status. It can
// also keep what is PUT and answer GET and HEAD from it, and play a server
// that reads requests and never answers.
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

  // PUT bodies are kept by path; GET and HEAD answer a kept path (200) or
  // 404. Off: every request gets the fixed status.
  void KeepFiles(bool keep) { m_keepFiles = keep; }
  void SetFile(const std::string &path, std::string body);
  // Requests are read and recorded but never answered while set.
  void SetSilent(bool silent) { m_silent = silent; }

private:
  void Serve();
  void Handle(int fd);

  int m_listenFd = -1;
  int m_port = 0;
  int m_status;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_keepFiles{false};
  std::atomic<bool> m_silent{false};
  std::map<std::string, std::string> m_files; // guarded by m_mutex
  std::vector<int> m_held;                    // unanswered connections, server thread only
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<HttpRequest> m_requests;
  std::thread m_thread;
};

} // namespace testkit
