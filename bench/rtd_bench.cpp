// One spreadsheet feed with 1,000 price topics, the size of a busy sheet.
// Each pass moves every price, moves the clock by 0.1 s (the fastest price
// push), runs the feed's update check and fetches the changed values, as
// the manager's tick and the client's refresh do. The topics are the test
// kind with one number: the symbol kind reads its security the same way
// (one figure, one sequence number per change).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/automation/rtd/ExcelFeed.h"
#include "app/automation/rtd/ExcelRtdHost.h"
#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdRootTopic.h"
#include "app/automation/rtd/testing/RtdFakes.h"
#include "platform/core/Clock.h"

namespace {

using namespace qel;
using namespace qel::rtd;

constexpr int kTopics = 1000;

void BM_RtdFeedPassOverThousandTopics(benchmark::State &state) {
  plat::FakeClock clock;
  plat::ScopedClock scoped(clock);
  FakeRtdDocument document;
  ExcelRtdHost host;
  host.kinds.symbol = TopicFactory<TestValueTopic>();
  ExcelRtdManager manager(host, document, nullptr);
  FakeRtdSink sink; // outlives the feed, which tells it to go
  CExcelFeed feed(host);
  int32_t started = 0;
  feed.ServerStart(&sink, started);
  std::vector<TestValueTopic *> topics;
  for (int n = 0; n < kTopics; ++n) {
    char symbol[16];
    std::snprintf(symbol, sizeof symbol, "S%04d", n);
    bool getNew = true;
    RtdValue value;
    feed.ConnectData(n, {"Symbol", symbol, "Value"}, getNew, value);
    topics.push_back(static_cast<TestValueTopic *>(feed.Root().Symbols().FindTopic(symbol)));
  }
  double price = 10;
  size_t sent = 0;
  std::vector<std::pair<int32_t, RtdValue>> changed;
  for (auto _ : state) {
    price += 0.01;
    for (TestValueTopic *topic : topics)
      topic->SetValue(price);
    clock.SetUtc(clock.UtcNow() + ExcelRtdManager::kPricePushInterval);
    feed.CheckForUpdates();
    changed.clear();
    feed.RefreshData(changed);
    sent = changed.size();
    benchmark::DoNotOptimize(changed.data());
  }
  if (sent != static_cast<size_t>(kTopics) || changed.back().second.number != price)
    state.SkipWithError("a pass did not send every changed topic");
  state.counters["topics"] = static_cast<double>(sent);
  state.counters["notices"] = static_cast<double>(sink.notifies);
}
BENCHMARK(BM_RtdFeedPassOverThousandTopics)->Unit(benchmark::kMicrosecond);

} // namespace
