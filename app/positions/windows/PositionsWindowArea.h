#pragma once
// The positions' window area: the P/L, account and risk windows' kinds, and
// the views they read, built from the roles of the document's modules at
// connect (the account detail's station, the risk-analysis windows' station,
// the risk charts' opener, the cash balances' and margin windows' station,
// the customer P/L windows' station with their open list, their commands,
// credit figures, order and link desks and own cash and margin windows, the
// flexible P/L window's
// station, the option position analytics windows' views and their open
// list). While connected its P/L windows take the position notices, the
// appliers' refreshes, the allocations' refresh and the base currency.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class AccountDetailStation;
class CustomerPLCommandsStation;
class CustomerPLOrdersStation;
class CustomerPLOwnedDialogs;
class CustomerPLRefreshSlot;
class CustomerPLWindowsStation;
class FlexPLStation;
class OptionAnalyticsViews;
class OptionCalculatorWindows;
class OptionExerciseDesk;
class PLDialogsStation;
class PositionWindowSlots;
class RiskAnalysisStation;
class RiskChartsOpener;

class PositionsWindowArea final : public WindowArea {
public:
  PositionsWindowArea();
  ~PositionsWindowArea() override;

  const char *Name() const override { return "Positions"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The risk-analysis and account detail windows read their stations to
  // their end: they close first. The P/L windows stop hearing of the
  // positions and close, then their own cash and margin windows.
  void Close() override;

private:
  // The customer and flexible P/L windows' stations and what they fill.
  void ConnectProfitLoss(WindowAreaContext &context);

  AreaWindows *m_windows = nullptr;
  PositionWindowSlots *m_positionSlots = nullptr;
  CustomerPLRefreshSlot *m_plRefresh = nullptr;
  std::unique_ptr<AccountDetailStation> m_accountDetail;
  std::unique_ptr<RiskAnalysisStation> m_riskAnalysis;
  std::unique_ptr<RiskChartsOpener> m_riskCharts;
  std::unique_ptr<OptionExerciseDesk> m_exercise;
  // The open option calculators, by opener.
  std::unique_ptr<OptionCalculatorWindows> m_calculators;
  std::unique_ptr<PLDialogsStation> m_plDialogs;
  std::unique_ptr<CustomerPLCommandsStation> m_customerPLCommands;
  std::unique_ptr<OptionAnalyticsViews> m_optionAnalytics;
  // The customer P/L windows tell the flexible one of fills; the P/L
  // windows' own dialogs read both the P/L and the cash and margin stations.
  std::unique_ptr<FlexPLStation> m_flexPL;
  std::unique_ptr<CustomerPLWindowsStation> m_customerPL;
  std::unique_ptr<CustomerPLOwnedDialogs> m_customerPLOwned;
  // The P/L windows' rows' order and link desks; they outlive the windows.
  std::unique_ptr<CustomerPLOrdersStation> m_customerPLOrders;
};

// The positions' windows folder's kinds, each registration function once.
void RegisterPositionsWindows(WindowKinds &kinds);

} // namespace qel
