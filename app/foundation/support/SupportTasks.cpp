/*
 * Carries out the support desk's uploads and the settings restore. Uploads build a remote name,
 * make a copy in the working folder, send it through PutSupportFile and delete the copy. The
 * restore asks for the file with FetchSupportFile, fetches it to a temporary file, and leaves the
 * swap to ReplaceIniWithRestored, which the caller runs afterwards. Both transfer functions block
 * their thread, watch the TaskControl and reduce the ending to a TransferResult, which each task
 * then maps to its own result codes.
 */
#include "app/foundation/support/SupportTasks.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>

#include "libdov/log/BugOut.h"
#include "platform/core/TransferService.h"
#include "platform/core/UserFile.h"

namespace qel {
namespace {

constexpr const char *kSource = "SupportTasks";

// False leaves text as it was. A missing file is not logged, since a station without local
// settings is an ordinary case; other refusals are.
bool ReadWholeFile(const std::string &path, std::string &text) {
  // The settings file: a few hundred sections at most.
  static constexpr plat::UserFileBounds kSettingsFile{
      .kind = "settings file", .maxBytes = 16 << 20, .maxItems = 500'000};
  plat::UserFileText file = plat::ReadUserFile(path, kSettingsFile);
  if (!file) {
    if (file.error != ENOENT)
      BugOutLog(1, kSource, __LINE__, "SupportTasks: %s", file.refusal.c_str());
    return false;
  }
  text = std::move(*file.text);
  return true;
}

// Writes the text to a new file beside path and renames it over path, so a
// reader sees the old file or the new one, never half of one.
bool WriteFileAtomically(const std::string &path, const std::string &text, std::string &why) {
  const std::string temp = path + ".new";
  if (const std::string refusal = plat::WriteUserFile(temp, text); !refusal.empty()) {
    why = "cannot write " + temp + ": " + refusal;
    // The temporary file is deleted only when the refusal contains this phrase, so the test
    // depends on the wording WriteUserFile uses. After other refusals, whatever stands at that
    // path is left alone.
    if (refusal.find("cannot be written") != std::string::npos) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
    }
    return false;
  }
  // The settings file holds the station's secrets: the new file keeps the
  // old one's permissions.
  std::error_code ec;
  // Must come before the rename, while path still names the old file. If there is none, the new
  // file keeps the permissions it was created with.
  const auto old = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(old))
    std::filesystem::permissions(temp, old.permissions(), ec);
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    why = "cannot rename " + temp + " to " + path + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

// Call only once ShouldStop is true: anything not cancelled is reported as timed out. When both
// hold, cancelled wins.
TransferResult Stopped(const TaskControl &control) {
  if (control.Cancelled())
    return {TransferResult::kCancelled, 0, "cancelled"};
  return {TransferResult::kTimedOut, 0, "timed out"};
}

std::string JoinFolder(const std::string &folder, const std::string &name) {
  return folder.empty() ? name : folder + "/" + name;
}

// Ends a fetch when its task is to stop.
int StopWhenAsked(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero return makes curl abort the transfer with an error; FetchSupportFile then checks
  // ShouldStop before it looks at that error.
  return static_cast<const TaskControl *>(user)->ShouldStop() ? 1 : 0;
}

size_t WriteToFile(char *data, size_t size, size_t count, void *user) {
  // curl expects the number of bytes taken and treats any other number as a write error. fwrite
  // counts items, hence the multiplication.
  return std::fwrite(data, size, count, static_cast<std::FILE *>(user)) * size;
}

// Errors from before any HTTP exchange: name lookup, connecting, TLS, or a URL curl cannot use.
// They become kNoConnection; other curl errors, such as a transfer broken off midway, become
// kFailed.
bool IsConnectError(CURLcode rc) {
  switch (rc) {
  case CURLE_COULDNT_RESOLVE_HOST:
  case CURLE_COULDNT_RESOLVE_PROXY:
  case CURLE_COULDNT_CONNECT:
  case CURLE_SSL_CONNECT_ERROR:
  case CURLE_PEER_FAILED_VERIFICATION:
  case CURLE_UNSUPPORTED_PROTOCOL:
  case CURLE_URL_MALFORMAT:
    return true;
  default:
    return false;
  }
}

// The copy of one log or report sent under its remote name; the copy is
// deleted whatever the transfer did.
TransferResult SendCopy(const SupportTaskArgs &args, const std::string &localPath, const std::string &remoteName,
                        const TaskControl &control) {
  // overwrite_existing replaces a copy left over under the same name. If copying fails, nothing is
  // sent and the error comes back as kFailed, which lets UploadLogs go on with the next file.
  const std::string copy = JoinFolder(args.workingFolder, SupportLocalCopyName(remoteName));
  std::error_code ec;
  if (!std::filesystem::copy_file(localPath, copy, std::filesystem::copy_options::overwrite_existing, ec)) {
    return {TransferResult::kFailed, ec.value(), ec.message()};
  }
  TransferResult result = PutSupportFile(args.server, SupportUrl(args.server.baseUrl, remoteName), copy, control);
  std::filesystem::remove(copy, ec);
  return result;
}

std::string NoConnectionBox(const SupportServer &server, const char *what) {
  return "Cannot establish FTP connection with " + server.host + ".  " + what + " *not* uploaded.";
}

LogUploadOutcome UploadLogs(const SupportTaskArgs &args, const std::vector<std::pair<std::string, std::string>> &files,
                            const char *logName, const char *what, const TaskControl &control) {
  LogUploadOutcome outcome;
  if (!args.server.Configured()) {
    outcome.box = NoConnectionBox(args.server, what);
    return outcome;
  }
  for (const auto &[localPath, remoteName] : files) {
    const TransferResult r = SendCopy(args, localPath, remoteName, control);
    // One failed file does not stop the rest, but a lost connection or a stop ends the batch, as
    // the remaining files would meet the same end. With three logs of which the second fails,
    // uploaded ends at 2, the failure is in the trace and box stays empty. The continue statements
    // go to the next file, not just out of the switch.
    switch (r.kind) {
    case TransferResult::kDone:
      ++outcome.uploaded;
      continue;
    case TransferResult::kTimedOut:
    case TransferResult::kCancelled:
      // A cancelled batch returns with timedOut false and no box; uploaded still counts the files
      // sent before the stop.
      outcome.timedOut = r.kind == TransferResult::kTimedOut;
      return outcome;
    case TransferResult::kNoConnection:
      BugOutLog(1, kSource, __LINE__, "%s rc=%ld error='%s'", logName, r.code, r.text.c_str());
      outcome.box = NoConnectionBox(args.server, what);
      return outcome;
    case TransferResult::kFailed:
      BugOutLog(1, kSource, __LINE__, "%s rc=%ld error='%s'", logName, r.code, r.text.c_str());
      continue;
    }
  }
  return outcome;
}

} // namespace

// Turns the service's queued transfer into a blocking call. The service reports through the sink,
// which may run on its worker, so outcome is written and read under the mutex. An outcome still
// empty after the wait is reported as a failure.
TransferResult PutSupportFile(const SupportServer &server, const std::string &url, const std::string &localPath,
                              const TaskControl &control) {
  // Declared before the service: its worker may still report while the
  // service is destroyed.
  std::mutex mutex;
  std::optional<plat::TransferOutcome> outcome;
  plat::TransferService service;
  service.SetOutcomeSink([&](const plat::TransferOutcome &o) {
    std::lock_guard<std::mutex> lock(mutex);
    outcome = o;
  });
  plat::TransferJob job;
  job.name = localPath;
  job.url = url;
  job.local_path = localPath;
  job.user = server.user;
  job.password = server.password;
  if (const uint32_t error = service.QueueTransfer(std::move(job)); error != 0)
    return {TransferResult::kFailed, static_cast<long>(error), "cannot open " + localPath};
  // Destroying the service cuts the transfer short.
  while (!service.WaitForTransfers(20))
    if (control.ShouldStop())
      return Stopped(control);
  std::lock_guard<std::mutex> lock(mutex);
  if (!outcome)
    return {TransferResult::kFailed, 0, "no outcome"};
  // Tested before ShouldStop, so a file that arrived just as the limit passed still counts as
  // sent.
  if (outcome->ok)
    return {TransferResult::kDone, outcome->http_status, {}};
  if (control.ShouldStop())
    return Stopped(control);
  // Status 0 means no HTTP answer came, which is reported as no connection. A refusal such as 403
  // does carry a status and becomes kFailed.
  if (outcome->http_status == 0)
    return {TransferResult::kNoConnection, 0, outcome->error};
  return {TransferResult::kFailed, outcome->http_status, outcome->error};
}

// Runs one curl request to its end on the calling thread. A null outPath asks only whether the
// file is there; otherwise the body is written to outPath, which is removed again on any ending
// but kDone once the request has run.
TransferResult FetchSupportFile(const SupportServer &server, const std::string &url, const std::string *outPath,
                                const TaskControl &control) {
  if (control.ShouldStop())
    return Stopped(control);
  std::FILE *file = nullptr;
  if (outPath) {
    std::string refusal;
    int openError = 0;
    // release() hands the stream to this function, so every way out from here on has to close it.
    file = plat::OpenUserFileStream(*outPath, plat::UserFileMode::kReplace, refusal, false, &openError).release();
    if (!file)
      return {TransferResult::kFailed, openError, std::string("cannot write ") + *outPath + ": " + refusal};
  }
  // curl sets itself up on first use; the library is thread-safe there.
  CURL *curl = curl_easy_init();
  if (!curl) {
    if (file)
      std::fclose(file);
    return {TransferResult::kFailed, 0, "curl_easy_init failed"};
  }
  char error[CURL_ERROR_SIZE] = {};
  curl_slist *headers = nullptr;
  headers = curl_slist_append(headers, "Cache-Control: no-cache");
  headers = curl_slist_append(headers, "Pragma: no-cache");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
  // curl writes into this buffer during the transfer, so it has to live until the handle is
  // cleaned up. It may stay empty on an error, and curl_easy_strerror then supplies the text.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  // Keeps curl from using signals for its timeouts, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // A URL with another scheme fails with CURLE_UNSUPPORTED_PROTOCOL and is reported as no
  // connection.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // curl calls the progress function only while progress is switched on; without this line a
  // cancel would go unnoticed until the transfer ended.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, StopWhenAsked);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &control);
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(control.deadline - std::chrono::steady_clock::now());
  // To curl, 0 means no limit at all. A deadline that passed 5 ms ago gives -5, which is raised to
  // 1, so the request ends almost at once instead of running without limit.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(1, left.count())));
  if (file) {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
  } else {
    // Turns the request into a HEAD: status and headers, no body to store.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  }
  if (url.rfind("https://", 0) == 0) {
    // The certificate must come from a trusted authority, and the value 2 makes curl match it
    // against the host name as well.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!server.user.empty()) {
      curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
      curl_easy_setopt(curl, CURLOPT_USERNAME, server.user.c_str());
      curl_easy_setopt(curl, CURLOPT_PASSWORD, server.password.c_str());
    }
  }
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  // fclose flushes what is still buffered, so a full disk may show only here. It must also come
  // before the file is removed below.
  const bool written = !file || std::fclose(file) == 0;

  TransferResult result;
  // The order of these tests decides the answer: a stop comes first, because it also shows up as a
  // curl error, then curl's own errors, the HTTP status and last the local file.
  if (rc == CURLE_OPERATION_TIMEDOUT || control.ShouldStop()) {
    // The transfer's own limit is the task's: curl's clock may see it pass
    // a moment before ours does.
    result = control.Cancelled() ? Stopped(control) : TransferResult{TransferResult::kTimedOut, 0, "timed out"};
  } else if (rc != CURLE_OK) {
    result = {IsConnectError(rc) ? TransferResult::kNoConnection : TransferResult::kFailed, rc,
              error[0] ? error : curl_easy_strerror(rc)};
  } else if (status < 200 || status >= 300) {
    // Redirects are not followed, so a 301 ends here just like a 404.
    result = {TransferResult::kFailed, status, "HTTP status " + std::to_string(status)};
  } else if (!written) {
    result = {TransferResult::kFailed, errno, std::string("cannot write the file: ") + std::strerror(errno)};
  } else {
    result = {TransferResult::kDone, status, {}};
  }
  // curl stores the body of an error answer too, so after a 404 the file could hold the server's
  // error page. Removing it keeps that from being taken for settings.
  if (outPath && result.kind != TransferResult::kDone) {
    std::error_code ignored;
    std::filesystem::remove(*outPath, ignored);
  }
  return result;
}

// Each way out gives one of the kIni codes. Exceptions, such as one from running out of memory,
// are caught here and become kIniException, so the caller can tell them from a failed transfer.
int UploadIniFile(const SupportTaskArgs &args, const std::string &iniPath, const TaskControl &control) {
  try {
    if (!args.server.Configured())
      return kIniNoConnection;
    const std::string remote =
        SupportRemoteName(SupportFile::kIni, args.branch, args.trader, args.baseName, 0, args.localTime);
    std::string text;
    if (!ReadWholeFile(iniPath, text)) {
      BugOutLog(1, kSource, __LINE__, "UploadIniFile cannot read %s: %s", iniPath.c_str(), std::strerror(errno));
      return kIniTransferFailed;
    }
    // What leaves the station is a copy without the secrets.
    const std::string copy = JoinFolder(args.workingFolder, SupportLocalCopyName(remote));
    std::string why;
    if (!WriteFileAtomically(copy, StripSecretSettings(text), why)) {
      BugOutLog(1, kSource, __LINE__, "UploadIniFile %s", why.c_str());
      return kIniTransferFailed;
    }
    const TransferResult r = PutSupportFile(args.server, SupportUrl(args.server.baseUrl, remote), copy, control);
    std::error_code ignored;
    // Done before the result is looked at, so the copy is deleted after a failed transfer as well.
    std::filesystem::remove(copy, ignored);
    switch (r.kind) {
    case TransferResult::kDone:
      return kIniUploaded;
    case TransferResult::kNoConnection:
      BugOutLog(1, kSource, __LINE__, "UploadIniFile rc=%ld error='%s'", r.code, r.text.c_str());
      return kIniNoConnection;
    // Both endings share one code; the caller cannot tell a cancel from a passed limit.
    case TransferResult::kTimedOut:
    case TransferResult::kCancelled:
      return kIniTimedOut;
    case TransferResult::kFailed:
      BugOutLog(1, kSource, __LINE__, "UploadIniFile rc=%ld error='%s'", r.code, r.text.c_str());
      return kIniTransferFailed;
    }
    return kIniTransferFailed;
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "UploadIniFile exception '%s'", e.what());
    return kIniException;
  }
}

