#pragma once
// The peers a whole program starts against in a test, on loopback: the test
// router (user TR1 of branch BQZ, password "pw", enciphered) and the stock
// quote server (generation 3) knowing the station's application logon, with
// the settings that point the program at them. The program logs on to the
// router as it does at the desk; Announce then gives it the trader's
// account, its routes and its quote grant as the router's messages. Header
// only: the executables that use it link the test router and the quote
// server themselves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/RouterDay.h"
#include "tools/peers/credit/CreditServer.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/router/TestRouter.h"

namespace testkit {

// Who the program logs on as and where it finds the router: what the
// station's settings file says before the program starts.
struct ProgramDesk {
  std::string branch = "BQZ";
  std::string station = "ST1";
  std::string trader = "TR1";
  std::string queue = "ORDERS";
};

// The settings of a program that logs on as `desk` to a router on
// 127.0.0.1 at `port` (both the main and the backup machine), its
// first-run settings already shown and no splash delay.
inline void WriteProgramDeskSettings(const ProgramDesk &desk, int port) {
  dov::WriteIniInt("Rir", "NewUserSettingsShown", 1);
  dov::WriteIniString("Rir", "Branch", desk.branch);
  dov::WriteIniString("Rir", "StationID", desk.station);
  dov::WriteIniString("Rir", "QueToView", desk.queue);
  dov::WriteIniInt("Rir", "Splash_Delay", 0);
  dov::WriteIniString("Debug", "Trader", desk.trader);
  dov::WriteIniString("Router", "RTR_MACHINE", "127.0.0.1");
  dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "127.0.0.1");
  dov::WriteIniInt("Router", "OrderRtrPortNumber", port);
}

// The router of the program's peers: it takes trader TR1 of branch BQZ,
// password "pw", enciphered, and answers for branch BQZ.
inline qel::tools::TestRouterOptions ProgramPeersRouterOptions() {
  qel::tools::TestRouterOptions options = EncipheredRouterOptions("TR1_BQZ");
  options.answer_branch = "BQZ";
  return options;
}

// The settings of a program whose credit-limit link goes to a server on
// 127.0.0.1 at `port` (the primary, backup and tertiary machines alike).
inline void WriteProgramCreditSettings(int port) {
  for (const char *key : {"PRIMARY_CREDITLIMIT_MACHINE", "BACKUP_CREDITLIMIT_MACHINE", "TERTIARY_CREDITLIMIT_MACHINE"})
    dov::WriteIniString("Router", key, "127.0.0.1");
  dov::WriteIniInt("Router", "Tarv6QuotePortNumber", port);
}

// A credit-limit server on loopback that knows the peers' trader (TR1 of
// BQZ, password "pw") and keeps `data` (the server's data form: its clock,
// the accounts' limits), with the program's settings pointed at it.
inline ::testing::AssertionResult StartProgramCreditServer(std::unique_ptr<qel::tools::CreditServer> &server,
                                                           const std::string &data) {
  server = std::make_unique<qel::tools::CreditServer>(qel::tools::CreditServerOptions{});
  server->AddUser("TR1_BQZ", "pw");
  qel::tools::CreditServerData records;
  std::string error;
  if (!qel::tools::ReadCreditServerData(data, records, error))
    return ::testing::AssertionFailure() << "the credit server's data: " << error;
  server->SetData(std::move(records));
  if (server->Start(0) != 0)
    return ::testing::AssertionFailure() << "the credit server did not start";
  WriteProgramCreditSettings(server->GetPort());
  return ::testing::AssertionSuccess();
}

class ProgramPeers {
public:
  // Starts both peers and writes the program's settings for them: branch
  // BQZ, station ST1, trader TR1, the router and quote machines on
  // 127.0.0.1 and stock quotes shown.
  ::testing::AssertionResult Start(const StationEnv &env) {
    BeginRouterDay();
    m_router = std::make_unique<qel::tools::TestRouter>(ProgramPeersRouterOptions());
    if (m_router->Start(0) != 0)
      return ::testing::AssertionFailure() << "the router did not start";
    m_quotes = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    const std::string users = env.File("quote-users.txt");
    std::ofstream(users) << "LSR7639 HB8TN4KM\n";
    chmod(users.c_str(), 0600);
    std::string error;
    if (m_quotes->LoadUsersFile(users, error) != 1)
      return ::testing::AssertionFailure() << "quote users: " << error;
    if (m_quotes->Start(0) != 0)
      return ::testing::AssertionFailure() << "the quote server did not start";

    WriteProgramDeskSettings(ProgramDesk{}, m_router->GetPort());
    dov::WriteIniString("Router", "QUOTE_MACHINE", "127.0.0.1");
    dov::WriteIniInt("Router", "StockQuotePortNumber", m_quotes->GetPort());
    dov::WriteIniInt("Rir", "ShowQuotes", 1);
    return ::testing::AssertionSuccess();
  }
  // The router's messages of the day's start: the trader's account, the
  // routes DEFAULT (to INET), INET and ARCA, and the quote grant (stock
  // level 1, unless other letters are given).
  void Announce(const std::string &quoteLetters = "0S") {
    for (const char *line : {"TC_LCL_MSG BQZ TR1 ACC1", "OUTQ_LCL_MSG BQZ DEFAULT INET S",
                             "OUTQ_LCL_MSG BQZ INET INET S", "OUTQ_LCL_MSG BQZ ARCA ARCA S"})
      m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'L', line));
    m_router->Publish(m_router->MakeMessage(
        "ORDERS", "RTR", 'X', "<QuoteAuth><User Br=\"BQZ\" Tr=\"TR1\" QF=\"" + quoteLetters + "\"/></QuoteAuth>"));
  }
  // Whether the quote server holds a subscription of the symbol for a
  // session.
  bool QuotesHold(const std::string &symbol) const {
    for (const std::string &line : m_quotes->SessionSubscriptions())
      if (line.find(": " + symbol + ",") != std::string::npos)
        return true;
    return false;
  }
  // The peers go after the program.
  void Stop() {
    m_quotes.reset();
    m_router.reset();
  }
  qel::tools::TestRouter &Router() { return *m_router; }
  qel::tools::QuoteServer &Quotes() { return *m_quotes; }

private:
  std::unique_ptr<qel::tools::TestRouter> m_router;
  std::unique_ptr<qel::tools::QuoteServer> m_quotes;
};

} // namespace testkit
