// The integrated quote watch's menus and what the trader does in its list:
// adding, editing, deleting and moving rows, the watch's name and removal,
// the trading windows a row opens and the tools.
#include "app/marketdata/windows/IntegratedQuoteWatch.h"

#include <algorithm>
#include <map>
#include <optional>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/quotewatch/IndexTables.h"
#include "app/marketdata/quotewatch/StockWatchRecord.h"
#include "app/marketdata/quotewatch/WatchLists.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/windows/IntegratedQuoteWatchViews.h"
#include "app/marketdata/windows/QuoteWatchKindsTools.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kIntegratedQuoteWatchCommandsSource = "IntegratedQuoteWatch";
constexpr const char *kIntegratedQuoteWatchBoxTitle = "Quote Watch";
// Passed as the kind when an index row looks up its security; the stock and FX path passes 0
// instead.
constexpr int kIntegratedQuoteWatchIndexKind = 2;
// Windows virtual-key codes of Page Up and, on the next line, Page Down.
constexpr int kIntegratedQuoteWatchVkPrior = 0x21;
constexpr int kIntegratedQuoteWatchVkNext = 0x22;

// The keys Delete Window empties, in the order it writes them.
constexpr const char *kIntegratedQuoteWatchDeletedKeys[] = {
    "DisplayName",
    "Symbol",
    "Description",
    "Bid",
    "Ask",
    "Last",
    "Symbols",
    "(check)",
    "Left",
    "Right",
    "Top",
    "Bottom",
    "State",
    "Net Chg",
    "Net Chg %",
    "Incr Vol",
    "Bid Mkt Cntr",
    "Ask Mkt Cntr",
    "Size",
    "VWAP",
    "Vol",
    "High",
    "Low",
    "Prev Close",
    "Remarks",
    "Close",
    "Open",
    "Open Int Vol",
    "Prev Close Mkt Cntr",
    "Tier",
    "ADV",
    "AlwaysOnTop",
    "Hide",
    "BackColor",
    "UpColor",
    "DownColor",
    "UnchangedColor",
    "SeparatorColor",
    "TextColorBasis",
    "GridTypeFace",
    "GridPointSize",
    "GridFontBold",
    "GridFontItalic",
};

// Stands in for a real menu while the index tables fill it: the fill functions insert through
// IndexMenu, and the entries end up in a plain vector that can be hung into a popup.
class IntegratedQuoteWatchIndexItems final : public IndexMenu {
public:
  // The position argument is ignored, so entries keep the order in which they are inserted.
  void InsertItem(int, int commandId, const std::string &text) override {
    items.push_back({.id = commandId, .label = text});
  }
  std::vector<plat::PopupMenuItem> items;
};

// "Index": the NASDAQ and Other submenus, each when its table has rows.
std::vector<plat::PopupMenuItem> IntegratedQuoteWatchIndexMenus() {
  IntegratedQuoteWatchIndexItems nasdaq;
  FillNasdaqIndexMenu(&nasdaq);
  IntegratedQuoteWatchIndexItems other;
  FillOtherIndexMenu(&other);
  std::vector<plat::PopupMenuItem> menus;
  if (!nasdaq.items.empty())
    menus.push_back({.id = 0, .label = "NASDAQ", .popup = std::move(nasdaq.items)});
  if (!other.items.empty())
    menus.push_back({.id = 0, .label = "Other", .popup = std::move(other.items)});
  return menus;
}

// Built on the first call and kept for the life of the program. The Add menus and the label lookup
// share this one list, so a command picked from a menu is found again under the label that was
// shown; a later change of the tables does not reach it.
const std::vector<plat::PopupMenuItem> &IntegratedQuoteWatchIndexMenusOnce() {
  static const std::vector<plat::PopupMenuItem> menus = IntegratedQuoteWatchIndexMenus();
  return menus;
}

