#pragma once
// Tests: a securities collection for the option position store: stocks with
// a last price and a projected-dividends text, entered by the test;
// FindOrAdd records what it was asked for (and with which client) and makes
// a stock without a quote.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/securities/Securities.h"

namespace qel {

class FakeStoreSecurity : public Security {
public:
  explicit FakeStoreSecurity(const std::string &symbol) : Security(symbol.c_str()) {}

  double last = 0;
  std::string dividends;

  bool IsStock() const override { return true; }
  int GetType() const override { return kKindStock; }
  double GetBid() const override { return 0; }
  double GetAsk() const override { return 0; }
  double GetLastTrade() const override { return last; }
  double GetLast() const override { return last; }
  double GetMid() const override { return 0; }
  std::string FormatQuoteDetail() const override { return {}; }
  std::string GetDividendText() const override { return dividends; }
};

class FakeStoreSecurities : public Securities {
public:
  FakeStoreSecurity &Add(const std::string &symbol) {
    auto &slot = m_securities[symbol];
    if (!slot)
      slot = std::make_unique<FakeStoreSecurity>(symbol);
    return *slot;
  }

  Security *FindOrAdd(const std::string &symbol, const char *clientName, int, bool) override {
    asked.push_back(symbol + "/" + (clientName ? clientName : ""));
    if (symbol.empty())
      return nullptr;
    return &Add(symbol);
  }
  Security *Find(const char *symbol, int kind) override { return symbol ? Find(std::string(symbol), kind) : nullptr; }
  Security *Find(const std::string &symbol, int) override {
    auto found = m_securities.find(symbol);
    return found == m_securities.end() ? nullptr : found->second.get();
  }

  std::vector<std::string> asked; // "symbol/client" of each FindOrAdd, in order

private:
  std::map<std::string, std::unique_ptr<FakeStoreSecurity>> m_securities;
};

} // namespace qel
