/*
 * Keeps up to two dialogs for each P/L window in a map keyed by the window's address, makes each
 * on first demand and reuses it afterwards. The show paths create entries; the refresh paths touch
 * only dialogs that exist. ForgetOwner must run before a P/L window is deleted, or a later window
 * at the same address would inherit its dialogs.
 */
#include "app/positions/windows/CustomerPLOwnedDialogs.h"

#include <string>

#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/MarginRequirementsDlg.h"
#include "app/positions/windows/MoneyBalancesDlg.h"
#include "libdov/text/NumberText.h"

namespace qel {

CustomerPLOwnedDialogs::CustomerPLOwnedDialogs(plat::WindowServices &services, MoneyBalancesView &balances,
                                               MarginRequirementsView &margin, CustomerPLStation &station)
    : m_services(services), m_balances(balances), m_margin(margin), m_station(station) {}

// Covers owners that were never forgotten; the dialog objects themselves go with the map.
CustomerPLOwnedDialogs::~CustomerPLOwnedDialogs() {
  for (auto &[owner, owned] : m_owned)
    Destroy(owned);
}

void CustomerPLOwnedDialogs::Destroy(Owned &owned) {
  if (owned.cash && owned.cash->HasSurface())
    owned.cash->DestroyWindow();
  if (owned.margin && owned.margin->HasSurface())
    owned.margin->DestroyWindow();
}

// Uses find, not operator[], so a mere query leaves no empty entry behind.
const CustomerPLOwnedDialogs::Owned *CustomerPLOwnedDialogs::Find(const CCustomerPL2 &owner) const {
  const auto found = m_owned.find(&owner);
  return found == m_owned.end() ? nullptr : &found->second;
}

CMoneyBalancesDlg *CustomerPLOwnedDialogs::CashBalances(const CCustomerPL2 &owner) const {
  const Owned *owned = Find(owner);
  return owned ? owned->cash.get() : nullptr;
}

CMarginRequirementsDlg *CustomerPLOwnedDialogs::MarginRequirements(const CCustomerPL2 &owner) const {
  const Owned *owned = Find(owner);
  return owned ? owned->margin.get() : nullptr;
}

// Null also results from several accounts without a group.
const CustomerPosition *CustomerPLOwnedDialogs::OwnerPosition(const CCustomerPL2 &owner) const {
  if (owner.Accounts().size() == 1) {
    CustomerPositionCollection *positions = m_station.PLPositions();
    return positions ? positions->FindCustomer(owner.Accounts().begin()->c_str()) : nullptr;
  }
  return owner.Group();
}

// The title is always set, but a selection of, say, three accounts without a group gets no
// position.
void CustomerPLOwnedDialogs::FillCashBalances(CCustomerPL2 &owner, CMoneyBalancesDlg &cash) {
  cash.Surface().SetTitle(owner.Selection() + CMoneyBalancesDlg::kTitleSuffix);
  if (owner.Accounts().size() == 1 || owner.Group())
    cash.SetPosition(OwnerPosition(owner), owner.DisplayType());
}

void CustomerPLOwnedDialogs::ShowCashBalances(CCustomerPL2 &owner) {
  // The reference stays valid because map nodes do not move.
  std::unique_ptr<CMoneyBalancesDlg> &cash = m_owned[&owner].cash;
  if (!cash) {
    auto made = std::make_unique<CMoneyBalancesDlg>(m_services, m_balances, owner.BaseCurrencyCode());
    // A failed Create leaves the slot empty, so the next request tries again.
    if (!made->Create(0))
      return;
    cash = std::move(made);
  }
  cash->ShowWindow(plat::kSwShow);
  FillCashBalances(owner, *cash);
}

// A hidden window can be skipped because ShowCashBalances fills it when it is next shown.
void CustomerPLOwnedDialogs::RefreshCashBalances(CCustomerPL2 &owner) {
  CMoneyBalancesDlg *cash = CashBalances(owner);
  if (!cash || !cash->HasSurface() || !cash->Surface().IsWindowVisible())
    return;
  cash->List().DeleteAllItems();
  FillCashBalances(owner, *cash);
}

// Reaches hidden windows too, and leaves the title alone.
void CustomerPLOwnedDialogs::AfterRebuild(CCustomerPL2 &owner) {
  CMoneyBalancesDlg *cash = CashBalances(owner);
  if (cash && cash->HasSurface())
    cash->SetPosition(OwnerPosition(owner), owner.DisplayType());
}

void CustomerPLOwnedDialogs::RefreshMarginRequirements(CCustomerPL2 &owner) {
  CMarginRequirementsDlg *margin = MarginRequirements(owner);
  if (!margin || !margin->HasSurface())
    return;
  margin->Surface().SetTitle(owner.Selection() + CMarginRequirementsDlg::kTitleSuffix);
  margin->ClearRows();
  // CalcRegT shows the window, so calling it for a hidden one would make it pop up.
  if (margin->Surface().IsWindowVisible())
    CalcRegT(owner);
}

void CustomerPLOwnedDialogs::CalcRegT(CCustomerPL2 &owner) {
  // Blanked first, so no early return below leaves an earlier selection's total standing.
  if (owner.HasSurface())
    owner.Surface().SetText(CCustomerPL2::kRegTValue, "");
  std::unique_ptr<CMarginRequirementsDlg> &margin = m_owned[&owner].margin;
  if (!margin) {
    auto made = std::make_unique<CMarginRequirementsDlg>(m_services, m_margin);
    if (!made->Create(0))
      return;
    margin = std::move(made);
  }
  margin->ShowWindow(plat::kSwShow);
  margin->Surface().SetTitle(owner.Selection() + CMarginRequirementsDlg::kTitleSuffix);
  // Only a single account is calculated; otherwise the window is just shown and titled.
  if (owner.Accounts().size() != 1)
    return;
  const double total = margin->Calculate(*owner.Accounts().begin());
  if (owner.HasSurface())
    owner.Surface().SetText(CCustomerPL2::kRegTValue, dov::FormatWholeNumber(total, true));
}

void CustomerPLOwnedDialogs::ForgetOwner(CCustomerPL2 &owner) {
  const auto found = m_owned.find(&owner);
  if (found == m_owned.end())
    return;
  // The entry is removed before the surfaces are destroyed, so a lookup for this owner during
  // DestroyWindow finds nothing.
  Owned owned = std::move(found->second);
  m_owned.erase(found);
  Destroy(owned);
}

} // namespace qel
