#pragma once
// The cash balances and margin requirements windows each customer P/L window
// keeps for itself: made on the first "Cash Bal Details" or "Calc Reg-T",
// shown again on the next, refreshed with the P/L window's selection and
// rebuilds, and destroyed with it. Their close buttons only hide them.
#include <map>
#include <memory>

#include "app/positions/windows/CustomerPLOrderViews.h"

namespace plat {
class WindowServices;
}

namespace qel {

class CCustomerPL2;
class CMarginRequirementsDlg;
class CMoneyBalancesDlg;
class CustomerPLStation;
class CustomerPosition;
class MarginRequirementsView;
class MoneyBalancesView;

class CustomerPLOwnedDialogs final : public CustomerPLOwnedWindows {
public:
  CustomerPLOwnedDialogs(plat::WindowServices &services, MoneyBalancesView &balances, MarginRequirementsView &margin,
                         CustomerPLStation &station);
  ~CustomerPLOwnedDialogs() override;
  CustomerPLOwnedDialogs(const CustomerPLOwnedDialogs &) = delete;
  CustomerPLOwnedDialogs &operator=(const CustomerPLOwnedDialogs &) = delete;

  void ShowCashBalances(CCustomerPL2 &owner) override;
  void RefreshCashBalances(CCustomerPL2 &owner) override;
  void RefreshMarginRequirements(CCustomerPL2 &owner) override;
  void CalcRegT(CCustomerPL2 &owner) override;
  void AfterRebuild(CCustomerPL2 &owner) override;
  void ForgetOwner(CCustomerPL2 &owner) override;

  // The owner's windows, null until made.
  CMoneyBalancesDlg *CashBalances(const CCustomerPL2 &owner) const;
  CMarginRequirementsDlg *MarginRequirements(const CCustomerPL2 &owner) const;

private:
  struct Owned {
    std::unique_ptr<CMoneyBalancesDlg> cash;
    std::unique_ptr<CMarginRequirementsDlg> margin;
  };
  // The single account's position (null without one), else the group's.
  const CustomerPosition *OwnerPosition(const CCustomerPL2 &owner) const;
  void FillCashBalances(CCustomerPL2 &owner, CMoneyBalancesDlg &cash);
  const Owned *Find(const CCustomerPL2 &owner) const;
  // Destroys the surfaces of an owner's windows.
  static void Destroy(Owned &owned);

  plat::WindowServices &m_services;
  MoneyBalancesView &m_balances;
  MarginRequirementsView &m_margin;
  CustomerPLStation &m_station;
  std::map<const CCustomerPL2 *, Owned> m_owned;
};

} // namespace qel
