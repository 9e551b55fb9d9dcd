// Every router message of the day enters the document through its intake:
// the repeat test, the crash key record (two small writes a message), the
// message store for the order texts, and the dispatch by kind and tag to the
// appliers. A day of 100,000 messages (order texts, reports, dialect
// elements and notices, one queue) goes through a fresh intake whose
// appliers only count, so the figure is the intake's share of the day. The
// element tags are looked up in the station's own table.
// BM_IntakeRewind replays the same day into an intake that has seen it, as
// after a switch to a backup router: every message is a repeat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/InFlightKey.h"
#include "app/document/RouterIntake.h"
#include "app/foundation/DataFileStore.h"
#include "libdov/session/RouterClient.h"
#include "platform/core/File.h"

using namespace qel;

namespace {

constexpr int kMessages = 100000;

class CountingAppliers : public RouterAppliers {
public:
  char ClassifyRouterText(std::string_view copy, char type) override {
    (void)copy;
    return type;
  }
  void ApplyLocalLine(char, const RouterMessage &) override { ++applied; }
  void ApplyText(char, const RouterMessage &message, TraceHandle &handle) override {
    applied += 1 + (handle != nullptr) + (message.copy.size() & 0);
  }
  bool ApplyElement(const RouterElementRow &, const RouterMessage &, TraceHandle &) override {
    ++applied;
    return true;
  }
  void ApplyBookMessage(const RouterMessage &) override { ++applied; }
  void SendNotice(const std::string &, int) override {}
  long applied = 0;
};

class QuietHost : public RouterIntakeHost {
public:
  std::string GetStationId() const override { return "STA1"; }
  std::string GetBranch() const override { return "BR1"; }
  std::string GetTraderName() const override { return "TRADER"; }
  std::string GetQueToView() const override { return "QUE1"; }
  int64_t GetStoredTimeSkew() const override { return -1; }
  int64_t GetCurrentTimeSkew() const override { return 0; }
  bool IsStartupMode() const override { return true; }
  void EndStartupMode() override {}
  bool IsReplayingJournal() const override { return false; }
  bool TakeRouterChanged(std::string &) override { return false; }
  int ReportServerChange(const RouterServerChange &) override { return 0; }
  void DisconnectAll(bool) override {}
  void OnLoggedOff() override {}
  bool IsClosing() const override { return false; }
  std::string GetHelpDeskPhone() const override { return {}; }
  void WriteRouterSetting(const std::string &, const std::string &) override {}
};

struct DayMessage {
  std::string body;
  dov::RouterMessageHeader header;
};

std::vector<DayMessage> MakeDay() {
  std::vector<DayMessage> day;
  day.reserve(kMessages);
  char body[256];
  for (int n = 1; n <= kMessages; ++n) {
    DayMessage m;
    m.header.queue_name = "QUE1";
    m.header.sender_name = "SRC";
    m.header.number = n;
    m.header.year = 26;
    m.header.month = 1;
    m.header.day = 5;
    m.header.hour = 9;
    m.header.minute = 30;
    switch (n % 4) {
    case 0:
      m.header.type = 'O';
      snprintf(body, sizeof body, "QUE1 ABC %d O 010526 093000\nORDER\nBUY 100 IBM 101.25 DAY\nACCT %d", n, n % 97);
      break;
    case 1:
      m.header.type = 'R';
      snprintf(body, sizeof body, "QUE1 ABC %d R 010526 093000\nREPORT\nBOT 100 IBM 101.25", n);
      break;
    case 2:
      m.header.type = 'X';
      snprintf(body, sizeof body, "<DovFix 11=\"ABC-%d\" 35=\"8\" 39=\"2\" 55=\"IBM\" 31=\"101.25\" 32=\"100\"/>", n);
      break;
    default:
      m.header.type = 'X';
      snprintf(body, sizeof body, "<QelNotice Br=\"ABC\" Seq=\"%d\" NoticeText=\"filled\"/>", n);
      break;
    }
    m.body = body;
    day.push_back(std::move(m));
  }
  return day;
}

// A scratch working folder for the store and the key record.
struct ScratchFolder {
  ScratchFolder() {
    char pattern[] = "/tmp/qel_intake_benchXXXXXX";
    path = mkdtemp(pattern) ? pattern : "";
    previous = plat::GetCurrentDirectory();
    if (!path.empty())
      plat::SetCurrentDirectory(path);
  }
  ~ScratchFolder() {
    plat::SetCurrentDirectory(previous);
    for (const char *name : {"key", CDataFileStore::kFileName})
      plat::DeleteFile(plat::JoinPath(path, name));
    rmdir(path.c_str());
  }
  std::string path, previous;
};

// The station's element rows, from a document made in a scratch folder of
// its own (its message store stays apart from the bench's).
struct StationElements {
  ~StationElements() {
    doc.reset();
    // What the document wrote as it closed.
    for (const char *name : {"ToUSDCurrencyRatios.txt", "router_intake_bench.INI"})
      plat::DeleteFile(plat::JoinPath(folder.path, name));
  }
  ScratchFolder folder;
  std::unique_ptr<CBarDoc> doc = std::make_unique<CBarDoc>();
  const RouterElementTable &Table() { return doc->Modules().Elements(); }
};

void RunDay(const std::vector<DayMessage> &day, RouterIntake &intake) {
  for (const DayMessage &m : day)
    intake.OnData(m.body, m.header, std::string());
}

void BM_IntakeDay(benchmark::State &state) {
  const std::vector<DayMessage> day = MakeDay();
  StationElements elements;
  ScratchFolder folder;
  CDataFileStore files;
  if (!files.IsOpen())
    files.Open();
  long applied = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QuietHost host;
    CountingAppliers appliers;
    RouterTraceStore store(&files);
    store.SetEnabled(state.range(0) != 0);
    auto inFlight = std::make_unique<InFlightKey>(state.range(1) ? plat::JoinPath(folder.path, "key") : "");
    auto intake = std::make_unique<RouterIntake>(RolesOf(host), appliers, elements.Table(), store, *inFlight);
    state.ResumeTiming();
    RunDay(day, *intake);
    benchmark::DoNotOptimize(appliers.applied);
    applied = appliers.applied;
  }
  state.counters["applied"] = static_cast<double>(applied);
  state.SetItemsProcessed(state.iterations() * kMessages);
}
// store:1 key:1 is the station's setting; the others show what each costs.
BENCHMARK(BM_IntakeDay)
    ->ArgNames({"store", "key"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

void BM_IntakeRewind(benchmark::State &state) {
  const std::vector<DayMessage> day = MakeDay();
  StationElements elements;
  ScratchFolder folder;
  QuietHost host;
  CountingAppliers appliers;
  RouterTraceStore store(nullptr);
  InFlightKey inFlight(plat::JoinPath(folder.path, "key"));
  RouterIntake intake(RolesOf(host), appliers, elements.Table(), store, inFlight);
  RunDay(day, intake);
  for (auto _ : state)
    RunDay(day, intake);
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_IntakeRewind)->Unit(benchmark::kMillisecond);

} // namespace