LogUploadOutcome UploadBugFile(const SupportTaskArgs &args, const std::string &bugPath, const TaskControl &control) {
  const std::string remote =
      SupportRemoteName(SupportFile::kBug, args.branch, args.trader, args.baseName, 0, args.localTime);
  return UploadLogs(args, {{bugPath, remote}}, "UploadBugFile", "BUG file", control);
}

LogUploadOutcome UploadPriorBugFiles(const SupportTaskArgs &args, const std::vector<std::string> &priorPaths,
                                     const TaskControl &control) {
  std::vector<std::pair<std::string, std::string>> files;
  // Numbers follow the position in the list: the first path gets n = 1 and so the suffix BU1. The
  // caller must therefore pass the logs in order, without leaving gaps.
  for (size_t i = 0; i < priorPaths.size(); ++i)
    files.emplace_back(priorPaths[i], SupportRemoteName(SupportFile::kPriorBug, args.branch, args.trader, args.baseName,
                                                        static_cast<int>(i + 1), args.localTime));
  return UploadLogs(args, files, "UploadPriorBugFiles", "Prior BUG file", control);
}

LogUploadOutcome UploadDiagnosticFile(const SupportTaskArgs &args, const std::string &reportPath,
                                      const TaskControl &control) {
  const std::string remote =
      SupportRemoteName(SupportFile::kDiagnostics, args.branch, args.trader, args.baseName, 0, args.localTime);
  return UploadLogs(args, {{reportPath, remote}}, "UploadDiagnosticFile", "Diagnostics file", control);
}

