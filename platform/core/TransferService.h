#pragma once
// The background transfer service: upload jobs queued here are sent by a
// worker thread with HTTP PUT, one after the other, while the program goes
// on. HTTPS URLs are checked against the system's certificate store; the
// account is sent only over HTTPS.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace plat {

struct TransferJob {
  std::string name;       // for logs
  std::string url;        // where the file goes
  std::string local_path; // the file to send
  std::string user;       // account; empty for none
  std::string password;
};

struct TransferOutcome {
  std::string name;
  std::string url;
  bool ok = false;
  long http_status = 0;
  std::string error; // empty on success
};

// The service of one owner (the program's upload service). Destroying it
// cuts the job in flight short and drops the queued ones.
class TransferService {
public:
  TransferService();
  ~TransferService();
  TransferService(const TransferService &) = delete;
  TransferService &operator=(const TransferService &) = delete;

  // Opens the local file at once (so a later rename or rotation of it does
  // not change what is sent) and queues the job. Returns 0, or the error code
  // of the failed open (kErrorFileNotFound, kErrorSharingViolation...).
  uint32_t QueueTransfer(TransferJob job);

  // Waits (real time) until every queued job has finished; false on time-out.
  bool WaitForTransfers(uint32_t ms);

  // Called on the worker thread after each job.
  void SetOutcomeSink(std::function<void(const TransferOutcome &)> sink);

private:
  struct QueuedJob {
    TransferJob job;
    int fd = -1; // opened at queueing
    int64_t size = 0;
  };
  void Worker();
  TransferOutcome Send(QueuedJob &q);

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<QueuedJob> m_queue;
  bool m_busy = false;
  std::atomic<bool> m_stopping{false};
  std::function<void(const TransferOutcome &)> m_sink;
  std::thread m_worker;
};

} // namespace plat
