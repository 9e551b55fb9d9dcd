#pragma once
// What the allocation chooser and the allocate-orders dialog read of the
// station: the day's orders as facts (the dialogs never hold an order, only
// its key), the trader's customers and branches, the allocation store's
// account groups and the few settings the dialog reads and writes. The
// frame answers them from the document.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/windows/CustomerAccountCheck.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

// One order of the day's collection as the allocate-orders dialog lists it.
struct AllocationOrderFacts {
  std::string key; // the collection's order key
  std::string destination;
  std::string branch;
  int32_t sequence = 0;
  std::string symbol;        // the order's own symbol (hidden column)
  std::string displaySymbol; // what the chooser's symbol is compared with
  int32_t totalQuantity = 0;
  int32_t doneQuantity = 0;
  int32_t openQuantity = 0;
  double doneValue = 0;
  double averagePrice = 0;
  std::string account;
  std::string marketMakerId;
  std::string sideText;
  bool childOfParent = false; // a child order of a parent order
  std::string allocationId;   // text-form allocation id; empty: none
  std::string typeXAllocationId;
  bool operator==(const AllocationOrderFacts &) const = default;
};

// The settings the dialog reads (and the street rule it writes back).
struct AllocateOrdersSettings {
  int32_t allowAcrossStreet = 1; // "Input" "AllowAllocAcrossOrdersOnTheStreet"
  bool showExtraField = true;    // "Input" "ShowExtraCustomerField"
  std::string extraLabel = "Extra";
  int32_t supervisor = 0;      // "Admin" "Supervisor"
  int32_t averageDecimals = 4; // "PLWindow" "RoundAvgPriceTo"
  bool operator==(const AllocateOrdersSettings &) const = default;
};

// The day's orders and the allocation store's account groups.
class AllocationOrderSource {
public:
  virtual ~AllocationOrderSource() = default;
  // Every order of the main collection, in collection order.
  virtual std::vector<AllocationOrderFacts> DayOrders() = 0;
  // The keys of the parent order's child orders with executions, in the
  // parent's order; nullopt when the order heads no child orders.
  virtual std::optional<std::vector<std::string>> ExecutedChildKeys(const std::string &key) = 0;
  virtual bool IsMasterAccount(const std::string &account) = 0;
  virtual std::vector<std::string> SubAccounts(const std::string &group) = 0;
};

// The rest of what the allocate-orders dialog asks of the station; the
// customer rules come from CustomerDialogView.
class AllocateOrdersView : public CustomerDialogView {
public:
  virtual AllocationOrderSource &Orders() = 0;
  virtual bool IsMyBranch(const std::string &branch) = 0;
  virtual bool IsHouseDeskBranch() = 0;
  // The company of the account's customer record; nullopt without a record
  // or without a company.
  virtual std::optional<std::string> CustomerCompany(const std::string &account) = 0;
  virtual AllocateOrdersSettings Settings() = 0;
  virtual void WriteAllowAcrossStreet(bool on) = 0;
};

// What the chooser asks of the station.
class ChooseAllocateView {
public:
  virtual ~ChooseAllocateView() = default;
  // With an empty account: whether the trader may trade accounts at all.
  virtual bool CanTradeAccount(const std::string &account) = 0;
  // The option symbol entry in its open/close mode over the parent window;
  // the symbol on OK, nullopt on Cancel.
  virtual std::optional<std::string> RunOptionSymbolEntry(plat::WindowId parent) = 0;
};

} // namespace qel
