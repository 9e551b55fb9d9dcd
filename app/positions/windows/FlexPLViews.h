#pragma once
// What the flexible P/L window reads of the station beyond the customer
// P/L window's CustomerPLStation: the day's orders as plain facts (the
// frame reads them from the order collection, the parent orders and their
// strategies), the accounts' customer records, and what the Go button and
// the filters need of the trader. The frame answers both views.
// User-interface thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

// One execution of an order.
struct FlexPLExecution {
  double price = 0;
  int32_t quantity = 0;
  // The status letter: 'B' a purchase, 'S' a sale, 'X' against the order's
  // side.
  char status = 0;
  // The order flags some executions as not to be counted.
  bool counted = true;
  bool operator==(const FlexPLExecution &) const = default;
};

// One account of an order's allocation.
struct FlexPLAllocationPart {
  std::string account{};
  int32_t quantity = 0;
  bool operator==(const FlexPLAllocationPart &) const = default;
};

// One order of the order collection as the flexible P/L groups it.
struct FlexPLOrder {
  bool isParent = false; // a parent order: its figures are its children's sums
  bool isChild = false;  // a child of a parent order
  std::string symbol{};
  std::string displaySymbol{};
  std::string quoteSymbol{};
  std::string account{};
  std::string branch{};
  std::string trader{};
  // The side text ("Buy", "Sell", "Short"...): its first letter decides.
  std::string side{};
  // The side with " TO COVER" for a cover.
  std::string instruction{};
  // The order's name (a parent's own name).
  std::string name{};
  int32_t sequence = 0;
  bool isOption = false;
  char openClose = 0; // 'O', 'C' or none
  // 100 for an option, 0.01 for a GBX symbol holding '-', else 1.
  double multiplier = 1;
  int32_t executedQuantity = 0;
  double executedValue = 0;
  double averagePrice = 0;
  std::vector<FlexPLExecution> executions{};
  std::vector<FlexPLAllocationPart> allocations{};
  // A parent whose one strategy is a VWAP that tracks another parent
  // ("TrackLizt" on): the tracked order's id; empty otherwise.
  std::string trackedOrderId{};
  bool operator==(const FlexPLOrder &) const = default;
};

// A parent order as one leg of a pair row.
struct FlexPLPairLeg {
  std::string name{};
  std::string symbol{};
  std::string displaySymbol{};
  std::string quoteSymbol{};
  std::string side{};
  int32_t executedQuantity = 0;
  double executedValue = 0;
  bool operator==(const FlexPLPairLeg &) const = default;
};

// The two ids of an account's customer record.
struct FlexPLCustomerIds {
  std::string ownerId{};
  std::string brokerId{};
  bool operator==(const FlexPLCustomerIds &) const = default;
};

class FlexPLOrderSource {
public:
  virtual ~FlexPLOrderSource() = default;
  virtual int FlexOrderCount() = 0;
  // False when no order stands at the index.
  virtual bool FlexOrderAt(int index, FlexPLOrder &order) = 0;
  // The parent order of the id; false when the station has none.
  virtual bool FindTrackedParent(const std::string &id, FlexPLPairLeg &leg) = 0;
  // None when the account has no customer record.
  virtual std::optional<FlexPLCustomerIds> CustomerIds(const std::string &account) = 0;
  virtual bool IsKnownFxPair(const std::string &pair) = 0;
};

class FlexPLFilterDesk {
public:
  virtual ~FlexPLFilterDesk() = default;
  // "Branch" of section "Rir": the branch the window starts with.
  virtual std::string HomeBranch() = 0;
  virtual std::string LogonTrader() = 0;
  // The trader views every queue ("ALL"): a Go needs some filter.
  virtual bool ViewsAllQueues() = 0;
  // The document's allocation support ("Show New Allocations").
  virtual bool AllocationSupport() = 0;
  // "Results will be inconsistent when filtering on branch and searching
  // for starting positions." with its "Do not show this warning again."
  // box, modeless over the desktop.
  virtual void ShowBranchStartWarning() = 0;
};

} // namespace qel
