#pragma once
// The option feed of a document test: a generation-4 quote server on
// loopback that knows the station's application logon and replays the given
// updates, and the document's own option quote processor connected to it,
// so the windows that read the document's records see what the server
// serves. Header only: the executables that use it link the document and
// the quote server themselves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote4/QuoteServer4.h"

namespace testkit {

// The station's application logon, as the quote machines know it.
inline constexpr const char *kQuoteServer4User = "LSR7639";
inline constexpr const char *kQuoteServer4Password = "HB8TN4KM";

// A generation-4 server on loopback with the logon and the updates (one
// line each, see QuoteServer4.h), started on a free port.
inline ::testing::AssertionResult StartQuoteServer4(const StationEnv &env, const std::string &updates,
                                                    std::unique_ptr<qel::tools::QuoteServer4> &server) {
  qel::tools::QuoteServer4Options options;
  options.address = plat::kInaddrLoopback;
  server = std::make_unique<qel::tools::QuoteServer4>(options);
  const std::string users = env.File("users.txt");
  std::ofstream(users) << kQuoteServer4User << " " << kQuoteServer4Password << "\n";
  chmod(users.c_str(), 0600);
  const std::string path = env.File("updates.txt");
  std::ofstream(path) << updates;
  std::string error;
  if (server->LoadUsersFile(users, error) != 1)
    return ::testing::AssertionFailure() << "users: " << error;
  if (server->LoadUpdatesFile(path, error) <= 0)
    return ::testing::AssertionFailure() << "updates: " << error;
  if (server->Start(0) != 0)
    return ::testing::AssertionFailure() << "the server did not start";
  return ::testing::AssertionSuccess();
}

class DocumentOptionFeed {
public:
  // Starts the server, shows option quotes and grants the router's quote
  // letters (option quotes only, unless told), makes the document's option
  // processor and waits (on the loop's virtual time) for it to connect.
  ::testing::AssertionResult Start(const StationEnv &env, plat::ManualLoop &loop, qel::CBarDoc &doc,
                                   const std::string &updates, const std::string &grants = "O") {
    if (auto started = StartQuoteServer4(env, updates, m_server); !started)
      return started;
    // Option quotes shown and entitled; the collection asks the module.
    doc.QuoteDisplay().SetShowOptionQuotes(true);
    doc.QuoteDisplay().ApplyQuoteAuthorization(grants);
    qel::QuoteProcessorsModule &quotes = doc.Quotes();
    quotes.FeedSecurities(false);
    quotes.MakeOptionProcessor();
    qel::COptionFutureQuoteProcessor *processor = quotes.Option();
    if (!processor)
      return ::testing::AssertionFailure() << "the document made no option processor";
    processor->Connect("127.0.0.1", m_server->GetPort(), kQuoteServer4User, kQuoteServer4Password, doc.GetBranch(),
                       "TRADER1");
    if (!loop.RunUntil([&] { return processor->IsConnected(); }, 20000, 50))
      return ::testing::AssertionFailure() << "the document's option processor did not connect";
    return ::testing::AssertionSuccess();
  }
  // The server goes after the document (and its processor).
  void Stop() { m_server.reset(); }
  qel::tools::QuoteServer4 &Server() { return *m_server; }

private:
  std::unique_ptr<qel::tools::QuoteServer4> m_server;
};

} // namespace testkit
