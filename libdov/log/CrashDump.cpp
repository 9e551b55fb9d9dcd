// Crash reports. A fatal signal writes a report beside the program, logs its
// banners, queues it for the support server and ends the process: the
// program never continues after a fault.
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "libdov/log/BugOut.h"
#include "libdov/session/HomeOffice.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/session/StationId.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"

namespace dov {
namespace {

constexpr const char* kSource = "Shared\\DovCPlusPlus\\BUGOUT";
constexpr plat::FileTime kDumpInterval = 599'999'999;  // 60 seconds
// Read by whoever opens a report without its context.
constexpr const char kNoticeText[] = "QEL station crash report - confidential.";
static_assert(sizeof(kNoticeText) == 41, "the notice stream is 41 bytes with its terminator");

std::atomic<int64_t> g_last_dump_time{0};

struct ExceptionName {
  uint32_t code;
  const char* name;
};

constexpr ExceptionName kExceptionNames[] = {
    {0x80000002, "DATATYPE_MISALIGNMENT"},  {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},            {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"}, {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},   {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},     {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},           {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},          {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},           {0xC0000096, "PRIV_INSTRUCTION"},
};

std::string ProgramPathWithoutExtension() {
  std::string path = plat::GetModuleFileName();
  if (path.size() >= 4 && path[path.size() - 4] == '.') path.resize(path.size() - 4);
  return path;
}

std::string Cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

void WriteText(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// The report: the comment streams of a dump as plain text, the fault and a
// backtrace of the faulting thread.
bool WriteReport(const std::string& path, const std::string& comment, const char* context, const char* caller_comment,
                 uint32_t code, const void* exception_info) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  WriteText(fd, comment + "\n");
  WriteText(fd, std::string(context ? context : "") + "\n");
  WriteText(fd, std::string(kNoticeText) + "\n");
  if (caller_comment) WriteText(fd, std::string(caller_comment) + "\n");
  char line[160];
  std::snprintf(line, sizeof(line), "exception = 0x%X %s\n", code, GetExceptionCodeName(code).c_str());
  WriteText(fd, line);
  if (exception_info) {
    const auto* info = static_cast<const siginfo_t*>(exception_info);
    std::snprintf(line, sizeof(line), "signal %d code %d address %p\n", info->si_signo, info->si_code, info->si_addr);
    WriteText(fd, line);
  }
  WriteText(fd, "backtrace:\n");
  void* frames[64];
  int n = backtrace(frames, 64);
  backtrace_symbols_fd(frames, n, fd);
  ::close(fd);
  return true;
}

uint32_t CodeOfSignal(int sig, const siginfo_t* info) {
  const int code = info ? info->si_code : 0;
  switch (sig) {
    case SIGSEGV: return 0xC0000005;
    case SIGBUS: return 0x80000002;
    case SIGTRAP: return 0x80000003;
    case SIGILL: return code == ILL_PRVOPC ? 0xC0000096 : 0xC000001D;
    case SIGFPE:
      switch (code) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        default: return 0xC0000090;
      }
    case SIGABRT: return 0x40000015;  // fatal application exit
    default: return 0xC0000025;
  }
}

std::atomic<bool> g_in_crash{false};

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  if (!g_in_crash.exchange(true)) WriteMiniDump("CrashHandler()", nullptr, CodeOfSignal(sig, info), info);
  // Never continue after a fault: end with the signal's default action.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void InstallCrashHandlers() {
  static char alt_stack[64 * 1024];
  stack_t ss{};
  ss.ss_sp = alt_stack;
  ss.ss_size = sizeof(alt_stack);
  sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_sigaction = OnFatalSignal;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP}) sigaction(sig, &sa, nullptr);
}

void ResetCrashDumpForTests() {
  g_last_dump_time = 0;
  g_in_crash = false;
}

}  // namespace dov

std::string GetExceptionCodeName(uint32_t code) {
  for (const auto& e : dov::kExceptionNames) {
    if (e.code == code) return e.name;
  }
  char buf[16];
  std::snprintf(buf, sizeof(buf), "0x%x", code);
  return buf;
}

int WriteMiniDump(const char* context, const char* comment, uint32_t code, const void* exception_info) {
  using namespace dov;
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  if (now - g_last_dump_time.load() <= kDumpInterval) {
    plat::MessageBeep(plat::kBeepWarning);
    plat::Sleep(100);
    return 1;
  }
  g_last_dump_time = now;
  RecordLastException(code, GetExceptionCodeName(code));
  const std::string stars(84, '*');
  BugOutLog(1, kSource, __LINE__, "%s", stars.c_str());
  BugOutLog(1, kSource, __LINE__, "*********** MiniDump for %s starting.. exception = 0x%X ***************", context,
            code);

  std::string version = plat::GetVersionInfo().file_version;
  if (version.size() > 63) version.clear();
  const std::string base = Cut(GetExeBaseName(), 127);
  const std::string branch = Cut(GetIniString("Rir", "Branch", ""), 14);
  std::string station;
  GetStationId(station);
  if (!GetServerStationId().empty()) station = GetServerStationId();
  const std::string user = Cut(plat::GetUserName(), 63);
  const std::string computer = plat::GetComputerName();
  plat::SystemTime st;
  plat::GetLocalTime(st);

  char buf[1024];
  std::snprintf(buf, sizeof(buf), "module:%s ver-%s   stationID:%s logon_user:%s branch:%s ", base.c_str(),
                version.c_str(), station.c_str(), user.c_str(), branch.c_str());
  const std::string dump_comment = buf;
  std::snprintf(buf, sizeof(buf), "%s_%s_MiniDump_%s_%d-%02d-%02d_%02d-%02d-%02d.dmp",
                ProgramPathWithoutExtension().c_str(), CompactVersionText(version).c_str(), computer.c_str(), st.wYear,
                st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
  const std::string dump_path = buf;

  if (WriteReport(dump_path, dump_comment, context, comment, code, exception_info)) {
    BugOutLog(1, kSource, __LINE__, "################# Mini-Dump written to %s ####################", dump_path.c_str());
    if (GetTransferServiceResult() >= 0) SendFileToHomeOffice(dump_path, dump_path, nullptr);
  }

  // The beeps tell a trader at the desk; the time they took on the original
  // platform now lets the queued upload leave before the process ends.
  for (int round = 0; round < 6; ++round) {
    plat::MessageBeep(plat::kBeepWarning);
    plat::MessageBeep(plat::kBeepInformation);
    plat::MessageBeep(plat::kBeepError);
  }
  WaitForUploads(5400);

  BugOutLog(1, kSource, __LINE__, "*********** MiniDump for %s finished.. exception = 0x%X ***************", context,
            code);
  BugOutLog(1, kSource, __LINE__, "%s", stars.c_str());
  return 1;
}
