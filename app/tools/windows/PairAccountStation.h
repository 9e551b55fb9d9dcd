#pragma once
// "Change Customer for Pair" over the pairs module's day: the chooser lists
// the day's pairs with the blotter's current pair first, and after the
// router heard of the change each of the pair's orders moves through the
// blotter's change of customer. It is the document's change-pair-account
// slot.
#include "app/ui/context/CommandWindows.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class BlotterOperations;
class BranchOwnership;
class CurrentPairChoice;
class CustomerDialogView;
class PairEngineSource;
struct TraderRights;

class PairAccountStation final : public ArbChangeCustWindow {
public:
  struct Roles {
    PairEngineSource &pairs;
    BranchOwnership &branches;
    const TraderRights &rights;
    // The blotter's current pair and its change of customer; null: none
    // preselected, nothing moved.
    CurrentPairChoice *current = nullptr;
    BlotterOperations *blotter = nullptr;
  };
  // customers: the account rules of the change-customer dialogs (null: the
  // chooser does not open); owner: the main window the boxes are modal over.
  PairAccountStation(plat::WindowServices &services, Roles roles, CustomerDialogView *customers, plat::WindowId owner)
      : m_services(services), m_roles(roles), m_customers(customers), m_owner(owner) {}

  PairCustomerChoice RunArbChangeCust() override;
  void ChangePairAccount(const PairCustomerChoice &choice) override;

private:
  plat::WindowServices &m_services;
  Roles m_roles;
  CustomerDialogView *m_customers;
  plat::WindowId m_owner;
};

} // namespace qel
