/*
 * Supplies model objects, lookups and quotes to the group rows from plain fields and maps. A row
 * finds its model object by key through the source, reads its figures afresh on each call, and
 * registers for quotes with the quote board. The test owns the model objects, since the source's
 * maps hold bare pointers, and must keep them alive while rows may look them up. Changing a field
 * later shows at the next read, but does not notify a row.
 */
#pragma once
// Tests of the rows of crosses, sprays, pings and conditional orders: model
// objects whose figures the test sets, a source and a quote board that keep
// them by key and record what they are asked, and a child row whose cells
// the test writes.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/blotter/DeskRowPorts.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/foundation/NewOrderRequest.h"

namespace qel {

class FakeCross : public BlotterCross {
public:
  // Built from the current fields on each call, "ST1_CAB01" by default. Changing station or group
  // after filing the cross in the source does not move its map entry, so the two keys then differ.
  std::string GetKey() override { return station + "_" + group; }
  std::string GetBranch() override { return branch; }
  std::string GetStation() override { return station; }
  std::string GetGroup() override { return group; }
  std::string GetCustomerText() override {
    // Each read of the customer text counts, which lets a test see how often a row asks for it.
    ++customerUpdates;
    return customers;
  }
  std::string GetPriceText() override { return price; }
  std::string GetTimeInForce() override { return tif; }
  std::string GetSymbol() override { return symbol; }
  int64_t GetTime() override { return time; }
  int32_t GetQuantity() override { return quantity; }
  int32_t GetCrossQuanDone() override { return done; }
  int32_t GetCrossLeaves() override { return leaves; }
  COrderDetails *GetOrderDetails() override { return details; }

  std::string branch = "ABC";
  std::string station = "ST1";
  std::string group = "CAB01";
  std::string customers = "BUYER/SELLER";
  std::string price = "10.5";
  std::string tif = "DAY";
  std::string symbol = "XYZ";
  int64_t time = 0;
  int32_t quantity = 500;
  int32_t done = 0;
  int32_t leaves = 500;
  COrderDetails *details = nullptr;
  int customerUpdates = 0;
};

class FakeSpray : public BlotterSpray {
public:
  std::string GetOrderID() override { return id; }
  int64_t GetQuantity() override { return quantity; }
  std::string id = "KAAAB";
  int32_t quantity = 300;
};

class FakePing : public BlotterPing {
public:
  std::string GetOrderID() override { return id; }
  std::string id = "FAAAC";
};

class FakeConditionalOrder : public BlotterConditionalOrder {
public:
  olvConditionalKind GetKind() override { return kind; }
  int GetState() override { return state; }
  std::string GetKey() override { return key; }
  // With the defaults this gives "ST1-GAAAD". The source looks conditional orders up by name, so
  // file them under this text rather than the bare key when rows search by GetName.
  std::string GetName() override { return station + "-" + key; }
  std::string GetRouteText() override { return routeText; }
  // Null stands for an order without a request. Otherwise the pointer leads into this object, so
  // it lives as long as the object and shows later edits to request.
  const NewOrderRequest *GetRequest() override { return hasRequest ? &request : nullptr; }
  COrderDetails *GetOrderDetails() override { return details; }
  int GetTrailType() override { return trailType; }
  double GetTrailAmount() override { return trailAmount; }
  double GetBenchmark() override { return benchmark; }
  double GetTriggerPrice() override { return trigger; }
  double GetStopPrice() override { return stopPrice; }
  int32_t GetTargetQuantity() override { return target; }
  int32_t GetHedgedQuantity() override { return hedged; }
  std::string GetWorkingOrderName() override { return workingName; }
  const NewOrderRequest *GetCurrencyRequest() override { return hasFx ? &fxRequest : nullptr; }

  olvConditionalKind kind = olvConditionalKind::kTrailingStop;
  int state = kCondWaiting;
  std::string key = "GAAAD";
  std::string station = "ST1";
  std::string routeText = "TSTOP";
  bool hasRequest = true;
  NewOrderRequest request;
  COrderDetails *details = nullptr;
  int trailType = 1;
  double trailAmount = 1.5;
  double benchmark = 20;
  // The defaults agree with each other: benchmark 20 less trail amount 1.5 is 18.5. Nothing
  // recomputes the trigger, so a test that moves the benchmark sets this as well.
  double trigger = 18.5;
  double stopPrice = 0;
  int32_t target = 0;
  int32_t hedged = 0;
  std::string workingName;
  // Off by default, so GetCurrencyRequest answers null until a test turns it on and fills
  // fxRequest.
  bool hasFx = false;
  NewOrderRequest fxRequest;
};

class FakeGroupRowSource : public GroupRowSource {
public:
  BlotterCross *FindCross(const std::string &key) override { return Find(crosses, key); }
  BlotterSpray *FindSpray(const std::string &key) override { return Find(sprays, key); }
  BlotterPing *FindPing(const std::string &key) override { return Find(pings, key); }
  BlotterConditionalOrder *FindConditionalOrder(const std::string &name) override { return Find(conditionals, name); }
  DotOrder *FindOrderByName(const std::string &name) override { return Find(orders, name); }
  // Only notes the item and the flag; the row stays where it is. The recorded pointer must not be
  // followed once the row is gone.
  void MoveItem(olvItem &item, bool stay) override { moves.push_back({&item, stay}); }
  void SetShareTotalsStale() override { ++staleTotals; }

