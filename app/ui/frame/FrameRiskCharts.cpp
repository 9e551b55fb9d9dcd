/*
 * Opens the option charts window by kind for its owner; when none opens, the owner gets null.
 */
#include "app/ui/frame/FrameRiskCharts.h"

#include "app/document/DocumentWindows.h"
#include "app/positions/windows/OptionAnalyticsChartsDlg.h"

namespace qel {

OptionChartsDisplay *FrameRiskCharts::OpenOptionCharts(OptionChartsOwner &owner) {
  const auto result = m_windows.Open(kOptionChartsWindowKind, {&owner});
  return result.opened ? result.output : nullptr;
}

} // namespace qel
