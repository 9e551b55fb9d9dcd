#pragma once
// Uploads of files to the firm's support server: the trace log on request or
// at exit, crash reports, and files that control messages name. Jobs are
// handed to the transfer service, which uploads them in the background.
//
// Settings (section "Upload"): "Host" (the default upload host: a host name,
// taken as "https://" plus the name, or a URL beginning "https://" or
// "http://", used as written; nothing uploads while it is empty), "User" and "Password" (the upload account; sent only
// over HTTPS).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/core/TransferService.h"

namespace dov {

// Result codes (negative on failure), in the platform's HRESULT form.
constexpr int32_t kUploadOk = 0;
constexpr int32_t kUploadFail = static_cast<int32_t>(0x80004005);          // E_FAIL
constexpr int32_t kUploadAccessDenied = static_cast<int32_t>(0x80070005);  // E_ACCESSDENIED
constexpr int32_t kUploadFileInUse = static_cast<int32_t>(0x80070020);     // sharing violation
constexpr int32_t kUploadInvalidArg = static_cast<int32_t>(0x80070057);    // E_INVALIDARG
constexpr int32_t kUploadNotConfigured = static_cast<int32_t>(0x80040154); // REGDB_E_CLASSNOTREG

// The address uploads go to for a configured host: a bare host name gets
// "https://", a host written with its scheme is kept.
std::string UploadBase(const std::string &host);

// The program's upload service: made once by the program's start-up and kept
// to its end, which hands it to whoever uploads.
class HomeOffice {
public:
  HomeOffice();
  // Takes back the log hooks it installed; a transfer still in flight is cut
  // short.
  ~HomeOffice();
  HomeOffice(const HomeOffice &) = delete;
  HomeOffice &operator=(const HomeOffice &) = delete;

  // Starts the upload service and gives the trace log its hooks; runs once
  // at program start, before the crash handlers are installed.
  void SendFileToHomeOffice_initialization();
  // Program end: uploads the trace log when that was asked for.
  void SendFileToHomeOffice_shutdown();

  // Queues one file for upload to host (null: the default upload host).
  int32_t SendFileToHomeOffice(const std::string &local_file, const std::string &remote_source, const char *host);
  // Closes and rotates the trace log and queues the closed log.
  void SendBugFileToHomeOffice();
  // Uploads one file, or every file that matches a pattern ("Qel.Bug" means
  // the trace log). Returns the number queued.
  int SendFilesToHomeOffice(const std::string &name, const char *host);

  // The short text of the last upload failure; empty after a success.
  std::string GetLastUploadError() const;
  // Result of the last attempt to reach the transfer service; while it is
  // negative the automatic uploads (trace log, crash reports, patterns) skip.
  int32_t GetTransferServiceResult() const { return m_transferResult; }
  // Waits until every queued upload has finished (tests, and the crash path).
  bool WaitForUploads(uint32_t ms);

  // Whether the trace log is uploaded at program end.
  void SetUploadAtExit(bool upload) { m_uploadAtExit = upload; }
  bool GetUploadAtExit() const { return m_uploadAtExit; }

  // What the trace log and the crash reports need of the station (its id,
  // the branch, this service), installed into the log. The one place the
  // log's hooks are made.
  void InstallLogHooks();

private:
  void SetLastUploadError(const std::string &text);

  mutable std::mutex m_mutex;
  std::string m_lastError;
  std::atomic<int32_t> m_transferResult{kUploadOk};
  std::atomic<bool> m_uploadAtExit{false};
  bool m_hooksInstalled = false;
  plat::TransferService m_transfers;
};

} // namespace dov
