#pragma once
// A securities collection for tests of the order records, whose securities
// give the key text, expiry day and currency that the records read.
// FindOrAdd records every name asked for; unknown names get a security
// without facts' values unless told to refuse them.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/FakeSecurities.h"
using FakeOrderSecurity = FakeSecurity;

class FakeOrderSecurities : public Securities {
 public:
  FakeOrderSecurity& Add(const std::string& symbol) {
    auto& slot = securities_[symbol];
    if (!slot) slot = std::make_unique<FakeOrderSecurity>();
    return *slot;
  }

  Security* FindOrAdd(const std::string& symbol, const char*, int, bool) override {
    asked.push_back(symbol);
    if (symbol.empty() || refused.count(symbol)) return nullptr;
    return &Add(symbol);
  }
  Security* Find(const std::string& symbol, int) override {
    auto found = securities_.find(symbol);
    return found == securities_.end() ? nullptr : found->second.get();
  }

  std::vector<std::string> asked;  // FindOrAdd names, in order
  std::set<std::string> refused;

 private:
  std::map<std::string, std::unique_ptr<FakeOrderSecurity>> securities_;
};
