#pragma once
// The whole program over the test platform (ProgramWindowsTest) logged on,
// as at the desk, to the test router on loopback: the router replays the
// day a test gives it to the program's logon, and the program finds the
// router, its branch, station and trader in its settings file, its password
// in the environment. Header only: the programs that use it link the frame
// and the test router themselves; a test includes it first (see
// ProgramOnTestPlatform.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tests/testkit/program/ProgramWindows.h"

#include "tests/testkit/document/ProgramPeers.h"
#include "tests/testkit/document/RouterDay.h"
#include "tools/peers/router/TestRouter.h"

namespace qel {

// Who logs on to the router's day, with what, and the router's options.
struct RouterDayDesk {
  testkit::ProgramDesk desk;
  std::string password;
  tools::TestRouterOptions router;
};

// The demo station of the sample and group days: trader DEMO of branch QX at
// station DEMO, password "demo", the day's orders dated today.
inline RouterDayDesk DemoRouterDayDesk() {
  return {.desk = {.branch = "QX", .station = "DEMO", .trader = "DEMO", .queue = "ORDERS"},
          .password = "demo",
          .router = testkit::DemoDayRouterOptions()};
}

// The desk of the program's peers (testkit::ProgramPeers): trader TR1 of
// branch BQZ at station ST1, password "pw".
inline RouterDayDesk PeersRouterDayDesk() {
  return {.desk = {}, .password = "pw", .router = testkit::ProgramPeersRouterOptions()};
}

class ProgramOnRouterDayTest : public ProgramWindowsTest {
protected:
  // The program ends before the router it is logged on to.
  ~ProgramOnRouterDayTest() override {
    ExitProgram();
    router.reset();
    loop.RunPending();
  }
  // Starts the router on the day (day_text: a router day file's lines;
  // empty: a day with nothing yet), points the program's settings at it and
  // starts the program, which logs on to it; day_records is then what the
  // router loaded of the day.
  ::testing::AssertionResult StartOnRouterDay(const std::string &day_text,
                                              const RouterDayDesk &desk = DemoRouterDayDesk()) {
    testkit::BeginRouterDay();
    router = std::make_unique<tools::TestRouter>(desk.router);
    if (!day_text.empty()) {
      const std::string file = env.File("router-day.txt");
      if (!(std::ofstream(file, std::ios::binary) << day_text))
        return ::testing::AssertionFailure() << "the router's day could not be written to " << file;
      day_records = router->LoadDayFile(file);
      if (day_records < 0)
        return ::testing::AssertionFailure() << "the router refused its day (" << day_records << ")";
    }
    if (router->Start(0) != 0)
      return ::testing::AssertionFailure() << "the router did not start";
    testkit::WriteProgramDeskSettings(desk.desk, router->GetPort());
    env_password = desk.password;
    if (!Launch())
      return ::testing::AssertionFailure() << "the program did not start";
    return ::testing::AssertionSuccess();
  }
  // Runs the program's loop, 10 ms of virtual time at a time, until done or
  // `ms` have passed; whether done.
  bool RunUntil(const std::function<bool()> &done, uint64_t ms = 30'000) { return loop.RunUntil(done, ms, 10); }
  // Runs the program's loop for `ms` of virtual time.
  void RunFor(uint64_t ms) {
    loop.RunUntil([] { return false; }, ms, 10);
  }

  std::unique_ptr<tools::TestRouter> router;
  int day_records = 0;
};

} // namespace qel
