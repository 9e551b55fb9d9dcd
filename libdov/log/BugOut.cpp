/*
 * Turns each accepted trace call into one stamped, cleaned line and writes it to the log file and,
 * under a rate limit, to the debugger. One LogState holds the file, the counters and the
 * open_pending flag, which starts true: the first line finds it set, opens the file, moves the
 * older logs up one number and writes a header. CloseBugLogForUpload sets the flag again, so the
 * next line repeats that. The log opens only when its file already exists, so
 * CreateBugFileIfMissing has to run before the first line. Hooks and the exception name have a
 * mutex of their own.
 */
#include "libdov/log/BugOut.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "libdov/log/LogState.h"
#include "libdov/log/ProgramFiles.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"
#include "platform/core/Profile.h"

namespace dov {

std::atomic<int> g_bugOutTraceLevel{2};

namespace {

constexpr size_t kMaxPrefix = 1151;
constexpr size_t kMaxLine = 1020;
constexpr size_t kMaxDebuggerLine = 1151;
constexpr int kDebuggerRate = 400; // lines in any 8 whole seconds

// Program-wide state. The open/close of the file and the writes share one
// mutex, so a line never goes to a file being closed for an upload and the
// rate counters stay exact; the fast path (a level above the trace level)
// never touches it.
struct LogState {
  std::mutex mutex;
  std::atomic<bool> open_pending{true};
  std::atomic<int> debug_level{0};
  plat::FileHandle file;
  std::string current_name;
  size_t widest_prefix = 0;
  int rate_slots[8] = {};
  int64_t last_rate_second = 0;
  int skipped = 0;
  int64_t last_flush = 0;
  bool redirect_stderr = true;

  // Apart from the file's mutex: hooks and the exception record are read by
  // code that logs while it works.
  std::mutex hooks_mutex;
  LogHooks hooks;
  std::atomic<uint32_t> last_exception_code{0};
  std::string last_exception_name; // under hooks_mutex
};

LogState &State() {
  static LogState *state = new LogState; // never destroyed: logging may run during exit
  return *state;
}

// The cast makes bytes of 128 and more negative, so they are trimmed from the end of a line
// together with blanks and control characters.
bool IsTrailingJunk(char c) { return static_cast<signed char>(c) <= 32; }

// Line ends become '^' and '`' so that one call is one line of the file;
// other control characters and bytes of 128 and more become blanks.
void CleanLine(std::string &line, size_t map_limit) {
  while (!line.empty() && IsTrailingJunk(line.back()))
    line.pop_back();
  const size_t n = std::min(line.size(), map_limit);
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\n') {
      line[i] = '^';
    } else if (c == '\r') {
      line[i] = '`';
    } else if (c < 32 || c >= 128) {
      line[i] = ' ';
    }
  }
}

void WriteToFile(LogState &s, const std::string &text) {
  if (!s.file.Valid())
    return;
  uint32_t written = 0;
  plat::WriteFile(s.file, text.data(), static_cast<uint32_t>(text.size()), &written);
}

// Debugger copy under the rate limit. Called with the mutex held.
void WriteDebuggerCopy(LogState &s, const std::string &prefix, const std::string &line) {
  const int64_t second = plat::GetSystemTimeAsFileTime() / plat::kFileTimePerSecond;
  if (second > s.last_rate_second) {
    // Clears the slots of the seconds that have passed since the last call: from 100 to 103 the
    // slots of 101, 102 and 103. After a gap of 8 seconds or more, second - 7 wins and each of the
    // eight slots is cleared once.
    int64_t first = std::max(s.last_rate_second + 1, second - 7);
    for (int64_t sec = first; sec <= second; ++sec)
      s.rate_slots[sec % 8] = 0;
    s.last_rate_second = second;
  }
  int total = 0;
  for (int slot : s.rate_slots)
    total += slot;
  if (total >= kDebuggerRate) {
    ++s.skipped;
    return;
  }
  if (s.skipped > 0) {
    char note[96];
    std::snprintf(note, sizeof(note), "###!### skipped output of %d lines ##!## ########\r\n", s.skipped);
    plat::OutputDebugString(note);
  }
  std::string out = prefix + line;
  if (out.size() > kMaxDebuggerLine)
    out.resize(kMaxDebuggerLine);
  plat::OutputDebugString(out);
  ++s.rate_slots[second % 8];
  s.skipped = 0;
}