// Shared by the Edit menu and the right-click menu. The "Index" entry has id 0 because it only
// opens a submenu; the commands are the items inside it.
std::vector<plat::PopupMenuItem> IntegratedQuoteWatchAddMenu() {
  return {{.id = CIntegratedQuoteWatch::kCmdAddStockOrFx, .label = "Stock or FX"},
          {.id = CIntegratedQuoteWatch::kCmdAddOption, .label = "Option"},
          {.id = 0, .label = "Index", .popup = IntegratedQuoteWatchIndexMenusOnce()},
          {.id = CIntegratedQuoteWatch::kCmdAddSeparator, .label = "Separator"}};
}

// The label of an index command in the window's own submenus; empty for
// none.
std::string IntegratedQuoteWatchIndexLabel(int command) {
  for (const plat::PopupMenuItem &menu : IntegratedQuoteWatchIndexMenusOnce())
    for (const plat::PopupMenuItem &item : menu.popup)
      if (item.id == command)
        return item.label;
  return {};
}

// Menu labels write a literal ampersand as two, while the index lookup wants the plain text. Each
// pair becomes one and a single ampersand stays: "A && B" gives "A & B", and three in a row give
// two.
std::string IntegratedQuoteWatchUndoubleAmpersands(const std::string &label) {
  std::string text;
  for (size_t i = 0; i < label.size(); ++i) {
    text += label[i];
    if (label[i] == '&' && i + 1 < label.size() && label[i + 1] == '&')
      ++i;
  }
  return text;
}

} // namespace

// ---- Menus.

std::vector<plat::PopupMenuItem> CIntegratedQuoteWatch::EditMenu() const {
  return {{.id = 0, .label = "&Add", .popup = IntegratedQuoteWatchAddMenu()},
          {.id = kCmdDeleteItem, .label = "&Delete Item"},
          {.id = kCmdRenameWindow, .label = "&Rename Window"},
          {.id = kCmdDeleteWindow, .label = "Delete &Window"}};
}

// Made afresh for each call, so the tick beside Always On Top follows m_alwaysOnTop without any
// update when the flag changes.
std::vector<plat::PopupMenuItem> CIntegratedQuoteWatch::ToolsMenu() const {
  return {{.id = kCmdAlwaysOnTop, .label = "&Always On Top", .checked = m_alwaysOnTop},
          {.id = 0, .label = ""},
          {.id = kCmdSetColor, .label = "Set &Color"},
          {.id = kCmdSetFont, .label = "Set &Font"},
          {.id = 0, .label = ""},
          {.id = kCmdSelectColumns, .label = "Se&lect Columns"},
          {.id = kCmdShowAllColumns, .label = "Sho&w All Columns"},
          {.id = 0, .label = ""},
          {.id = 0,
           .label = "Copy",
           .popup = {{.id = kCmdCopySymbols, .label = "Copy Symbols"}, {.id = kCmdCopyAll, .label = "Copy All"}}}};
}

std::vector<plat::PopupMenuItem> CIntegratedQuoteWatch::RightClickMenu(int row) const {
  // IsRow comes first because the row may be -1 for empty space. A separator or a refused symbol
  // counts as an item but not as a security: it can be deleted, while the trading and alert
  // entries are greyed.
  const bool onSecurity = IsRow(row) && m_rows[row].security && !TrimmedCopy(m_rows[row].security->GetSymbol()).empty();
  const bool onItem = IsRow(row);
  return {{.id = kCmdStockPnc, .label = "&Stock PNC", .grayed = !onSecurity},
          {.id = kCmdStockPncChart, .label = "Stock PNC with &Chart", .grayed = !onSecurity},
          {.id = kCmdOptionPnc, .label = "&Option PNC", .grayed = !onSecurity},
          {.id = 0, .label = ""},
          {.id = kCmdSetAlert, .label = "Set &Alert", .grayed = !onSecurity},
          {.id = 0, .label = ""},
          {.id = 0, .label = "Add", .popup = IntegratedQuoteWatchAddMenu()},
          {.id = kCmdDeleteItem, .label = "Delete Item", .grayed = !onItem},
          {.id = 0, .label = ""},
          {.id = kCmdShowCaption, .label = "Show Caption Bar", .checked = m_showCaption}};
}

