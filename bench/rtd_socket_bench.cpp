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

// The spreadsheet's end: blocking writes, and reads that let the station's
// loop (on this same thread) run until a whole frame is there.
class SheetClient {
public:
  SheetClient(plat::ManualLoop &loop, const std::string &path) : m_loop(loop) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
    m_connected = connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  }
  ~SheetClient() { close(m_fd); }
  bool Connected() const { return m_connected; }

  // The reply to the request (events that come first are counted); null
  // when the connection ends.
  Json Call(Json request) {
    request["req"] = ++m_req;
    std::string frame;
    AppendRtdFrame(frame, request.dump());
    if (send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()))
      return nullptr;
    for (;;) {
      Json next = Next();
      if (next.is_null() || !next.contains("event"))
        return next;
      ++events;
    }
  }
  int events = 0;

private:
  Json Next() {
    for (;;) {
      if (m_reader.Take(m_payload) == RtdFrameReader::Next::kFrame)
        return Json::parse(m_payload);
      char buffer[256 * 1024];
      const ssize_t n = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n == 0)
        return nullptr;
      if (n > 0) {
        m_reader.Append(buffer, static_cast<size_t>(n));
        continue;
      }
      m_loop.PollSockets(1);
    }
  }

  plat::ManualLoop &m_loop;
  int m_fd = -1;
  bool m_connected = false;
  int m_req = 0;
  RtdFrameReader m_reader{kRtdMaxReplyBytes};
  std::string m_payload;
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
