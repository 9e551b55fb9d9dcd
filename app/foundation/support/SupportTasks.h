#pragma once
// The support desk's transfers, each run as a task on a thread of its own:
// the settings file, the trace logs and the diagnostics report put on the
// support server (HTTP PUT through the platform's transfer service), and the
// settings file uploaded the same day fetched back. A task works only on the
// copies of its inputs it was given, never on the document; it ends by
// itself when its time limit passes or its runner cancels it, and tells the
// caller what happened: the caller, on the user-interface thread, shows it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/foundation/support/SupportFiles.h"

namespace qel {

// When a task must be done by, and the flag its runner raises to end it.
struct TaskControl {
  std::chrono::steady_clock::time_point deadline;
  const std::atomic<bool> *cancel = nullptr;
  bool Cancelled() const { return cancel && cancel->load(); }
  bool Expired() const { return std::chrono::steady_clock::now() >= deadline; }
  bool ShouldStop() const { return Cancelled() || Expired(); }
};

// How one transfer ended.
struct TransferResult {
  enum Kind { kDone, kNoConnection, kFailed, kTimedOut, kCancelled } kind = kFailed;
  long code = 0;    // the HTTP status, or the local error number
  std::string text; // why, for the trace and the boxes
};

// What every task takes: who asks and where the files go.
struct SupportTaskArgs {
  std::string branch;
  std::string trader;
  std::string stationId;
  std::string baseName;      // the program file's base name
  std::string workingFolder; // where the copies are made
  plat::SystemTime localTime;
  SupportServer server;
};

// The settings file upload's results.
enum : int {
  kIniUploaded = 0,
  kIniNoConnection = -1,
  kIniTransferFailed = -2,
  kIniException = -3,
  kIniTimedOut = -100, // the time limit passed (not one of the task's own answers)
};
// Puts the settings file, without its secrets, under its remote name.
int UploadIniFile(const SupportTaskArgs &args, const std::string &iniPath, const TaskControl &control);

// A log or report upload's outcome: a box to show, if any (the tasks report
// by themselves; the caller shows the box on its thread).
struct LogUploadOutcome {
  bool timedOut = false;
  std::string box;
  int uploaded = 0;
};
// The current trace log, the older logs 1 to 9 (given by path, in order) and
// the diagnostics report. Each file is copied under its remote name's last
// part into the working folder, the copy is sent and then deleted.
LogUploadOutcome UploadBugFile(const SupportTaskArgs &args, const std::string &bugPath, const TaskControl &control);
LogUploadOutcome UploadPriorBugFiles(const SupportTaskArgs &args, const std::vector<std::string> &priorPaths,
                                     const TaskControl &control);
LogUploadOutcome UploadDiagnosticFile(const SupportTaskArgs &args, const std::string &reportPath,
                                      const TaskControl &control);

// The name the restore fetches the settings file to, in the working folder.
inline constexpr const char *kRestoredIniName = "TempQEL.INI";
struct RestoreOutcome {
  enum Kind { kFetched, kNoConnection, kNotFound, kFetchFailed, kTimedOut, kError } kind = kError;
  std::string remoteName;
  std::string tempPath; // the fetched file (kFetched)
  long code = 0;
  std::string text;
};
// Looks for today's settings file on the server (fresh, not from a cache)
// and fetches it to kRestoredIniName in the working folder. Replacing the
// settings file is the caller's (ReplaceIniWithRestored), on its thread.
RestoreOutcome RestoreINIFile(const SupportTaskArgs &args, const TaskControl &control);

// Takes the fetched file in place of the settings file: checks it
// (ValidateRestoredIni), keeps the local secrets, keeps the old file as
// "<settings file>.bak" and replaces the settings file in one rename. The
// fetched file is deleted once the settings file is replaced. Otherwise the
// settings file is left as it was, and why says why.
enum class RestoreReplace { kReplaced, kInvalid, kWriteFailed };
RestoreReplace ReplaceIniWithRestored(const std::string &tempPath, const std::string &iniPath, std::string &why);

// One transfer each, for the tasks above (and their tests).
TransferResult PutSupportFile(const SupportServer &server, const std::string &url, const std::string &localPath,
                              const TaskControl &control);
// HEAD (find) or GET into outPath (fetch), bypassing caches.
TransferResult FetchSupportFile(const SupportServer &server, const std::string &url, const std::string *outPath,
                                const TaskControl &control);

} // namespace qel