// Errors are flushed at once, level 2 when more than 15 seconds have passed since the last flush
// and other levels after more than 90. A trace level of 50 or more that divides by 7, such as 56,
// flushes every line.
bool ShouldFlush(LogState &s, int level, int trace_level, int64_t now) {
  if (level <= 1)
    return true;
  if (level == 2 && now - s.last_flush > 15)
    return true;
  if (now - s.last_flush > 90)
    return true;
  return trace_level >= 50 && trace_level % 7 == 0;
}

std::string TimeStamp() {
  plat::SystemTime st;
  plat::GetLocalTime(st);
  char buf[64];
  std::snprintf(buf, sizeof(buf), "[0x%04X] %02d:%02d:%02d.%03d ", plat::GetCurrentThreadId(), st.wHour, st.wMinute,
                st.wSecond, st.wMilliseconds);
  return buf;
}

std::string Truncated(const std::string &text, size_t limit) {
  return text.size() > limit ? text.substr(0, limit) : text;
}

// Sends its twelve lines through BugOutWriteLine, so open_pending must be cleared before the call:
// a flag still set would send BugOutWriteLine back into OpenBugLogFile.
void WriteHeaderBlock() {
  const VersionStrings v = ReadVersionStrings();
  const std::string rule(91, '~');
  plat::Clock &clock = plat::GetClock();
  const std::string zone = clock.ZoneName(clock.IsDaylight(clock.UtcNow()));
  const std::string lines[] = {
      rule,
      "~~~~~~~~~~~~~~~~  ExeName:  " + v.exe_name,
      "~~~~~~~~~~~~  ProductName:  " + v.product_name,
      "~~~~~~~~~  ProductVersion:  " + v.product_version,
      "~~~~~~~~~~~~  FileVersion:  " + v.file_version,
      "~~~~~~~~  FileDescription:  " + v.file_description,
      "~~~~~~~  FileVer_Comments:  " + v.comments,
      "~~~~~~~~~~  Computer User:  " + Truncated(plat::GetUserName(), 63),
      "~~~~~~~~~~  Computer Name:  " + plat::GetComputerName(),
      "~~~~~~~~~~~~~~  Time Zone:  " + zone,
      "~~~~~~~~~~~~~~  QEL Platform:  x64",
      rule,
  };
  for (const auto &line : lines)
    BugOutWriteLine(line.c_str());
}

} // namespace

void SetBugOutTraceLevel(int level) { g_bugOutTraceLevel.store(level, std::memory_order_relaxed); }
int GetBugOutDebugLevel() { return State().debug_level.load(); }
void SetBugOutDebugLevel(int level) { State().debug_level.store(level); }

void CloseBugLogForUpload() {
  LogState &s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.file.Close();
  s.open_pending = true;
}

bool IsBugLogOpen() {
  LogState &s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.file.Valid();
}

std::string GetCurrentBugLogName() {
  LogState &s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.current_name;
}

void RecordLastException(uint32_t code, const std::string &name) {
  LogState &s = State();
  s.last_exception_code = code;
  std::lock_guard<std::mutex> lock(s.hooks_mutex);
  s.last_exception_name = name;
}

uint32_t GetLastExceptionCode() { return State().last_exception_code.load(); }

std::string GetLastExceptionName() {
  LogState &s = State();
  std::lock_guard<std::mutex> lock(s.hooks_mutex);
  return s.last_exception_name;
}

void InstallLogHooks(LogHooks hooks) {
  LogState &s = State();
  std::lock_guard<std::mutex> lock(s.hooks_mutex);
  s.hooks = std::move(hooks);
}

LogHooks detail::CurrentLogHooks() {
  LogState &s = State();
  std::lock_guard<std::mutex> lock(s.hooks_mutex);
  // Returns a copy, so the caller runs the hooks with hooks_mutex released and a hook can itself
  // read the exception record.
  return s.hooks;
}

