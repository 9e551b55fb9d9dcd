#pragma once
// The customer P/L windows' opener and the "&P/L" menu's recent list, as the
// windows' side reaches them: every opener names the accounts through
// OpenCustomerPL, which keeps them in the recent list and opens or raises
// the window through the window port; the recent list is shown at the end
// of the "&P/L" menu. Offered by the module that keeps the recent list.
#include <functional>
#include <string>
#include <vector>

#include "app/ui/context/LayoutEntries.h"

namespace qel {

class CustomerPLRefresh;

// One line of the recent list in the menu; command 0 is the separator.
struct PLMenuEntry {
  int command = 0;
  std::string label;
  bool operator==(const PLMenuEntry &) const = default;
};

// Where the menu shows the recent list (the frame's menu).
class CustomerPLMenu {
public:
  virtual ~CustomerPLMenu() = default;
  // The entries after the menu's own items: none, or a separator and one
  // line per recent entry, newest first.
  virtual void SetPLMenuEntries(const std::vector<PLMenuEntry> &entries) = 0;
};

// The opener and the recent list as the frame and the commands reach them.
class CustomerPLOpening {
public:
  virtual ~CustomerPLOpening() = default;
  // Opens or raises the accounts' window. With `restoring` the placement
  // (when not all zero) and the given display type, break-down and view are
  // applied; without, the view is given and the display type is the
  // "PLWindow"/"DefaultDisplayType" setting's.
  virtual void OpenCustomerPL(const std::string &accounts, const LayoutRect &placement, int displayType, bool breakdown,
                              int view, bool restoring) = 0;
  virtual void AddCustomerPLToMRU(const std::string &accounts) = 0;
  // The recent list's menu lines, handed to the menu.
  virtual void FillPLMenu() = 0;
  // Commands 20445 to 20464: reopens that entry of the recent list.
  virtual void OnPLMenuEntry(int command) = 0;
  // Every open window that shows the account rebuilds on its next tick; an
  // empty account does nothing.
  virtual void RefreshCustomerPL(const std::string &account, bool full) = 0;
  virtual void SetDefaultPLDisplayType(const std::string &text) = 0;
  // Not owned; null: none (the frame's).
  virtual void SetPLRefresh(CustomerPLRefresh *refresh) = 0;
  virtual void SetPLMenu(CustomerPLMenu *menu) = 0;
};

// What the customer P/L windows' station is handed once the other windows
// are there: the point-and-click windows a fill refreshes (each by its
// area), and the place of the recent list's lines (by the main window).
// Offered by the positions' area.
class CustomerPLFrameLinks {
public:
  virtual ~CustomerPLFrameLinks() = default;
  // Null: nothing refreshed.
  virtual void SetStockPointNClickRefresh(std::function<void(const std::string &)> refresh) = 0;
  virtual void SetOptionPointNClickRefresh(std::function<void(const std::string &)> refresh) = 0;
  // Where the entries are shown (the main window's "&P/L" menu); it gets
  // the entries so far at once. Null: nowhere.
  virtual void SetMenuSink(std::function<void(const std::vector<PLMenuEntry> &)> sink) = 0;
};

} // namespace qel
