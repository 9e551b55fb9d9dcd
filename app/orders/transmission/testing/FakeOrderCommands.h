/*
 * Order commands and checks run against these fakes instead of a live document. Lookups go to sets
 * and maps that the test fills, with a neutral answer for a missing key, and actions are appended
 * to vectors or counted. The classes are independent of each other, so a test wires together just
 * those its command needs. Pointers handed in, such as the credit session, positions and orders,
 * are not owned and must outlive their use.
 */
#pragma once
// Tests: the document as the checks and order commands see it, and the
// neighbours of the commands (dialogs, blotter, spreads, crosses, parent
// orders, hot keys, route boxes), each answering from public fields and
// recording what it was asked.
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/orders/PingRoute.h"
#include "app/orders/transmission/OrderCommandHost.h"
#include "app/orders/transmission/OrderCommandPorts.h"

namespace qel {

class FakeOrderCommandHost : public OrderCommandHost {
public:
  // The flag and the customers set are separate answers: setting allCustomers doesn't make
  // HasCustomer true for an account missing from the set. The allocation and branch pairs below
  // work the same way.
  bool IsAllCustomers() const override { return allCustomers; }
  bool HasCustomer(const std::string &account) const override { return customers.count(account) != 0; }
  bool IsAllAllocationAccounts() const override { return allAllocation; }
  bool HasAllocationAccount(const std::string &account) const override { return allocation.count(account) != 0; }
  // A test changes the lists at will: no answer is ever kept.
  uint64_t AccountListsVersion() const override { return ++listsVersion; }
  bool IsInHouseAccount(const std::string &account) override { return inHouse.count(account) != 0; }
  bool IsSelfLocateAccount(const std::string &account) override { return selfLocate.count(account) != 0; }
  bool IsAllBranches() const override { return allBranches; }
  bool HasChangeBranch(const std::string &branch) const override { return changeBranches.count(branch) != 0; }
  // Looks at the set alone, so it is false with allBranches set and no branch listed.
  bool HasAnyChangeBranch() const override { return !changeBranches.empty(); }
  bool IsMyBranch(const std::string &branch) const override { return myBranches.count(branch) != 0; }
  CreditLimitSession *GetCreditSession() override { return session; }
  CustomerPositionCollection *GetPositions() override { return positions; }
  void RegisterCreditAccount(const std::string &account) override { registered.push_back(account); }
  // A symbol the test did not list gets 'N', so a test that needs another exchange must add the
  // symbol to listing.
  char GetListingExchange(const std::string &symbol) override {
    const auto found = listing.find(symbol);
    return found == listing.end() ? 'N' : found->second;
  }
  bool IsQuotedByMarketMakers(const std::string &symbol) override { return marketMakerQuoted.count(symbol) != 0; }
  // Each price asked is kept; the tier is that price's tick of a cent and
  // its number of decimals, when tiered is set.
  std::optional<PriceTier> GetPriceTier(const std::string &, double price) override {
    // Recorded before the tiered test, so a question answered with nothing still shows in
    // tierPrices.
    tierPrices.push_back(price);
    if (!tiered)
      return std::nullopt;
    // A price of 25 gives a value of 0.25 and a number of 2.
    return PriceTier{.value = price / 100, .number = 2};
  }
  double GetCachedVolatility(const std::string &) override { return 0; }
  void StoreCurrencyRatio(const std::string &code, double rate) override { ratios[code] = rate; }
  // A code never stored gives 0, which the caller can't tell from a stored ratio of 0.
  double LookupCurrencyRatio(const std::string &code) override {
    const auto found = ratios.find(code);
    return found == ratios.end() ? 0 : found->second;
  }
  void AddToSymbolHistory(const std::string &symbol) override { symbolHistory.push_back(symbol); }
  void AddCustomerChoice(const std::string &account) override { customerChoices.push_back(account); }
  // Empty means no override, whether the symbol is missing or was mapped to an empty text.
  std::string GetCustomerOverride(const std::string &symbol) override {
    const auto found = customerOverrides.find(symbol);
    return found == customerOverrides.end() ? std::string() : found->second;
  }
  // The letter passed in is ignored. Without a program trade the answer is the zero character, not
  // a blank or the digit '0'.
  char ProgramTradeLetter(char, bool programTrade) override { return programTrade ? 'P' : 0; }
  // Hands out the one book held here by reference, so routes changed through it are still there at
  // the next call.
  PingRouteBook &PingRoutes() override { return pingRoutes; }
  // A second change under the same key replaces the first, so at most one is pending per key.
  void StorePendingChange(const std::string &key, const PendingDetailsChange &change) override {
    pending[key] = change;
  }
  // Dropping a key that is not pending does nothing and leaves no record.
  void DropPendingChange(const std::string &key) override { pending.erase(key); }

