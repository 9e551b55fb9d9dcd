// At logon the router replays the whole day, and the station applies every
// message to its order collection before the trader can work: a day of
// 100,000 order and report texts (one order text and three fills per order)
// through the document's own appliers (the text readers, the lookups by key,
// the fill lists and their repeat test) into a fresh order collection, in
// messages per second. One day is applied untimed first, so the allocator
// and the caches are warm; every day's end is checked (each order filled
// once, no more), and a day that ends wrong fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/RouterAppliers.h"
#include "app/orders/appliers/testing/FakeApplierPorts.h"
#include "app/orders/appliers/testing/FixedStationFacts.h"
#include "app/orders/appliers/testing/RecordingApplierHooks.h"
#include "app/orders/testing/FakeOrderDocument.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

using namespace qel;

namespace {

constexpr int kMessages = 100000;
constexpr int kFillsPerOrder = 3;
constexpr int kBranches = 4;
const char *const kBranchNames[kBranches] = {"ABC", "DEF", "GHJ", "KLM"};

struct DayMessage {
  dov::RouterMessageHeader header;
  std::string text;
};

struct Day {
  std::vector<DayMessage> messages;
  int32_t date = 0; // YYMMDD
  int orders = 0;   // orders whose three fills are all in the day
};

Day MakeDay() {
  static const char *const kSymbols[] = {"IBM", "MSFT", "INTC", "AAPL", "GE", "F", "T", "XOM"};
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%02u%02u%02u", now.wMonth, now.wDay, now.wYear % 100);
  Day day;
  day.date = (now.wYear % 100) * 10000 + now.wMonth * 100 + now.wDay;
  day.messages.reserve(kMessages);
  char text[512];
  int number = 0;
  auto add = [&](char type) {
    dov::RouterMessageHeader header;
    header.queue_name = "ORDERS";
    header.sender_name = "RTR";
    header.number = ++number;
    header.type = type;
    header.year = now.wYear % 100;
    header.month = now.wMonth;
    header.day = now.wDay;
    header.hour = 9;
    header.minute = 31;
    day.messages.push_back({header, text});
  };
  for (int n = 0; static_cast<int>(day.messages.size()) < kMessages; ++n) {
    const char *symbol = kSymbols[n % 8];
    const char *branch = kBranchNames[n % kBranches];
    const int sequence = n / kBranches + 1;
    const bool gtc = n % 10 == 0;
    std::snprintf(text, sizeof text,
                  "NYSE RTR %d O %s 093000\nNYSE\n%s %d\nNYS RT1\n\nBUY\n300 %s %d.%02d\n%s A\n\nACC%d.TR1 T-ACC%d\n",
                  number + 1, stamp, branch, sequence, symbol, 20 + n % 50, n % 100, gtc ? "GTC" : "DAY", n % 97,
                  n % 97);
    add('O');
    int f = 0;
    for (; f < kFillsPerOrder && static_cast<int>(day.messages.size()) < kMessages; ++f) {
      std::snprintf(text, sizeof text,
                    "NYSE RTR %d R %s 0931\n%s %d\nBOT\n100 %s %d.%02d\nLVS %d DAY\nXCH CNT\n\n1 A100/B 0931%02d\n",
                    number + 1, stamp, branch, sequence, symbol, 20 + n % 50, n % 100, 200 - 100 * f, f);
      add('R');
    }
    if (f == kFillsPerOrder)
      day.orders = n + 1;
  }
  return day;
}

// The document's appliers over the main order collection, with recording
// hooks in place of the windows and positions.
struct Station {
  Station() { appliers.SetPorts(&ports); }
  FakeOrderDocument document;
  DotOrderCollectionImpl orders{document};
  RecordingApplierHooks hooks;
  FakeApplierPorts ports;
  FixedStationFacts facts{{"STA1", "ABC", "TR1"}};
  OrderAppliers appliers{orders, RolesOf(hooks), nullptr, facts, ApplierSettings{}};
};

void ApplyDay(const Day &day, Station &station) {
  for (const DayMessage &message : day.messages) {
    const RouterMessage routed{message.text, message.text, message.header};
    TraceHandle trace;
    station.appliers.ApplyText(OrderAppliers::ClassifyRouterText(message.text, message.header.type), routed, trace);
  }
}

// Every order whose messages are all in the day: 300 shares, filled once.
std::string CheckDay(DotOrderCollection &orders, const Day &day) {
  if (orders.GetOrderCount() < day.orders)
    return "only " + std::to_string(orders.GetOrderCount()) + " orders of " + std::to_string(day.orders);
  for (int n = 0; n < day.orders; ++n) {
    DotOrder *order = orders.FindOrderByDateKey(day.date, kBranchNames[n % kBranches], n / kBranches + 1);
    if (!order)
      return std::string("order ") + kBranchNames[n % kBranches] + " " + std::to_string(n / kBranches + 1) + " missing";
    if (order->GetQuantity() != 300 || order->GetExecutedQuantity() != 300 || order->GetLeavesQuantity() != 0)
      return std::string("order ") + kBranchNames[n % kBranches] + " " + std::to_string(n / kBranches + 1) + " ends " +
             std::to_string(order->GetExecutedQuantity()) + " of " + std::to_string(order->GetQuantity()) +
             ", leaves " + std::to_string(order->GetLeavesQuantity());
  }
  return {};
}

void BM_ApplyDay(benchmark::State &state) {
  dov::SetBugOutTraceLevel(0);
  const Day day = MakeDay();
  {
    Station warm;
    ApplyDay(day, warm);
  }
  int64_t applied = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto station = std::make_unique<Station>();
    state.ResumeTiming();
    ApplyDay(day, *station);
    state.PauseTiming();
    const std::string wrong = CheckDay(station->orders, day);
    station.reset();
    state.ResumeTiming();
    if (!wrong.empty()) {
      state.SkipWithError(wrong.c_str());
      break;
    }
    applied += static_cast<int64_t>(day.messages.size());
  }
  state.counters["msgs/s"] = benchmark::Counter(static_cast<double>(applied), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ApplyDay)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
