/*
 * Carries out the tools menu's commands on the list and window handed in, and keeps no state
 * between calls. A chosen font is checked, stored in the section and then set on the control. The
 * copy commands build their whole text before touching the clipboard, and with nothing to copy
 * they show an error box and leave it alone. A column of width zero or less counts as hidden.
 */
#include "app/marketdata/windows/QuoteWatchKindsTools.h"

#include "app/foundation/SettingsTable.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

namespace {

constexpr const char *kQuoteWatchToolsSource = "QuoteWatchKindsTools";
constexpr const char *kQuoteWatchToolsCaption = "QEL";
// Longer face names are cut to this length before they are kept and written.
constexpr size_t kQuoteWatchToolsFaceLimit = 31;
// A colour above 0x00FFFFFF (0xFF000000 among them) is no colour of ours:
// refused, the default stands.
constexpr int64_t kQuoteWatchToolsColorMax = 0xFFFFFF;
// The font dialog's sizes the section's "GridPointSize" takes, in tenths.
constexpr int64_t kQuoteWatchToolsSizeMin = 10;
constexpr int64_t kQuoteWatchToolsSizeMax = 1000;

void QuoteWatchToolsError(plat::CWndModel &window, const char *text) {
  window.MessageBox(text, kQuoteWatchToolsCaption, plat::kMbOk | plat::kMbIconError);
}

} // namespace

std::vector<plat::PopupMenuItem> QuoteWatchToolsMenu() {
  // The menu reports a choice by its id and 0 means none was made, so a command must never have id
  // 0; only the blank entry and the submenu's parent do.
  return {{.id = kIdQuoteWatchSetColor, .label = "Set &Color"},
          {.id = kIdQuoteWatchSetFont, .label = "Set &Font"},
          {.id = 0, .label = ""},
          {.id = kIdQuoteWatchShowAllColumns, .label = "Sho&w All Columns"},
          {.id = 0,
           .label = "Copy",
           .popup = {{.id = kIdQuoteWatchCopySymbols, .label = "Copy Symbols"},
                     {.id = kIdQuoteWatchCopyAll, .label = "Copy All"}}}};
}

void WriteQuoteWatchColor(const std::string &section, const char *key, plat::ColorRef color) {
  // The mask keeps the value within the row's range and within int32_t: 0xFF0000FF is written as
  // 255.
  WriteSettingIn(NumberRow("", key, "0", 0, kQuoteWatchToolsColorMax), section, static_cast<int32_t>(color & 0xFFFFFF));
}

bool ChooseQuoteWatchFont(plat::CWndModel &window, int listId, const std::string &section, QuoteWatchFont &font) {
  // The dialog works in whole points: 80 tenths go in as 8, and 8 comes back as 80.
  plat::FontChoice choice{.face = font.face, .points = font.pointSizeTenths / 10};
  if (!window.Services().fonts().ChooseFont(choice, window.GetSafeHwnd()))
    return false;
  // Widened before multiplying, so a huge point size cannot overflow. The limits allow 1 to 100
  // points; 0 or 101 is logged and refused, leaving the font and the settings as they were.
  const int64_t tenths = static_cast<int64_t>(choice.points) * 10;
  if (tenths < kQuoteWatchToolsSizeMin || tenths > kQuoteWatchToolsSizeMax) {
    BugOutLog(1, kQuoteWatchToolsSource, __LINE__, "ChooseQuoteWatchFont() [%s] %d points refused", section.c_str(),
              choice.points);
    return false;
  }
  font.face = choice.face.substr(0, kQuoteWatchToolsFaceLimit);
  font.pointSizeTenths = static_cast<int32_t>(tenths);
  WriteQuoteWatchFont(section, font);
  // The choice is already stored by now, so a window without a surface loses only the immediate
  // change on screen.
  if (window.HasSurface())
    window.Surface().SetFont(listId, QuoteWatchFontSpec(font));
  return true;
}

void ShowAllQuoteWatchColumns(CListCtrlEx &list) {
  plat::ListHeader &header = list.GetHeaderCtrl();
  // Every column gets the same width, hidden or not, so widths the user had set are replaced too.
  for (int column = 0; column < header.GetItemCount(); ++column)
    header.GetItem(column)->width = CListCtrlEx::kShowAllWidth;
  list.Invalidate();
}

void CopyQuoteWatchSymbols(const CListCtrlEx &list, plat::CWndModel &window) {
  if (list.RowCount() == 0) {
    QuoteWatchToolsError(window, "There are no items to copy");
    return;
  }
  // This is column 0 by number, wherever it stands on screen.
  const plat::ListHeaderItem *first = list.GetHeaderCtrl().GetItem(0);
  if (!first || first->width <= 0) {
    QuoteWatchToolsError(window, "There are no symbols to copy");
    return;
  }
  // The heading is fixed, not the column's caption; rows A and B give "Symbol", "A" and "B", each
  // ended by a newline.
  std::string text = "Symbol\n";
  for (int row = 0; row < list.RowCount(); ++row)
    text += list.CellText(row, 0) + "\n";
  window.Services().clipboard().SetText(text);
}

void CopyAllQuoteWatchRows(const CListCtrlEx &list, plat::CWndModel &window) {
  if (list.RowCount() == 0) {
    QuoteWatchToolsError(window, "There are no rows to copy");
    return;
  }
  const plat::ListHeader &header = list.GetHeaderCtrl();
  if (header.GetItemCount() == 0) {
    QuoteWatchToolsError(window, "There are no columns to copy");
    return;
  }
  // Columns are taken in the header's order and hidden ones skipped: order 2, 0, 1 with column 0
  // at width 0 copies 2, then 1. The captions and the rows both use this list, so they line up.
  // Each cell is followed by a tab, including the last in a line.
  std::vector<int> shown;
  for (const int column : header.GetOrderArray())
    if (const plat::ListHeaderItem *item = header.GetItem(column); item && item->width > 0)
      shown.push_back(column);
  std::string text;
  for (const int column : shown)
    text += header.GetItem(column)->caption + "\t";
  text += "\n";
  for (int row = 0; row < list.RowCount(); ++row) {
    for (const int column : shown)
      text += list.CellText(row, column) + "\t";
    text += "\n";
  }
  window.Services().clipboard().SetText(text);
}

} // namespace qel