std::string CompactVersionText(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)))
      continue;
    out += c == ',' ? '.' : c;
  }
  return out;
}

VersionStrings ReadVersionStrings() {
  const plat::VersionInfo &info = plat::GetVersionInfo();
  VersionStrings v;
  v.exe_name = Truncated(plat::PathFileName(plat::GetModuleFileName()), 63);
  std::transform(v.exe_name.begin(), v.exe_name.end(), v.exe_name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  v.product_name = Truncated(info.product_name, 127);
  v.product_version = Truncated(CompactVersionText(info.product_version), 31);
  v.file_version = Truncated(CompactVersionText(info.file_version), 31);
  v.file_description = Truncated(info.file_description, 63);
  v.comments = Truncated(info.comments, 127);
  return v;
}

void SetBugOutRedirectStdErr(bool redirect) { State().redirect_stderr = redirect; }

// Puts the log, counters, levels, hooks and exception record back to their starting values;
// redirect_stderr keeps what was set. The two mutexes are taken one after the other, and
// ResetCrashReports runs with neither held.
void detail::ResetTraceLog() {
  LogState &s = State();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.file.Close();
    s.current_name.clear();
    s.widest_prefix = 0;
    std::fill(std::begin(s.rate_slots), std::end(s.rate_slots), 0);
    s.last_rate_second = 0;
    s.skipped = 0;
    s.last_flush = 0;
    s.open_pending = true;
    s.debug_level = 0;
  }
  g_bugOutTraceLevel = 2;
  ResetCrashReports();
  s.last_exception_code = 0;
  std::lock_guard<std::mutex> lock(s.hooks_mutex);
  s.last_exception_name.clear();
  s.hooks = LogHooks{};
}

} // namespace dov

using dov::State;

void OpenBugLogFile() {
  dov::LogState &s = State();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Tested and cleared in one step under the mutex: when several threads find the flag set, one
    // opens the log and the others return. It stays cleared when the open fails, so a failed open
    // is not tried again on each line.
    if (!s.open_pending.exchange(false))
      return;
    s.file.Close();
    s.current_name.clear();

    const std::string base = dov::Truncated(dov::GetExeBaseName(), 200);
    const std::string bug_path = dov::GetBugFilePath();
    // Opens without creating, so success means that the file exists and that no one holds it in a
    // conflicting way. The probe is closed again before the file is moved away.
    plat::FileHandle probe =
        plat::CreateFile(bug_path, plat::kGenericRead | plat::kGenericWrite, plat::kShareRead, plat::kOpenExisting);
    if (probe.Valid()) {
      probe.Close();
      // The oldest generation is deleted and the rest move from the top down, 8 to 9 first and 1
      // to 2 last, so that each target name is already free.
      plat::DeleteFile(dov::GetPriorBugFilePath(9));
      for (int n = 8; n >= 1; --n)
        plat::MoveFile(dov::GetPriorBugFilePath(n), dov::GetPriorBugFilePath(n + 1));
      plat::MoveFile(bug_path, dov::GetPriorBugFilePath(1));
      s.file =
          plat::CreateFile(bug_path, plat::kGenericRead | plat::kGenericWrite, plat::kShareRead, plat::kCreateAlways);
      if (s.file.Valid())
        s.current_name = bug_path;
    } else if (plat::GetLastError() == plat::kErrorSharingViolation) {
      // Another instance holds the log: write a numbered log of our own.
      const std::string folder = plat::GetCurrentDirectory();
      // kCreateNew fails on an existing file, so the loop stops at the first free number and
      // leaves the logs of other instances alone. current_name stays empty, as it names only a log
      // opened with rotation.
      for (int n = 2; n <= 99 && !s.file.Valid(); ++n) {
        const std::string name = folder + "/" + base + "(" + std::to_string(n) + ").BUG";
        s.file = plat::CreateFile(name, plat::kGenericRead | plat::kGenericWrite, plat::kShareRead, plat::kCreateNew);
      }
    }
    if (!s.file.Valid())
      return;
    if (s.redirect_stderr)
      plat::SetStdErrorHandle(s.file);
  }
  // Written after the lock is released, since BugOutWriteLine locks the same mutex, which is not
  // recursive.
  dov::WriteHeaderBlock();
}

