/*
 * Stands in for the live document around order tests by hooking itself into two process-wide
 * access points. FakeOrderDocument hands a hooks object and a securities object to a real CBarDoc,
 * keeps raw pointers to both so a test can fill and read them, and registers that document as the
 * active one until it is destroyed. Calls from orders then land in FakeOrderHooks as recorded
 * changes and moves. FakeParentOrders does the same for parent totals, answering by the address of
 * the order asked about.
 */
#pragma once
// A document for tests of orders and their collections: it records what the
// orders tell it, answers the account questions from sets the test fills,
// carries a securities collection, and is the active document for its
// scope. Parent-order answers come from FakeParentOrders once installed.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/OrderDocumentHooks.h"
#include "app/foundation/DocAccess.h"
#include "app/marketdata/FakeSecurities.h"
#include "app/orders/ParentOrderAccess.h"

class FakeOrderHooks : public OrderDocumentHooks {
 public:
  struct Change {
    DotOrder* order;
    int32_t change;
  };
  struct Move {
    DotOrder* order;
    std::string account;
    bool replacing;
  };

  void OnOrderQuantityChange(DotOrder& order, int32_t change) override { quantityChanges.push_back({&order, change}); }
  void OnOrderCancelledChange(DotOrder& order, int32_t change) override {
    cancelledChanges.push_back({&order, change});
  }
  // A branch or account the test has not inserted answers false, so both sets start out as "none".
  bool IsExecutionOnlyAccount(const std::string& branch) override { return executionOnlyBranches.count(branch) != 0; }
  void MoveOrderExposure(DotOrder& order, const std::string& account, bool replacing) override {
    moves.push_back({&order, account, replacing});
  }
  bool IsKnownAccount(const std::string& account) override { return knownAccounts.count(account) != 0; }

  std::vector<Change> quantityChanges;
  std::vector<Change> cancelledChanges;
  std::vector<Move> moves;
  std::set<std::string> executionOnlyBranches;
  std::set<std::string> knownAccounts;
};

class FakeOrderDocument {
 public:
  FakeOrderDocument() {
    auto owned_hooks = std::make_unique<FakeOrderHooks>();
    // The raw pointer is taken before the move, since owned_hooks is null afterwards; doc owns the
    // object.
    hooks = owned_hooks.get();
    doc.m_orderHooks = std::move(owned_hooks);
    auto owned_securities = std::make_unique<FakeSecurities>();
    securities = owned_securities.get();
    doc.m_securities = std::move(owned_securities);
    ResetBarDocCache();
    // The source captures this, so the object must stay at its address; that is why copying is
    // deleted below.
    SetActiveDocumentSource([this] { return &doc; });
  }
  ~FakeOrderDocument() {
    // Runs before the members are destroyed, so the source is withdrawn while doc still exists.
    SetActiveDocumentSource(nullptr);
    ResetBarDocCache();
  }
  FakeOrderDocument(const FakeOrderDocument&) = delete;
  FakeOrderDocument& operator=(const FakeOrderDocument&) = delete;

  CBarDoc doc;
  FakeOrderHooks* hooks = nullptr;
  FakeSecurities* securities = nullptr;
};

// Parent orders' totals and children's parent records, as the test sets them;
// installed for its scope.
class FakeParentOrders : public ParentOrderAccess {
 public:
  struct Totals {
    int32_t executed = 0;
    double executedValue = 0;
    int32_t cancelled = 0;
    int32_t total = 0;
    int32_t openIntraday = 0;
  };

  FakeParentOrders() { SetParentOrderAccess(this); }
  // Installs null rather than an earlier access object, so nested instances do not restore each
  // other.
  ~FakeParentOrders() override { SetParentOrderAccess(nullptr); }

  // Indexing a map adds a zeroed entry for an unknown parent, so these getters answer 0 and may
  // grow totals.
  int32_t GetExecutedQuantity(const MasterOrder& p) override { return totals[&p].executed; }
  double GetExecutedValue(const MasterOrder& p) override { return totals[&p].executedValue; }
  int32_t GetCancelledQuantity(const MasterOrder& p) override { return totals[&p].cancelled; }
  int32_t GetTotalQuantity(const MasterOrder& p) override { return totals[&p].total; }
  int32_t GetOpenQuantityIntraday(const MasterOrder& p) override { return totals[&p].openIntraday; }
  OrderData* GetParentOrderData(const SlaveOrder& child) override {
    auto it = parents.find(&child);
    return it == parents.end() ? nullptr : it->second;
  }

  std::map<const MasterOrder*, Totals> totals;
  std::map<const SlaveOrder*, OrderData*> parents;
};
