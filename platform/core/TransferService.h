#pragma once
// The background transfer service: upload jobs queued here are sent by a
// worker thread with HTTP PUT, one after the other, while the program goes
// on. HTTPS URLs are checked against the system's certificate store; the
// account is sent only over HTTPS.
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

struct TransferJob {
  std::string name;        // for logs
  std::string url;         // where the file goes
  std::string local_path;  // the file to send
  std::string user;        // account; empty for none
  std::string password;
};

struct TransferOutcome {
  std::string name;
  std::string url;
  bool ok = false;
  long http_status = 0;
  std::string error;  // empty on success
};

// Opens the local file at once (so a later rename or rotation of it does not
// change what is sent) and queues the job. Returns 0, or the error code of
// the failed open (kErrorFileNotFound, kErrorSharingViolation...).
uint32_t QueueTransfer(TransferJob job);

// Waits (real time) until every queued job has finished; false on time-out.
bool WaitForTransfers(uint32_t ms);

// Called on the worker thread after each job.
void SetTransferOutcomeSink(std::function<void(const TransferOutcome&)> sink);

}  // namespace plat
