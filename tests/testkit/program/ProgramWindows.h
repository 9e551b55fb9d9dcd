#pragma once
// The whole program (CBarApp) started over the fake frame platform, for the
// tests of the window areas: the station's settings file written first, the
// logon's password from the environment, no day replayed, and the
// document's window port taken once the program runs. A test names its own
// branch, trader and day file; a setting left empty is not written.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "app/document/BarDoc.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/document/UserSession.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/loop/ManualLoop.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DebugDay.h"

namespace qel {

// What the station's settings file says before the program starts.
struct ProgramWindowsSettings {
  std::string branch;     // Rir/Branch
  std::string debug_file; // Debug/DebugFile
  std::string trader;     // Debug/Trader
  // The home branch the document takes while it starts; empty leaves it.
  std::string home_branch;
};

// Has the program's start replay a day's records (day_text, a sample day's
// file) as today's: written to a debug file in env that the settings file
// names, with the demo trader on his branch, QX, replayed by the real
// document. False when the debug file could not be written.
inline bool ReplayDayOnStart(testkit::StationEnv &env, AppPlatform &platform, const std::string &day_text) {
  plat::SystemTime now{};
  dov::GetNewYorkSystemTime(now);
  char today[8];
  std::snprintf(today, sizeof today, "%02d%02d%02d", now.wMonth % 100, now.wDay % 100, now.wYear % 100);
  const std::string debugFile = env.File("day.dbg");
  if (!testkit::WriteDebugDay(day_text, debugFile, today))
    return false;
  dov::WriteIniString("Debug", "DebugFile", debugFile);
  dov::WriteIniString("Debug", "Trader", "DEMO");
  dov::WriteIniString("Rir", "Branch", "QX");
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &file) {
    // A replay signs nobody on: the demo trader's branch, as the logon gives it.
    doc.Session().SetBranch("QX");
    long records = 0;
    doc.InitFromDebugFile(file, &records);
    doc.EndStartupMode();
  };
  return true;
}

// A file's whole text; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProgramWindowsTest : public ::testing::Test {
protected:
  explicit ProgramWindowsTest(ProgramWindowsSettings settings = {}) {
    // The program's loop is the process's, as the program's main installs
    // it (the loop uninstalls itself as it goes, after the program).
    plat::SetLoop(&loop);
    dov::WriteIniInt("Rir", "NewUserSettingsShown", 1);
    if (!settings.branch.empty())
      dov::WriteIniString("Rir", "Branch", settings.branch);
    if (!settings.debug_file.empty())
      dov::WriteIniString("Debug", "DebugFile", settings.debug_file);
    if (!settings.trader.empty())
      dov::WriteIniString("Debug", "Trader", settings.trader);
    UseFakeFramePlatform(platform, fakes, loop, surface);
    if (settings.home_branch.empty())
      platform.init_from_debug_file = [](CBarDoc &, const std::string &) {};
    else
      platform.init_from_debug_file = [home = std::move(settings.home_branch)](CBarDoc &doc, const std::string &) {
        doc.SetHomeBranch(home);
      };
    platform.logon_password_from_environment = [this] { return env_password; };
  }
  ~ProgramWindowsTest() override { ExitProgram(); }
  // Ends the program, once. A test whose own members the program still
  // uses while it exits (a prompt service) calls it from its destructor.
  void ExitProgram() {
    if (app && !m_exited) {
      m_exited = true;
      app->ExitInstance();
    }
  }
  // Starts the program; false when it did not start or offers no window
  // port.
  bool Start() { return Launch() && windows != nullptr; }
  // Starts the program and takes its window port (null when it offers
  // none); false when the program did not start.
  bool Launch() {
    app = std::make_unique<CBarApp>(platform);
    if (!app->InitInstance({}))
      return false;
    windows = app->Document()->Ports().windows;
    return true;
  }
  // Starts the program over a day's records replayed as today's (see
  // ReplayDayOnStart), with the rows laid out by the document's timer.
  bool StartOnDay(const std::string &day_text) {
    if (!ReplayDayOnStart(env, platform, day_text) || !Start())
      return false;
    loop.AdvanceMs(1000);
    return true;
  }
  template <class View> View *Offered() { return FindWindowView<View>(windows); }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  AppPlatform platform;
  std::unique_ptr<plat::FakeSurface> surface;
  std::unique_ptr<CBarApp> app;
  DocumentWindows *windows = nullptr;
  std::string env_password = "pw";

private:
  bool m_exited = false;
};

} // namespace qel