void BugOutWriteLine(const char *text) {
  dov::LogState &s = State();
  if (s.open_pending.load())
    OpenBugLogFile();
  std::string line = text ? dov::Truncated(text, 251) : std::string();
  dov::CleanLine(line, 253);
  plat::OutputDebugString(line);
  std::lock_guard<std::mutex> lock(s.mutex);
  dov::WriteToFile(s, line + "\r\n");
}

void BugOutWriteLog(int level, const char *source, int line, const char *format, ...) {
  if (level > dov::GetBugOutTraceLevel())
    return;
  dov::LogState &s = State();
  if (s.open_pending.load())
    OpenBugLogFile();
  const int trace_level = dov::GetBugOutTraceLevel();

  std::string out = dov::TimeStamp();
  if (level < 3)
    out += "*!*";
  if (level < 2)
    out += "Error*!*";

  {
    // With no file and a trace level below 3 the line ends here, before the cost of formatting;
    // from 3 up it still goes on to the debugger.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (trace_level < 3 && !s.file.Valid())
      return;
  }

  constexpr size_t kRoomForText = 1021;
  // The stamp and marks count toward the limit: a 22-character stamp at level 3 leaves 999
  // characters for the text.
  const size_t room = out.size() < kRoomForText ? kRoomForText - out.size() : 0;
  // A bare "%s" is copied without vsnprintf, so a finished text of any length needs no fixed
  // buffer and a null prints as (null).
  if (format && std::strcmp(format, "%s") == 0) {
    va_list args;
    va_start(args, format);
    const char *text = va_arg(args, const char *);
    va_end(args);
    std::string copy = text ? text : "(null)";
    if (!copy.empty() && copy.back() == '\n')
      copy.pop_back();
    out += dov::Truncated(copy, room);
  } else if (format) {
    char buf[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, std::min(room + 1, sizeof(buf)), format, args);
    va_end(args);
    out += buf;
  }
  if (out.size() > dov::kMaxLine)
    out.resize(dov::kMaxLine);
  dov::CleanLine(out, 1021);
  out += '\n';

  // Source and line number go to the debugger copy alone; the file's lines carry neither.
  std::string prefix = std::string(source ? source : "NULL.z") + "(" + std::to_string(line) + "): ";
  if (prefix.size() > dov::kMaxPrefix)
    prefix.resize(dov::kMaxPrefix);

  std::lock_guard<std::mutex> lock(s.mutex);
  // The widest prefix so far sets the column: after one of 17 characters a 6-character prefix gets
  // 11 blanks. It only grows until ResetTraceLog.
  if (prefix.size() > s.widest_prefix) {
    s.widest_prefix = prefix.size();
  } else {
    prefix.append(s.widest_prefix - prefix.size(), ' ');
  }
  int debug_level = s.debug_level.load();
  // A debugger level of 0 is replaced by the trace level of the moment; later changes of the trace
  // level do not move it.
  if (debug_level == 0) {
    debug_level = trace_level;
    s.debug_level = debug_level;
  }
  // Below a debugger level of 3 nothing is copied here, errors included.
  if (level <= debug_level && debug_level >= 3)
    dov::WriteDebuggerCopy(s, prefix, out);

  if (!s.file.Valid())
    return;
  out.back() = '\r';
  out += '\n';
  dov::WriteToFile(s, out);
  const int64_t now = plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime());
  if (dov::ShouldFlush(s, level, trace_level, now)) {
    plat::FlushFileBuffers(s.file);
    s.last_flush = now;
  }
}

namespace dov {

void CreateBugFileIfMissing() {
  const std::string path = GetBugFilePath();
  if (plat::FileExists(path))
    return;
  plat::CreateFile(path, plat::kGenericWrite, plat::kShareRead | plat::kShareWrite, plat::kCreateNew);
}

} // namespace dov
