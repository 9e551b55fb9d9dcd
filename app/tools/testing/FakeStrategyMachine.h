#pragma once
// Tests: the machine the strategy engine runs on: its probe's figures, the
// program folder and the random draws, from fields the test sets.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/strategy/StrategyHost.h"

namespace qel {

class FakeStrategyProbe : public StrategyMachineProbe {
public:
  int GetMemoryLoadPercent() override { return memoryLoad; }
  bool GetProcessTimes(int64_t &kernel, int64_t &user) override {
    if (!processTimesKnown)
      return false;
    kernel = kernelTime;
    user = userTime;
    return true;
  }
  std::optional<double> GetMachineProcessorPercent() override { return machinePercent; }
  std::optional<uint64_t> GetFreeDiskBytes(const std::string &) override { return freeDisk; }

  int memoryLoad = 20;
  bool processTimesKnown = true;
  int64_t kernelTime = 0;
  int64_t userTime = 0;
  std::optional<double> machinePercent = 5.0;
  std::optional<uint64_t> freeDisk = uint64_t{1} << 40;
};

class FakeStrategyMachine : public virtual StrategyMachine {
public:
  StrategyMachineProbe &GetProbe() override { return probe; }
  std::string GetProgramFolder() const override { return programFolder; }
  int Random15() override {
    if (randoms.empty())
      return 0;
    const int r = randoms.front();
    randoms.erase(randoms.begin());
    return r;
  }

  std::string programFolder = "./";
  // Drawn in order; 0 once used up.
  std::vector<int> randoms;
  FakeStrategyProbe probe;
};

} // namespace qel