  bool allCustomers = false;
  std::set<std::string> customers;
  bool allAllocation = false;
  std::set<std::string> allocation;
  // Mutable because the const getter raises it. The first call returns 1 and the next 2, so a
  // version remembered by a caller doesn't match the next one it reads.
  mutable uint64_t listsVersion = 0;
  std::set<std::string> inHouse;
  std::set<std::string> selfLocate;
  bool allBranches = false;
  std::set<std::string> changeBranches;
  // Holds "ABC" from the start, the same branch FakeSenderIdentity reports by default, so the two
  // agree until a test changes one of them.
  std::set<std::string> myBranches = {"ABC"};
  CreditLimitSession *session = nullptr;
  CustomerPositionCollection *positions = nullptr;
  std::vector<std::string> registered;
  std::map<std::string, char> listing;
  std::set<std::string> marketMakerQuoted;
  bool tiered = false;
  std::vector<double> tierPrices;
  std::map<std::string, double> ratios;
  std::vector<std::string> symbolHistory;
  std::vector<std::string> customerChoices;
  std::map<std::string, std::string> customerOverrides;
  PingRouteBook pingRoutes;
  std::map<std::string, PendingDetailsChange> pending;
};

// Each dialog has one scripted result, returned on every run until the test changes it. Counters
// or copies of the input show whether and how often a dialog was opened.
class ScriptedOrderCommandDialogs : public OrderCommandDialogs {
public:
  CancelAllResult RunCancelAll() override {
    ++cancelAllRuns;
    return cancelAll;
  }
  ChangeQuantityResult RunChangeQuantity(DotOrder &) override {
    ++changeQuantityRuns;
    // Called after the run is counted and before the answer is copied out, so the callback may
    // still alter changeQuantity as well as the orders. An empty function is skipped, since
    // calling one would throw.
    if (duringDialog)
      duringDialog();
    return changeQuantity;
  }
  ChangeOrderDetailsResult RunChangeOrderDetails(DotOrder &) override {
    ++detailsRuns;
    return details;
  }
  DialogResult RunTransmitOrderEx(const NewOrderRequest &request) override {
    // Keeps a copy, so the test sees the request as it stood when the confirmation was asked,
    // whatever the caller does to it later.
    confirmed.push_back(request);
    return transmit;
  }

  CancelAllResult cancelAll;
  int cancelAllRuns = 0;
  ChangeQuantityResult changeQuantity;
  int changeQuantityRuns = 0;
  // Runs while the quantity dialog is open (the loop may change orders).
  std::function<void()> duringDialog;
  ChangeOrderDetailsResult details;
  int detailsRuns = 0;
  // Starts with 1, whereas the other results in this class keep the defaults of their own types.
  DialogResult transmit{1};
  std::vector<NewOrderRequest> confirmed;
};

// Most actions append a short text to the single list calls, so a test can check their order
// across different verbs as well as their presence. Questions are answered from fields and leave
// no trace. No action changes the selection, the flags or any order.
class FakeOrderBlotter : public OrderBlotter {
public:
  BlotterSelection GetSelection() override { return selection; }
  void CancelSelectedOrders() override { calls.push_back("cancel"); }
  void ChangePriceOnSelectedOrders() override { calls.push_back("price"); }
  void ChangeQuantityOnSelectedOrders() override { calls.push_back("quantity"); }
  void ChangeOrderDetailsOnSelectedOrders() override { calls.push_back("details"); }
  void CopySelectedOrderToPnc() override { calls.push_back("copy"); }
  void CrossSelectedParentOrders() override { calls.push_back("cross"); }
  // Stepping by 5 with confirm gives "step 5 confirm"; stepping by -1 without it gives "step -1".
  void StepPriceOnSelectedOrders(int cents, bool confirm) override {
    calls.push_back("step " + std::to_string(cents) + (confirm ? " confirm" : ""));
  }
  void HitTheBid(bool confirm) override { calls.push_back(std::string("bid") + (confirm ? " confirm" : "")); }
  void JoinTheOffer(bool confirm) override { calls.push_back(std::string("offer") + (confirm ? " confirm" : "")); }
  void RedrawRow(DotOrder &) override { calls.push_back("redraw"); }
  void ShowChangePrice(DotOrder &) override { calls.push_back("show price"); }
  // Counted apart from calls, so a new row can't be placed in sequence with the recorded verbs.
  void AddOrder(DotOrder &) override { ++rowsAdded; }

