/*
 * Two role fakes let the engine look up securities, quote records, parent orders and tracked lists
 * in maps keyed by text. A key that is absent gives null or an empty optional, and nothing is
 * created on demand. Subscriptions, done notices and tracked look-ups are recorded in call order.
 */
#pragma once
// Tests: the market data and the parent orders as the strategy engine finds
// them, from maps the test fills.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/tools/strategy/StrategyHost.h"

namespace qel {

class FakeStrategyMarketData : public virtual StrategyMarketData {
public:
  Security *FindOrAddSecurity(const std::string &symbol) override {
    auto at = securities.find(symbol);
    return at == securities.end() ? nullptr : at->second;
  }
  const dov::Tarv3Security *FindQuoteRecord(const std::string &symbol) override {
    auto at = quoteRecords.find(symbol);
    return at == quoteRecords.end() ? nullptr : at->second;
  }
  void SubscribeQuotes(const std::string &symbol, uint32_t mask) override { subscriptions.emplace_back(symbol, mask); }
  bool IsStockQuoteConnected() override { return stockQuoteConnected; }
  CTimeAndSalesProcessor *GetTimeAndSalesProcessor() override { return timeAndSales; }
  std::unique_ptr<CTimeAndSalesProcessor> MakeTimeAndSalesProcessor() override {
    // Only the request is counted; the caller gets null and has to cope without a processor of its
    // own.
    ++madeTimeAndSalesProcessors;
    return nullptr;
  }

  // The pointers here and in the other maps are borrowed: the test owns the objects and keeps them
  // alive while the engine may look them up.
  std::map<std::string, Security *> securities;
  std::map<std::string, const dov::Tarv3Security *> quoteRecords;
  bool stockQuoteConnected = true;
  CTimeAndSalesProcessor *timeAndSales = nullptr;
  std::vector<std::pair<std::string, uint32_t>> subscriptions;
  int madeTimeAndSalesProcessors = 0;
};

class FakeStrategyParentOrders : public virtual StrategyParentOrders {
public:
  struct DoneNotice {
    Strategy *strategy = nullptr;
    MasterOrder *parent = nullptr;
    int state = 0;
  };

  // The name alone decides; the other two arguments are ignored, so two orders sharing a name
  // cannot be told apart here.
  MasterOrder *FindMasterOrder(const std::string &name, const std::string &, const std::string &) override {
    auto at = masterOrders.find(name);
    return at == masterOrders.end() ? nullptr : at->second;
  }
  MasterOrder *FindDriverOrder(const std::string &name) override {
    auto at = driverOrders.find(name);
    return at == driverOrders.end() ? nullptr : at->second;
  }
  void OnStrategyDoneNotice(Strategy &strategy, MasterOrder *parent, int state) override {
    // The address is stored, not a copy, so after the strategy is freed a test may compare state
    // but must not follow the pointer.
    doneNotices.push_back({&strategy, parent, state});
  }
  std::optional<StrategyTrackedTotals> FindTrackedListOrBasket(const std::string &key, const std::string &) override {
    // Noted before the search, so keys that are not found are listed as well.
    trackedLookups.push_back(key);
    auto at = trackedLists.find(key);
    if (at == trackedLists.end())
      return std::nullopt;
    return at->second;
  }

  std::map<std::string, MasterOrder *> masterOrders;
  std::map<std::string, MasterOrder *> driverOrders;
  std::vector<DoneNotice> doneNotices;
  // Lists and baskets a strategy may follow, by key, and the keys looked up.
  std::map<std::string, StrategyTrackedTotals> trackedLists;
  std::vector<std::string> trackedLookups;
};

} // namespace qel
