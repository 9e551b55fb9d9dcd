#pragma once
// Opening windows by kind, for the areas' modules: the document's window
// port answers it from the registry of window kinds (WindowKinds.h), and the
// modules reach it through the station's role (StationRole::Windows), null
// until the program hands its ports. A kind the program has no window for
// opens nothing.
#include <cstdint>
#include <string>

#include "app/ui/context/WindowRequest.h"

namespace qel {

class WindowOpener {
public:
  virtual ~WindowOpener() = default;
  // Opens a window of a kind (the layout section name, e.g. "OrderBar") or
  // runs its dialog, with the kind's argument and record; not opened when
  // the program has no window of the kind.
  virtual WindowResult Open(const std::string &kind, const WindowRequest &request) = 0;
  // Shows the open window of this id and brings it to the top; false when
  // it is gone.
  virtual bool BringToTopById(uint64_t /*window*/) { return false; }
};

} // namespace qel
