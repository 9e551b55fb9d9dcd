#pragma once
// The account's option positions of the chain windows from a store in
// memory; an adjustment is recorded, and may run something while the trader
// confirms it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "app/trading/windows/OptionPointNClickPositions.h"

namespace qel {

class FakeOptionPointNClickPositions final : public OptionPointNClickPositions {
public:
  COptionPositions *PositionStore() override { return &store; }
  void AdjustCustomerPosition(const std::string &account, const std::string &symbol, int32_t quantity) override {
    adjusted.push_back(account + " " + symbol + " " + std::to_string(quantity));
    if (whileConfirming)
      whileConfirming();
  }
  // Whether the account's positions hold the window among their listeners.
  bool Listens(const std::string &account, const void *window) const {
    const CCustOptionPositions *positions = store.FindCustOptionPositions(account);
    return positions && positions->m_optionChainWindows.count(window) > 0;
  }
  // The store's mark on the windows that follow the account: 2 changed
  // since their last look, 0 seen.
  void MarkWindows(const std::string &account, uint8_t mark) {
    if (CCustOptionPositions *positions = store.FindCustOptionPositions(account))
      for (auto &[window, state] : positions->m_optionChainWindows)
        state = mark;
  }
  FakeOptionAnalyticsHost host;
  OptionSymbolDescriptions descriptions{host};
  COptionPositions store{host, descriptions, "", 1000};
  std::vector<std::string> adjusted;
  std::function<void()> whileConfirming;
};

} // namespace qel
