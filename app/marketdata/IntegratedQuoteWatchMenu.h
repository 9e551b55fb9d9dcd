#pragma once
// The saved integrated quote watches' menu: its commands, its entries, the
// menu that lists them and the document's side that fills it. The document
// keeps the saved watches; the quote watches' windows list them.
#include <string>
#include <vector>

namespace qel {

enum : int {
  kCmdIntegratedQuoteWatchNew = 20525,
  // Saved watch n is command 20533 + n.
  kCmdIntegratedQuoteWatchOpenFirst = 20534,
  kCmdIntegratedQuoteWatchOpenLast = 20548,
};

// One saved watch in the menu.
struct IntegratedQuoteWatchMenuEntry {
  int command = 0;
  std::string label;
  bool operator==(const IntegratedQuoteWatchMenuEntry &) const = default;
};

// Where the saved watches are listed (the main window's menu).
class IntegratedQuoteWatchMenu {
public:
  virtual ~IntegratedQuoteWatchMenu() = default;
  virtual void SetIntegratedQuoteWatchEntries(const std::vector<IntegratedQuoteWatchMenuEntry> &entries) = 0;
};

// The saved watches' menu as the frame and the watches reach it.
class IntegratedQuoteWatchMenuFill {
public:
  virtual ~IntegratedQuoteWatchMenuFill() = default;
  // Hands the named watches to the menu (nothing without one).
  virtual void FillIntegratedQuoteWatchMenu() = 0;
  // Not owned; null: none.
  virtual void SetIntegratedQuoteWatchMenu(IntegratedQuoteWatchMenu *menu) = 0;
};

} // namespace qel