// The remote name carries only the date of args.localTime, so it matches a file sent earlier that
// day by the same branch and trader; one from the day before has another name and is not found.
RestoreOutcome RestoreINIFile(const SupportTaskArgs &args, const TaskControl &control) {
  RestoreOutcome outcome;
  outcome.remoteName = SupportRemoteName(SupportFile::kIni, args.branch, args.trader, args.baseName, 0, args.localTime);
  if (!args.server.Configured()) {
    outcome.kind = RestoreOutcome::kNoConnection;
    return outcome;
  }
  const std::string url = SupportUrl(args.server.baseUrl, outcome.remoteName);
  // Copies one transfer's code and text into the outcome and returns true only if it was done. The
  // failed argument lets the two steps differ: a 404 to the first request gives kNotFound, the
  // same answer to the second gives kFetchFailed.
  auto fill = [&](const TransferResult &r, RestoreOutcome::Kind failed) {
    outcome.code = r.code;
    outcome.text = r.text;
    switch (r.kind) {
    case TransferResult::kDone:
      return true;
    case TransferResult::kNoConnection:
      outcome.kind = RestoreOutcome::kNoConnection;
      return false;
    case TransferResult::kTimedOut:
    case TransferResult::kCancelled:
      outcome.kind = RestoreOutcome::kTimedOut;
      return false;
    case TransferResult::kFailed:
      outcome.kind = failed;
      return false;
    }
    return false;
  };
  // Asking first means that a file missing on the server is reported without the temporary file
  // being opened or replaced.
  if (!fill(FetchSupportFile(args.server, url, nullptr, control), RestoreOutcome::kNotFound))
    return outcome;
  // Set before the fetch, so it is filled in on a failed fetch too; only kFetched says that a file
  // is there.
  outcome.tempPath = JoinFolder(args.workingFolder, kRestoredIniName);
  if (!fill(FetchSupportFile(args.server, url, &outcome.tempPath, control), RestoreOutcome::kFetchFailed))
    return outcome;
  outcome.kind = RestoreOutcome::kFetched;
  return outcome;
}

