#pragma once
// The risk charts as the windows that own them open them: by kind, through
// the window port, with the owner as the request's input; the owner
// gets the window back as the display it hands its curves to. Offered to
// every window's context as OptionChartsOpener.
#include "app/positions/options/OptionChartData.h"

namespace qel {

class AreaWindows;

class RiskChartsOpener final : public OptionChartsOpener {
public:
  explicit RiskChartsOpener(AreaWindows &windows) : m_windows(windows) {}

  OptionChartsDisplay *OpenOptionCharts(OptionChartsOwner &owner) override;

private:
  AreaWindows &m_windows;
};

} // namespace qel
