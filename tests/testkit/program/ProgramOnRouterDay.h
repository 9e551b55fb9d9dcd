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
#include <utility>

#include "tests/testkit/program/ProgramWindows.h"

#include "app/marketdata/QuoteLinksView.h"
#include "tests/testkit/document/ProgramPeers.h"
#include "tests/testkit/document/RouterDay.h"
#include "tools/peers/credit/CreditServer.h"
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

// The program over the test platform started against its peers on loopback
// (testkit::ProgramPeers): logged on to the test router as trader TR1 of
// branch BQZ at station ST1, the trader's account, routes and stock quote
// grant announced, and its own stock feed connected to the local quote
// server. The local credit-limit server is up as at the desk: with none to
// reach, the credit link's connect retries would run the test clock ahead
// of the peers.
class ProgramWindowsOnPeersTest : public ProgramWindowsTest {
protected:
  // The settings a test starts the program with when it starts it without
  // its peers (Start); the peers' settings go over them (StartOnPeers).
  explicit ProgramWindowsOnPeersTest(ProgramWindowsSettings settings = {}) : ProgramWindowsTest(std::move(settings)) {}
  // The program ends before its peers.
  ~ProgramWindowsOnPeersTest() override {
    ExitProgram();
    app.reset();
    peers.Stop();
    if (credit)
      credit->Stop();
    credit.reset();
    loop.RunPending();
  }
  // Starts the peers, then the program against them; the router grants the
  // quote services of quoteLetters (stock level 1 unless told).
  ::testing::AssertionResult StartOnPeers(const std::string &quoteLetters = "0S") {
    if (::testing::AssertionResult started = peers.Start(env); !started)
      return started;
    // Its clock ticks, so the station takes it as live.
    if (::testing::AssertionResult started = testkit::StartProgramCreditServer(credit, "clock 0.05\n"); !started)
      return started;
    if (!Start())
      return ::testing::AssertionFailure() << "the program did not start";
    peers.Announce(quoteLetters);
    if (!loop.RunUntil(
            [&] {
              return app->Document()->ResolveDestination("ARCA", "IBM", false, false, false, false, false) == "ARCA";
            },
            30'000, 10))
      return ::testing::AssertionFailure() << "the router's announcements never reached the program";
    if (!loop.RunUntil(
            [&] {
              const QuoteLinksView *links = Offered<QuoteLinksView>();
              return links && links->StockQuoteConnected();
            },
            30'000, 10))
      return ::testing::AssertionFailure() << "the program's stock feed never connected";
    return ::testing::AssertionSuccess();
  }

  testkit::ProgramPeers peers;
  std::unique_ptr<tools::CreditServer> credit;
};

} // namespace qel
