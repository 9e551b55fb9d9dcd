#pragma once
// The stock feed as the windows it fills meet it in a test: a
// generation-3 quote server on loopback that knows the test user, and the
// station's stock quote processor connected to it over the securities,
// with level-1 quotes granted (a test grants more on the host first).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"

namespace testkit {

// runUntil waits, on the test's loop, for the processor to connect.
inline ::testing::AssertionResult
StartStockFeedOnLoopback(const StationEnv &env, qel::FakeStockQuoteHost &host, qel::Securities &securities,
                         const std::function<bool(const std::function<bool()> &)> &runUntil,
                         std::unique_ptr<qel::tools::QuoteServer> &server,
                         std::unique_ptr<qel::CStockQuoteProcessor> &feed) {
  server = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
  const std::string users = env.File("quote-users.txt");
  std::ofstream(users) << "LSR7639 HB8TN4KM\n";
  chmod(users.c_str(), 0600);
  std::string error;
  if (server->LoadUsersFile(users, error) != 1)
    return ::testing::AssertionFailure() << "users: " << error;
  if (server->Start(0) != 0)
    return ::testing::AssertionFailure() << "the quote server did not start";
  host.port = server->GetPort();
  host.machines = {"127.0.0.1"};
  host.entitlements.Set(qel::QuoteService::StockLevel1);
  securities.SetEntitlements(&host.entitlements);
  feed = std::make_unique<qel::CStockQuoteProcessor>(host);
  feed->SetSecuritiesSink(&securities);
  feed->ConnectToPriceServer({});
  if (!runUntil([&] { return feed->IsConnected(); }))
    return ::testing::AssertionFailure() << "the stock feed did not connect";
  return ::testing::AssertionSuccess();
}

// Files the symbol in the securities (which subscribes it at the feed),
// waits for the server to hold the subscription, publishes the record
// ("{vBp=..|vAp=..|}") and waits for its bid to reach the security.
inline ::testing::AssertionResult QuoteOnLoopback(qel::tools::QuoteServer &server, qel::Securities &securities,
                                                  const std::string &symbol, const std::string &record,
                                                  const std::function<bool(const std::function<bool()> &)> &runUntil) {
  qel::Security *security = securities.FindOrAdd(symbol, "QEL", 0, false);
  if (!security)
    return ::testing::AssertionFailure() << symbol << " is no security";
  const bool held = runUntil([&] {
    for (const std::string &line : server.SessionSubscriptions())
      if (line.find(": " + symbol + ",") != std::string::npos)
        return true;
    return false;
  });
  if (!held)
    return ::testing::AssertionFailure() << symbol << " never subscribed";
  if (!server.Publish(symbol + "=" + record))
    return ::testing::AssertionFailure() << "the server refused " << record;
  if (!runUntil([&] { return security->GetBid() != 0; }))
    return ::testing::AssertionFailure() << symbol << "'s quote never came";
  return ::testing::AssertionSuccess();
}

} // namespace testkit
