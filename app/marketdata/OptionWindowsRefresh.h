#pragma once
// The option feed subscribed its securities again (a new machine, a new
// logon): the windows that show option, index and currency quotes listen
// again and redraw. The quote processors' module offers the slot; the
// window side fills it.
namespace qel {

class OptionWindowsRefresh {
public:
  virtual ~OptionWindowsRefresh() = default;
  virtual void RefreshOptionWindows() = 0;
};

class OptionWindowsRefreshSlot {
public:
  virtual ~OptionWindowsRefreshSlot() = default;
  // Not owned; null: no option windows to tell.
  virtual void SetOptionWindowsRefresh(OptionWindowsRefresh *refresh) = 0;
  virtual bool HasOptionWindowsRefresh() const = 0;
};

} // namespace qel
