// Crash reports. A fatal signal only writes the report into a file opened at
// start-up and ends the process with the signal; the next start finds the
// report, gives it the name of a crash report, logs its banners and queues it
// for the support server. The program never continues after a fault.
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "libdov/log/BugOut.h"
#include "libdov/log/LogState.h"
#include "libdov/log/ProgramFiles.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"

namespace dov {
namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\BUGOUT";
constexpr plat::FileTime kDumpInterval = 599'999'999; // 60 seconds
// Read by whoever opens a report without its context.
constexpr const char kNoticeText[] = "QEL station crash report - confidential.";
static_assert(sizeof(kNoticeText) == 41, "the notice stream is 41 bytes with its terminator");
constexpr const char kCrashContext[] = "CrashHandler()";
constexpr const char kExceptionLabel[] = "exception = 0x";
constexpr const char kTimeLabel[] = "time (UTC file time) ";
// 31 December 9999 as a file time: past it no clock reads a date.
constexpr long long kLastFileTime = 2650467743999999999LL;
constexpr size_t kMaxHeader = 2048;

struct ExceptionName {
  uint32_t code;
  const char *name;
};

constexpr ExceptionName kExceptionNames[] = {
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
};

const char *KnownExceptionName(uint32_t code) {
  for (const auto &e : kExceptionNames) {
    if (e.code == code)
      return e.name;
  }
  return nullptr;
}

// One line built in place, without allocation or locale, so that the signal
// handler can use it.
class FixedLine {
public:
  void Add(const char *text) {
    while (*text && m_size < sizeof(m_buffer))
      m_buffer[m_size++] = *text++;
  }
  void AddHex(uint64_t value, bool upper) {
    const char *digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char out[17];
    size_t n = 0;
    do {
      out[n++] = digits[value & 0xF];
      value >>= 4;
    } while (value != 0);
    while (n > 0 && m_size < sizeof(m_buffer))
      m_buffer[m_size++] = out[--n];
  }
  void AddDecimal(int64_t value) {
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char out[21];
    size_t n = 0;
    do {
      out[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
      Add("-");
    while (n > 0 && m_size < sizeof(m_buffer))
      m_buffer[m_size++] = out[--n];
  }
  const char *data() const { return m_buffer; }
  size_t size() const { return m_size; }

private:
  char m_buffer[192];
  size_t m_size = 0;
};

void WriteAll(int fd, const char *data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0)
      return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void WriteLine(int fd, const FixedLine &line) { WriteAll(fd, line.data(), line.size()); }

// The part of a report that only the fault knows: its code and signal, when
// it happened and a backtrace of the faulting thread. Safe in a signal
// handler (backtrace was loaded at start-up).
void WriteFault(int fd, uint32_t code, const siginfo_t *info, plat::FileTime utc) {
  FixedLine exception;
  exception.Add(kExceptionLabel);
  exception.AddHex(code, true);
  exception.Add(" ");
  if (const char *name = KnownExceptionName(code)) {
    exception.Add(name);
  } else {
    exception.Add("0x");
    exception.AddHex(code, false);
  }
  exception.Add("\n");
  WriteLine(fd, exception);
  if (info) {
    FixedLine signal_line;
    signal_line.Add("signal ");
    signal_line.AddDecimal(info->si_signo);
    signal_line.Add(" code ");
    signal_line.AddDecimal(info->si_code);
    signal_line.Add(" address ");
    if (info->si_addr) {
      signal_line.Add("0x");
      signal_line.AddHex(reinterpret_cast<uintptr_t>(info->si_addr), false);
    } else {
      signal_line.Add("(nil)");
    }
    signal_line.Add("\n");
    WriteLine(fd, signal_line);
  }
  FixedLine time;
  time.Add(kTimeLabel);
  time.AddDecimal(utc);
  time.Add("\n");
  WriteLine(fd, time);
  static constexpr char kBacktrace[] = "backtrace:\n";
  WriteAll(fd, kBacktrace, sizeof(kBacktrace) - 1);
  void *frames[64];
  const int n = backtrace(frames, 64);
  backtrace_symbols_fd(frames, n, fd);
}

// The crash report's part of the trace log. The signal handler can reach
// nothing but static storage, so this is constant-initialized and holds only
// atomics and the headers. A new header is written into the slot the handler
// does not read, then published by the index.
struct CrashState {
  std::atomic<int> fd{-1};
  std::atomic<bool> in_crash{false};
  std::atomic<int64_t> last_dump_time{0};
  char header[2][kMaxHeader] = {};
  size_t header_size[2] = {};
  std::atomic<int> header_slot{0};
};
constinit CrashState crash_state;

void PublishHeader(const std::string &header) {
  static std::mutex writers; // refreshes come from the start-up and the user-interface thread
  std::lock_guard<std::mutex> lock(writers);
  const int slot = 1 - crash_state.header_slot.load();
  crash_state.header_size[slot] = std::min(header.size(), sizeof(crash_state.header[slot]));
  std::memcpy(crash_state.header[slot], header.data(), crash_state.header_size[slot]);
  crash_state.header_slot = slot;
}

std::string ProgramPathWithoutExtension() {
  std::string path = plat::GetModuleFileName();
  if (path.size() >= 4 && path[path.size() - 4] == '.')
    path.resize(path.size() - 4);
  return path;
}

// Where the handler writes; beside the program, as the reports are.
std::string PendingReportPath() { return ProgramPathWithoutExtension() + ".CrashReport"; }

std::string Cut(std::string text, size_t limit) {
  if (text.size() > limit)
    text.resize(limit);
  return text;
}

std::string FileVersion() {
  std::string version = plat::GetVersionInfo().file_version;
  if (version.size() > 63)
    version.clear();
  return version;
}

// The comment streams of a dump as plain text: who and what crashed, the
// context, the notice and the caller's comment.
std::string ReportHeader(const char *context, const char *caller_comment) {
  const LogHooks hooks = detail::CurrentLogHooks();
  const std::string base = Cut(GetExeBaseName(), 127);
  const std::string branch = Cut(hooks.branch ? hooks.branch() : std::string(), 14);
  const std::string station = hooks.station_id ? hooks.station_id() : std::string();
  const std::string user = Cut(plat::GetUserName(), 63);
  char buf[1024];
  std::snprintf(buf, sizeof(buf), "module:%s ver-%s   stationID:%s logon_user:%s branch:%s ", base.c_str(),
                FileVersion().c_str(), station.c_str(), user.c_str(), branch.c_str());
  std::string header = std::string(buf) + "\n";
  header += std::string(context ? context : "") + "\n";
  header += std::string(kNoticeText) + "\n";
  if (caller_comment)
    header += std::string(caller_comment) + "\n";
  return header;
}

// The name a report has beside the program, from the local time of the fault.
std::string DumpPath(const plat::SystemTime &st) {
  char buf[1024];
  std::snprintf(buf, sizeof(buf), "%s_%s_MiniDump_%s_%d-%02d-%02d_%02d-%02d-%02d.dmp",
                ProgramPathWithoutExtension().c_str(), CompactVersionText(FileVersion()).c_str(),
                plat::GetComputerName().c_str(), st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
  return buf;
}

void LogBanner(int line, const char *context, const char *state, uint32_t code) {
  BugOutLog(1, kSource, line, "*********** MiniDump for %s %s.. exception = 0x%X ***************", context, state,
            code);
}

void QueueUpload(const std::string &dump_path) {
  const LogHooks hooks = detail::CurrentLogHooks();
  if (hooks.send_file)
    hooks.send_file(dump_path, dump_path);
}

// The number after a label at the start of a line of the report, in
// [min, max]. The report is the last run's, but a cut or damaged file must not
// give a time or code that wraps: such a number is logged and not taken. (The
// log sits below the number readers of libdov/text, so it reads its own.)
bool ReadNumberAfter(const std::string &text, const char *label, int base, long long min, long long max,
                     long long &out) {
  const std::string key = std::string("\n") + label;
  const size_t at = text.find(key);
  if (at == std::string::npos)
    return false;
  const char *start = text.c_str() + at + key.size();
  char *end = nullptr;
  errno = 0;
  const long long value = std::strtoll(start, &end, base);
  if (end == start)
    return false;
  if (errno == ERANGE || value < min || value > max) {
    BugOutLog(1, kSource, __LINE__, "SendCrashReportOfLastRun() %s%.*s out of range: not read", label,
              static_cast<int>(std::min<ptrdiff_t>(end - start, 40)), start);
    return false;
  }
  out = value;
  return true;
}

uint32_t CodeOfSignal(int sig, const siginfo_t *info) {
  const int code = info ? info->si_code : 0;
  switch (sig) {
  case SIGSEGV:
    return 0xC0000005;
  case SIGBUS:
    return 0x80000002;
  case SIGTRAP:
    return 0x80000003;
  case SIGILL:
    return code == ILL_PRVOPC ? 0xC0000096 : 0xC000001D;
  case SIGFPE:
    switch (code) {
    case FPE_INTDIV:
      return 0xC0000094;
    case FPE_INTOVF:
      return 0xC0000095;
    case FPE_FLTDIV:
      return 0xC000008E;
    case FPE_FLTOVF:
      return 0xC0000091;
    case FPE_FLTUND:
      return 0xC0000093;
    case FPE_FLTRES:
      return 0xC000008F;
    default:
      return 0xC0000090;
    }
  case SIGABRT:
    return 0x40000015; // fatal application exit
  default:
    return 0xC0000025;
  }
}

// Only write(2), backtrace_symbols_fd and the clock's read: no lock, no
// allocation, nothing that may wait for the code that crashed.
void OnFatalSignal(int sig, siginfo_t *info, void *) {
  const int fd = crash_state.fd.load();
  if (fd >= 0 && !crash_state.in_crash.exchange(true)) {
    const int slot = crash_state.header_slot.load();
    WriteAll(fd, crash_state.header[slot], crash_state.header_size[slot]);
    WriteFault(fd, CodeOfSignal(sig, info), info, plat::GetClock().UtcNow());
  }
  // Never continue after a fault: end with the signal's default action.
  signal(sig, SIG_DFL);
  raise(sig);
}

void CloseReportFile() {
  const int fd = crash_state.fd.exchange(-1);
  if (fd >= 0)
    ::close(fd);
}

} // namespace

void SendCrashReportOfLastRun() {
  const std::string pending = PendingReportPath();
  std::ifstream in(pending, std::ios::binary);
  if (!in)
    return;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  if (text.empty())
    return; // the last run ended without a fault

  long long code = 0;
  ReadNumberAfter(text, kExceptionLabel, 16, 0, 0xFFFFFFFFLL, code);
  long long utc = 0;
  if (!ReadNumberAfter(text, kTimeLabel, 10, 0, kLastFileTime, utc))
    utc = plat::GetSystemTimeAsFileTime();
  plat::Clock &clock = plat::GetClock();
  plat::SystemTime st;
  plat::FileTimeToSystemTime(utc + clock.LocalOffset(utc), st);

  const std::string stars(84, '*');
  BugOutLog(1, kSource, __LINE__, "%s", stars.c_str());
  LogBanner(__LINE__, kCrashContext, "starting", static_cast<uint32_t>(code));
  const std::string dump_path = DumpPath(st);
  if (plat::MoveFile(pending, dump_path)) {
    BugOutLog(1, kSource, __LINE__, "################# Mini-Dump written to %s ####################",
              dump_path.c_str());
    QueueUpload(dump_path);
  } else {
    // Left where it is, so the next start tries again; nothing is lost.
    BugOutLog(1, kSource, __LINE__, "SendCrashReportOfLastRun() could not rename %s to %s, error %u", pending.c_str(),
              dump_path.c_str(), plat::GetLastError());
  }
  LogBanner(__LINE__, kCrashContext, "finished", static_cast<uint32_t>(code));
  BugOutLog(1, kSource, __LINE__, "%s", stars.c_str());
}

void InstallCrashHandlers() {
  SendCrashReportOfLastRun();

  CloseReportFile();
  RefreshCrashReportHeader();
  crash_state.in_crash = false;
  // Appending: a report the rename above could not move keeps its fault.
  const int fd = ::open(PendingReportPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    BugOutLog(1, kSource, __LINE__, "InstallCrashHandlers() cannot open %s: crash reports are off",
              PendingReportPath().c_str());
  }
  crash_state.fd = fd;
  // The first backtrace loads the unwinder, which allocates: never in the handler.
  void *frames[1];
  backtrace(frames, 1);

  static char alt_stack[64 * 1024];
  stack_t ss{};
  ss.ss_sp = alt_stack;
  ss.ss_size = sizeof(alt_stack);
  sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_sigaction = OnFatalSignal;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP})
    sigaction(sig, &sa, nullptr);
}

void RefreshCrashReportHeader() { PublishHeader(ReportHeader(kCrashContext, nullptr)); }

void detail::ResetCrashReports() {
  CloseReportFile();
  crash_state.last_dump_time = 0;
  crash_state.in_crash = false;
  PublishHeader("");
}

} // namespace dov

