#pragma once
// The document as the stock quote processor sees it, for tests: quote
// machines, port, user and entitlements as the test sets them; pairs and
// point-and-click windows counted.
#include <string>
#include <vector>

#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"

namespace qel {

class FakeStockQuoteHost : public StockQuoteHost {
public:
  std::vector<std::string> GetQuoteMachines() const override { return machines; }
  int GetStockQuotePort() const override { return port; }
  std::string GetBranch() const override { return "BR1"; }
  std::string GetTraderId() const override { return "T1"; }
  const QuoteEntitlements &GetQuoteEntitlements() const override { return entitlements; }
  bool HasFirstRouterMessage() const override { return firstMessage; }
  int CountActivePairs() const override { return activePairs; }
  void PauseAllPairs() override { ++pauses; }
  void ResubscribePointAndClickWindows() override { ++windowResubscribes; }

  std::vector<std::string> machines{"127.0.0.1", "127.0.0.2", "127.0.0.3"};
  int port = 1;
  FakeQuoteEntitlements entitlements;
  bool firstMessage = true;
  int activePairs = 0;
  int pauses = 0;
  int windowResubscribes = 0;
};

} // namespace qel
