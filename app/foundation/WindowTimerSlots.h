#pragma once
// The document timers' clients on the window side, as the window areas fill
// them at connect: the report window's title on the 500 ms tick (timer 121)
// and the blotter's redraw of its visible rows (timer 127). Null takes a
// client back. The document timers' module offers it.
#include <functional>

namespace qel {

class WindowTimerSlots {
public:
  virtual ~WindowTimerSlots() = default;
  virtual void SetReporterTitleClient(std::function<void()> client) = 0;
  virtual void SetVisibleRowsClient(std::function<void()> client) = 0;
};

} // namespace qel
