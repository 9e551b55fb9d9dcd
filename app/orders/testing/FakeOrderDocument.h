#pragma once
// A document for tests of orders and their collections. FakeOrderHost records
// what the orders tell it, answers the account questions from sets the test
// fills, carries a securities collection and the parent-order answers, and
// is the foundation's document too. FakeOrderDocument is such a host that is
// the active document for its scope.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/testing/FakeFoundationHost.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/OptionExpiryDay.h"
#include "app/orders/OrderHost.h"
#include "app/orders/ParentOrderAccess.h"

namespace qel {

class FakeOrderHooks {
public:
  struct Change {
    DotOrder *order;
    int32_t change;
  };
  struct Move {
    DotOrder *order;
    std::string account;
    bool replacing;
  };

  std::vector<Change> quantityChanges;
  std::vector<Change> cancelledChanges;
  std::vector<Move> moves;
  std::set<std::string> executionOnlyBranches;
  std::set<std::string> knownAccounts;
};

class FakeOrderHost : public FakeFoundationHost, public OrderHost {
public:
  FakeOrderHost() { SetSecurities(std::make_unique<FakeSecurities>()); }

  void OnOrderQuantityChange(DotOrder *order, int32_t change) override {
    if (order)
      hooks->quantityChanges.push_back({order, change});
  }
  void OnOrderCancelledChange(DotOrder *order, int32_t change) override {
    if (order)
      hooks->cancelledChanges.push_back({order, change});
  }
  bool IsExecutionOnlyAccount(const std::string &orderBranch) const override {
    return hooks->executionOnlyBranches.count(orderBranch) != 0;
  }
  void MoveOrderExposure(DotOrder *order, const std::string &account, bool replacing) override {
    if (order)
      hooks->moves.push_back({order, account, replacing});
  }
  bool IsKnownAccount(const std::string &account) const override { return hooks->knownAccounts.count(account) != 0; }
  Securities *GetSecurities() override { return m_ownedSecurities.get(); }
  bool UsesPlainPrices() const override { return true; }
  bool IsKnownFxPair(const std::string &text) const override { return FakeFoundationHost::IsKnownFxPair(text); }
  void FillOptionExpiryDay(OrderData *order, dov::ZovevOrder *record, dov::ZovevAdmin *admin,
                           dov::ZovevReport *report) override {
    qel::FillOptionExpiryDay(GetSecurities(), order, record, admin, report);
  }
  ParentOrderAccess *GetParentOrderAccess() override { return parentAccess; }

  // Replaces the securities collection the host carries.
  void SetSecurities(std::unique_ptr<FakeSecurities> replacement) {
    securities = replacement.get();
    m_ownedSecurities = std::move(replacement);
  }

  FakeOrderHooks *hooks = &m_ownedHooks;
  FakeSecurities *securities = nullptr;
  ParentOrderAccess *parentAccess = nullptr; // not owned

private:
  FakeOrderHooks m_ownedHooks;
  std::unique_ptr<FakeSecurities> m_ownedSecurities;
};

class FakeOrderDocument : public FakeOrderHost {
public:
  FakeOrderDocument() : m_scoped(this) {}

private:
  ScopedDocHost m_scoped;
};

// Parent orders' totals and children's parent records, as the test sets
// them; installed in the document for its scope.
class FakeParentOrders : public ParentOrderAccess {
public:
  struct Totals {
    int32_t executed = 0;
    double executedValue = 0;
    int32_t cancelled = 0;
    int32_t total = 0;
    int32_t openIntraday = 0;
  };

  explicit FakeParentOrders(FakeOrderHost &host) : m_host(host) { m_host.parentAccess = this; }
  ~FakeParentOrders() override { m_host.parentAccess = nullptr; }
  FakeParentOrders(const FakeParentOrders &) = delete;
  FakeParentOrders &operator=(const FakeParentOrders &) = delete;

  int32_t GetExecutedQuantity(const MasterOrder &p) override { return totals[&p].executed; }
  double GetExecutedValue(const MasterOrder &p) override { return totals[&p].executedValue; }
  int32_t GetCancelledQuantity(const MasterOrder &p) override { return totals[&p].cancelled; }
  int32_t GetTotalQuantity(const MasterOrder &p) override { return totals[&p].total; }
  int32_t GetOpenQuantityIntraday(const MasterOrder &p) override { return totals[&p].openIntraday; }
  OrderData *GetParentOrderData(const SlaveOrder &child) override {
    auto it = parents.find(&child);
    return it == parents.end() ? nullptr : it->second;
  }

  std::map<const MasterOrder *, Totals> totals;
  std::map<const SlaveOrder *, OrderData *> parents;

private:
  FakeOrderHost &m_host;
};

} // namespace qel
