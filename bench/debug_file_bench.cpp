// The debug-file start over a captured day of 100,000 router messages in
// 256-byte records: reading, header parsing and the document's intake and
// appliers, headless (no loop to pump).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DebugFileReplay.h"
#include "app/foundation/DocAccess.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "bench/RunFolder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "tools/replay/DayReplay.h"

namespace {

// Times CBarDoc::InitFromDebugFile over a generated capture. MakeCapture builds all records in
// memory, the benchmark writes them to disk once, and each iteration then has a new document read
// the same file. The document is published through SetActiveDocumentSource and prepared before the
// replay, then dropped and withdrawn after it, all off the clock. The run is reported as an error
// unless the replay counts every record and leaves at least one main order.
constexpr int kRecords = 100'000;

// Order copies, acknowledgements, three fills, a repeat, a bust and an out
// per order, each record padded to 256 bytes.
std::string MakeCapture() {
  // Today's New York date goes into the order ids as letters and into tag 60 as digits, so the
  // capture differs from day to day.
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  const std::string letters = dov::EncodeDateLetters(now.wYear, now.wMonth, now.wDay);
  char date[16];
  std::snprintf(date, sizeof date, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
  const char *symbols[] = {"IBM", "MSFT", "AAPL", "GE", "F", "T", "XOM", "KO"};
  std::string file;
  file.reserve(static_cast<size_t>(kRecords) * qel::kDebugRecordSize);
  int number = 0;
  auto add = [&](const std::string &body) {
    // The counter moves here, so callers must test it against kRecords before calling. A record of
    // exactly 256 bytes fits with no padding; one byte more aborts.
    std::string record = "ORDERS RTR " + std::to_string(++number) + " X 093000 093000\n" + body;
    if (record.size() > qel::kDebugRecordSize)
      std::abort(); // the capture format holds 256 bytes a message
    record.resize(qel::kDebugRecordSize, '\0');
    file += record;
  };
  // Seven records an order: 14,285 whole orders make 99,995 records, and order 14,286 adds only
  // its first five, ending at the repeated fill.
  for (int order = 1; number < kRecords; ++order) {
    const std::string price = std::to_string(20 + order % 50);
    // Parity sets the side and the remainder by 8 the symbol, so each symbol stays on one side:
    // order 1 is side 1 in MSFT at 21, order 8 side 2 in IBM at 28.
    const std::string common = std::string(" 54=\"") + (order % 2 ? "1" : "2") + "\" 55=\"" + symbols[order % 8] +
                               "\" 40=\"2\" 44=\"" + price + "\" 38=\"500\" 115=\"ACC" + std::to_string(order % 40) +
                               "\" 60=\"" + date + "-09:30:00\" 11=\"" + letters + "-AB-" + std::to_string(order) +
                               "\"";
    // The second and third fills share one 17 value, E1b for order 1; that makes the third the
    // repeat.
    const std::string steps[] = {
        "<DOVFIX 35=\"D\"" + common + "/>",
        "<DOVFIX 35=\"8\" 150=\"0\" 39=\"0\"" + common + "/>",
        "<DOVFIX 35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"" + price + "\" 17=\"E" + std::to_string(order) + "a\"" +
            common + "/>",
        "<DOVFIX 35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"" + price + "\" 17=\"E" + std::to_string(order) + "b\"" +
            common + "/>",
        "<DOVFIX 35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"" + price + "\" 17=\"E" + std::to_string(order) + "b\"" +
            common + "/>",
        "<DOVFIX 35=\"8\" 150=\"H\" 39=\"1\" 10043=\"8192\" 32=\"100\" 31=\"" + price + "\"" + common + "/>",
        "<DOVFIX 35=\"8\" 150=\"4\" 39=\"4\" 10043=\"1024\"" + common + "/>",
    };
    for (const std::string &step : steps) {
      if (number < kRecords)
        add(step);
    }
  }
  return file;
}

void BM_InitFromDebugFile(benchmark::State &state) {
  dov::SetBugOutTraceLevel(0);
  const qel::RunFolder folder("qel_debug_file_bench");
  const std::string path = (folder.Path() / "capture.dbg").string();
  {
    // The 25.6 million bytes live only in this block, so they are released before the timed loop.
    const std::string capture = MakeCapture();
    std::FILE *out = std::fopen(path.c_str(), "wb");
    const bool written = out && std::fwrite(capture.data(), 1, capture.size(), out) == capture.size();
    if (out)
      std::fclose(out);
    if (!written) {
      state.SkipWithError("the capture could not be written");
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<qel::CBarDoc>();
    // Both lambdas hold the local pointer by reference and look it up on each call.
    qel::SetActiveDocumentSource([&doc]() -> qel::FoundationHost * { return &doc->Foundation(); },
                                 [&doc]() -> qel::CBarDoc * { return doc.get(); });
    qel::PrepareReplayDocument(*doc, {"AB", "TR1", "STA1"});
    state.ResumeTiming();
    long replayed = 0;
    doc->InitFromDebugFile(path, &replayed);
    state.PauseTiming();
    if (replayed != kRecords || doc->Desk().MainOrders().GetOrderCount() == 0)
      state.SkipWithError("the capture was not replayed");
    doc.reset();
    // Clears the lambdas before the pointer they refer to goes out of scope at the end of the
    // iteration.
    qel::SetActiveDocumentSource({});
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
}
BENCHMARK(BM_InitFromDebugFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
