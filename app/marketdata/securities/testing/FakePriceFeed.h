#pragma once
// A quote feed for tests of the securities collection: records every call,
// accepts subscriptions unless told to refuse, and reports the connection
// state the test sets.
#include <string>
#include <vector>

#include "app/marketdata/securities/PriceFeed.h"
#include "app/marketdata/securities/Securities.h"

namespace qel {

class FakePriceFeed : public IPriceFeed {
public:
  struct Call {
    std::string op;
    std::string symbol;
    int kind;
    bool operator==(const Call &) const = default;
  };

  unsigned Subscribe(const char *symbol, int kind, const char *) override {
    calls.push_back({"sub", symbol, kind});
    return accept ? 1 : 0;
  }
  unsigned SubscribeSecondFeed(const char *symbol, int kind, const char *) override {
    calls.push_back({"sub2", symbol, kind});
    return accept ? 1 : 0;
  }
  unsigned Unsubscribe(const char *symbol, int kind, const char *) override {
    calls.push_back({"unsub", symbol, kind});
    return 1;
  }
  bool IsConnected() override { return connected; }
  void SetSecuritiesSink(ISecurities *next) override {
    ++sinkCalls;
    bool first = !sink && next;
    sink = next;
    if (first && stock)
      next->SetStockFeed(this);
    else if (first)
      next->SetOptionFeed(this);
  }

  bool accept = true;
  bool connected = false;
  bool stock = true;
  ISecurities *sink = nullptr;
  int sinkCalls = 0;
  std::vector<Call> calls;
};

// Entitlements set service by service; everything off until set.
class FakeQuoteEntitlements : public QuoteEntitlements {
public:
  bool IsOn(QuoteService service) const override { return on[static_cast<int>(service)]; }
  bool IsShown(QuoteService service) const override { return shown[static_cast<int>(service)]; }
  void Set(QuoteService service, bool value = true) {
    on[static_cast<int>(service)] = shown[static_cast<int>(service)] = value;
  }

  bool on[16] = {};
  bool shown[16] = {};
};

} // namespace qel
