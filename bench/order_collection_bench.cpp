// At logon the router replays the whole day, and the station applies every
// message to its order collection before the trader can work: a day of
// 100,000 order and report texts (one order text and three fills per order)
// read by the station's text readers and applied to a fresh order collection
// through its own entry points, in messages per second. One day is applied
// untimed first, so the allocator and the caches are warm.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderFills.h"
#include "app/orders/testing/NullOrderHost.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/ordertext/ZovevText.h"

using namespace qel;

namespace {

constexpr int kMessages = 100000;
constexpr int kFillsPerOrder = 3;

struct DayMessage {
  bool report;
  std::string text;
};

std::vector<DayMessage> MakeDay() {
  static const char *const kSymbols[] = {"IBM", "MSFT", "INTC", "AAPL", "GE", "F", "T", "XOM"};
  static const char *const kBranches[] = {"ABC", "DEF", "GHJ", "KLM"};
  std::vector<DayMessage> day;
  day.reserve(kMessages);
  char text[512];
  for (int n = 0; static_cast<int>(day.size()) < kMessages; ++n) {
    const char *symbol = kSymbols[n % 8];
    const char *branch = kBranches[n % 4];
    const int sequence = n / 4 + 1;
    const bool gtc = n % 10 == 0;
    std::snprintf(text, sizeof text, "NYSE\n%s %d\nNYS RT1\n\nBUY\n300 %s %d.%02d\n%s A\n\nACC%d.TR1 T-ACC%d\n", branch,
                  sequence, symbol, 20 + n % 50, n % 100, gtc ? "GTC" : "DAY", n % 97, n % 97);
    day.push_back({false, text});
    for (int f = 0; f < kFillsPerOrder && static_cast<int>(day.size()) < kMessages; ++f) {
      std::snprintf(text, sizeof text,
                    "NYSE RTR %d R 010526 0931\n%s %d\nBOT\n100 %s %d.%02d\nLVS %d DAY\nXCH CNT\n\n1 A100/B 0931%02d\n",
                    n * 4 + f + 1, branch, sequence, symbol, 20 + n % 50, n % 100, 200 - 100 * f, f);
      day.push_back({true, text});
    }
  }
  return day;
}

void Apply(DotOrderCollectionImpl &orders, const DayMessage &message) {
  if (!message.report) {
    dov::ZovevOrder record;
    record.date = 260105;
    if (dov::ParseZovevOrder(message.text, record) == 0)
      orders.AddOrderFromZovevOrder(record, nullptr);
    return;
  }
  dov::ZovevReport report;
  if (dov::ParseZovevReport(message.text, report, true) != 0)
    return;
  DotOrder *order = orders.FindOrderByDateKey(report.date, report.branch.c_str(), report.sequence);
  if (!order)
    order = orders.AddOrderFromReport(report, nullptr);
  std::unique_ptr<OrderFill> fill = OrderFill::FromReportRecord(report, std::string());
  OrderFill &added = *fill;
  order->AddFill(std::move(fill));
  if (!order->IsDuplicateFill(added))
    order->SetExecutedQuantity(order->GetExecutedQuantity() + added.quantity);
}

void ApplyDay(const std::vector<DayMessage> &day) {
  NullOrderHost host;
  DotOrderCollectionImpl orders(host);
  for (const DayMessage &message : day)
    Apply(orders, message);
  benchmark::DoNotOptimize(orders.GetOrderCount());
}

void BM_ApplyDay(benchmark::State &state) {
  const std::vector<DayMessage> day = MakeDay();
  ApplyDay(day); // warm-up
  int64_t applied = 0;
  for (auto _ : state) {
    ApplyDay(day);
    applied += static_cast<int64_t>(day.size());
  }
  state.counters["msgs/s"] = benchmark::Counter(static_cast<double>(applied), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ApplyDay)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
