// A trading day of 100,000 router messages through the document's intake and
// appliers, as the station runs it: the trace level at its default (3, the
// log file written), the message store on, and a mix of the two forms the
// router speaks. Half the orders come as texts (order copy, acknowledgement,
// reports, an out or a bust as admin texts, now and then a notice), half in
// the order dialect (copy, acknowledgement, fills with a repeat, busts,
// outs, rejects). Every order's end is known beforehand and checked after
// each day: a day that reaches a wrong end fails, however fast.
//
// Counters: the order-record pool's size after the day (it keeps its peak
// for the rest of the process; records and bytes) and the process's peak
// resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/foundation/DocAccess.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "bench/RunFolder.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "tools/replay/DayReplay.h"

namespace {

constexpr int kMessages = 100'000;
// The station's trace level when its settings name none ("DebugAppEx").
constexpr int kDefaultTraceLevel = 3;

// What an order must look like at the end of the day.
struct OrderEnd {
  int sequence;
  int32_t executed;
  int32_t cancelled;
  bool rejected;
};

struct Day {
  std::vector<std::string> messages;
  std::vector<OrderEnd> ends;
  int32_t date = 0; // YYMMDD
};

Day MakeDay() {
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  const std::string letters = dov::EncodeDateLetters(now.wYear, now.wMonth, now.wDay);
  char date[16];
  std::snprintf(date, sizeof date, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02u%02u%02u 093000", now.wMonth, now.wDay, now.wYear % 100);
  Day day;
  day.date = (now.wYear % 100) * 10000 + now.wMonth * 100 + now.wDay;
  day.messages.reserve(kMessages + 16);
  int number = 0;
  // The router's header line, then the body; a text body begins with the
  // sender's own header line.
  auto add = [&](char type, const std::string &body) {
    ++number;
    const std::string head = "ORDERS RTR " + std::to_string(number) + " " + type + " " + stamp + "\n";
    if (type == 'X' || type == 'J')
      day.messages.push_back(head + body);
    else
      day.messages.push_back(head + "NYSE RTR " + std::to_string(number) + " " + type + " " + stamp + "\n" + body);
  };
  const char *symbols[] = {"IBM", "MSFT", "AAPL", "GE", "F", "T", "XOM", "KO"};

  for (int order = 1; number < kMessages; ++order) {
    const std::string symbol = symbols[order % 8];
    const std::string price = std::to_string(20 + order % 50);
    const bool buy = order % 4 < 2;
    if (order % 2 == 0) {
      // A text order of 500: copy, acknowledgement, then one of three ends.
      const std::string seq = "AB " + std::to_string(order) + "\n";
      const std::string line = "500 " + symbol + " " + price + "\n";
      const std::string side = buy ? "BUY\n" : "SL\n";
      const std::string account = "\nACC" + std::to_string(order % 40) + ".TR1\n";
      add('O', "NYSE\n" + seq + "TR1\n\n" + side + line + "DAY A\n" + account);
      add('S', "ORDER ACK\n" + seq + "TR1\n\n" + side + line + "DAY A\n" + account);
      const std::string done = buy ? "BOT\n" : "SLD\n";
      auto report = [&](int shares) {
        add('R', "NYSE\n" + seq + done + std::to_string(shares) + " " + symbol + " " + price + "\nDAY\n");
      };
      switch (order / 2 % 3) {
      case 0: // filled in two reports
        report(200);
        report(300);
        day.ends.push_back({order, 500, 0, false});
        break;
      case 1: // part filled, the rest out
        report(100);
        add('A', seq + (buy ? "BUY 500 " : "SL 500 ") + symbol + " " + price + "\nUR OUT 400\nDAY\n");
        day.ends.push_back({order, 100, 400, false});
        break;
      default: // filled, then a fill of 100 busted
        report(300);
        report(200);
        add('A', seq + "BUSTED " + done + "100 " + symbol + " " + price + "\nDAY\n");
        day.ends.push_back({order, 400, 0, false});
        break;
      }
      if (order % 50 == 0)
        add('J', "Desk notice " + std::to_string(order) + ": halts in " + symbol + " lifted.\n");
      continue;
    }
    // A dialect order of 500.
    const std::string id = letters + "-AB-" + std::to_string(order);
    const std::string common = std::string(" 54=\"") + (buy ? "1" : "2") + "\" 55=\"" + symbol + "\" 40=\"2\" 44=\"" +
                               price + "\" 38=\"500\" 59=\"0\" 115=\"ACC" + std::to_string(order % 40) +
                               "\" 116=\"TR1\" 60=\"" + date + "-09:30:00\" 11=\"" + id + "\"";
    add('X', "<DOVFIX 35=\"D\"" + common + "/>");
    add('X', "<DOVFIX 35=\"8\" 150=\"0\" 39=\"0\"" + common + "/>");
    if (order % 10 == 1) {
      add('X', "<DOVFIX 35=\"8\" 150=\"8\" 39=\"8\" 58=\"REJ-NO\"" + common + "/>");
      day.ends.push_back({order, 0, 500, true}); // nothing more can fill
      continue;
    }
    for (int fill = 1; fill <= 3; ++fill)
      add('X', "<DOVFIX 35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"" + price + "\" 17=\"E" + std::to_string(order) +
                   "-" + std::to_string(fill) + "\"" + common + "/>");
    int32_t executed = 300;
    if (order % 7 == 0) // the same fill again, flagged as a possible repeat
      add('X', "<DOVFIX 35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"" + price + "\" 17=\"E" + std::to_string(order) +
                   "-3\" 43=\"1\"" + common + "/>");
    if (order % 11 == 0) { // a fill busted
      add('X', "<DOVFIX 35=\"8\" 150=\"H\" 39=\"1\" 10043=\"8192\" 32=\"100\" 31=\"" + price + "\"" + common + "/>");
      executed -= 100;
    }
    add('X', "<DOVFIX 35=\"8\" 150=\"4\" 39=\"4\" 10043=\"1024\"" + common + "/>");
    day.ends.push_back({order, executed, 500 - executed, false});
  }
  // The day is cut at kMessages: the orders whose messages were cut short
  // are not checked.
  while (static_cast<int>(day.messages.size()) > kMessages)
    day.messages.pop_back();
  return day;
}

// The first order whose end differs, or "" when every order reached its end.
std::string CheckEnds(qel::DotOrderCollection &orders, const Day &day, int lastCompleteSequence) {
  for (const OrderEnd &end : day.ends) {
    if (end.sequence > lastCompleteSequence)
      break;
    qel::DotOrder *order = orders.FindOrderByDateKey(day.date, "AB", end.sequence);
    char text[160];
    if (!order) {
      std::snprintf(text, sizeof text, "order AB %d missing", end.sequence);
      return text;
    }
    const bool rejected = order->GetFlagC();
    if (order->GetExecutedQuantity() != end.executed || order->GetCancelledQuantity() != end.cancelled ||
        rejected != end.rejected) {
      std::snprintf(text, sizeof text, "order AB %d ends exec=%d cxl=%d%s, not exec=%d cxl=%d%s", end.sequence,
                    order->GetExecutedQuantity(), order->GetCancelledQuantity(), rejected ? " rejected" : "",
                    end.executed, end.cancelled, end.rejected ? " rejected" : "");
      return text;
    }
  }
  return {};
}

void BM_DocumentDay(benchmark::State &state) {
  // The station's working folder, the run's own: its log file, message
  // store and settings.
  const qel::RunFolder folder("qel_document_day_bench");
  dov::CreateBugFileIfMissing();
  dov::SetBugOutTraceLevel(kDefaultTraceLevel);

  const Day day = MakeDay();
  // The last order of the day may be cut short.
  const int lastComplete = day.ends.empty() ? 0 : day.ends.back().sequence - 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<qel::CBarDoc>();
    qel::SetActiveDocumentSource([&doc]() -> qel::FoundationHost * { return &doc->Foundation(); },
                                 [&doc]() -> qel::CBarDoc * { return doc.get(); });
    qel::PrepareReplayDocument(*doc, {"AB", "TR1", "STA1"});
    state.ResumeTiming();
    for (const std::string &message : day.messages)
      qel::FeedRouterMessage(*doc, message);
    state.PauseTiming();
    const std::string wrong = CheckEnds(doc->Desk().MainOrders(), day, lastComplete);
    doc.reset();
    qel::SetActiveDocumentSource({});
    state.ResumeTiming();
    if (!wrong.empty()) {
      state.SkipWithError(wrong.c_str());
      break;
    }
  }
  dov::SetBugOutTraceLevel(0);

  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMessages);
  state.counters["orders"] = static_cast<double>(day.ends.size());
  state.counters["pool_records"] = static_cast<double>(qel::OrderData::PooledRecords());
  state.counters["pool_MB"] = static_cast<double>(qel::OrderData::PooledRecords() * sizeof(qel::OrderData)) / 1e6;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_DocumentDay)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
