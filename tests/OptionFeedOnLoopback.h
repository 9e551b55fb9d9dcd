#pragma once
// The option feed as the windows it fills meet it in a test: a
// generation-4 quote server on loopback that knows the test user and
// replays the given updates, and the station's option quote processor
// connected to it over the test's securities.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeOptionQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DocumentOptionFeed.h"
#include "tools/peers/quote4/QuoteServer4.h"

namespace testkit {

struct OptionFeedOnLoopback {
  std::unique_ptr<qel::tools::QuoteServer4> server;
  std::unique_ptr<qel::COptionFutureQuoteProcessor> processor;

  // Starts both and waits (on the loop's virtual time) for the processor
  // to connect; the host learns the server's machine and port.
  ::testing::AssertionResult Start(const StationEnv &env, plat::ManualLoop &loop, qel::FakeOptionQuoteHost &host,
                                   qel::Securities &securities, const std::string &updates) {
    if (auto started = StartQuoteServer4(env, updates, server); !started)
      return started;
    host.machines = {"127.0.0.1"};
    host.port = server->GetPort();
    std::filesystem::create_directories(env.File("station"));
    processor = std::make_unique<qel::COptionFutureQuoteProcessor>(host, env.File("station"));
    processor->SetSecuritiesSink(&securities);
    processor->ConnectToPriceServer();
    if (!loop.RunUntil([&] { return processor->IsConnected(); }, 20000, 50))
      return ::testing::AssertionFailure() << "the processor did not connect";
    return ::testing::AssertionSuccess();
  }
  // The processor goes before its server.
  void Stop() {
    processor.reset();
    server.reset();
  }
};

} // namespace testkit
