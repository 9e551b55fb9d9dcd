/*
 * Uploads files with curl on one worker thread that starts with the first queued job.
 * QueueTransfer opens the file, queues the job with its descriptor and wakes Worker, which takes
 * jobs in order, sends each through Send with the mutex released, closes the descriptor and hands
 * the outcome to the sink. The mutex guards the queue, the busy flag and the sink; the stop flag
 * is atomic because curl's progress callback reads it without that mutex.
 */
#include "platform/core/TransferService.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Types.h"

namespace plat {
namespace {

// The first service sets curl up for the whole process; curl asks for that
// once, before any other thread uses it.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Feeds curl the body from the descriptor behind `user`; a read of 0 bytes means end of file, and
// a failed read aborts the transfer instead of looking like its end.
size_t ReadFromFd(char *buffer, size_t size, size_t count, void *user) {
  const int fd = *static_cast<int *>(user);
  const ssize_t n = ::read(fd, buffer, size * count);
  return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

// Claims every byte as consumed: a smaller count would make curl fail the transfer, and without
// this callback curl writes the response to stdout.
size_t DiscardBody(char *, size_t size, size_t count, void *) { return size * count; }

bool IsHttps(const std::string &url) { return url.rfind("https://", 0) == 0; }

// Ends a transfer in flight when its service is being destroyed.
int AbortWhenStopping(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool> *>(user)->load() ? 1 : 0;
}

} // namespace

TransferOutcome TransferService::Send(QueuedJob &q) {
  TransferOutcome out;
  out.name = q.job.name;
  out.url = q.job.url;
  CURL *curl = curl_easy_init();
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
  // curl calls the progress callback only when NOPROGRESS is 0, and that callback lets the
  // destructor end a running upload.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_stopping);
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

void TransferService::Worker() {
  for (;;) {
    QueuedJob q;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
      // Stopping is checked before the queue, so jobs still waiting are left for the destructor,
      // which closes their descriptors.
      if (m_stopping)
        return;
      q = std::move(m_queue.front());
      m_queue.pop_front();
      // Set under the same lock that removes the job, so WaitForTransfers never sees an empty
      // queue and an idle worker while that job is still to be sent.
      m_busy = true;
    }
    TransferOutcome outcome = Send(q);
    ::close(q.fd);
    // The sink is copied under the mutex but called without it, so it may call QueueTransfer or
    // SetOutcomeSink without deadlock.
    std::function<void(const TransferOutcome &)> sink;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      sink = m_sink;
    }
    if (sink)
      sink(outcome);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_busy = false;
      if (m_queue.empty())
        m_idle.notify_all();
    }
  }
}

TransferService::TransferService() = default;

TransferService::~TransferService() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_wake.notify_all();
  }
  if (m_worker.joinable())
    m_worker.join();
  // The worker has ended by now, so the queue can be walked without the lock.
  for (QueuedJob &q : m_queue)
    ::close(q.fd);
}

uint32_t TransferService::QueueTransfer(TransferJob job) {
  const int fd = ::open(job.local_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return ErrorFromErrno(errno);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kErrorAccessDenied;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_worker.joinable()) {
    InitCurlOnce();
    m_worker = std::thread([this] { Worker(); });
  }
  m_queue.push_back(QueuedJob{std::move(job), fd, static_cast<int64_t>(st.st_size)});
  m_wake.notify_one();
  return kErrorSuccess;
}

bool TransferService::WaitForTransfers(uint32_t ms) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_idle.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_queue.empty() && !m_busy; });
}

void TransferService::SetOutcomeSink(std::function<void(const TransferOutcome &)> sink) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_sink = std::move(sink);
}

} // namespace plat
