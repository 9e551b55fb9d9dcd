#pragma once
// What the trace log and the crash report need from the layers above the log:
// the station's identity, the branch setting and the upload service. The log
// stays a leaf; the program's start-up installs these once
// (dov::HomeOffice::InstallLogHooks). Without them a crash report names no
// station or branch and is not uploaded.
#include <cstdint>
#include <functional>
#include <string>

namespace dov {

struct LogHooks {
  // The station's name in reports: the server-assigned id, else the GUID.
  std::function<std::string()> station_id;
  // The branch setting ([Rir] Branch).
  std::function<std::string()> branch;
  // Queues a file for the support server under the remote name of
  // remote_source, when the upload service can be reached.
  std::function<void(const std::string &local_file, const std::string &remote_source)> send_file;
  // Waits (real time, at most ms) until the queued uploads have left.
  std::function<void(uint32_t ms)> wait_for_uploads;
};

// Replaces the hooks in force; an empty record removes them. Called by the
// program's start-up before the first crash report can be written, and with
// an empty record before the service behind them goes away.
void InstallLogHooks(LogHooks hooks);

} // namespace dov
