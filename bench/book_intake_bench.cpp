// A desk's day through the book message intake: 10,000 book router messages
// (new orders and their acknowledgements, fills, busts, cancel and change
// requests with their answers, the desk's answers wrapped as the book router
// hands them back) over 300 symbols, into a fresh book whose window records
// what it is told. The end state is checked on every run: orders, shares
// executed and cancelled, requests left open.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/tools/deskbook/testing/BookModelFakes.h"

using namespace qel;

namespace {

constexpr int kBookMessages = 10000;
constexpr int kBookSymbols = 300;

struct BookDay {
  std::vector<std::string> messages;
  int orders = 0;
  int64_t executed = 0;
  int64_t cancelled = 0;
};

std::string DovFix(const std::string &key, const std::string &fields) {
  return "<DOVFIX 11=\"" + key + "\" " + fields + " />";
}

std::string Wrapped(const std::string &text) { return "<BookUpdate>\r\n" + text + "\r\n</BookUpdate>"; }

BookDay MakeBookDay(const std::string &today) {
  BookDay day;
  int sequence = 0;
  for (int i = 0; static_cast<int>(day.messages.size()) < kBookMessages; ++i) {
    const std::string key = today + "ABC-" + std::to_string(++sequence);
    const std::string symbol = "S" + std::to_string(i % kBookSymbols);
    const std::string side = i % 2 ? "2" : "1";
    const std::string order = "54=\"" + side + "\" 55=\"" + symbol + "\"";
    const std::string price = std::to_string(10 + i % 50) + "." + std::to_string(i % 100);
    const auto report = [&](const std::string &k, const std::string &fields) {
      return DovFix(k, "35=\"8\" " + order + " " + fields);
    };
    const auto fill = [&](const std::string &k, int quantity, const std::string &id) {
      return report(k, "39=\"1\" 150=\"1\" 32=\"" + std::to_string(quantity) + "\" 31=\"" + price + "\" 17=\"" + id +
                           "\"");
    };
    std::vector<std::string> &out = day.messages;
    out.push_back(DovFix(key, "35=\"D\" " + order + " 38=\"1000\" 40=\"2\" 44=\"" + price + "\" 528=\"A\""));
    out.push_back(Wrapped(report(key, "39=\"0\" 150=\"0\" 38=\"1000\" 5358=\"JOE_DSK\"")));
    ++day.orders;
    switch (i % 4) {
    case 0: // two fills, the first busted, a third fill
      out.push_back(fill(key, 100, "E1"));
      out.push_back(fill(key, 100, "E2"));
      out.push_back(report(key, "39=\"1\" 150=\"H\" 32=\"-100\" 31=\"" + price + "\" 17=\"B1\" 19=\"E1\""));
      out.push_back(fill(key, 100, "E3"));
      day.executed += 200;
      break;
    case 1: { // a cancel request, pending, done
      const std::string cancel = today + "ABC-" + std::to_string(++sequence);
      out.push_back(DovFix(cancel, "35=\"F\" 41=\"" + key + "\" " + order + " 38=\"1000\""));
      out.push_back(Wrapped(report(cancel, "39=\"6\" 150=\"6\" 41=\"" + key + "\" 38=\"1000\"")));
      out.push_back(Wrapped(report(key, "39=\"4\" 150=\"4\" 38=\"1000\" 10068=\"1000\"")));
      day.cancelled += 1000;
      break;
    }
    case 2: { // a change to 600, replaced, the replacement filled
      const std::string change = today + "ABC-" + std::to_string(++sequence);
      out.push_back(
          DovFix(change, "35=\"G\" 41=\"" + key + "\" " + order + " 38=\"600\" 40=\"2\" 44=\"" + price + "\""));
      out.push_back(Wrapped(report(change, "39=\"5\" 150=\"5\" 41=\"" + key + "\" 38=\"600\"")));
      out.push_back(fill(change, 600, "E1"));
      ++day.orders;
      day.executed += 600;
      day.cancelled += 1000;
      break;
    }
    default: // filled whole
      out.push_back(fill(key, 1000, "E1"));
      day.executed += 1000;
      break;
    }
  }
  day.messages.resize(kBookMessages);
  return day;
}

void BM_BookIntakeDay(benchmark::State &state) {
  const BookDay day = MakeBookDay(EncodeDateCode(20000000 + BookModelHarness().orders.GetTradeDate()) + "-");
  // The last order may be cut short by the message count: the figures are
  // checked over the orders that were sent whole.
  for (auto _ : state) {
    BookModelHarness book;
    for (const std::string &message : day.messages)
      book.model.OnBookData(message, &book.header);
    state.PauseTiming();
    int64_t executed = 0, cancelled = 0;
    for (int32_t i = 0; i < book.orders.GetOrderCount(); ++i) {
      DotOrder *order = book.orders.GetOrderAt(i);
      executed += order ? order->GetExecutedQuantity() : 0;
      cancelled += order ? order->GetCancelledQuantity() : 0;
    }
    if (book.orders.GetOrderCount() > day.orders || book.orders.GetOrderCount() < day.orders - 2 ||
        executed > day.executed || executed < day.executed - 1000 || cancelled > day.cancelled ||
        cancelled < day.cancelled - 1000 || !book.display.requests.empty() || book.display.rows.empty())
      state.SkipWithError("the book's end state is not the day's");
    benchmark::DoNotOptimize(book.display.rowUpdates);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBookMessages);
}
BENCHMARK(BM_BookIntakeDay)->Unit(benchmark::kMillisecond);

} // namespace
