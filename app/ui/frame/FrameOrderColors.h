#pragma once
// The order colours dialog's view of the main window: the blotter's order
// colours (its item manager's colour classes, by their settings key) and
// background, the execution reporter's list (when its window is open) and
// the notices list.
#include <functional>
#include <utility>

#include "app/ui/windows/ColorDialogs.h"

namespace qel {

class CMainFrame;
class FrameReporter;

class FrameOrderColors final : public OrderColorsView {
public:
  // Each answers null once its part is gone.
  FrameOrderColors(std::function<CMainFrame *()> frame, std::function<FrameReporter *()> reporter)
      : m_frame(std::move(frame)), m_reporter(std::move(reporter)) {}

  bool HasBlotterView() override;
  void SetOrderColor(int index, plat::ColorRef color) override;
  void SetBlotterBackground(plat::ColorRef color) override;
  void SetReporterBackground(plat::ColorRef color) override;

  // The item manager's colour class stored under the key; -1 when none is.
  static int ColorClassOfKey(const char *key);

private:
  CMainFrame *Frame() const { return m_frame ? m_frame() : nullptr; }
  void SetColorClass(const char *key, plat::ColorRef color);

  std::function<CMainFrame *()> m_frame;
  std::function<FrameReporter *()> m_reporter;
};

} // namespace qel
