#pragma once
// The saved integrated quote watches at the end of the main window's
// "&Quotes" menu: a separator, one line per named watch (its command
// reopens or raises it) and the command that makes a new one.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/document/commands/QuoteWatchColorCommands.h"

namespace qel {

class FrameQuoteWatchMenu final : public IntegratedQuoteWatchMenu {
public:
  static constexpr const char *kMenuTitle = "&Quotes";
  using MenuItems = std::vector<std::pair<int, std::string>>;
  // `setTail` replaces the menu's tail; `fill` is the document's menu,
  // which this menu leaves when it goes.
  FrameQuoteWatchMenu(std::function<void(const MenuItems &)> setTail, IntegratedQuoteWatchMenuFill *fill);
  ~FrameQuoteWatchMenu() override;
  FrameQuoteWatchMenu(const FrameQuoteWatchMenu &) = delete;
  FrameQuoteWatchMenu &operator=(const FrameQuoteWatchMenu &) = delete;

  // The tail for these watches (command 0 is a separator).
  static MenuItems TailItems(const std::vector<IntegratedQuoteWatchMenuEntry> &entries);
  void SetIntegratedQuoteWatchEntries(const std::vector<IntegratedQuoteWatchMenuEntry> &entries) override;

private:
  std::function<void(const MenuItems &)> m_setTail;
  IntegratedQuoteWatchMenuFill *m_fill;
};

} // namespace qel
