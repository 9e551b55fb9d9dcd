#pragma once
// What the option, index and currency quote watches share of the quote
// watch "&Tools" menu and of their sections: the list colours and the grid
// font read from and written to the window's own section, "Set &Font",
// "Sho&w All Columns", "Copy Symbols" and "Copy All". The host has no menu
// bar on these windows, so the menu opens from a right click on the list.
#include <string>
#include <vector>

#include "app/marketdata/windows/QuoteWatchLook.h"
#include "platform/ui/kernel/WindowServices.h"

namespace plat {
class CWndModel;
}

namespace qel {

class CListCtrlEx;

enum : int {
  kIdQuoteWatchSetColor = 20114,
  kIdQuoteWatchSetFont = 20113,
  kIdQuoteWatchShowAllColumns = 20323,
  kIdQuoteWatchCopySymbols = 21138,
  kIdQuoteWatchCopyAll = 21139,
};

inline constexpr plat::ColorRef kQuoteWatchDefaultBackground = 0xE1FFFF;

// The "&Tools" menu: "Set &Color", "Set &Font", a separator, "Sho&w All
// Columns" and "Copy" with "Copy Symbols" and "Copy All".
std::vector<plat::PopupMenuItem> QuoteWatchToolsMenu();

// Writes the section's "BackColor" alone (the option and currency watches'
// "Set &Color").
void WriteQuoteWatchColor(const std::string &section, const char *key, plat::ColorRef color);

// "Set &Font": the font dialog opened on the font; on OK the face and size
// are taken (weight and slant stay, the dialog gives neither), written to
// the section and given to the list control. False when cancelled or the
// size is refused.
bool ChooseQuoteWatchFont(plat::CWndModel &window, int listId, const std::string &section, QuoteWatchFont &font);
// "Sho&w All Columns": every column 70 pixels wide, hidden ones included;
// the layout keeps its widths until the header next changes.
void ShowAllQuoteWatchColumns(CListCtrlEx &list);
// "Copy Symbols" and "Copy All", with their error boxes.
void CopyQuoteWatchSymbols(const CListCtrlEx &list, plat::CWndModel &window);
void CopyAllQuoteWatchRows(const CListCtrlEx &list, plat::CWndModel &window);

} // namespace qel
