#pragma once
// A scratch station for foundation tests: the working folder is a fresh temp
// folder holding the program file's name "qel", the clock is a fake one, the
// registry hives are files in the folder, the trace log starts afresh and the
// debugger output and beeps are recorded.
#include <string>
#include <string_view>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/session/HomeOffice.h"
#include "libdov/session/StationId.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"
#include "platform/core/Registry.h"
#include "tests/testkit/TempDir.h"

namespace testkit {

class StationEnv {
 public:
  StationEnv() : dir_(true), scoped_clock_(clock) {
    plat::SetModuleFileNameForTests(dir_.File("qel"));
    plat::SetComputerFactsForTests("TESTPC", "trader");
    plat::SetHivePath(plat::Hive::LocalMachine, dir_.File("machine.reg"));
    plat::SetHivePath(plat::Hive::CurrentUser, dir_.File("user.reg"));
    plat::SetRemoteSessionForTests(0);
    plat::SetDebugOutputSink([this](std::string_view text) { debug_lines.emplace_back(text); });
    plat::SetBeepSink([this](uint32_t kind) { beeps.push_back(kind); });
    dov::ResetBugOutForTests();
    dov::ResetStationIdForTests();
    dov::ResetHomeOfficeForTests();
    dov::SetBugOutRedirectStdErr(false);
  }
  ~StationEnv() {
    dov::ResetBugOutForTests();
    plat::SetDebugOutputSink(nullptr);
    plat::SetBeepSink(nullptr);
    plat::SetModuleFileNameForTests("");
    plat::SetComputerFactsForTests("", "");
    plat::SetRemoteSessionForTests(-1);
  }
  StationEnv(const StationEnv&) = delete;
  StationEnv& operator=(const StationEnv&) = delete;

  std::string File(const std::string& name) const { return dir_.File(name); }
  const std::string& path() const { return dir_.path(); }

  plat::FakeClock clock;
  std::vector<std::string> debug_lines;
  std::vector<uint32_t> beeps;

 private:
  TempDir dir_;
  plat::ScopedClock scoped_clock_;
};

}  // namespace testkit
