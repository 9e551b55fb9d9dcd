#pragma once
// The blotter's rows as the list view that shows them follows them: the
// registry of rows (the view is told of each one the rows build, and of
// none before one goes), the end of start-up mode, and the window that takes
// the rows' quote notices. The blotter rows' module offers it; the program's
// start-up fills it and reports what it filled.
#include <functional>

#include "platform/loop/MessageLoop.h"

namespace qel {

class olvItemManager;

class BlotterRowsListeners {
public:
  virtual ~BlotterRowsListeners() = default;
  virtual void SetRegistryListener(std::function<void(olvItemManager *)> listener) = 0;
  virtual void SetStartupEndedListener(std::function<void()> listener) = 0;
  virtual void SetQuoteWindow(plat::WindowId window) = 0;
  virtual bool HasRegistryListener() const = 0;
  virtual bool HasStartupEndedListener() const = 0;
  // 0 until set.
  virtual plat::WindowId QuoteWindow() const = 0;
};

} // namespace qel
