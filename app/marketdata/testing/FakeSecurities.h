#pragma once
// A securities collection for tests: securities are entered with their
// prices; FindOrAdd records every symbol asked for and adds a security
// without a quote unless told to refuse.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/Securities.h"

namespace qel {

class FakeSecurity : public Security {
public:
  double bid = 0;
  double ask = 0;
  double mid = 0;
  double fallback = 0;
  double currencyRate = 0;
  std::string key;
  int expiryDay = 0;
  std::string currencyCode;

  double GetBid() const override { return bid; }
  double GetAsk() const override { return ask; }
  double GetMidPrice() const override { return mid; }
  double GetFallbackPrice() const override { return fallback; }
  double GetCurrencyRate() const override { return currencyRate; }
  std::string GetSecurityKeyText() const override { return key; }
  int GetExpiryDay() const override { return expiryDay; }
  std::string GetCurrency() const override { return currencyCode; }
};

class FakeSecurities : public Securities {
public:
  FakeSecurity &Add(const std::string &symbol) {
    auto &slot = securities_[symbol];
    if (!slot)
      slot = std::make_unique<FakeSecurity>();
    return *slot;
  }

  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override {
    asked.push_back(symbol);
    if (symbol.empty() || refused.count(symbol))
      return nullptr;
    return &Add(symbol);
  }
  Security *Find(const std::string &symbol, int) override {
    auto found = securities_.find(symbol);
    return found == securities_.end() ? nullptr : found->second.get();
  }

  std::vector<std::string> asked; // FindOrAdd symbols, in order
  std::set<std::string> refused;  // symbols for which no security can be made

private:
  std::map<std::string, std::unique_ptr<FakeSecurity>> securities_;
};

} // namespace qel