// The order protects the settings file: the fetched text is read and checked first, then the
// backup is written, and only then is the file replaced. A failure at any step returns before the
// next one begins.
RestoreReplace ReplaceIniWithRestored(const std::string &tempPath, const std::string &iniPath, std::string &why) {
  std::string restored;
  if (!ReadWholeFile(tempPath, restored)) {
    why = "cannot read " + tempPath;
    return RestoreReplace::kWriteFailed;
  }
  // Nothing has been written at this point, so a refused text leaves both the settings file and an
  // earlier backup as they were.
  if (const std::optional<IniFault> fault = ValidateRestoredIni(restored)) {
    why = "not a settings file (" + fault->Describe() + ")";
    return RestoreReplace::kInvalid;
  }
  std::string local;
  // With no settings file yet, local stays empty: the backup is skipped and the merge has no
  // secrets to put back.
  const bool haveLocal = ReadWholeFile(iniPath, local);
  if (haveLocal && !WriteFileAtomically(iniPath + ".bak", local, why))
    return RestoreReplace::kWriteFailed;
  if (!WriteFileAtomically(iniPath, KeepLocalSecrets(restored, local), why))
    return RestoreReplace::kWriteFailed;
  // The new settings are already in place, so failing to delete the fetched file does not change
  // the result.
  std::error_code ignored;
  std::filesystem::remove(tempPath, ignored);
  return RestoreReplace::kReplaced;
}

} // namespace qel
