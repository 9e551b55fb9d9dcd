/*
 * A test sets figures by writing public fields, and the getters return them as they stand; none is
 * worked out from another, so mid must be set along with bid and ask. The securities role owns
 * each security under its symbol and hands out pointers and references that stay valid as more
 * symbols are added. Its lookup logs the request and then uses the same AddSecurity a test calls,
 * so a security prepared beforehand is the very object the pair gets.
 */
#pragma once
// Tests: a security with every figure a pair reads, its currency quote, and
// the securities role that finds them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/PairServices.h"

namespace qel {

// A security with every figure a pair reads.
class FakePairSecurity : public Security {
public:
  explicit FakePairSecurity(const std::string &symbol = {}, int kindCode = kKindStock)
      : Security(symbol.c_str()), kind(kindCode) {}

  double bid = 0;
  double ask = 0;
  double last = 0;
  double mid = 0;
  int bidSize = 0;
  int askSize = 0;
  double settlement = 0;
  std::string currency = "USD";
  int kind = kKindStock;
  std::string quoteId; // a currency pair's quote id

  int GetType() const override { return kind; }
  bool IsCurrency() const override { return kind == kKindCurrency; }
  double GetBid() const override { return bid; }
  double GetAsk() const override { return ask; }
  // GetLastTrade and GetLast share one field, so a test cannot make them differ.
  double GetLastTrade() const override { return last; }
  double GetLast() const override { return last; }
  double GetMid() const override { return mid; }
  int GetBidSize() const override { return bidSize; }
  int GetAskSize() const override { return askSize; }
  double GetSettlementNumber() const override { return settlement; }
  std::string GetCurrency() const override { return currency; }
  std::string GetTimeTail() const override { return quoteId; }
  std::string FormatQuoteDetail() const override { return {}; }
};

class FakeFxQuoteRecord : public PairFxQuoteRecord {
public:
  double bid = 0;
  double ask = 0;
  double last = 0;
  int64_t settlementDate = 0;
  double GetBid() const override { return bid; }
  double GetAsk() const override { return ask; }
  double GetLast() const override { return last; }
  int64_t GetSettlementDate() const override { return settlementDate; }
};

class FakePairSecurities : public virtual PairSecurities {
public:
  struct SecurityAsk {
    std::string symbol;
    std::string subscriber;
    int kind = 0;
    // Member by member comparison lets a test compare the whole list of asks with an expected one.
    bool operator==(const SecurityAsk &) const = default;
  };

  Security *FindOrAddSecurity(const std::string &symbol, const std::string &subscriber, int kind) override {
    // Logged before the empty symbol is turned away, and with the kind as asked, before the
    // narrowing below.
    securityAsks.push_back({symbol, subscriber, kind});
    if (symbol.empty())
      return nullptr;
    // A kind other than currency becomes stock. For a symbol already held, the kind passed here
    // has no effect.
    return &AddSecurity(symbol, kind == kKindCurrency ? kKindCurrency : kKindStock);
  }
  FakePairSecurity &AddSecurity(const std::string &symbol, int kind = kKindStock) {
    // Indexing makes a null slot for a new symbol, which is filled once. A second
    // AddSecurity("IBM") returns the same object with its quotes and kind untouched.
    auto &slot = securities[symbol];
    if (!slot)
      slot = std::make_unique<FakePairSecurity>(symbol, kind);
    return *slot;
  }
  std::string GetOptionRootSymbol(const Security &security) override {
    const auto found = optionRoots.find(security.GetSymbol());
    return found == optionRoots.end() ? std::string() : found->second;
  }

  std::map<std::string, std::unique_ptr<FakePairSecurity>> securities;
  std::vector<SecurityAsk> securityAsks;
  std::map<std::string, std::string> optionRoots; // by the security's symbol
};

} // namespace qel