// Shows the menu and carries out the pick. The list's own menu opens at the top left corner of the
// list control, the two menu buttons' menus open below their button. Without a surface the
// rectangle is empty, so the position is 0, 0.
void CIntegratedQuoteWatch::RunMenu(const std::vector<plat::PopupMenuItem> &menu, int button) {
  const plat::Rect at = HasSurface() ? Surface().GetControlScreenRect(button) : plat::Rect{};
  const int picked = button == kList ? Services().menus().TrackPopupMenu(menu, at.left, at.top, GetSafeHwnd())
                                     : Services().menus().TrackPopupMenuBelow(menu, at, GetSafeHwnd());
  if (picked == 0)
    return;
  // Index entries fill two ranges of ids rather than having one command each, so the id itself is
  // handed to OnAddIndex, which turns it back into a label. The other picks go out as an ordinary
  // menu command below.
  if ((picked >= kNasdaqIndexMenuFirstId && picked <= kNasdaqIndexMenuLastId) ||
      (picked >= kOtherIndexMenuFirstId && picked <= kOtherIndexMenuLastId)) {
    OnAddIndex(picked);
    return;
  }
  Dispatch(plat::kWmCommand, plat::MakeWParam(picked, 0), 0);
}

// The row only decides which entries are greyed. Commands such as delete, alert and PNC act on
// m_selected, so the row has to be the selected one for them to reach it.
void CIntegratedQuoteWatch::OnRightClick(int row) { RunMenu(RightClickMenu(row), kList); }

// ---- Adding rows.

bool CIntegratedQuoteWatch::AcceptSymbolText(const std::string &text) {
  // An empty text passes, since it holds neither character; callers deal with empty input
  // themselves. The box is shown here, so on false a caller only has to leave its row alone.
  if (!HoldsRecordSeparator(text))
    return true;
  MessageBox("A symbol may not hold ',' or '|'.", "Error", plat::kMbOk | plat::kMbIconError);
  return false;
}

// Call it only from inside ChangeRows, which withdraws the advised rows beforehand and renumbers
// afterwards. The place must lie between 0 and the row count, where the row count appends. A blank
// symbol adds nothing.
void CIntegratedQuoteWatch::InsertSymbolRow(int at, const std::string &given, int kind) {
  const std::string symbol = TrimmedCopy(given);
  if (symbol.empty())
    return;
  // Two spellings are in play: the stored one finds the security, the shown one goes into the row.
  // A null security still gets its row, which then reads as 0 or empty.
  Security *security = FindSecurity(StoredSymbolSpelling(symbol), m_section.c_str(), kind);
  m_rows.insert(m_rows.begin() + at, MakeRow(ShownSymbolSpelling(symbol), security));
}

void CIntegratedQuoteWatch::OnAddStockOrFx() {
  const int at = InsertPosition();
  // The question is asked inside the change, so the rows are already withdrawn while the box is
  // open. Cancelling yields an empty symbol, which InsertSymbolRow ignores; the closing steps of
  // ChangeRows still run and bring the visible rows back.
  ChangeRows([&] {
    std::optional<std::string> typed;
    if (m_dialogs)
      typed = m_dialogs->AskText(kIntegratedQuoteWatchBoxTitle, "Enter stock or FX symbol", "", false, GetSafeHwnd());
    const std::string symbol = UpperCopy(TrimmedCopy(typed.value_or("")));
    if (AcceptSymbolText(symbol))
      InsertSymbolRow(at, symbol, 0);
  });
}

void CIntegratedQuoteWatch::OnAddOption() {
  const int at = InsertPosition();
  ChangeRows([&] {
    const std::optional<std::string> series = m_dialogs ? m_dialogs->EnterOptionSymbol(GetSafeHwnd()) : std::nullopt;
    // The series is used as the dialog gives it, both to find the security and as the row's
    // symbol: unlike a typed stock symbol it is neither upper-cased nor respelled.
    const std::string symbol = TrimmedCopy(series.value_or(""));
    if (symbol.empty() || !AcceptSymbolText(symbol))
      return;
    m_rows.insert(m_rows.begin() + at, MakeRow(symbol, FindSecurity(symbol, m_section.c_str())));
  });
}

