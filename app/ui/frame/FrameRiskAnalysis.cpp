/*
 * Supplies the risk analysis windows with their settings, with the accounts and groups they may
 * offer, and with the way into option analytics. Candidates are gathered from the default customer
 * settings and the positions, then cut down to accounts the document knows as the trader's own.
 * Analytics go through the launch function if one is set, otherwise through the window port.
 * Settings are read anew at each call, so a changed value takes effect at the next one.
 */
#include "app/ui/frame/FrameRiskAnalysis.h"

#include <set>

#include "app/document/BarDoc.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/SettingsTable.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/OptionPositionAnalyticsDlg.h"
#include "app/positions/windows/RACustSelect.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr char kFrameRiskAnalysisSource[] = "PMA";
// A period of 0 or less would spin the refresh; such a value is refused
// (logged) and the default taken.
constexpr NumberSettingRow kFrameRiskRefreshRow =
    NumberRow("RiskAnalysis", "RefreshIntervalSeconds", "5", 1, 86400, WriteBack::kValue);
constexpr NumberSettingRow kFrameRiskGridlinesRow = NumberRow("OrderListView", "ShowGridlines", "1", -1000, 1000);
constexpr TextSettingRow kFrameRiskDefaultRows[] = {
    TextRow("Input", "DefaultCustomer"),
    TextRow("Input", "DefaultOptionCustomer"),
    TextRow("Input", "DefaultFXCustomer"),
};
constexpr TextSettingRow kFrameRiskCustomerListRow = TextRow("RACustSelect", "CustomerList");

} // namespace

FrameRiskAnalysis::FrameRiskAnalysis(CBarDoc &doc, DocumentWindows &windows, Sources sources)
    : m_doc(doc), m_windows(windows), m_sources(sources) {}

// The row admits -1000 to 1000, but only a value above 0 shows the lines: 1 does, 0 and -1 do not.
bool FrameRiskAnalysis::ShowGridlines() { return ReadSetting(kFrameRiskGridlinesRow) > 0; }

int FrameRiskAnalysis::RefreshIntervalSeconds() { return ReadSetting(kFrameRiskRefreshRow); }

RiskAnalyticsLaunch FrameRiskAnalysis::LaunchOptionAnalytics(const std::string &underlying,
                                                             const std::string &customer) {
  // A launch function replaces the whole path below, including the test for the window kind.
  if (m_launch)
    return m_launch(underlying, customer);
  if (!m_windows.HasKind(kAnalyticsKind)) {
    BugOutLog(2, kFrameRiskAnalysisSource, __LINE__,
              "CPMAReport::OnLaunchOptionAnalytics('%s') no option analytics windows in this station",
              underlying.c_str());
    return RiskAnalyticsLaunch::kNoList;
  }
  // The risk window's underlying and customer open the analytics window on
  // that underlying, the customer for both its option and equity positions.
  const WindowResult result =
      m_windows.Open(kAnalyticsKind, WindowRequest{.argument = {},
                                                   .input = OptionAnalyticsOpenRequest{.underlying = underlying,
                                                                                       .optionCustomer = customer,
                                                                                       .equityCustomer = customer}});
  // Tested before the opened flag, because a refusal for too many windows would otherwise be
  // reported as kNoDocument.
  if (result.code == 2)
    return RiskAnalyticsLaunch::kTooMany;
  return result.opened ? RiskAnalyticsLaunch::kOpened : RiskAnalyticsLaunch::kNoDocument;
}

bool FrameRiskAnalysis::IsTradersAccount(const std::string &account) {
  // Both candidate lists use this one rule, so an account and a group holding it are admitted
  // alike.
  return m_doc.IsMyCustomer(account) || m_doc.IsMyAllocationAccount(account);
}

std::vector<std::string> FrameRiskAnalysis::RiskCandidateAccounts() {
  // The set merges duplicates and sorts the result: a default customer who also holds a position
  // is listed once.
  std::set<std::string> candidates;
  for (const TextSettingRow &row : kFrameRiskDefaultRows)
    if (std::string account = ReadSetting(row); !account.empty())
      candidates.insert(std::move(account));
  // Without positions the candidates come from the default customer settings alone.
  if (m_sources.positions)
    for (const auto &[account, position] : m_sources.positions->Individuals())
      if (!account.empty())
        candidates.insert(account);
  std::vector<std::string> accounts;
  // The filter comes last, so a default customer from the settings is dropped too when the account
  // is not the trader's.
  for (const std::string &account : candidates)
    if (IsTradersAccount(account))
      accounts.push_back(account);
  return accounts;
}

std::vector<std::string> FrameRiskAnalysis::RiskCandidateGroups() {
  std::vector<std::string> groups;
  if (!m_sources.positions)
    return groups;
  for (const auto &[name, group] : m_sources.positions->Groups())
    for (const std::string &member : group->GetMembers())
      if (IsTradersAccount(member)) {
        // One member of the trader's is enough to offer the group. The break keeps a group with
        // two such members from being listed twice. The prefix sets the name apart from a plain
        // account.
        groups.push_back(CRACustSelect::kGroupPrefix + name);
        break;
      }
  return groups;
}

void FrameRiskAnalysis::ForgetRiskCustomerList() { EraseSetting(kFrameRiskCustomerListRow); }

} // namespace qel
