#include "libdov/session/HomeOffice.h"

#include <fmt/printf.h>
#include <limits.h>
#include <stdlib.h>
#include <strings.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "libdov/log/BugOut.h"
#include "libdov/log/LogHooks.h"
#include "libdov/session/StationId.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"
#include "platform/core/TransferService.h"

namespace dov {
namespace {

constexpr const char *kHomeOfficeSource = "Shared\\DovCPlusPlus\\BUGOUT";
constexpr const char *kSection = "Upload";

const char *AddFileErrorName(uint32_t error) {
  switch (error) {
  case plat::kErrorAccessDenied:
    return "E_ACCESSDENIED";
  case plat::kErrorSharingViolation:
    return "E_FILE_IN_USE";
  case plat::kErrorFileNotFound:
  case plat::kErrorPathNotFound:
    return "E_INVALIDARG";
  default:
    return "";
  }
}

int32_t AddFileResult(uint32_t error) {
  switch (error) {
  case plat::kErrorSharingViolation:
    return kUploadFileInUse;
  case plat::kErrorFileNotFound:
  case plat::kErrorPathNotFound:
    return kUploadInvalidArg;
  default:
    return kUploadAccessDenied;
  }
}

std::string FormatLocalStamp(const char *format) {
  plat::SystemTime st;
  plat::GetLocalTime(st);
  return fmt::sprintf(format, st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

// The last part of a name, after its last folder separator of either kind.
std::string LastPart(const std::string &name) {
  const size_t cut = name.find_last_of("\\/");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// File names go into a URL path: everything but the unreserved characters is
// percent-encoded so a name can never change the path it is sent to.
std::string EncodePathPart(const std::string &text) {
  std::string out;
  for (unsigned char c : text) {
    if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '$' || c == '(' || c == ')') {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof(buf), "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

void LogOutcome(const plat::TransferOutcome &outcome) {
  if (outcome.ok) {
    BugOutLog(3, kHomeOfficeSource, __LINE__, "SendFileToHomeOffice() %s uploaded to %s", outcome.name.c_str(),
              outcome.url.c_str());
    return;
  }
  BugOutLog(1, kHomeOfficeSource, __LINE__, "SendFileToHomeOffice() %s failed: %s", outcome.name.c_str(),
            outcome.error.c_str());
}

// True when the path lies in the working folder or below it.
bool IsInsideWorkingFolder(const std::string &folder) {
  char resolved[PATH_MAX];
  char cwd[PATH_MAX];
  const std::string f = folder.empty() ? "." : folder;
  if (!realpath(f.c_str(), resolved) || !realpath(plat::GetCurrentDirectory().c_str(), cwd))
    return false;
  const std::string r = resolved;
  const std::string c = cwd;
  return r == c || (r.size() > c.size() && r.compare(0, c.size(), c) == 0 && r[c.size()] == '/');
}

} // namespace

std::string UploadBase(const std::string &host) {
  // The upload account travels with every transfer, so a bare host name is
  // never sent in clear; a written scheme is the user's choice.
  if (strncasecmp(host.c_str(), "https://", 8) == 0 || strncasecmp(host.c_str(), "http://", 7) == 0)
    return host;
  return "https://" + host;
}

HomeOffice::HomeOffice() { m_transfers.SetOutcomeSink(LogOutcome); }

HomeOffice::~HomeOffice() {
  if (m_hooksInstalled)
    dov::InstallLogHooks({});
}

void HomeOffice::SetLastUploadError(const std::string &text) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lastError = text;
}

int32_t HomeOffice::SendFileToHomeOffice(const std::string &local_file, const std::string &remote_source,
                                         const char *host) {
  SetLastUploadError("");
  const std::string host_text = host ? host : GetIniString(kSection, "Host", "");
  const char *host_arg = host ? host : "";
  if (host_text.empty()) {
    // No support server configured: the transfer service cannot be reached.
    m_transferResult = kUploadNotConfigured;
    char text[128];
    std::snprintf(text, sizeof(text), "Upload host not configured !!! rc = 0x%X",
                  static_cast<uint32_t>(kUploadNotConfigured));
    SetLastUploadError(text);
    BugOutLog(2, kHomeOfficeSource, __LINE__, "SendFileToHomeOffice(\"%s\", \"%s\", \"%s\")  %s", local_file.c_str(),
              remote_source.c_str(), host_arg, text);
    return kUploadNotConfigured;
  }
  m_transferResult = kUploadOk;

  plat::TransferJob job;
  job.name = FormatLocalStamp("QelBits_%d-%02d-%02d_%02d-%02d-%02d");
  std::string station;
  std::string station_part;
  if (GetStationId(station)) {
    const std::string server_id = GetServerStationId();
    station_part = !server_id.empty() && server_id.size() <= 63 ? server_id : station;
  }
  job.url = UploadBase(host_text) + "/Upload/" + EncodePathPart(GetExeBaseName()) +
            FormatLocalStamp("_%d%02d%02d_%02d%02d%02d_") + EncodePathPart(station_part) + "__" +
            EncodePathPart(LastPart(remote_source));
  job.local_path = local_file;
  job.user = GetIniString(kSection, "User", "");
  job.password = GetIniString(kSection, "Password", "");

  const uint32_t error = m_transfers.QueueTransfer(job);
  if (error != 0) {
    const int32_t rc = AddFileResult(error);
    char text[1024];
    std::snprintf(text, sizeof(text), "AddFile(\"%s\", \"%s\") failed !!! rc = 0x%X  %s", job.url.c_str(),
                  local_file.c_str(), static_cast<uint32_t>(rc), AddFileErrorName(error));
    SetLastUploadError(text);
    BugOutLog(1, kHomeOfficeSource, __LINE__, "SendFileToHomeOffice(...)  %s", text);
    return rc;
  }
  char line[2048];
  std::snprintf(line, sizeof(line), "Queued \"%s\"  --to-->  %s \r\n", local_file.c_str(), job.url.c_str());
  plat::OutputDebugString(line);
  BugOutLog(2, kHomeOfficeSource, __LINE__, "SendFileToHomeOffice(...)  %s", line);
  return kUploadOk;
}

void HomeOffice::SendBugFileToHomeOffice() {
  SetUploadAtExit(false);
  const std::string current = GetCurrentBugLogName();
  if (current.empty())
    return; // a second instance's numbered log, or none

  std::string station = GetServerStationId();
  if (station.empty())
    station = plat::GetComputerName();
  std::string program = plat::GetModuleFileName();
  if (program.size() >= 4 && program[program.size() - 4] == '.')
    program.resize(program.size() - 4);
  const std::string remote_source = program + "_BUG_" + station + FormatLocalStamp("_%d-%02d-%02d_%02d-%02d-%02d.Bug");

  std::string local = current;
  if (IsBugLogOpen()) {
    BugOutLog(4, kHomeOfficeSource, __LINE__, "***** SendBugFileToHomeOffice()  Cycle BUG file name  ****");
    CloseBugLogForUpload();
    // Re-open at once, whatever the trace level, so the closed log really is
    // rotated to the first older generation before it is sent.
    OpenBugLogFile();
    BugOutLog(4, kHomeOfficeSource, __LINE__, "***** SendBugFileToHomeOffice()  Cycle BUG file name  ****");
    local.back() = '1';
  }
  if (GetTransferServiceResult() >= 0)
    SendFileToHomeOffice(local, remote_source, nullptr);
}

void HomeOffice::SendFileToHomeOffice_initialization() {
  char line[160];
  std::snprintf(line, sizeof(line),
                "\r\n - - - - - -  SendFileToHomeOffice_initialization()  rc = %d  0x%X - - - - - - \r\n", 0, 0u);
  plat::OutputDebugString(line);
  InstallLogHooks();
}

void HomeOffice::SendFileToHomeOffice_shutdown() {
  plat::OutputDebugString("\r\n - - - - - -  ~SendFileToHomeOffice_initialization() destructor - - - - - - \r\n");
  if (!GetUploadAtExit())
    return;
  SendBugFileToHomeOffice();
  WaitForUploads(10'000);
}

std::string HomeOffice::GetLastUploadError() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lastError;
}

bool HomeOffice::WaitForUploads(uint32_t ms) { return m_transfers.WaitForTransfers(ms); }

void HomeOffice::InstallLogHooks() {
  LogHooks hooks;
  hooks.station_id = [] {
    std::string station;
    GetStationId(station);
    const std::string server_id = GetServerStationId();
    return server_id.empty() ? station : server_id;
  };
  hooks.branch = [] { return GetIniString("Rir", "Branch", ""); };
  hooks.send_file = [this](const std::string &local_file, const std::string &remote_source) {
    if (GetTransferServiceResult() >= 0)
      SendFileToHomeOffice(local_file, remote_source, nullptr);
  };
  hooks.wait_for_uploads = [this](uint32_t ms) { WaitForUploads(ms); };
  dov::InstallLogHooks(std::move(hooks));
  m_hooksInstalled = true;
}

int HomeOffice::SendFilesToHomeOffice(const std::string &name, const char *host) {
  if (strcasecmp(name.c_str(), "Qel.Bug") == 0) {
    SendBugFileToHomeOffice();
    return 1;
  }
  const std::string folder = plat::PathFolder(name);
  // The name may come from a control message: only files of the program's
  // own folder tree are ever sent.
  if (!IsInsideWorkingFolder(folder)) {
    BugOutLog(1, kHomeOfficeSource, __LINE__,
              "BUGOUT::SendFilesToHomeOffice() refused [[%s]]: outside the program's folder", name.c_str());
    return 0;
  }
  const std::vector<plat::FindData> found = plat::FindFiles(name);
  if (found.empty()) {
    BugOutLog(1, kHomeOfficeSource, __LINE__, "BUGOUT::SendFilesToHomeOffice() File not found [[%s]]. Error is %u\n",
              name.c_str(), plat::GetLastError());
    return 0;
  }
  int queued = 0;
  for (const auto &f : found) {
    if (f.is_directory || GetTransferServiceResult() < 0)
      continue;
    const std::string path = folder.empty() ? f.name : folder + "/" + f.name;
    if (SendFileToHomeOffice(path, f.name, host) == kUploadOk)
      ++queued;
  }
  return queued;
}

} // namespace dov
