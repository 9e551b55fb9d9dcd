#pragma once
// The customer P/L windows' order and link desks: the close-out list filed
// among the day's order lists and sent from the List Analysis window with
// its child orders, the tickets by kind through the window port, the stop
// dialogs with the conditional-order manager behind them, the allocation
// and the exercise through their modules, and the trading, risk and account
// windows a row leads to.
#include <memory>
#include <string>

#include "app/positions/windows/CustomerPLOrderViews.h"

namespace qel {

class AccountChecks;
class ApplierRole;
class AreaWindows;
class CPMAReport;
class CloseoutListsSource;
class ConditionalOrderManager;
class CurrentSecurityChoice;
class CustomerPLOpening;
class CustomerPositionCollection;
class FoundationHost;
class LogonBranchSource;
class OptionExerciseRequests;
class PMAReportServices;
class PointNClickOpening;
class WindowAllocation;
struct DocumentSettings;
struct TraderRights;

class CustomerPLOrdersStation final : public CustomerPLOrderDesk, public CustomerPLLinkDesk {
public:
  // What the desks read and start; the pointers may be null (the station
  // lacks that module: the row's action logs and does nothing, or opens its
  // kind by the symbol).
  struct Roles {
    AreaWindows &windows;
    FoundationHost &foundation;
    ApplierRole &customers;
    const DocumentSettings &settings;
    const TraderRights *rights = nullptr;
    LogonBranchSource *logon = nullptr;
    CloseoutListsSource *closeoutLists = nullptr;
    ConditionalOrderManager *conditionalOrders = nullptr;
    WindowAllocation *allocation = nullptr;
    OptionExerciseRequests *exercises = nullptr;
    CurrentSecurityChoice *currentSecurity = nullptr;
    PointNClickOpening *pointNClick = nullptr;
    CustomerPLOpening *opener = nullptr;
    PMAReportServices *riskServices = nullptr;
    CustomerPositionCollection *positions = nullptr;
  };
  explicit CustomerPLOrdersStation(Roles roles);
  ~CustomerPLOrdersStation() override;
  CustomerPLOrdersStation(const CustomerPLOrdersStation &) = delete;
  CustomerPLOrdersStation &operator=(const CustomerPLOrdersStation &) = delete;

  // The last QEL risk report made (its window comes with the risk windows).
  CPMAReport *LastRiskReport() const { return m_report.get(); }

  // CustomerPLOrderDesk
  std::string DefaultCustomer() override;
  std::string DefaultOptionCustomer() override;
  std::string LogonBranch() override;
  std::string Branch() override;
  bool CenterForCloseout() override;
  bool FileCloseoutList(const CustomerPLCloseoutList &list) override;
  void OpenStockOrderBar(const CustomerPLCloseout &closeout) override;
  CustomerPLOptionTicket OpenOptionTicket(const CustomerPLCloseout &closeout) override;
  bool RunStopDialog(const CustomerPLStopFill &fill, plat::WindowId parent) override;
  void AllocateFromWindow(const std::string &branch, const std::string &side, const std::string &symbol) override;
  void ExerciseOptions(const std::string &account, const std::string &symbol, int32_t quantity,
                       plat::WindowId parent) override;
  // CustomerPLLinkDesk
  void SetCurrentSecurity(const std::string &symbol) override;
  void OpenStockPointNClick(const std::string &symbol, const std::string &account) override;
  void OpenOptionPointNClick(const std::string &underlying, const std::string &series, bool reuse,
                             const std::string &account) override;
  void ShowInOptionPointNClickLite(const std::string &symbol, const std::string &account) override;
  void OpenFxTrade(const std::string &pair, const std::string &account) override;
  void OpenAccountWindow(const std::string &account) override;
  bool ExerciseEnabled() override;
  bool IsInHouseCustomer(const std::string &account) override;
  bool MayTradeOptions() override;
  void OpenQelRiskAnalysis(const CustomerPLRiskRequest &request) override;
  void OpenTarv6RiskAnalysis(const std::string &account) override;

private:
  Roles m_roles;
  std::unique_ptr<CPMAReport> m_report;
};

} // namespace qel
