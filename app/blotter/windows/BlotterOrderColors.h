#pragma once
// The order colours dialog's view of the main window: the blotter's order
// colours (its item manager's colour classes, by their settings key) and
// background, the execution reporter's list (when its window is open) and
// the notices list.
#include "app/ui/windows/ColorDialogs.h"

namespace qel {

class BlotterMainWindow;
class ReporterStation;

class BlotterOrderColors final : public OrderColorsView {
public:
  // main: null once the main window is gone; reporter: null without one.
  BlotterOrderColors(BlotterMainWindow *main, ReporterStation *reporter) : m_main(main), m_reporter(reporter) {}

  bool HasBlotterView() override;
  void SetOrderColor(int index, plat::ColorRef color) override;
  void SetBlotterBackground(plat::ColorRef color) override;
  void SetReporterBackground(plat::ColorRef color) override;

  // The item manager's colour class stored under the key; -1 when none is.
  static int ColorClassOfKey(const char *key);

private:
  void SetColorClass(const char *key, plat::ColorRef color);

  BlotterMainWindow *m_main;
  ReporterStation *m_reporter;
};

} // namespace qel
