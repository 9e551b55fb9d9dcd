/*
 * Answers questions about orders from plain fields. Most answers ignore which order is asked
 * about, so one flag holds for all orders in a test; the strategy state and the symbol-based
 * answers are the ones that depend on the order.
 */
#pragma once
// Tests: what the blotter reads of an order beyond its record (its parent
// and child links, its strategy's state), from fields the test sets.
#include <map>
#include <string>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/testing/FakeBlotterRecord.h"
#include "app/orders/DotOrder.h"

namespace qel {

class FakeBlotterOrderFacts : public virtual BlotterFakeRecord, public virtual BlotterOrderFacts {
public:
  bool IsChildOrder(DotOrder &) override { return child; }
  std::string GetParentName(DotOrder &) override { return parentName; }
  bool IsOutsideParentPrice(DotOrder &, const std::string &) override { return outsideParent; }
  bool IsParentOrderFromOms(DotOrder &) override { return parentFromOms; }
  bool IsParentOrder(DotOrder &) override { return parentOrders; }
  // Looks up by order key without inserting, so asking leaves the map as the test filled it. With
  // strategyStates holding only A1 = 3, order A1 gives 3 and another order gives -1.
  int StrategyStateOf(DotOrder &order) override {
    auto found = strategyStates.find(order.GetOrderKey());
    return found == strategyStates.end() ? -1 : found->second;
  }
  bool IsReadyForStrategy(DotOrder &) override { return readyForStrategy; }
  // The underlying and the security key are both the order's plain symbol, so a test can't tell
  // the two apart by value here.
  std::string UnderlyingOf(DotOrder &order) override { return order.GetSymbol(); }
  std::string SecurityKeyOf(DotOrder &order) override { return order.GetSymbol(); }
  bool IsForeignCurrencyFloating(olvItem &) override { return fxFloating; }

  bool child = false;
  std::string parentName = "P1";
  bool outsideParent = false;
  bool parentFromOms = false;
  bool parentOrders = false;
  bool readyForStrategy = true;
  bool fxFloating = false;
  std::map<std::string, int> strategyStates;
};

} // namespace qel
