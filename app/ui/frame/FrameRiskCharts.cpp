#include "app/ui/frame/FrameRiskCharts.h"

#include <any>

#include "app/document/DocumentWindows.h"
#include "app/positions/windows/OptionAnalyticsChartsDlg.h"

namespace qel {

OptionChartsDisplay *FrameRiskCharts::OpenOptionCharts(OptionChartsOwner &owner) {
  const WindowResult result =
      m_windows.Open(kOptionChartsWindowKind, WindowRequest{.argument = {}, .input = OptionChartsRequest{&owner}});
  if (!result.opened)
    return nullptr;
  OptionChartsDisplay *const *display = std::any_cast<OptionChartsDisplay *>(&result.output);
  return display ? *display : nullptr;
}

} // namespace qel
