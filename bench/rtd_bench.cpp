// One spreadsheet feed with 1,000 symbol topics, the size of a busy sheet.
// Each pass changes every security's bid (each change posts its quote
// notice to the manager's window, as the quote feeds do), moves the clock by
// 0.1 s (the fastest price push), runs the feed's update check, fetches the
// changed values and encodes the reply as the local socket sends it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/automation/bridge/RtdMessages.h"
#include "app/automation/rtd/ExcelFeed.h"
#include "app/automation/rtd/ExcelRtdHost.h"
#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdRootTopic.h"
#include "app/automation/rtd/testing/RtdFakes.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace {

using namespace qel;
using namespace qel::rtd;

constexpr int kTopics = 1000;

void BM_RtdFeedPassOverThousandSymbolTopics(benchmark::State &state) {
  plat::FakeClock clock;
  plat::ScopedClock scoped(clock);
  plat::ManualLoop loop(clock);
  ScopedProgramLoop programLoop(loop);
  FakeSecurities securities;
  FakeRtdDocument document;
  document.securities = &securities;
  ExcelRtdHost host;
  host.kinds = StationTopicKinds();
  std::vector<FakeSecurity *> quotes;
  {
    ExcelRtdManager manager(host, document, &loop);
    FakeRtdSink sink; // outlives the feed, which tells it to go
    CExcelFeed feed(host);
    int32_t started = 0;
    feed.ServerStart(&sink, started);
    for (int n = 0; n < kTopics; ++n) {
      char symbol[16];
      std::snprintf(symbol, sizeof symbol, "S%04d", n);
      quotes.push_back(&securities.Add(symbol));
      bool getNew = true;
      RtdValue value;
      feed.ConnectData(n, {"Symbol", symbol, "BidPrice"}, getNew, value);
    }
    double price = 10;
    size_t sent = 0;
    size_t bytes = 0;
    std::vector<std::pair<int32_t, RtdValue>> changed;
    std::string reply;
    for (auto _ : state) {
      price += 0.01;
      for (FakeSecurity *quote : quotes) {
        quote->bid = price;
        quote->OnChange();
      }
      loop.RunPending();
      clock.SetUtc(clock.UtcNow() + ExcelRtdManager::kPricePushInterval);
      feed.CheckForUpdates();
      changed.clear();
      feed.RefreshData(changed);
      reply = EncodeRtdRefresh(changed);
      sent = changed.size();
      bytes = reply.size();
      benchmark::DoNotOptimize(reply.data());
    }
    if (sent != static_cast<size_t>(kTopics) || changed.back().second.number != price)
      state.SkipWithError("a pass did not send every changed topic");
    state.counters["topics"] = static_cast<double>(sent);
    state.counters["reply_bytes"] = static_cast<double>(bytes);
    state.counters["notices"] = static_cast<double>(sink.notifies);
  }
}
BENCHMARK(BM_RtdFeedPassOverThousandSymbolTopics)->Unit(benchmark::kMicrosecond);

} // namespace