void CIntegratedQuoteWatch::OnAddIndex(int command) {
  // Goes from command id to menu label to index symbol. An id that matches no entry gives an empty
  // label.
  const std::string label =
      TrimmedCopy(IntegratedQuoteWatchUndoubleAmpersands(IntegratedQuoteWatchIndexLabel(command)));
  const std::string symbol = GetIndexSymbolFromText(label);
  // Checked before ChangeRows, so a label without a symbol causes no withdrawing, repainting or
  // saving.
  if (symbol.empty())
    return;
  const int at = InsertPosition();
  ChangeRows([&] {
    m_rows.insert(m_rows.begin() + at,
                  MakeRow(symbol, FindSecurity(symbol, m_section.c_str(), kIntegratedQuoteWatchIndexKind)));
  });
}

void CIntegratedQuoteWatch::OnAddSeparator() {
  const int at = InsertPosition();
  // A default row has an empty symbol and no security, which is exactly what makes it a separator.
  ChangeRows([&] { m_rows.insert(m_rows.begin() + at, IntegratedQuoteWatchRow{}); });
}

// ---- Keys and in-place editing.

bool CIntegratedQuoteWatch::OnListKey(int virtualKey, bool ctrlOrAlt) {
  switch (virtualKey) {
  case kIntegratedQuoteWatchVkPrior:
  case kIntegratedQuoteWatchVkNext:
  case plat::kVkLeft:
  case plat::kVkUp:
  case plat::kVkRight:
  case plat::kVkDown:
    // Movement keys can scroll the list, so the range of advised rows is brought up to date. They
    // are reported as not taken, which leaves the movement itself to the list.
    UpdateVisibleRange();
    return false;
  case plat::kVkDelete:
    OnEditDelete();
    return true;
  default:
    break;
  }
  // The virtual-key codes of the letters equal the capitals 'A' to 'Z', so the code can be
  // compared here and used as the box's first character below. Digits and combinations with Ctrl
  // or Alt do not start a new row.
  if (ctrlOrAlt || virtualKey < 'A' || virtualKey > 'Z')
    return false;
  // Type-to-add: an empty row at the insert place, then its symbol asked
  // in a box that starts with the letter typed.
  const int at = InsertPosition();
  // This works out the insert place a second time; nothing has changed the selection since, so the
  // row lands at the place noted above. If the box is then cancelled, the row stays behind as a
  // separator.
  OnAddSeparator();
  SelectRow(at);
  if (HasSurface())
    Surface().SetFocus(kList);
  OnBeginLabelEdit(at);
  std::optional<std::string> typed;
  if (m_dialogs)
    typed = m_dialogs->AskText(kIntegratedQuoteWatchBoxTitle, "Enter stock or FX symbol",
                               std::string(1, static_cast<char>(virtualKey)), false, GetSafeHwnd());
  OnEndLabelEdit(at, typed.value_or(""));
  return true;
}

void CIntegratedQuoteWatch::OnBeginLabelEdit(int row) {
  // A separator (the new row of type-to-add) has nothing to withdraw.
  if (IsRow(row) && m_rows[row].security)
    Unadvise(row);
}

// Does not go through ChangeRows: the number of rows and their numbering stay the same, so
// advising and repainting this one row is enough. Clearing the text of a stock row turns it into a
// separator.
void CIntegratedQuoteWatch::OnEndLabelEdit(int row, const std::string &given) {
  if (!IsRow(row))
    return;
  const std::string text = UpperCopy(TrimmedCopy(given));
  IntegratedQuoteWatchRow &r = m_rows[row];
  if (AcceptSymbolText(text)) {
    Security *security = text.empty() ? nullptr : FindSecurity(StoredSymbolSpelling(text), nullptr);
    IntegratedQuoteWatchRow fresh = MakeRow(ShownSymbolSpelling(text), security);
    // Quote notices come in under the row's index, so the replacement row must carry the old one.
    fresh.index = r.index;
    r = std::move(fresh);
  }
  // Also runs after a refused text: the row then still has its former security, which
  // OnBeginLabelEdit had withdrawn and which has to listen again.
  Advise(row);
  m_list.RowsChanged(row, row);
  SaveSymbols();
  SelectRow(row);
}

