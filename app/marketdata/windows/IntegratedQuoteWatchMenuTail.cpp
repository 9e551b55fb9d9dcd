/*
 * Links a menu's tail to the source of saved watches: construction registers with the fill, entry
 * lists then arrive, become menu items and go to the callback, and destruction withdraws the
 * registration.
 */
#include "app/marketdata/windows/IntegratedQuoteWatchMenuTail.h"

namespace qel {

IntegratedQuoteWatchMenuTail::IntegratedQuoteWatchMenuTail(std::function<void(const MenuItems &)> setTail,
                                                           IntegratedQuoteWatchMenuFill *fill)
    : m_setTail(std::move(setTail)), m_fill(fill) {
  if (m_fill)
    m_fill->SetIntegratedQuoteWatchMenu(this);
}

IntegratedQuoteWatchMenuTail::~IntegratedQuoteWatchMenuTail() {
  // The fill must outlive this menu, since it is called here.
  if (m_fill)
    m_fill->SetIntegratedQuoteWatchMenu(nullptr);
}

IntegratedQuoteWatchMenuTail::MenuItems
IntegratedQuoteWatchMenuTail::TailItems(const std::vector<IntegratedQuoteWatchMenuEntry> &entries) {
  MenuItems items{{0, ""}};
  for (const IntegratedQuoteWatchMenuEntry &entry : entries)
    items.emplace_back(entry.command, entry.label);
  // Without watches this separator is left out, so two never stand together.
  if (!entries.empty())
    items.emplace_back(0, "");
  items.emplace_back(kCmdIntegratedQuoteWatchNew, "New Integrated Quote Watch...");
  return items;
}

void IntegratedQuoteWatchMenuTail::SetIntegratedQuoteWatchEntries(
    const std::vector<IntegratedQuoteWatchMenuEntry> &entries) {
  if (m_setTail)
    m_setTail(TailItems(entries));
}

} // namespace qel
