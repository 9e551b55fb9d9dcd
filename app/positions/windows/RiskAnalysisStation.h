#pragma once
// What the risk-analysis windows and their customer chooser read of the
// station, answered from the roles of the document's modules: the option
// positions module's report services, the positions, the trader's accounts
// and groups, the windows' settings rows, and the launch of the option
// position analytics window through the window port.
#include <functional>
#include <string>
#include <vector>

#include "app/positions/windows/RiskReportDlg.h"

namespace qel {

class AccountChecks;
class AreaWindows;

class RiskAnalysisStation final : public RiskAnalysisView {
public:
  // The roles read besides the trader's accounts; each may be null.
  struct Sources {
    PMAReportServices *riskServices = nullptr;
    CustomerPositionCollection *positions = nullptr;
  };
  using Launch = std::function<RiskAnalyticsLaunch(const std::string &underlying, const std::string &customer)>;

  RiskAnalysisStation(const AccountChecks &accounts, AreaWindows &windows, Sources sources);

  // How the analytics window is opened; by default its kind with the
  // customer as the argument (code 2: the limit of open windows).
  void SetLaunch(Launch launch) { m_launch = std::move(launch); }

  PMAReportServices *RiskServices() override { return m_sources.riskServices; }
  CustomerPositionCollection *RiskPositions() override { return m_sources.positions; }
  bool ShowGridlines() override;
  int RefreshIntervalSeconds() override;
  RiskAnalyticsLaunch LaunchOptionAnalytics(const std::string &underlying, const std::string &customer) override;
  std::vector<std::string> RiskCandidateAccounts() override;
  std::vector<std::string> RiskCandidateGroups() override;
  void ForgetRiskCustomerList() override;

private:
  bool IsTradersAccount(const std::string &account);

  const AccountChecks &m_accounts;
  AreaWindows &m_windows;
  Sources m_sources;
  Launch m_launch;
};

} // namespace qel
