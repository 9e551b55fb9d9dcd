// The "Save Executions..." command over a day of 100,000 executed orders
// (2,000 accounts, 500 symbols, a tenth of them options, some good-till
// orders, some manual bookings with commission): the orders chosen from the
// collection through the blotter's tab, the text made and the file written
// and closed in a working folder of its own. The user waits on it. The
// standard layout writes every default column; the summed layout groups
// the day. Each run checks the file: its size, its line count and its last
// line; a wrong end fails the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/document/commands/ExecutionExport.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/testing/NullOrderHost.h"
#include "platform/core/Clock.h"

using namespace qel;

namespace {

namespace fs = std::filesystem;

constexpr int kOrders = 100000;

class WholeTab : public BlotterTabView {
public:
  bool IsOrderOnCurrentTab(DotOrder *order) override { return order != nullptr; }
};

std::unique_ptr<OrderData> MakeRecord(int n) {
  auto r = std::make_unique<OrderData>();
  r->branch = "ABC";
  r->sequence = n + 1;
  r->orderYear = 26;
  r->orderMonth = 1;
  r->orderDay = 5;
  r->timeText = "10:15:30";
  r->sideWord = n % 3 == 0 ? "SL" : "BUY";
  r->quantity = 500;
  r->symbol = "SYM" + std::to_string(n % 500);
  r->priceText = "25.5";
  r->timeInForce = n % 7 == 0 ? "GTC" : "DAY";
  r->account = "ACC" + std::to_string(n % 2000);
  r->trader = "TR1";
  r->targetLocation = n % 11 == 0 ? "MAN" : "NYSE";
  r->marketMakerId = "GSCO";
  r->destinationFirm = n % 13 == 0 ? "XYZ" : "DOV";
  r->customerExtra = "S-STA1 C-CL" + std::to_string(n);
  r->itemC = "CL" + std::to_string(n);
  r->itemS = "STA1";
  r->executed = 100 * (1 + n % 5);
  r->averagePrice = 25 + (n % 100) / 64.0;
  if (n % 10 == 0) {
    r->instrument = n % 20 == 0 ? 'C' : 'P';
    r->maturityMonth = static_cast<int16_t>(1 + n % 12);
    r->maturityYear = 26;
    r->strike = 100 + n % 40;
    r->openClose = 'O';
    r->optionDescription = "JAN26 " + std::to_string(100 + n % 40);
  }
  if (r->targetLocation == "MAN") {
    r->fills = std::make_unique<OrderFillList>();
    r->fills->commissionBasis = kCommissionTotal;
    r->fills->commissionAmount = 9.95;
  }
  return r;
}

size_t CountLines(const std::string &text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

void RunExport(benchmark::State &state, const std::string &label) {
  NullOrderHost host;
  DotOrderCollectionImpl orders(host);
  for (int n = 0; n < kOrders; ++n)
    orders.AddOrder(MakeRecord(n));
  const fs::path dir = fs::temp_directory_path() / ("qelexec_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "qelexec_bench.csv";
  std::map<std::string, std::string> settings = {{"Rir/ExecutionOutputFile", file.string()},
                                                 {"Rir/PrivateLabel", label}};
  int boxes = 0;
  ExecutionExport exporter(
      orders,
      ExecutionExport::Services{
          .readSetting = [&settings](const char *section, const char *key, const std::string &fallback) -> std::string {
            const auto at = settings.find(std::string(section) + "/" + key);
            return at == settings.end() ? fallback : at->second;
          },
          .writeSetting = [&settings](const char *section, const char *key,
                                      const std::string &text) { settings[std::string(section) + "/" + key] = text; },
          .box = [&boxes](const std::string &, uint32_t) { ++boxes; },
      });
  WholeTab tab;
  // What the file must hold, made once outside the timing.
  const std::vector<DotOrder *> chosen = exporter.ChooseOrders(tab);
  plat::SystemTime now;
  plat::GetLocalTime(now);
  const std::string want =
      label == "ORV" ? FormatSummedExecutions(chosen, now) : FormatStandardExecutions(kDefaultExecutionColumns, chosen);
  const size_t wantLines = label == "ORV" ? CountLines(want) : static_cast<size_t>(kOrders) + 1;
  int runs = 0;
  for (auto _ : state) {
    if (!exporter.SaveExecutions(&tab)) {
      state.SkipWithError("the export failed");
      break;
    }
    ++runs;
    state.PauseTiming();
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    if (written.size() != want.size() || CountLines(written) != wantLines || written != want) {
      state.SkipWithError("the file is not the day's executions");
      state.ResumeTiming();
      break;
    }
    state.ResumeTiming();
  }
  if (boxes != runs)
    state.SkipWithError("a box is missing");
  state.counters["rows"] = static_cast<double>(wantLines - 1);
  state.counters["file_MB"] = static_cast<double>(want.size()) / (1024.0 * 1024.0);
  state.SetItemsProcessed(state.iterations() * kOrders);
  fs::remove_all(dir);
}

void BM_SaveExecutionsStandard(benchmark::State &state) { RunExport(state, ""); }
BENCHMARK(BM_SaveExecutionsStandard)->Unit(benchmark::kMillisecond);

void BM_SaveExecutionsSummed(benchmark::State &state) { RunExport(state, "ORV"); }
BENCHMARK(BM_SaveExecutionsSummed)->Unit(benchmark::kMillisecond);

} // namespace
