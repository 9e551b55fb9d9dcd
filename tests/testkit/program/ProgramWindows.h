#pragma once
// The whole program (CBarApp) started over the fake frame platform, for the
// tests of the window areas: the station's settings file written first, the
// logon's password from the environment, no day replayed, and the
// document's window port taken once the program runs. A test names its own
// branch, trader and day file; a setting left empty is not written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "app/document/BarDoc.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {

// What the station's settings file says before the program starts.
struct ProgramWindowsSettings {
  std::string branch;     // Rir/Branch
  std::string debug_file; // Debug/DebugFile
  std::string trader;     // Debug/Trader
  // The home branch the document takes while it starts; empty leaves it.
  std::string home_branch;
};

class ProgramWindowsTest : public ::testing::Test {
protected:
  explicit ProgramWindowsTest(ProgramWindowsSettings settings = {}) {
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
  bool Start() {
    app = std::make_unique<CBarApp>(platform);
    if (!app->InitInstance({}))
      return false;
    windows = app->Document()->Ports().windows;
    return windows != nullptr;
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
