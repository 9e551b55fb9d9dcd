#pragma once
// The positions' window area: the P/L, account and risk windows' kinds, and
// the views they read, built from the roles of the document's modules at
// connect (the account detail's station, the risk-analysis windows' station,
// the risk charts' opener, the cash balances' and margin windows' station,
// the customer P/L windows' commands and credit figures, the option
// position analytics windows' views and their open list). The views the frame still builds for the
// customer P/L windows are the station's own needs here.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class AccountDetailStation;
class CustomerPLCommandsStation;
class OptionAnalyticsViews;
class PLDialogsStation;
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
  // their end: they close first.
  void Close() override;

private:
  AreaWindows *m_windows = nullptr;
  std::unique_ptr<AccountDetailStation> m_accountDetail;
  std::unique_ptr<RiskAnalysisStation> m_riskAnalysis;
  std::unique_ptr<RiskChartsOpener> m_riskCharts;
  std::unique_ptr<PLDialogsStation> m_plDialogs;
  std::unique_ptr<CustomerPLCommandsStation> m_customerPLCommands;
  std::unique_ptr<OptionAnalyticsViews> m_optionAnalytics;
};

// The positions' windows folder's kinds, each registration function once.
void RegisterPositionsWindows(WindowKinds &kinds);

} // namespace qel
