#include "platform/core/TransferService.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/Types.h"

namespace plat {
namespace {

struct QueuedJob {
  TransferJob job;
  int fd = -1;
  int64_t size = 0;
};

// Never destroyed: the worker may still run while the process exits.
struct Service {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<QueuedJob> queue;
  bool busy = false;
  bool started = false;
  std::function<void(const TransferOutcome&)> sink;
};

Service& TheService() {
  static Service* service = new Service;
  return *service;
}

size_t ReadFromFd(char* buffer, size_t size, size_t count, void* user) {
  const int fd = *static_cast<int*>(user);
  const ssize_t n = ::read(fd, buffer, size * count);
  return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

bool IsHttps(const std::string& url) { return url.rfind("https://", 0) == 0; }

TransferOutcome Send(QueuedJob& q) {
  TransferOutcome out;
  out.name = q.job.name;
  out.url = q.job.url;
  CURL* curl = curl_easy_init();
  if (!curl) {
    out.error = "curl_easy_init failed";
    return out;
  }
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, q.job.url.c_str());
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadFromFd);
  curl_easy_setopt(curl, CURLOPT_READDATA, &q.fd);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(q.size));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 600L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  if (IsHttps(q.job.url)) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!q.job.user.empty()) {
      curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
      curl_easy_setopt(curl, CURLOPT_USERNAME, q.job.user.c_str());
      curl_easy_setopt(curl, CURLOPT_PASSWORD, q.job.password.c_str());
    }
  }
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.http_status);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK) {
    out.error = error[0] ? error : curl_easy_strerror(rc);
  } else if (out.http_status < 200 || out.http_status >= 300) {
    out.error = "HTTP status " + std::to_string(out.http_status);
  } else {
    out.ok = true;
  }
  return out;
}

void Worker() {
  Service& s = TheService();
  for (;;) {
    QueuedJob q;
    {
      std::unique_lock<std::mutex> lock(s.mutex);
      s.wake.wait(lock, [&] { return !s.queue.empty(); });
      q = std::move(s.queue.front());
      s.queue.pop_front();
      s.busy = true;
    }
    TransferOutcome outcome = Send(q);
    ::close(q.fd);
    std::function<void(const TransferOutcome&)> sink;
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      sink = s.sink;
    }
    if (sink) sink(outcome);
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      s.busy = false;
      if (s.queue.empty()) s.idle.notify_all();
    }
  }
}

}  // namespace

uint32_t QueueTransfer(TransferJob job) {
  const int fd = ::open(job.local_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrorFromErrno(errno);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kErrorAccessDenied;
  }
  Service& s = TheService();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.started) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::thread(Worker).detach();
    s.started = true;
  }
  s.queue.push_back(QueuedJob{std::move(job), fd, static_cast<int64_t>(st.st_size)});
  s.wake.notify_one();
  return kErrorSuccess;
}

bool WaitForTransfers(uint32_t ms) {
  Service& s = TheService();
  std::unique_lock<std::mutex> lock(s.mutex);
  return s.idle.wait_for(lock, std::chrono::milliseconds(ms), [&] { return s.queue.empty() && !s.busy; });
}

void SetTransferOutcomeSink(std::function<void(const TransferOutcome&)> sink) {
  Service& s = TheService();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sink = std::move(sink);
}

}  // namespace plat
