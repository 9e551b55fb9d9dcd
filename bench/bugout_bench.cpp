// Cost of a trace line: a call above the trace level (the common case in
// hot paths, which must stay a few nanoseconds) and a line written to the log.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "libdov/log/BugOut.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Process.h"
#include "platform/core/testing/ScopedProcessFacts.h"

namespace {

void BM_BugOutLogAboveTraceLevel(benchmark::State &state) {
  dov::SetBugOutTraceLevel(3);
  int n = 0;
  for (auto _ : state) {
    BugOutLog(5, "BENCH", __LINE__, "detail %d of %s", ++n, "order");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BugOutLogAboveTraceLevel);

void BM_BugOutLogWrittenLine(benchmark::State &state) {
  char dir[] = "/tmp/qelbench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  {
    plat::ScopedModuleFileName program(std::string(dir) + "/qel");
    dov::ScopedBugOut bug_out;
    dov::SetBugOutRedirectStdErr(false);
    dov::CreateBugFileIfMissing();
    dov::SetBugOutTraceLevel(3);
    dov::SetBugOutDebugLevel(1); // file only, no debugger copy
    int n = 0;
    for (auto _ : state) {
      BugOutLog(3, "BENCH", __LINE__, "CBench::Run() order %d qty %d px %.2f", ++n, 100, 12.5);
    }
    state.SetItemsProcessed(state.iterations());
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BugOutLogWrittenLine);

} // namespace
