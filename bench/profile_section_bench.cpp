// A settings section of 3,000 lines read whole, as the stored pair templates
// and the registry hives read theirs: the file read, parsed and the section's
// entries listed, the first of each key kept.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Profile.h"

namespace {

void BM_ReadA3000LineSection(benchmark::State &state) {
  char dir[] = "/tmp/qelbench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const std::string path = std::string(dir) + "/Qel.INI";
  {
    std::ofstream file(path);
    file << "[Before]\nA=1\n[Templates]\n";
    for (int i = 0; i < 3000; ++i)
      file << "Template" << i << "=PAIR" << i << ",MSFT,AAPL,100,200,0.05,1\n";
    file << "[After]\nZ=9\n";
  }
  std::string out;
  for (auto _ : state) {
    uint32_t placed = plat::GetPrivateProfileSection("templates", out, 1 << 20, path);
    benchmark::DoNotOptimize(placed);
  }
  // Every line listed once, each closed by '\0', and the list closed.
  size_t lines = 0;
  for (char c : out)
    lines += c == '\0';
  if (lines != 3001)
    state.SkipWithError("the section did not list its 3,000 lines");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadA3000LineSection)->Unit(benchmark::kMicrosecond);

} // namespace
