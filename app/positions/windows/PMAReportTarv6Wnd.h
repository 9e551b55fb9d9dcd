#pragma once
// "Tarv6 Risk Analysis": the credit-limit server's own stress results of one
// account, at 21 steps of -3 to +3 vol, over CPMAReportTarv6. The report is
// the account's update sink: the credit worker only marks it, and the
// window's 100 ms timer takes the mark and refreshes, so any number of server
// updates between two ticks make one refresh. Refreshes after the first
// write only the cells whose texts changed. When the document replaces its
// credit-limit processor the window shows the unbound state (the root alone)
// and binds again under the same name once the new processor knows the
// account.
#include <string>

#include "app/positions/options/PMAReportTarv6.h"
#include "app/positions/windows/RiskAnalysisKinds.h"
#include "app/positions/windows/RiskReportDlg.h"

namespace qel {

class CPMAReportTarv6Wnd final : public CRiskReportDlg {
public:
  static constexpr const char *kKind = kTarv6RiskAnalysisKind.text;
  static constexpr const char *kRootText = "Tarv6 Risk Analysis";
  static constexpr uintptr_t kTimer = 1194;
  static constexpr uint32_t kTimerMs = 100;
  // Ticks between two attempts to bind an unbound window again.
  static constexpr int kRebindTicks = 10;

  CPMAReportTarv6Wnd(plat::WindowServices &services, RiskAnalysisView &view, PMAReportServices &report);
  ~CPMAReportTarv6Wnd() override;

  // A new window on the desktop, shown and bound to the account (possibly to
  // none). Null when the station has no report services.
  std::string Kind() const override { return kKind; }

  static CPMAReportTarv6Wnd *Open(plat::WindowServices &services, RiskAnalysisView &view, const std::string &account);

  void SetAccount(const std::string &account);
  void Refresh() override;
  void ShowAccountView();
  void ShowUnderlyingView(const std::string &underlying);
  void ShowSymbolView(const std::string &symbol);
  CPMAReportTarv6 &Report() { return m_report; }
  // Refreshes made so far (the coalescing's measure).
  int RefreshCount() const { return m_refreshes; }

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t id) override;
  void OnClose() override;
  std::string AnalyticsCustomer() const override { return m_report.GetAccountName(); }
  void OnSelChangedTree() override;
  plat::CellLook CellLook(bool summary, int row, int column) const override;
  std::string NoteText() const override;

private:
  void Update(bool full);
  void FillAccountView(bool full);
  void FillUnderlyingView(bool full);
  // Every cell of the symbol view, in both modes.
  void FillSymbolView();
  // In update mode a cell is written only when its text changes.
  static void WriteCell(CListCtrlEx &list, int row, int column, const std::string &text, bool full);
  void ShowUnbound();

  CPMAReportTarv6 m_report;
  uint32_t m_largestCount = 0;
  bool m_wasBound = false;
  int m_ticks = 0;
  int m_refreshes = 0;
};

} // namespace qel
