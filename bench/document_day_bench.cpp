// A trading day of 100,000 router messages through the document's intake and
// appliers, the message store on: order copies, acknowledgements, fills (some
// repeated), outs, busts, rejects and text reports of many orders.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/foundation/DocAccess.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "tools/replay/DayReplay.h"

namespace {

constexpr int kMessages = 100'000;

std::vector<std::string> MakeDay() {
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  const std::string letters = dov::EncodeDateLetters(now.wYear, now.wMonth, now.wDay);
  char date[16];
  std::snprintf(date, sizeof date, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
  char head[64];
  std::snprintf(head, sizeof head, " %02u%02u%02u 093000\n", now.wMonth, now.wDay, now.wYear % 100);
  std::vector<std::string> day;
  day.reserve(kMessages);
  int number = 0;
  auto add = [&](char type, const std::string &body) {
    day.push_back("ORDERS RTR " + std::to_string(++number) + " " + type + head + body);
  };
  const char *symbols[] = {"IBM", "MSFT", "AAPL", "GE", "F", "T", "XOM", "KO"};
  for (int order = 1; static_cast<int>(day.size()) < kMessages; ++order) {
    const std::string id = letters + "-AB-" + std::to_string(order);
    const std::string common = std::string(" 54=\"") + (order % 2 ? "1" : "2") + "\" 55=\"" + symbols[order % 8] +
                               "\" 40=\"2\" 44=\"" + std::to_string(20 + order % 50) + "\" 38=\"500\" 59=\"0\"" +
                               " 115=\"ACC" + std::to_string(order % 40) + "\" 116=\"TR1\" 60=\"" + date +
                               "-09:30:00\" 11=\"" + id + "\"";
    add('X', "<DOVFIX 35=\"D\"" + common + "/>");
    add('X', "<DOVFIX 35=\"8\" 150=\"0\" 39=\"0\"" + common + "/>");
    if (order % 10 == 0) {
      add('X', "<DOVFIX 35=\"8\" 150=\"8\" 39=\"8\" 58=\"REJ-NO\"" + common + "/>");
      continue;
    }
    const std::string price = std::to_string(20 + order % 50);
    for (int fill = 1; fill <= 3; ++fill) {
      add('X', "<DOVFIX 35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"" + price + "\" 17=\"E" + std::to_string(order) +
                   "-" + std::to_string(fill) + "\"" + common + "/>");
    }
    if (order % 7 == 0) // the same fill again
      add('X', "<DOVFIX 35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"" + price + "\" 17=\"E" + std::to_string(order) +
                   "-3\" 43=\"1\"" + common + "/>");
    if (order % 11 == 0)
      add('X', "<DOVFIX 35=\"8\" 150=\"H\" 39=\"1\" 10043=\"8192\" 32=\"100\" 31=\"" + price + "\"" + common + "/>");
    add('X', "<DOVFIX 35=\"8\" 150=\"4\" 39=\"4\" 10043=\"1024\"" + common + "/>");
  }
  day.resize(kMessages);
  return day;
}

void BM_DocumentDay(benchmark::State &state) {
  dov::SetBugOutTraceLevel(0);
  const std::vector<std::string> day = MakeDay();
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<qel::CBarDoc>();
    qel::SetActiveDocumentSource([&doc]() -> qel::FoundationHost * { return doc.get(); });
    qel::PrepareReplayDocument(*doc, {"AB", "TR1", "STA1"});
    state.ResumeTiming();
    for (const std::string &message : day)
      qel::FeedRouterMessage(*doc, message);
    state.PauseTiming();
    if (doc->Desk().MainOrders().GetOrderCount() == 0)
      state.SkipWithError("no orders made");
    doc.reset();
    qel::SetActiveDocumentSource({});
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMessages);
}
BENCHMARK(BM_DocumentDay)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
