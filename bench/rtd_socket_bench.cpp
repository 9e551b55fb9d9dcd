// Refresh round trips through the station's local socket: one client (a
// minimal C++ one, here) with a feed of 1,000 price topics, the size of a
// busy sheet. Each pass moves every price and the clock by 0.1 s (the
// fastest price push; the manager's 50-ms ticks run on the way), then the
// client asks for the changed values and reads the whole reply: the socket,
// the JSON codec and the feed's refresh, as a spreadsheet sees them. The
// topics are the test kind with one number, which the symbol kind matches in
// cost (one figure, one sequence number per change).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/automation/bridge/RtdFrame.h"
#include "app/automation/bridge/RtdSocketServer.h"
#include "app/automation/bridge/testing/RtdSocketClient.h"
#include "app/automation/rtd/ExcelFeed.h"
#include "app/automation/rtd/ExcelRtdHost.h"
#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdRootTopic.h"
#include "app/automation/rtd/testing/RtdFakes.h"
#include "platform/loop/ManualLoop.h"

namespace {

using namespace qel;
using namespace qel::rtd;
using Json = nlohmann::json;

constexpr int kTopics = 1000;

// The spreadsheet's end: each call numbered; the events that come before
// its reply are counted.
class SheetClient : public RtdSocketClient {
public:
  using RtdSocketClient::RtdSocketClient;
  Json Call(Json request) {
    Json next = CallNumbered(std::move(request));
    while (!next.is_null() && next.contains("event")) {
      ++events;
      next = Next();
    }
    return next;
  }
  int events = 0;
};

void BM_RtdSocketRefreshRoundTripThousandTopics(benchmark::State &state) {
  char pattern[] = "/tmp/qel-rtd-bench-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  {
    plat::ManualLoop loop;
    FakeRtdDocument document;
    ExcelRtdHost host;
    host.kinds.symbol = TopicFactory<TestValueTopic>();
    ExcelRtdManager manager(host, document, &loop);
    CExcelFeed *feed = nullptr; // the connection's, once it asks
    RtdBridgeServices services;
    services.makeFeed = [&]() -> std::unique_ptr<RtdServer> {
      auto made = std::make_unique<CExcelFeed>(host);
      feed = made.get();
      return made;
    };
    RtdSocketServer server(loop, services);
    const std::string path = folder + "/qel/rtd.sock";
    if (!server.Listen(path)) {
      state.SkipWithError(server.LastError().c_str());
    } else {
      SheetClient client(loop, path);
      std::vector<TestValueTopic *> topics;
      bool ready = client.Connected() && client.Call({{"op", "hello"}, {"version", 1}})["ok"] == true &&
                   client.Call({{"op", "start"}})["ok"] == true;
      for (int n = 0; ready && n < kTopics; ++n) {
        char symbol[16];
        std::snprintf(symbol, sizeof symbol, "S%04d", n);
        ready = client.Call({{"op", "connect"}, {"id", n}, {"topics", {"Symbol", symbol, "Value"}}, {"getNew", false}})
                    .value("ok", false);
        if (ready && feed)
          topics.push_back(static_cast<TestValueTopic *>(feed->Root().Symbols().FindTopic(symbol)));
      }
      if (!ready || topics.size() != static_cast<size_t>(kTopics) || topics.back() == nullptr)
        state.SkipWithError("the client could not connect its topics");
      double price = 10;
      Json reply;
      for (auto _ : state) {
        price += 0.01;
        for (TestValueTopic *topic : topics)
          topic->SetValue(price);
        loop.AdvanceMs(100);
        reply = client.Call({{"op", "refresh"}});
        benchmark::DoNotOptimize(reply);
      }
      // The last refresh brought every topic at the last price.
      const Json &changed = reply.is_object() ? reply["value"] : Json();
      size_t atPrice = 0;
      if (changed.is_array())
        for (const Json &item : changed)
          if (item.is_array() && item.size() == 2 && item[1].value("t", "") == "d" &&
              std::fabs(item[1].value("v", 0.0) - price) < 1e-9)
            ++atPrice;
      if (atPrice != static_cast<size_t>(kTopics))
        state.SkipWithError("a refresh did not bring every changed topic");
      state.counters["topics"] = static_cast<double>(atPrice);
      state.counters["notices"] = static_cast<double>(client.events);
      state.counters["round_trips"] =
          benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RtdSocketRefreshRoundTripThousandTopics)->Unit(benchmark::kMicrosecond);

} // namespace
