#pragma once
// The document as the option quote processor sees it, for tests: quote
// machines and port as the test sets them; pairs and window refreshes
// counted.
#include <string>
#include <vector>

#include "app/marketdata/feeds/OptionQuoteProcessor.h"

namespace qel {

class FakeOptionQuoteHost : public OptionQuoteHost {
public:
  std::vector<std::string> GetQuoteMachines() const override { return machines; }
  int GetOptionQuotePort() const override { return port; }
  std::string GetBranch() const override { return "BR1"; }
  std::string GetTraderId() const override { return "T1"; }
  bool HasFirstRouterMessage() const override { return firstMessage; }
  int CountActivePairs() const override { return activePairs; }
  void PauseAllPairs() override { ++pauses; }
  void RefreshOptionWindows() override { ++windowRefreshes; }

  std::vector<std::string> machines{"127.0.0.1", "127.0.0.2", "127.0.0.3"};
  int port = 1;
  bool firstMessage = true;
  int activePairs = 0;
  int pauses = 0;
  int windowRefreshes = 0;
};

} // namespace qel
