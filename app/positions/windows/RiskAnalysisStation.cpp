/*
 * Answers what the risk windows and their chooser ask, from settings rows, the positions and the
 * trader's account checks. Candidates are gathered from the default customers and the positions
 * and then cut down to the trader's own. The analytics launch goes through the area's windows
 * unless another launcher was set. The station keeps no copy of positions or settings, so each
 * call reads them anew.
 */
#include "app/positions/windows/RiskAnalysisStation.h"

#include <set>

#include "app/foundation/SettingsTable.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/OptionPositionAnalyticsDlg.h"
#include "app/positions/windows/RACustSelect.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr char kStationRiskAnalysisSource[] = "PMA";
// A period of 0 or less would spin the refresh; such a value is refused
// (logged) and the default taken.
constexpr NumberSettingRow kStationRiskRefreshRow =
    NumberRow("RiskAnalysis", "RefreshIntervalSeconds", "5", 1, 86400, WriteBack::kValue);
// Zero and negative values are in range and mean off; ShowGridlines takes any value above 0 as on.
constexpr NumberSettingRow kStationRiskGridlinesRow = NumberRow("OrderListView", "ShowGridlines", "1", -1000, 1000);
// These customers are offered even when they hold no position, provided they are the trader's.
constexpr TextSettingRow kStationRiskDefaultRows[] = {
    TextRow("Input", "DefaultCustomer"),
    TextRow("Input", "DefaultOptionCustomer"),
    TextRow("Input", "DefaultFXCustomer"),
};
constexpr TextSettingRow kStationRiskCustomerListRow = TextRow("RACustSelect", "CustomerList");

} // namespace

// Keeps references to the checks and the windows and plain pointers to the sources, owning none of
// them, so all must outlive the station.
RiskAnalysisStation::RiskAnalysisStation(const AccountChecks &accounts, AreaWindows &windows, Sources sources)
    : m_accounts(accounts), m_windows(windows), m_sources(sources) {}

bool RiskAnalysisStation::ShowGridlines() { return ReadSetting(kStationRiskGridlinesRow) > 0; }

int RiskAnalysisStation::RefreshIntervalSeconds() { return ReadSetting(kStationRiskRefreshRow); }

RiskAnalyticsLaunch RiskAnalysisStation::LaunchOptionAnalytics(const std::string &underlying,
                                                               const std::string &customer) {
  // A launcher that was set takes over entirely; the window kind is then not even looked up.
  if (m_launch)
    return m_launch(underlying, customer);
  if (!m_windows.HasKind(kOptionAnalyticsWindowKind.text)) {
    BugOutLog(2, kStationRiskAnalysisSource, __LINE__,
              "CPMAReport::OnLaunchOptionAnalytics('%s') no option analytics windows in this station",
              underlying.c_str());
    return RiskAnalyticsLaunch::kNoList;
  }
  // The risk window's underlying and customer open the analytics window on
  // that underlying, the customer for both its option and equity positions.
  const WindowAnswer<> result = m_windows.Open(
      kOptionAnalyticsWindowKind,
      OptionAnalyticsOpenRequest{.underlying = underlying, .optionCustomer = customer, .equityCustomer = customer});
  // Tested before the opened flag, so that reaching the limit of open windows is told apart from a
  // plain failure, which ends as kNoDocument.
  if (result.code == 2)
    return RiskAnalyticsLaunch::kTooMany;
  return result.opened ? RiskAnalyticsLaunch::kOpened : RiskAnalyticsLaunch::kNoDocument;
}

// Either role is enough: a customer of the trader or one of the allocation accounts.
bool RiskAnalysisStation::IsTradersAccount(const std::string &account) {
  return m_accounts.IsMyCustomer(account) || m_accounts.IsMyAllocationAccount(account);
}

std::vector<std::string> RiskAnalysisStation::RiskCandidateAccounts() {
  // The set merges the two origins: an account that is both a default customer and in the
  // positions is offered once, and the result comes out sorted.
  std::set<std::string> candidates;
  for (const TextSettingRow &row : kStationRiskDefaultRows)
    if (std::string account = ReadSetting(row); !account.empty())
      candidates.insert(std::move(account));
  // Without positions the default customers are still offered, while the groups come back empty.
  if (m_sources.positions)
    for (const auto &[account, position] : m_sources.positions->Individuals())
      if (!account.empty())
        candidates.insert(account);
  std::vector<std::string> accounts;
  // Filtering after the merge asks the account checks once for each name.
  for (const std::string &account : candidates)
    if (IsTradersAccount(account))
      accounts.push_back(account);
  return accounts;
}

// One member of the trader's is enough to offer a group, and a group without members is left out.
std::vector<std::string> RiskAnalysisStation::RiskCandidateGroups() {
  std::vector<std::string> groups;
  if (!m_sources.positions)
    return groups;
  for (const auto &[name, group] : m_sources.positions->Groups())
    for (const std::string &member : group->GetMembers())
      if (IsTradersAccount(member)) {
        // The prefix is the one the chooser looks for to sort names into its group list, so both
        // must use the same constant.
        groups.push_back(CRACustSelect::kGroupPrefix + name);
        // Stops at the first match; without it, a group with two of the trader's accounts would be
        // listed twice.
        break;
      }
  return groups;
}

// The chooser calls this each time it opens, so a list stored under this key does not linger.
void RiskAnalysisStation::ForgetRiskCustomerList() { EraseSetting(kStationRiskCustomerListRow); }

} // namespace qel
