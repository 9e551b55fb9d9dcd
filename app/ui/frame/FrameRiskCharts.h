#pragma once
// The risk charts as the windows that own them open them: by kind, through
// the frame's window port, with the owner as the request's input; the owner
// gets the window back as the display it hands its curves to. Offered to
// every window's context as OptionChartsOpener.
#include "app/positions/options/OptionChartData.h"

namespace qel {

class DocumentWindows;

class FrameRiskCharts final : public OptionChartsOpener {
public:
  explicit FrameRiskCharts(DocumentWindows &windows) : m_windows(windows) {}

  OptionChartsDisplay *OpenOptionCharts(OptionChartsOwner &owner) override;

private:
  DocumentWindows &m_windows;
};

} // namespace qel