// ---- Deleting and moving rows.

void CIntegratedQuoteWatch::OnEditDelete() {
  if (m_selected < 0)
    return;
  // Kept apart from m_selected so that the row to erase stays fixed whatever happens to the
  // selection during the change.
  const int row = m_selected;
  ChangeRows([&] {
    if (!IsRow(row)) {
      BugOutLog(1, kIntegratedQuoteWatchCommandsSource, __LINE__,
                "CIntegratedQuoteWatch::OnEditDelete - (%s,%s) couldn't find data to delete", m_section.c_str(),
                m_displayName.c_str());
      return;
    }
    m_rows.erase(m_rows.begin() + row);
  });
  // The row that moved up now has the deleted row's number; without this, pressing Delete again
  // would remove it unasked.
  SelectRow(-1);
}

// The drop value names the row before which the dragged one is put, counted before anything moves.
// With A B C D, dragging row 0 to 2 gives B A C D, and dragging row 3 to 1 gives A D B C. Dropping
// a row on itself or on the next one leaves the order as it was.
void CIntegratedQuoteWatch::MoveDraggedRow(int from, int drop) {
  if (!IsRow(from))
    return;
  const int count = static_cast<int>(m_rows.size());
  // A drop outside the list, including a negative one, means the end.
  if (drop < 0 || drop > count)
    drop = count;
  ChangeRows([&] {
    // The new row is built before the insert, because inserting can move the vector's storage and
    // would invalidate a reference to the old row.
    IntegratedQuoteWatchRow moved = MakeRow(m_rows[from].symbol, m_rows[from].security);
    m_rows.insert(m_rows.begin() + drop, std::move(moved));
    // The insert comes first, so a drop at or above the old place has pushed the old row down by
    // one. From 3 to 1 the old row is erased at 4; from 0 to 2 it is still at 0.
    m_rows.erase(m_rows.begin() + (drop <= from ? from + 1 : from));
  });
  // After a downward move the erased row lay above the new one, which therefore ends one lower
  // than the drop: from 0 to 2 it ends at 1.
  SelectRow(drop <= from ? drop : drop - 1);
}

// ---- The watch's name and removal.

void CIntegratedQuoteWatch::OnRenameWindow() {
  std::optional<std::string> typed;
  if (m_dialogs)
    typed = m_dialogs->AskText(kIntegratedQuoteWatchBoxTitle, "Enter new Quote Watch Window name", m_displayName, true,
                               GetSafeHwnd());
  // Cancelling and a blank answer look the same here, and both keep the present name.
  const std::string name = TrimmedCopy(typed.value_or(""));
  if (!name.empty()) {
    if (HoldsRecordSeparator(name)) {
      MessageBox("A Quote Watch name may not hold ',' or '|'.", "Error", plat::kMbOk | plat::kMbIconError);
    } else {
      m_displayName = name;
      // Written at once, not left to the closing of the window, so the menu refilled below can
      // already rely on the stored name.
      WriteSettingText(m_section.c_str(), "DisplayName", m_displayName);
      if (HasSurface())
        Surface().SetTitle(Title());
    }
  }
  m_station.RefillWatchMenu();
}

void CIntegratedQuoteWatch::OnDeleteWindow() {
  if (MessageBox("Are you sure you want to delete this Quote Watch window?", kIntegratedQuoteWatchBoxTitle,
                 plat::kMbYesNo | plat::kMbIconWarning) != plat::kIdYes)
    return;
  // Gone without the closing steps: neither the list nor the place is
  // saved. The rows stop listening first, so no security keeps the window.
  IntegratedQuoteWatchStation &station = m_station;
  // The window object may not outlive DestroyWindow, so the code after it uses only this copy and
  // the station reference, never a member.
  const std::string section = m_section;
  m_closing = true;
  UnadviseAll();
  DestroyWindow();
  // Emptied after the window is gone, so that nothing written while it goes down survives. The
  // keys are blanked rather than removed, and the menu is refilled only when that is done.
  for (const char *key : kIntegratedQuoteWatchDeletedKeys)
    WriteSettingText(section.c_str(), key, "");
  station.RefillWatchMenu();
}

