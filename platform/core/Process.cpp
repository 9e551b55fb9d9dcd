/*
 * Answers questions about the process, user and computer from the system, unless the shared record
 * holds a replacement. One mutex guards the setters and the reads of facts and sinks. Debug text
 * and beeps go to a sink copied out of the record, and debug text without a sink goes to an
 * optional file.
 */
#include "platform/core/Process.h"

#include "platform/core/ProcessFactsOverride.h"

#include <pwd.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace plat {

namespace {

// The program's own record of itself and where its debugger output and beeps
// go; set once at start-up (tests set their sinks and facts through the
// testing library).
struct ProcessRecord {
  std::mutex mutex;
  ProcessFactsOverride facts;
  VersionInfo version;
  std::function<void(std::string_view)> debug_sink;
  std::function<void(uint32_t)> beep_sink;
};

ProcessRecord &Record() {
  static ProcessRecord *record = new ProcessRecord; // never destroyed: read during exit
  return *record;
}

} // namespace

ProcessFactsOverride GetProcessFactsOverride() {
  ProcessRecord &r = Record();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.facts;
}

// Replaces the whole set of facts at once, so passing a default-built one brings back the system's
// answers.
void SetProcessFactsOverride(const ProcessFactsOverride &facts) {
  ProcessRecord &r = Record();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.facts = facts;
}

std::string GetModuleFileName() {
  {
    std::lock_guard<std::mutex> lock(Record().mutex);
    if (!Record().facts.module_file_name.empty())
      return Record().facts.module_file_name;
  }
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0)
    return {};
  // readlink() writes no closing '\0', so the length has to come from its result.
  return std::string(buf, static_cast<size_t>(n));
}

std::string GetComputerName() {
  {
    std::lock_guard<std::mutex> lock(Record().mutex);
    if (!Record().facts.computer_name.empty())
      return Record().facts.computer_name;
  }
  // Zero-filled and offered one byte short, so the name is terminated even when gethostname() cuts
  // it.
  char buf[256] = {};
  if (gethostname(buf, sizeof(buf) - 1) != 0)
    return {};
  std::string name(buf);
  // The computer name is the host's first label, as Windows shows it.
  if (auto dot = name.find('.'); dot != std::string::npos)
    name.resize(dot);
  return name;
}

std::string GetUserName() {
  {
    std::lock_guard<std::mutex> lock(Record().mutex);
    if (!Record().facts.user_name.empty())
      return Record().facts.user_name;
  }
  passwd pw{};
  passwd *result = nullptr;
  char buf[4096];
  // The effective user counts, not the one who started the program. pw_name points into buf, so it
  // is copied into the returned string before buf goes. USER is only asked when the account has no
  // entry or the lookup fails.
  if (getpwuid_r(geteuid(), &pw, buf, sizeof(buf), &result) == 0 && result)
    return result->pw_name;
  const char *env = std::getenv("USER");
  return env ? env : "";
}

uint32_t GetCurrentThreadId() {
  // One system call per thread; later calls return the kept number.
  thread_local uint32_t id = static_cast<uint32_t>(syscall(SYS_gettid));
  return id;
}

uint32_t GetCurrentProcessId() { return static_cast<uint32_t>(getpid()); }

const VersionInfo &GetVersionInfo() { return Record().version; }

void SetVersionInfo(const VersionInfo &info) {
  std::lock_guard<std::mutex> lock(Record().mutex);
  Record().version = info;
}

void OutputDebugString(std::string_view text) {
  // The sink is copied under the lock and called after it is released. The mutex is not recursive,
  // so a sink that itself used this record would otherwise block forever.
  std::function<void(std::string_view)> sink;
  {
    std::lock_guard<std::mutex> lock(Record().mutex);
    sink = Record().debug_sink;
  }
  if (sink) {
    sink(text);
    return;
  }
  // The environment is read once, at the first call that finds no sink; changing the variable
  // later has no effect.
  static FILE *file = [] {
    const char *path = std::getenv("QEL_DEBUG_OUTPUT");
    return path && *path ? std::fopen(path, "a") : nullptr;
  }();
  if (file) {
    std::fwrite(text.data(), 1, text.size(), file);
    // Flushed per message, so the text is already with the system if the process then crashes.
    std::fflush(file);
  }
}

void SetDebugOutputSink(std::function<void(std::string_view)> sink) {
  std::lock_guard<std::mutex> lock(Record().mutex);
  Record().debug_sink = std::move(sink);
}

void MessageBeep(uint32_t kind) {
  std::function<void(uint32_t)> sink;
  {
    std::lock_guard<std::mutex> lock(Record().mutex);
    sink = Record().beep_sink;
  }
  if (sink)
    sink(kind);
}

void SetBeepSink(std::function<void(uint32_t)> sink) {
  std::lock_guard<std::mutex> lock(Record().mutex);
  Record().beep_sink = std::move(sink);
}

// getrandom() may deliver fewer bytes than asked for, so the loop advances until count reaches
// zero. A signal only causes another try. After false the buffer may be partly filled and must not
// be used; a count of zero succeeds without touching it.
bool GetRandomBytes(void *buffer, size_t count) {
  auto *p = static_cast<unsigned char *>(buffer);
  while (count > 0) {
    ssize_t n = getrandom(p, count, 0);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    p += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

} // namespace plat
