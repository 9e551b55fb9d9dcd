#pragma once
// A securities collection for tests of the code that reads securities:
// securities are entered with their prices; FindOrAdd records every symbol
// asked for, and by which client, and adds a security without a quote unless
// told to refuse. It stands in for the real collection's lookups only;
// subscriptions and notices are the real collection's.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/securities/Securities.h"

namespace qel {

class FakeSecurity : public Security {
public:
  explicit FakeSecurity(const std::string &symbol = {}) : Security(symbol.c_str()) {}

  double bid = 0;
  double ask = 0;
  double mid = 0;
  double last = 0; // GetLast; the last trade stays 0
  double fallback = 0;
  double currencyRate = 0;
  std::string key;
  int expiryDay = 0;
  std::string currencyCode;
  int kind = kKindStock;
  bool isStock = false; // IsStock's answer: the kind does not set it
  std::string dividends;

  bool IsStock() const override { return isStock; }
  int GetType() const override { return kind; }
  double GetBid() const override { return bid; }
  double GetAsk() const override { return ask; }
  double GetLastTrade() const override { return 0; }
  double GetLast() const override { return last; }
  double GetMid() const override { return mid; }
  std::string FormatQuoteDetail() const override { return {}; }
  double GetFallbackPrice() const override { return fallback; }
  double GetCurrencyRate() const override { return currencyRate; }
  std::string GetSecurityKeyText() const override { return key; }
  int GetExpiryDay() const override { return expiryDay; }
  std::string GetCurrency() const override { return currencyCode; }
  std::string GetDividendText() const override { return dividends; }
};

// A security quoted by its bid, ask and last alone: the mid is the middle of
// the spread and the last trade is the last.
class FakeQuotedSecurity : public FakeSecurity {
public:
  using FakeSecurity::FakeSecurity;
  double GetLastTrade() const override { return last; }
  double GetMid() const override { return (bid + ask) / 2; }
};

// `Made`: the fake security it makes, a FakeSecurity or a test's own kind of
// one.
template <typename Made = FakeSecurity> class FakeSecuritiesOf : public Securities {
public:
  Made &Add(const std::string &symbol) {
    auto &slot = m_securities[symbol];
    if (!slot) {
      slot = std::make_unique<Made>(symbol);
      slot->isStock = stocks;
    }
    return *slot;
  }

  Security *FindOrAdd(const std::string &symbol, const char *clientName, int, bool) override {
    asked.push_back(symbol);
    clients.push_back(clientName ? clientName : "");
    if (symbol.empty() || refused.count(symbol))
      return nullptr;
    return &Add(symbol);
  }
  Security *Find(const char *symbol, int kind) override { return symbol ? Find(std::string(symbol), kind) : nullptr; }
  Security *Find(const std::string &symbol, int) override {
    auto found = m_securities.find(symbol);
    return found == m_securities.end() ? nullptr : found->second.get();
  }

  // How often FindOrAdd was asked for `symbol`.
  size_t Asked(const std::string &symbol) const { return std::count(asked.begin(), asked.end(), symbol); }

  std::vector<std::string> asked;   // FindOrAdd symbols, in order
  std::vector<std::string> clients; // the client of each FindOrAdd ("" for none), in order
  std::set<std::string> refused;    // symbols for which no security can be made
  bool stocks = false;              // the securities it makes say they are stocks

private:
  std::map<std::string, std::unique_ptr<Made>> m_securities;
};

using FakeSecurities = FakeSecuritiesOf<>;

} // namespace qel