  std::map<std::string, BlotterCross *> crosses;
  std::map<std::string, BlotterSpray *> sprays;
  std::map<std::string, BlotterPing *> pings;
  std::map<std::string, BlotterConditionalOrder *> conditionals;
  std::map<std::string, DotOrder *> orders;
  std::vector<std::pair<olvItem *, bool>> moves;
  int staleTotals = 0;

private:
  template <class T> static T *Find(const std::map<std::string, T *> &map, const std::string &key) {
    // A lookup with find never adds an entry, so asking for an unknown key leaves the map
    // unchanged. A key filed with a null pointer reads the same as a missing one.
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
  }
};

class FakeGroupRowQuotes : public GroupRowQuotes {
public:
  bool Advise(const std::string &key, const char *requester, uint64_t rowKey) override {
    ++advises;
    // A key without figures is refused, though the attempt has been counted. Figures must
    // therefore be set before the row registers.
    if (!figures.count(key))
      return false;
    // Key, requester and row key together identify a listener. Being a set, it holds a repeated
    // registration once, and a single Unadvise removes it.
    listeners.insert({key + "/" + requester, rowKey});
    return true;
  }
  void Unadvise(const std::string &key, const char *requester, uint64_t rowKey) override {
    // Counts calls, not removals: dropping a listener that was never registered is harmless and
    // still adds one.
    ++unadvises;
    listeners.erase({key + "/" + requester, rowKey});
  }
  // Returns a copy, so a caller holds the figures of that moment; no value means the key is
  // unknown, as distinct from figures that are all zero.
  std::optional<GroupSecurityFigures> GetFigures(const std::string &key) override {
    auto it = figures.find(key);
    if (it == figures.end())
      return std::nullopt;
    return it->second;
  }
  olvSecurityKeyKind GetKeyKind(const std::string &key) override {
    auto it = kinds.find(key);
    // Keys not listed count as stocks, so only the other kinds need an entry.
    return it == kinds.end() ? olvSecurityKeyKind::kStock : it->second;
  }

  std::map<std::string, GroupSecurityFigures> figures;
  std::map<std::string, olvSecurityKeyKind> kinds;
  std::set<std::pair<std::string, uint64_t>> listeners;
  int advises = 0;
  int unadvises = 0;
};

// A child row whose cells the test writes; its order is optional.
class CellStubRow : public olvItem {
public:
  CellStubRow(olvItemManager &manager, olvItem *parent, std::map<int, std::string> given)
      : olvItem(manager, parent), cells(std::move(given)) {}
  std::string GetText(int column) override {
    auto it = cells.find(column);
    return it == cells.end() ? std::string() : it->second;
  }
  int GetKind() const override { return kOlvStandAloneOrder; }
  // The link is offered only once the test has put an order into it; until then the row acts as
  // one without an order.
  olvOrderLink *GetOrderLink() override { return link.order ? &link : nullptr; }
  // Zero means not set and falls back to the base row's colour, so zero itself cannot be given as
  // a colour.
  uint32_t GetBackColor() override { return backColor ? backColor : olvItem::GetBackColor(); }
  bool IsStruckOut() override { return struckOut; }
  void OnDoubleClick() override { ++doubleClicks; }
  // Sets the row's state as the cells say.
  void UpdateState() override {
    // Leaves are tested first, so a partly filled row stays open: leaves 200 with 300 executed is
    // open, leaves 0 with 300 executed is done, and neither above 0 is cancelled.
    if (ReadLeadingInt(GetText(olvColumn::kLvsQuan)) > 0)
      SetState(kOpen);
    else if (ReadLeadingInt(GetText(olvColumn::kExQuan)) > 0)
      SetState(kDone);
    else
      SetState(kCancelled);
  }

  // Text by olvColumn number; a column without an entry reads as empty.
  std::map<int, std::string> cells;
  olvOrderLink link;
  uint32_t backColor = 0;
  bool struckOut = false;
  int doubleClicks = 0;
};

} // namespace qel
