#include "app/positions/windows/RiskChartsOpener.h"

#include <any>

#include "app/positions/windows/OptionAnalyticsChartsDlg.h"
#include "app/ui/context/WindowArea.h"

namespace qel {

OptionChartsDisplay *RiskChartsOpener::OpenOptionCharts(OptionChartsOwner &owner) {
  const WindowResult result =
      m_windows.Open(kOptionChartsWindowKind, WindowRequest{.argument = {}, .input = OptionChartsRequest{&owner}});
  if (!result.opened)
    return nullptr;
  OptionChartsDisplay *const *display = std::any_cast<OptionChartsDisplay *>(&result.output);
  return display ? *display : nullptr;
}

} // namespace qel
