/*
 * Answers the group rows' questions from maps the test fills, in two steps: FindGroup turns an
 * order into a group key by kind and id, and the figure getters take that key. Requests that would
 * act on windows or prices change nothing and are appended to one list as text, so a test can
 * check both their content and their order.
 */
#pragma once
// Tests of the group rows: the collections as figures by key, recording what
// the rows ask of them.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/blotter/GroupRowPorts.h"
#include "app/blotter/olvItem.h"
#include "app/orders/DotOrder.h"

namespace qel {

class FakeBlotterGroups : public BlotterGroups {
public:
  // The order's group id of the kind: basket and list ids, order-list ids,
  // the "G-" item of pairs and spreads.
  static std::string GroupIdOf(int kind, DotOrder &order) {
    switch (kind) {
    case kOlvBasket:
    case kOlvLizt:
      return order.GetListID();
    case kOlvOrderList:
      return order.GetOrderListID();
    default:
      return order.GetExtraItemG();
    }
  }

  // An empty string means that the order has no group of this kind. The key found need not equal
  // the group id, since the map pairs the two freely.
  std::string FindGroup(int kind, DotOrder &order) override {
    auto it = groupOfOrder.find({kind, GroupIdOf(kind, order)});
    return it == groupOfOrder.end() ? std::string() : it->second;
  }
  // On false, out is left as it was, so a caller must not read it as fresh figures. The pair and
  // spread getters behave alike.
  bool GetGroupFigures(int kind, const std::string &key, GroupRowFigures &out) override {
    auto it = groups.find({kind, key});
    if (it == groups.end())
      return false;
    out = it->second;
    return true;
  }
  bool GetPairFigures(const std::string &key, PairRowFigures &out) override {
    auto it = pairs.find(key);
    if (it == pairs.end())
      return false;
    out = it->second;
    return true;
  }
  bool GetSpreadFigures(const std::string &key, SpreadRowFigures &out) override {
    auto it = spreads.find(key);
    if (it == spreads.end())
      return false;
    out = it->second;
    return true;
  }
  void UpdateSpreadUnderlying(const std::string &key) override {
    // Counted before the lookup, so calls with an unknown key count too. Only an empty underlying
    // is filled in; one the test has set is kept.
    ++underlyingUpdates;
    if (auto it = spreads.find(key); it != spreads.end() && it->second.underlying.empty())
      it->second.underlying = workedOutUnderlying;
  }
  COrderDetails *GetSpreadDetails(const std::string &) override { return nullptr; }
  // Only the presence of a key in droppedPairs matters, not its bool. GetPairFigures does not look
  // there, so a dropped pair can still have figures.
  bool ContainsPair(const std::string &key) override { return pairs.count(key) != 0 && !droppedPairs.count(key); }
  void RegisterMainWindow(int kind, const std::string &key) override { calls.push_back("register " + Name(kind, key)); }
  void RemoveMainWindow(int kind, const std::string &key) override { calls.push_back("remove " + Name(kind, key)); }
  void OpenGroupWindow(int kind, const std::string &key) override { calls.push_back("open " + Name(kind, key)); }
  void ShowPairDetails(const std::string &key) override { calls.push_back("details " + key); }
  // The order keeps its price. A confirmed change to 10.5 is recorded as "price", the order key,
  // "10.5" and "confirm", parted by spaces.
  void ChangeOrderPrice(DotOrder &order, const std::string &priceText, bool confirm) override {
    calls.push_back("price " + order.GetOrderKey() + " " + priceText + (confirm ? " confirm" : ""));
  }
  std::string GetDocumentCurrency() override { return currency; }
  // One rate serves whatever currency is asked for.
  double GetUsdRate(const std::string &) override { return usdRate; }

  // Forms the tail of the window entries: registering kind 2 with key "ABC" records "register
  // 2:ABC".
  static std::string Name(int kind, const std::string &key) { return std::to_string(kind) + ":" + key; }

  std::map<std::pair<int, std::string>, std::string> groupOfOrder; // (kind, group id) -> key
  std::map<std::pair<int, std::string>, GroupRowFigures> groups;   // (kind, key)
  std::map<std::string, PairRowFigures> pairs;
  std::map<std::string, SpreadRowFigures> spreads;
  std::map<std::string, bool> droppedPairs;
  std::string workedOutUnderlying;
  std::string currency = "USD";
  double usdRate = 1.0;
  int underlyingUpdates = 0;
  std::vector<std::string> calls;
};

} // namespace qel