// ---- Trading windows from a row.

void CIntegratedQuoteWatch::OnStockPnc(bool withChart) {
  if (!IsRow(m_selected))
    return;
  const IntegratedQuoteWatchRow &row = m_rows[m_selected];
  std::string symbol;
  // For an option or a multileg the stock window opens on the underlying. Other rows, and those
  // whose underlying is empty, fall through to the symbol in the list; a separator has none and
  // opens nothing.
  if (row.security && (row.security->IsOption() || row.security->IsMultileg()))
    symbol = row.security->GetUnderlyingSymbol();
  // The shown spelling of an option is not a symbol the securities know.
  if (symbol.empty())
    symbol = StoredSymbolSpelling(CellText(m_selected, kColSymbol));
  if (symbol.empty())
    return;
  m_station.SetCurrentSecurity(symbol);
  m_station.OpenStockPointNClick(symbol, withChart);
}

void CIntegratedQuoteWatch::OnLaunchOptionPnc() {
  if (!IsRow(m_selected))
    return;
  const IntegratedQuoteWatchRow &row = m_rows[m_selected];
  std::string series = CellText(m_selected, kColSymbol);
  // The list shows a series with spaces where the option window is given underscores: "ABC X 50"
  // becomes "ABC_X_50".
  std::replace(series.begin(), series.end(), ' ', '_');
  std::string underlying;
  // A plain stock is its own underlying. A row without a security leaves this empty and ends in
  // the log entry below, with no window opened.
  if (row.security)
    underlying = row.security->IsMultileg() || row.security->IsOption() ? row.security->GetUnderlyingSymbol()
                                                                        : row.security->GetSymbol();
  if (underlying.empty()) {
    BugOutLog(1, kIntegratedQuoteWatchCommandsSource, __LINE__,
              "CIntegratedQuoteWatch::OnLaunchOptionpnc(): Could not find underlying for %s", series.c_str());
    return;
  }
  m_station.SetCurrentSecurity(underlying);
  m_station.OpenOptionPointNClick(underlying, series);
}

void CIntegratedQuoteWatch::OnSetAlert() {
  if (!IsRow(m_selected) || !m_rows[m_selected].security)
    return;
  m_station.DefinePriceAlert(m_rows[m_selected].security->GetSymbol(), GetSafeHwnd());
}

void CIntegratedQuoteWatch::OnDoubleClick(int row, int column) {
  if (!IsRow(row) || !m_rows[row].security)
    return;
  const Security &security = *m_rows[row].security;
  const std::string symbol = TrimmedCopy(security.GetSymbol());
  if (symbol.empty())
    return;
  // Both prices are read before any window opens, so the ticket gets the price as it stood at the
  // double-click even if a quote arrives meanwhile.
  const double bid = security.GetBid();
  const double ask = security.GetAsk();
  m_station.SetCurrentSecurity(symbol);
  // Must come before OnLaunchOptionPnc, which works on m_selected and not on the row given here.
  SelectRow(row);
  // Multilegs, options and indexes go to the option window. The spelling test also matches
  // currency pairs, so those are excluded first and reach the FX order below.
  if (security.IsMultileg() ||
      (!security.IsCurrency() && (IsOptionCurrencyOrMultileg(symbol.c_str()) || IsIndexSymbol(symbol)))) {
    OnLaunchOptionPnc();
    return;
  }
  if (security.IsCurrency()) {
    m_station.OpenFxOrder(symbol);
    return;
  }
  m_station.OpenStockPointNClick(symbol, false);
  // Only the Bid and Ask columns fill the tickets, each with its own price and side code; a
  // double-click in another column just opens the stock window.
  if (column == kColBid)
    m_station.FillTicketsFromQuote(symbol, '2', bid);
  else if (column == kColAsk)
    m_station.FillTicketsFromQuote(symbol, '1', ask);
}

// ---- Tools.

