#pragma once
// Tests: a securities collection whose securities have a last price and,
// for an option, an underlying (the interest-rate symbols' last prices are
// their rates). FindOrAdd makes a security without prices and counts every
// symbol asked for.
#include <map>
#include <memory>
#include <string>

#include "app/marketdata/securities/testing/FakeSecurities.h"

namespace qel {

class PricedSecurity : public FakeSecurity {
public:
  using FakeSecurity::FakeSecurity;
  double GetLast() const override { return last; }
  std::string GetUnderlyingSymbol() const override { return underlying; }
  double last = 0;
  std::string underlying;
};

class PricedSecurities : public Securities {
public:
  PricedSecurity &Add(const std::string &symbol) {
    auto &slot = m_securities[symbol];
    if (!slot)
      slot = std::make_unique<PricedSecurity>(symbol);
    return *slot;
  }
  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override {
    ++asked[symbol];
    return symbol.empty() ? nullptr : &Add(symbol);
  }
  Security *Find(const char *symbol, int kind) override { return symbol ? Find(std::string(symbol), kind) : nullptr; }
  Security *Find(const std::string &symbol, int) override {
    auto found = m_securities.find(symbol);
    return found == m_securities.end() ? nullptr : found->second.get();
  }

  std::map<std::string, int> asked;

private:
  std::map<std::string, std::unique_ptr<PricedSecurity>> m_securities;
};

} // namespace qel