  // The document's menu verbs: each recorded as its name, with " set N"
  // when a set of N orders stood in for the selection.
  OrderSet GetSelectedOrders() const override { return selectedOrders; }
  // Replaces what the caller's set held instead of adding to it, and returns the size of the new
  // content.
  int GetOrdersOfSelectedLists(std::set<DotOrder *> &orders) override {
    orders = listOrders;
    return static_cast<int>(orders.size());
  }
  // This answer and those beside it come straight from flags, not from the orders selected:
  // allOpen can be true with nothing selected, and a test must keep the flags consistent itself.
  bool IsSelectionAllOpen() override { return flags.allOpen; }
  bool IsSelectionAllExecuted() override { return flags.allExecuted; }
  bool IsSelectionAllParent() override { return flags.allParent; }
  bool IsSelectionAllManual() override { return flags.allManual; }
  bool IsSelectionAllShortSale() override { return flags.allShortSale; }
  bool IsSelectionAllInChain() override { return flags.allInChain; }
  // The set passed in is ignored here and in the next two questions, so one flag answers for both
  // a given set and the selection.
  bool CanApplyStrategy(const OrderSet *) override { return flags.strategyReady; }
  bool AllOrdersHaveStrategy(const OrderSet *) override { return flags.haveStrategy; }
  bool AllStrategiesRunning(const OrderSet *) override { return flags.strategiesRunning; }
  void SetStateOfStrategyOnSelectedOrders(bool run, const OrderSet *orders) override {
    Record(std::string("state ") + (run ? "1" : "0"), orders);
  }
  void RemoveStrategyFromSelectedOrders(bool cancelOpenOrders, const OrderSet *orders) override {
    Record(std::string("remove ") + (cancelOpenOrders ? "cancel" : "keep"), orders);
  }
  void ResetStrategyOnSelectedOrders(bool markComplete, const OrderSet *orders) override {
    Record(std::string("reset ") + (markComplete ? "done" : "open"), orders);
  }
  // Leaves two traces: the full arguments in applied and a short line in calls, such as "apply 1
  // set 3" for a running strategy on three orders. Each call adds one entry to applied, so its
  // entries follow the order of the "apply" lines.
  void ApplyStrategyToSelectedOrders(StrategyTemplate *strategyTemplate, bool run, const OrderSet *orders,
                                     const std::string *driver, int32_t partialQuantity,
                                     int32_t partialPercent) override {
    // A null driver is stored as empty text, so applied can't tell it from a driver that was given
    // but empty. The template pointer is stored as it is and not owned.
    applied.push_back({strategyTemplate, run, driver ? *driver : "", partialQuantity, partialPercent});
    Record(std::string("apply ") + (run ? "1" : "0"), orders);
  }
  void AdjustStrategyOnSelectedOrders(const OrderSet *orders) override { Record("adjust", orders); }
  // The last argument is dropped; a test can't check it through calls.
  void SendManualSlaveOnSelectedOrders(bool onTheStreet, const OrderSet *orders, int) override {
    Record(std::string("manual child ") + (onTheStreet ? "1" : "0"), orders);
  }
  void ShowStrategyAnalysis() override { calls.push_back("analysis"); }
  void ShowStrategyCommentary() override { calls.push_back("commentary"); }
  void ChangeCustomerOnSelectedOrders(const OrderSet *orders, void *) override { Record("change customer", orders); }
  void AllocateSelectedOrders() override { calls.push_back("allocate"); }
  void FillSelectedOrdersOnTheStreet() override { calls.push_back("street fill"); }
  void BustSelectedOrdersOnTheStreet() override { calls.push_back("street bust"); }
  void ShowSelectedOrderDetails() override { calls.push_back("details window"); }
  void ShowCancelReplaceChain() override { calls.push_back("chain"); }
  void ApplyShortLocateCodeToSelectedOrders() override { calls.push_back("locate"); }
  void MarkSelectedOrders() override { calls.push_back("mark"); }
  void MoveSelectedOrders() override { calls.push_back("move"); }
  void LaunchPointNClickForSelection() override { calls.push_back("pnc"); }
  void LaunchOptionPointNClickLiteForSelection() override { calls.push_back("option pnc lite"); }
  void LaunchStockOrderBarForSelection() override { calls.push_back("order bar"); }
  void MakeSpreadOfSelectedOrders() override { calls.push_back("spread"); }
  void ClearFilters() override { calls.push_back("clear filters"); }
  std::string GetFilterText() const override { return filterText; }
  // The quotes keep an empty filter visible, as "restore filter ''". filterText is left alone, so
  // GetFilterText goes on giving the test's value.
  void RestoreFilterText(const std::string &text) override { calls.push_back("restore filter '" + text + "'"); }
  void OnSortOrders() override { calls.push_back("sort"); }
  std::string GetSelectedItemsText() override { return selectedText; }
  std::string GetShownOrdersText() override { return shownText; }
  int32_t GetItemCount() override { return itemCount; }
  void Invalidate(bool erase) override { calls.push_back(erase ? "invalidate erase" : "invalidate"); }