void CIntegratedQuoteWatch::OnShowCaption() {
  m_showCaption = !m_showCaption;
  // Stored in the section the integrated watches share, unlike Always On Top, which is kept per
  // watch. Only this window's caption bar changes here.
  WriteSettingText(kSharedSection, "ShowCaptionBar", m_showCaption ? "1" : "0");
  if (HasSurface())
    Surface().SetCaptionBar(m_showCaption);
}

void CIntegratedQuoteWatch::OnAlwaysOnTop() {
  m_alwaysOnTop = !m_alwaysOnTop;
  if (HasSurface())
    Surface().SetTopMost(m_alwaysOnTop);
  WriteSettingText(m_section.c_str(), "AlwaysOnTop", m_alwaysOnTop ? "1" : "0");
}

void CIntegratedQuoteWatch::OnSetColor() {
  if (!m_dialogs)
    return;
  const std::optional<QuoteWatchColors> chosen = m_dialogs->ChooseColors(m_colors, DefaultColors(), GetSafeHwnd());
  if (!chosen)
    return;
  m_colors = *chosen;
  // Reached only when the dialog returned colours; cancelling leaves both the stored and the shown
  // ones untouched.
  WriteQuoteWatchColors(m_section, m_colors, true);
  ApplyLook();
}

void CIntegratedQuoteWatch::OnSetFont() { ChooseQuoteWatchFont(*this, kList, m_section, m_font); }

void CIntegratedQuoteWatch::OnShowAllColumns() {
  ShowAllQuoteWatchColumns(m_list);
  if (HasSurface())
    Surface().Invalidate();
}

void CIntegratedQuoteWatch::OnCopySymbols() { CopyQuoteWatchSymbols(m_list, *this); }

void CIntegratedQuoteWatch::OnCopyAll() { CopyAllQuoteWatchRows(m_list, *this); }

void CIntegratedQuoteWatch::OnSelectColumns() {
  if (!m_dialogs)
    return;
  plat::ListHeader &header = m_list.GetHeaderCtrl();
  std::vector<std::string> shown;
  std::vector<std::string> hidden;
  std::map<std::string, int> columnOf;
  // Walks the columns in display order, so both lists reach the picker in the order seen on
  // screen. A column counts as hidden when its width is 0.
  for (const int column : header.GetOrderArray()) {
    const plat::ListHeaderItem *item = header.GetItem(column);
    if (!item)
      continue;
    // The picker hands back captions only, so this map leads back to the column number; it relies
    // on no two columns sharing a caption.
    columnOf[item->caption] = column;
    (item->width > 0 ? shown : hidden).push_back(item->caption);
  }
  const std::optional<IntegratedQuoteWatchColumnPick> pick = m_dialogs->PickColumns(hidden, shown, GetSafeHwnd());
  if (!pick)
    return;
  std::vector<int> order;
  auto place = [&](const std::string &caption, bool show) {
    // Captions that are unknown or already placed are skipped, so a column enters the order at
    // most once.
    const auto found = columnOf.find(caption);
    if (found == columnOf.end() || std::find(order.begin(), order.end(), found->second) != order.end())
      return;
    plat::ListHeaderItem *item = header.GetItem(found->second);
    // A column that was already visible keeps the width the trader gave it. A hidden one has lost
    // its width to 0 and comes back with the standard one.
    if (show && item->width <= 0)
      item->width = CListCtrlEx::kShowAllWidth;
    if (!show)
      item->width = 0;
    order.push_back(found->second);
  };
  // Selected columns are placed before the available ones, so the hidden columns gather at the end
  // of the order.
  for (const std::string &caption : pick->selected)
    place(caption, true);
  for (const std::string &caption : pick->available)
    place(caption, false);
  // A column the picker lost keeps its place at the end, hidden.
  for (int column = 0; column < header.GetItemCount(); ++column)
    if (std::find(order.begin(), order.end(), column) == order.end()) {
      header.GetItem(column)->width = 0;
      order.push_back(column);
    }
  header.SetOrderArray(order);
  m_list.Invalidate();
  if (HasSurface())
    Surface().Invalidate();
}

} // namespace qel
