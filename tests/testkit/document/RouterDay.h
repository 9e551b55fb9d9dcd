#pragma once
// What the tests of documents on a local test router start from: the
// trace file and no queue files left by an earlier test, today's date as the
// router keys orders, and the router's options for a station that logs on
// enciphered. Header only: the executables that use it link the test router
// themselves.
#include <string>
#include <utility>

#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Types.h"
#include "tools/peers/router/TestRouter.h"

namespace testkit {

// Today in New York: the date (yyyymmdd) and the letters that begin the
// day's order ids.
struct RouterDate {
  int date = 0;
  std::string letters;
};

inline RouterDate TodayInNewYork() {
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  return {.date = now.wYear * 10000 + now.wMonth * 100 + now.wDay,
          .letters = dov::EncodeDateLetters(now.wYear, now.wMonth, now.wDay)};
}

// The trace file made, the queue files of an earlier test gone, and today.
inline RouterDate BeginRouterDay() {
  dov::CreateBugFileIfMissing();
  dov::RouterClient::DeleteOldRtrQueueMsgFiles();
  return TodayInNewYork();
}

// A test router that takes `user` ("TRADER_BRANCH") and `password`
// enciphered, as the document sends them, with 20 messages in flight.
inline qel::tools::TestRouterOptions EncipheredRouterOptions(std::string user = "TR1_AB", std::string password = "pw") {
  qel::tools::TestRouterOptions options;
  options.user = std::move(user);
  options.password = std::move(password);
  options.enciphered_logon = true;
  options.window = 20;
  return options;
}

// The demo station of the sample and group days: user DEMO of branch QX,
// password "demo", enciphered, the day's orders dated today.
inline qel::tools::TestRouterOptions DemoDayRouterOptions() {
  qel::tools::TestRouterOptions options = EncipheredRouterOptions("DEMO_QX", "demo");
  options.window = qel::tools::TestRouterOptions{}.window;
  options.as_today = true;
  return options;
}

// Today as the order collection keys orders by date (yymmdd).
inline int TodayDateKey() { return TodayInNewYork().date % 1000000; }

} // namespace testkit
