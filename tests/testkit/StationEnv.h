#pragma once
// A scratch station for foundation tests: the working folder is a fresh temp
// folder holding the program file's name "qel", the clock is a fake one, the
// registry hives are files in the folder, the trace log starts afresh with
// the station's hooks (identity, branch, uploads through `uploads`), and the
// debugger output and beeps are recorded. Everything is put back at the end.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/session/HomeOffice.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "tests/testkit/TempDir.h"

namespace testkit {

class StationEnv {
public:
  // `computerName` is the machine's name as the station reads it (the
  // router's machine field is cut from it).
  explicit StationEnv(const std::string &computerName = "TESTPC")
      : m_dir(true), m_scopedClock(clock), m_facts({.module_file_name = m_dir.File("qel"),
                                                    .computer_name = computerName,
                                                    .user_name = "trader",
                                                    .remote_session = 0,
                                                    .machine_hive = m_dir.File("machine.reg"),
                                                    .user_hive = m_dir.File("user.reg")}) {
    // The upload worker traces on its own thread while the test does: the
    // records take one writer at a time.
    plat::SetDebugOutputSink([this](std::string_view text) {
      std::lock_guard<std::mutex> hold(m_recordLock);
      debug_lines.emplace_back(text);
    });
    plat::SetBeepSink([this](uint32_t kind) {
      std::lock_guard<std::mutex> hold(m_recordLock);
      beeps.push_back(kind);
    });
    dov::SetBugOutRedirectStdErr(false);
    uploads.InstallLogHooks();
  }
  ~StationEnv() {
    plat::SetDebugOutputSink(nullptr);
    plat::SetBeepSink(nullptr);
  }
  StationEnv(const StationEnv &) = delete;
  StationEnv &operator=(const StationEnv &) = delete;

  std::string File(const std::string &name) const { return m_dir.File(name); }
  const std::string &path() const { return m_dir.path(); }

  plat::FakeClock clock;

private:
  // Declared before the records, so it outlives a sink call still running.
  std::mutex m_recordLock;

public:
  std::vector<std::string> debug_lines;
  std::vector<uint32_t> beeps;

private:
  TempDir m_dir;
  plat::ScopedClock m_scopedClock;
  plat::ScopedProcessFacts m_facts;
  dov::ScopedBugOut m_bugOut;

public:
  // The station's upload service; its log hooks are in force for the test.
  dov::HomeOffice uploads;
};

} // namespace testkit
