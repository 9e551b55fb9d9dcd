/*
 * Asks the window port for the charts window by its kind and passes back its display, or null when
 * the port reports nothing opened.
 */
#include "app/positions/windows/RiskChartsOpener.h"

#include "app/positions/windows/OptionAnalyticsChartsDlg.h"
#include "app/ui/context/WindowArea.h"

namespace qel {

OptionChartsDisplay *RiskChartsOpener::OpenOptionCharts(OptionChartsOwner &owner) {
  const auto result = m_windows.Open(kOptionChartsWindowKind, {&owner});
  return result.opened ? result.output : nullptr;
}

} // namespace qel
