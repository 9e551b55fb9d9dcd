#pragma once
// The main window's order bar as a ticket that works beside it reaches it:
// off while the ticket is open, on again when it closes. The bar answers it.
// The order entry's station reaches the bar's route box, its clear and the
// window it sits in through OrderBarView, answered by the main window.
#include <string>

#include "platform/loop/MessageLoop.h"

namespace qel {

class OrderBarSwitch {
public:
  virtual ~OrderBarSwitch() = default;
  virtual void EnableOrderBar(bool enable) = 0;
};

class OrderBarView {
public:
  virtual ~OrderBarView() = default;
  virtual void AddRoute(const std::string &route) = 0;
  // Takes every route that begins with the prefix out of the route box.
  virtual void RemoveRoutesBeginningWith(const std::string &prefix) = 0;
  // Clears the bar once the main window's messages are next handled.
  virtual void PostClear() = 0;
  // The window the entry's questions open over (0 while there is none).
  virtual plat::WindowId ParentWindow() const = 0;
};

} // namespace qel