std::string GetExceptionCodeName(uint32_t code) {
  if (const char *name = dov::KnownExceptionName(code))
    return name;
  char buf[16];
  std::snprintf(buf, sizeof(buf), "0x%x", code);
  return buf;
}

int WriteMiniDump(const char *context, const char *comment, uint32_t code, const void *exception_info) {
  using namespace dov;
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  if (now - crash_state.last_dump_time.load() <= kDumpInterval) {
    plat::MessageBeep(plat::kBeepWarning);
    plat::Sleep(100);
    return 1;
  }
  crash_state.last_dump_time = now;
  RecordLastException(code, GetExceptionCodeName(code));
  const std::string stars(84, '*');
  BugOutLog(1, kSource, __LINE__, "%s", stars.c_str());
  LogBanner(__LINE__, context, "starting", code);

  plat::SystemTime st;
  plat::GetLocalTime(st);
  const std::string dump_path = DumpPath(st);
  const int fd = ::open(dump_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    const std::string header = ReportHeader(context, comment);
    WriteAll(fd, header.data(), header.size());
    WriteFault(fd, code, static_cast<const siginfo_t *>(exception_info), now);
    ::close(fd);
    BugOutLog(1, kSource, __LINE__, "################# Mini-Dump written to %s ####################",
              dump_path.c_str());
    QueueUpload(dump_path);
  }

  // The beeps tell a trader at the desk; the time they took on the original
  // platform now lets the queued upload leave before the process goes on.
  for (int round = 0; round < 6; ++round) {
    plat::MessageBeep(plat::kBeepWarning);
    plat::MessageBeep(plat::kBeepInformation);
    plat::MessageBeep(plat::kBeepError);
  }
  const LogHooks hooks = detail::CurrentLogHooks();
  if (hooks.wait_for_uploads)
    hooks.wait_for_uploads(5400);

  LogBanner(__LINE__, context, "finished", code);
  BugOutLog(1, kSource, __LINE__, "%s", stars.c_str());
  return 1;
}
