/*
 * Keeps the live quote registrations as a set of symbol, listener name and row key, so after a row
 * is gone a test can check that nothing is left.
 */
#pragma once
// Tests of the order rows: a host that records quote registrations and
// answers parent orders and pair leads from its maps.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/blotter/OrderRowHost.h"
#include "app/orders/DotOrder.h"

namespace qel {

class FakeOrderRowHost : public OrderRowHost {
public:
  void AdviseQuotes(DotOrder &order, const char *listenerName, uint64_t rowKey) override {
    advised.insert({order.GetQuoteSymbol() + "/" + listenerName, rowKey});
  }
  // The entry is rebuilt from the order's present quote symbol, so it matches only if that symbol
  // is the same as when advised. The counter rises even without a match.
  void UnadviseQuotes(DotOrder &order, const char *listenerName, uint64_t rowKey) override {
    advised.erase({order.GetQuoteSymbol() + "/" + listenerName, rowKey});
    ++unadvised;
  }
  // Parents are found by name alone; the other two arguments play no part.
  MasterOrder *FindMasterOrder(const std::string &name, const std::string &, const std::string &) override {
    auto it = parents.find(name);
    return it == parents.end() ? nullptr : it->second;
  }
  bool HasPendingMasterChange(const MasterOrder &parent) override { return pendingChanges.count(&parent) != 0; }
  std::string GetLeadLegSymbol(DotOrder &) override { return leadLeg; }

  std::set<std::pair<std::string, uint64_t>> advised;
  int unadvised = 0;
  std::map<std::string, MasterOrder *> parents;
  // Matched by address, so a copy of a parent does not count as pending.
  std::set<const MasterOrder *> pendingChanges;
  std::string leadLeg;
};

} // namespace qel
