#pragma once
// The saved integrated quote watches at the end of the main window's
// "&Quotes" menu: a separator, one line per named watch (its command
// reopens or raises it) and the command that makes a new one.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/marketdata/IntegratedQuoteWatchMenu.h"

namespace qel {

class IntegratedQuoteWatchMenuTail final : public IntegratedQuoteWatchMenu {
public:
  static constexpr const char *kMenuTitle = "&Quotes";
  using MenuItems = std::vector<std::pair<int, std::string>>;
  // `setTail` replaces the menu's tail; `fill` is the document's menu,
  // which this menu leaves when it goes.
  IntegratedQuoteWatchMenuTail(std::function<void(const MenuItems &)> setTail, IntegratedQuoteWatchMenuFill *fill);
  ~IntegratedQuoteWatchMenuTail() override;
  IntegratedQuoteWatchMenuTail(const IntegratedQuoteWatchMenuTail &) = delete;
  IntegratedQuoteWatchMenuTail &operator=(const IntegratedQuoteWatchMenuTail &) = delete;

  // The tail for these watches (command 0 is a separator).
  static MenuItems TailItems(const std::vector<IntegratedQuoteWatchMenuEntry> &entries);
  void SetIntegratedQuoteWatchEntries(const std::vector<IntegratedQuoteWatchMenuEntry> &entries) override;

private:
  std::function<void(const MenuItems &)> m_setTail;
  IntegratedQuoteWatchMenuFill *m_fill;
};

} // namespace qel