  struct Flags {
    bool allOpen = false;
    bool allExecuted = false;
    bool allParent = false;
    bool allManual = false;
    bool allShortSale = false;
    bool allInChain = false;
    bool strategyReady = false;
    bool haveStrategy = false;
    bool strategiesRunning = false;
  };
  struct Applied {
    StrategyTemplate *strategyTemplate = nullptr;
    bool run = false;
    std::string driver; // empty: none
    int32_t partialQuantity = 0;
    int32_t partialPercent = 0;
  };

  BlotterSelection selection;
  std::vector<std::string> calls;
  int rowsAdded = 0;
  Flags flags;
  OrderSet selectedOrders;
  std::set<DotOrder *> listOrders;
  std::vector<Applied> applied;
  std::string filterText;
  std::string selectedText;
  std::string shownText;
  int32_t itemCount = 0;

private:
  // A null pointer means the selection and adds nothing. An empty set is still a set: "adjust"
  // gives "adjust set 0", against plain "adjust" for null.
  void Record(const std::string &call, const OrderSet *orders) {
    calls.push_back(orders ? call + " set " + std::to_string(orders->size()) : call);
  }
};

// Spreads are found by group id alone; the first two arguments of the lookup are ignored, so a
// test can't tell apart two spreads that share a group id.
class FakeSpreadBook : public SpreadBook {
public:
  std::optional<SpreadFacts> FindSpread(const std::string &, const std::string &, const std::string &groupId) override {
    const auto found = spreads.find(groupId);
    if (found == spreads.end())
      return std::nullopt;
    return found->second;
  }
  // The spread stays in the map, so it is still found after its legs were cancelled.
  void CancelLegs(const std::string &key) override { legsCancelled.push_back(key); }

  std::map<std::string, SpreadFacts> spreads; // by group id
  std::vector<std::string> legsCancelled;
};

class FakeCrossBook : public CrossBook {
public:
  std::optional<std::string> FindCross(const std::string &, const std::string &groupId) override {
    if (!crosses.count(groupId))
      return std::nullopt;
    // The key is built from the group id: group "CAAAB" gives "X_CAAAB". That is the text to
    // expect in cancelled if the caller passes the key on unchanged.
    return "X_" + groupId;
  }
  // Records the key and drops the flag. The group stays in crosses, so a later lookup still
  // succeeds.
  void CancelCross(const std::string &key, bool) override { cancelled.push_back(key); }
  // Gives nothing for every key, even one that FindCross has just returned.
  std::optional<CrossRowFacts> GetCrossFacts(const std::string &) override { return std::nullopt; }

  std::set<std::string> crosses; // group ids
  std::vector<std::string> cancelled;
};

class FakeHotKeyTable : public HotKeyTable {
public:
  // Returns a copy of the entry, so the caller can't change the table through it. A missing name
  // gives nothing, not an empty order.
  std::optional<HotKeyOrder> FindHotKey(const std::string &name) const override {
    const auto found = keys.find(name);
    if (found == keys.end())
      return std::nullopt;
    return found->second;
  }
  bool IsKnownStrategyTemplate(const std::string &name) const override { return templates.count(name) != 0; }

  std::map<std::string, HotKeyOrder> keys;
  std::set<std::string> templates;
};

class FakeRouteBoxes : public RouteBoxes {
public:
  // Repeated routes are kept, so a route added twice shows up twice.
  void AddRoute(const std::string &route) override { added.push_back(route); }
  void ReloadSprayRoutes() override { ++sprayReloads; }

  std::vector<std::string> added;
  int sprayReloads = 0;
};

} // namespace qel
