#pragma once
// The allocation dialogs of the blotter's allocate action: the chooser and
// the allocate-orders dialog of the two slots of BlotterActionDialogs, their
// views answered from the document's roles (the main order collection, the
// trader's customers and branches, the allocation store's account groups,
// the settings rows below); the chosen orders are handed back as the
// collection's orders, found again by key.
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/tools/windows/AllocateOrdersViews.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class AllocationStoreSource;
class BranchOwnership;
class CAllocations;
class CustomerTradingRights;
class DotOrderCollection;
class OrderAppliers;
class StationFactsRole;

// The document's roles the allocation dialogs read.
struct AllocateOrdersRoles {
  StationFactsRole &station;
  BranchOwnership &branches;
  // Whose accounts the trader may trade.
  CustomerTradingRights &trading;
  OrderAppliers &appliers;
  DotOrderCollection &mainOrders;
  // The allocation store (account groups); null: none.
  AllocationStoreSource *allocations = nullptr;
};

class AllocateOrdersDialogs final : public AllocateOrdersView, public AllocationOrderSource, public ChooseAllocateView {
public:
  // customers: the change-customer dialogs' view of the trader's accounts
  // (not owned); owner: the window the dialogs are modal over.
  AllocateOrdersDialogs(plat::WindowServices &services, const AllocateOrdersRoles &roles, plat::WindowId owner,
                        CustomerDialogView &customers)
      : m_services(services), m_roles(roles), m_owner(owner), m_customers(customers) {}

  // Fills the chooser and allocate slots.
  void Fill(BlotterActionDialogs &dialogs);
  std::optional<ChooseAllocateResult> RunChooseAllocate(const ChooseAllocateRequest &request);
  std::optional<AllocateOrdersResult> RunAllocateOrders(const ChooseAllocateResult &choice);

  // CustomerDialogView
  std::vector<std::string> CustomerAccounts() const override { return m_customers.CustomerAccounts(); }
  bool IsMyCustomer(const std::string &account) override { return m_customers.IsMyCustomer(account); }
  bool AllocationAll() const override { return m_customers.AllocationAll(); }
  std::string TraderId() const override { return m_customers.TraderId(); }
  bool MayChangeCommission() const override { return m_customers.MayChangeCommission(); }
  bool ShowExtraCustomerField() const override { return m_customers.ShowExtraCustomerField(); }
  std::string ExtraCustomerLabel() const override { return m_customers.ExtraCustomerLabel(); }
  std::string DefaultCustomer() const override { return m_customers.DefaultCustomer(); }
  // AllocateOrdersView
  AllocationOrderSource &Orders() override { return *this; }
  bool IsMyBranch(const std::string &branch) override;
  bool IsHouseDeskBranch() override;
  // The company ("CC") of the account's customer record, made when missing
  // as the blotter's customer change makes it; none for an empty account.
  std::optional<std::string> CustomerCompany(const std::string &account) override;
  AllocateOrdersSettings Settings() override;
  void WriteAllowAcrossStreet(bool on) override;
  // AllocationOrderSource
  std::vector<AllocationOrderFacts> DayOrders() override;
  std::optional<std::vector<std::string>> ExecutedChildKeys(const std::string &key) override;
  bool IsMasterAccount(const std::string &account) override;
  std::vector<std::string> SubAccounts(const std::string &group) override;
  // ChooseAllocateView
  bool CanTradeAccount(const std::string &account) override;
  std::optional<std::string> RunOptionSymbolEntry(plat::WindowId parent) override;

private:
  // The document's allocation store; null before it is made.
  CAllocations *Store();

  plat::WindowServices &m_services;
  const AllocateOrdersRoles m_roles;
  const plat::WindowId m_owner;
  CustomerDialogView &m_customers;
};

} // namespace qel
