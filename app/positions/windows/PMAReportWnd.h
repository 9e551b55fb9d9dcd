#pragma once
// The station's own risk-analysis window over CPMAReport: accounts and
// groups added at any time (never removed), the report computed again on
// every refresh (each add, the "RiskAnalysis"/"RefreshIntervalSeconds"
// timer, F5), and three views chosen in the tree: the report's summary with
// one row per underlying, one underlying with one row per symbol, one symbol
// with one row per figure. Yellow marks what the computation could not get.
#include <memory>
#include <string>
#include <vector>

#include "app/positions/options/PMAReport.h"
#include "app/positions/windows/RiskAnalysisKinds.h"
#include "app/positions/windows/RiskReportDlg.h"

namespace qel {

class WindowKinds;
struct WindowContext;

class CPMAReportWnd final : public CRiskReportDlg {
public:
  static constexpr const char *kKind = kRiskAnalysisKind.text;
  static constexpr const char *kRootText = "QEL Risk Analysis";
  static constexpr uintptr_t kTimer = 0;

  // The entries are added once the window is made: "GROUP-" and a name
  // adds that group when it exists, anything else the account.
  CPMAReportWnd(plat::WindowServices &services, RiskAnalysisView &view, PMAReportServices &report,
                CustomerPositionCollection &positions, std::vector<std::string> entries = {});

  // A new window on the desktop, shown, with the entries added in order.
  // Null when the station has no report services.
  std::string Kind() const override { return kKind; }

  static CPMAReportWnd *Open(plat::WindowServices &services, RiskAnalysisView &view,
                             const std::vector<std::string> &entries);

  // Each adds its name once, then sets the title and refreshes.
  void AddAccount(const std::string &account);
  void AddGroup(const std::string &group);
  void AddEntry(const std::string &entry);
  void Refresh() override;
  void OnDblClkList(int row) override;

  void ShowSummaryView();
  void ShowUnderlyingView(const std::string &underlying);
  void ShowSymbolView(const std::string &symbol);
  CPMAReport &Report() { return m_report; }

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t id) override;
  std::string AnalyticsCustomer() const override;
  void OnSelChangedTree() override;
  plat::CellLook CellLook(bool summary, int row, int column) const override;
  std::string NoteText() const override;

private:
  void SetAddedTitle();
  void FillSummaryView();
  void FillUnderlyingView();
  void FillSymbolView();
  void FillShownView();
  // The shared headings: 13 volatility, 4 percentage and one per day step.
  std::vector<std::pair<std::string, int>> PointColumns() const;

  CPMAReport m_report;
  CustomerPositionCollection &m_positions;
  std::vector<std::string> m_entries;
};

} // namespace qel
