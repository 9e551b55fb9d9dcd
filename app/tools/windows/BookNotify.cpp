/*
 * Lists incoming order requests in a topmost window and turns the trader's clicks into accept,
 * reject and you-are-out calls. m_list owns the request data and decides what a command does,
 * m_rows is the grid that shows it, and the request id ties the two together. AddItem stores a
 * request in m_list first and then copies its row to the grid; RemoveItem goes the same way. Menu
 * and double-click commands take their targets from the grid's selection, so the selection must be
 * right before a command runs. m_host supplies the text prompts, order views and order windows.
 * Closing only hides the window, and rows can be added before it exists.
 */
#include "app/tools/windows/BookNotify.h"

#include <algorithm>
#include <limits>

#include "app/foundation/SettingsTable.h"
#include "app/tools/deskbook/BookOrder.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kBookNotifyWindowSource = "BookNotify.cpp";
constexpr int32_t kBookNotifyIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kBookNotifyIntMax = std::numeric_limits<int32_t>::max();

constexpr NumberSettingRow kBookNotifyDefaultAcceptRow =
    NumberRow(CBookNotify::kName, "DefaultAccept", "1", kBookNotifyIntMin, kBookNotifyIntMax);
constexpr NumberSettingRow kBookNotifyRealtimeDefaultRow =
    FlagRow(CBookNotify::kName, "DefaultRisklessToRealtimeFill", "0");
// Written back as 0 or 1 whenever the menu reads it, so that the file names
// the switch for the trader to turn on.
constexpr NumberSettingRow kBookNotifyEnableRealtimeRow =
    FlagRow(CBookNotify::kName, "EnableRisklessRealtimeFill", "0");
constexpr TextSettingRow kBookNotifyTypeFaceRow = TextRow(CBookNotify::kName, "GridTypeFace", "MS Sans Serif");
// In tenths of a point. The default 100 is 10 points, which becomes (100 * 96 + 360) / 720 = 13
// pixels; the 360 is half the divisor and rounds to the nearest pixel.
constexpr NumberSettingRow kBookNotifyPointSizeRow = NumberRow(CBookNotify::kName, "GridPointSize", "100", 1, 7200);
constexpr NumberSettingRow kBookNotifyFontBoldRow =
    NumberRow(CBookNotify::kName, "GridFontBold", "0", kBookNotifyIntMin, kBookNotifyIntMax);
constexpr NumberSettingRow kBookNotifyFontItalicRow = FlagRow(CBookNotify::kName, "GridFontItalic", "0");
constexpr NumberSettingRow kBookNotifyGridlinesRow =
    NumberRow("OrderListView", "ShowGridlines", "1", kBookNotifyIntMin, kBookNotifyIntMax);
constexpr TextSettingRow kBookNotifyMarkupRow = TextRow("QelBook", "DefaultMarkup", "0.01");

constexpr const char *kBookNotifyMarkupPrompt =
    "Enter mark-up for selected orders, hit ESC to cancel order acceptance.  Valid range for markup is 0.00 - 0.05.";
constexpr const char *kBookNotifyRisklessMenu = "Accept - Riskless Principal Order";
constexpr const char *kBookNotifyManualText = "Report Fills Back to Customer Manually";
constexpr const char *kBookNotifyRealtimeText = "Report Fill Back to Customer on Each Street-Side Fill";

struct BookNotifyColumnSpec {
  const char *title;
  int width;
  int format;
};
// The position of a column matters beyond this table: AppendRow fills column n from cells[n], and
// the code reads cells back by index, such as kBookNotifyStatus. Moving a column means moving it
// in all of these and in kBookNotifySortKinds.
constexpr BookNotifyColumnSpec kBookNotifyColumns[kBookNotifyColumnCount] = {
    {"RequestName", 100, plat::kHdfLeft}, {"Time", 120, plat::kHdfLeft},     {"Status", 120, plat::kHdfLeft},
    {"Instr", 60, plat::kHdfLeft},        {"Quantity", 80, plat::kHdfRight}, {"Symbol", 80, plat::kHdfLeft},
    {"Price", 100, plat::kHdfRight},      {"Account", 100, plat::kHdfLeft},  {"Route", 100, plat::kHdfLeft},
    {"OrderName", 120, plat::kHdfLeft},
};
// One entry for each column, in the order of kBookNotifyColumns. Only Quantity (index 4) and Price
// (index 6) differ from the rest.
const std::vector<uint8_t> kBookNotifySortKinds = {1, 1, 1, 1, 2, 1, 5, 1, 1, 1};

// At 96 dots per inch.
int BookNotifyTenthsToPixels(int tenths) { return (tenths * 96 + 360) / 720; }

// A case-sensitive search for part of the text, so a status of "Cancelled" matches through
// "Cancel". CellLookOf uses the result to pick the alert text colour.
bool BookNotifyAlertStatus(const std::string &status) {
  for (const char *word : {"Cancel", "Quantity", "Price"})
    if (status.find(word) != std::string::npos)
      return true;
  return false;
}

std::vector<plat::PopupMenuItem> BookNotifyFullMenu() {
  // Built anew for each call because BookNotifyTrim cuts the list in place. An id of 0 has two
  // meanings: with a popup the entry is a submenu, without one it is a separator.
  return {
      {kBookAcceptAgency, "Accept - Agency Order"},
      {kBookAcceptPrincipal, "Accept - Principal Order"},
      {0,
       kBookNotifyRisklessMenu,
       false,
       {{kBookAcceptRisklessManual, kBookNotifyManualText}, {kBookAcceptRisklessRealtime, kBookNotifyRealtimeText}}},
      {kBookAcceptChangeCancel, "Accept Change/Cancel"},
      {},
      {0,
       "Default to Accept as...",
       false,
       {{kBookDefaultAgency, "Agency"},
        {kBookDefaultPrincipal, "Principal"},
        {0,
         "Riskless Principal",
         false,
         {{kBookDefaultRisklessManual, kBookNotifyManualText},
          {kBookDefaultRisklessRealtime, kBookNotifyRealtimeText}}}}},
      {},
      {kBookReject, "Reject..."},
      {kBookYouAreOut, "You Are Out"},
  };
}

// Takes the removed entries out (a submenu left empty goes too) and marks
// the greyed and checked ones.
void BookNotifyTrim(std::vector<plat::PopupMenuItem> &items, const BookNotifyMenu &menu) {
  std::vector<plat::PopupMenuItem> kept;
  for (plat::PopupMenuItem &item : items) {
    if (!item.popup.empty()) {
      // Submenus have id 0 and can't be named in the set of removed ids, so this one is found by
      // its label. The menu and this test must go on sharing the same constant.
      if (menu.removeRisklessSubmenu && item.label == kBookNotifyRisklessMenu)
        continue;
      // The children are trimmed first, so that a submenu losing its last entry is seen as empty
      // on the next test and dropped with them.
      BookNotifyTrim(item.popup, menu);
      if (item.popup.empty())
        continue;
    } else if (item.id != 0) {
      if (menu.removed.count(item.id))
        continue;
      item.grayed = menu.greyed.count(item.id) != 0;
      item.checked = menu.checked.count(item.id) != 0;
    }
    kept.push_back(std::move(item));
  }
  // No separator at either end or twice in a row.
  items.clear();
  // Works on the entries that survived, since removing what stood between two separators makes
  // them neighbours. Entry, separator, separator, entry becomes entry, separator, entry.
  for (plat::PopupMenuItem &item : kept) {
    const bool separator = item.id == 0 && item.popup.empty();
    if (separator && (items.empty() || (items.back().id == 0 && items.back().popup.empty())))
      continue;
    items.push_back(std::move(item));
  }
  // The loop above never keeps two separators in a row, so at most one can be left at the end and
  // a single pop is enough.
  if (!items.empty() && items.back().id == 0 && items.back().popup.empty())
    items.pop_back();
}

} // namespace

// ---- the rows

std::vector<uint32_t> BookNotifyRows::SelectedIds() const {
  // Walks the grid rather than m_selected, so the ids come out in display order and an id that no
  // longer has a row is left out.
  std::vector<uint32_t> ids;
  for (int row = 0; row < GetItemCount(); ++row)
    if (IsSelected(row))
      ids.push_back(IdAt(row));
  return ids;
}

// Rows can be sorted, so a position is looked up when needed and not stored with the request. The
// answer is -1 when no row has the id.
int BookNotifyRows::RowOf(uint32_t id) const {
  for (int row = 0; row < GetItemCount(); ++row)
    if (IdAt(row) == id)
      return row;
  return -1;
}

// m_selected holds request ids, which stay right when rows move, while m_anchor is a row number.
// An id without a row sets the anchor to -1, and Shift then has no range to extend.
void BookNotifyRows::Select(uint32_t id, bool add) {
  if (!add)
    m_selected.clear();
  m_selected.insert(id);
  m_anchor = RowOf(id);
  Invalidate();
}

void BookNotifyRows::OnRowPress(int row, bool left, unsigned keys) {
  // A press outside the rows clears the selection with the left button. With the right button it
  // changes nothing and opens no menu.
  if (row < 0 || row >= GetItemCount()) {
    if (left) {
      m_selected.clear();
      m_anchor = -1;
      Invalidate();
    }
    return;
  }
  const uint32_t id = IdAt(row);
  if (!left) {
    // A right press on a selected row keeps the whole selection, so the menu can act on several
    // requests. On an unselected row it selects that row alone, and this must come before
    // onRightClick because the menu commands read the selection.
    if (!m_selected.count(id))
      Select(id, false);
    if (onRightClick)
      onRightClick(row);
    return;
  }
  // The anchor is checked against the current count because rows may have gone since it was set.
  // It stays put here, so with the anchor at 2 a Shift press on 5 selects 2 to 5 and a second one
  // on 1 selects 1 to 2. Holding Control as well adds the range to what is already selected.
  if ((keys & plat::kMkShift) && m_anchor >= 0 && m_anchor < GetItemCount()) {
    if (!(keys & plat::kMkControl))
      m_selected.clear();
    for (int r = std::min(row, m_anchor); r <= std::max(row, m_anchor); ++r)
      m_selected.insert(IdAt(r));
    Invalidate();
    return;
  }
  if (keys & plat::kMkControl) {
    // Toggles the row: erase returns 0 when the id wasn't selected, and only then is it inserted.
    if (!m_selected.erase(id))
      m_selected.insert(id);
    m_anchor = row;
    Invalidate();
    return;
  }
  Select(id, false);
}

void BookNotifyRows::OnRowDoubleClick(int row, int, bool) {
  if (row < 0 || row >= GetItemCount())
    return;
  // Leaves this row as the only selection before the callback runs. OnDblClkList ends in
  // AcceptSelected, which acts on everything selected, so other rows must be dropped first.
  Select(IdAt(row), false);
  if (onDoubleClick)
    onDoubleClick(row);
}

plat::CellLook BookNotifyRows::CellLookOf(int row, int column) const {
  plat::CellLook look = CListCtrlEx::CellLookOf(row, column);
  look.back = CBookNotify::kBackColor;
  // Selection shows only in the text colour, as the background is the same for all rows. White
  // wins over the alert colour, so a selected alert row looks like any other selected row.
  if (IsSelected(row))
    look.text = 0xFFFFFF;
  else
    look.text = BookNotifyAlertStatus(GetItemText(row, kBookNotifyStatus)) ? CBookNotify::kAlertText : 0x000000;
  return look;
}

plat::ColorRef BookNotifyRows::BackColor() const { return CBookNotify::kBackColor; }

plat::ListHeaderLook BookNotifyRows::HeaderLook() const {
  plat::ListHeaderLook look = CListCtrlEx::HeaderLook();
  look.hide_grid = !gridlines;
  return look;
}

// ---- the window

const plat::DialogTemplate &CBookNotify::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Book Notifier";
    t.cx = 460;
    t.cy = 120;
    t.controls = {
        Ctl(kList, ControlKind::kListView, "", 0, 0, 460, 120),
    };
    return t;
  }();
  return tmpl;
}

CBookNotify::CBookNotify(plat::WindowServices &services, BookNotifyList &list, BookNotifyWindowHost &host)
    : CSizingDialog(services, Template()), m_list(list), m_host(host), m_rows(services) {
  // The columns come first: requests may arrive before the window exists.
  m_rows.EnableColumnLayout(kName);
  for (const BookNotifyColumnSpec &column : kBookNotifyColumns)
    m_rows.m_pLayout->AddColumn(column.title, column.width, column.format);
  m_rows.CreateColumns();
  m_rows.SetColumnTypes(kBookNotifySortKinds);
  m_rows.m_bSortable = true;
  m_rows.EnableFullRowSelect(1);
  // Both callbacks capture this. That holds because m_rows is a member and goes away together with
  // the window object.
  m_rows.onRightClick = [this](int row) { OnRClickList(row); };
  m_rows.onDoubleClick = [this](int row) { OnDblClkList(row); };
}

// Called for each menu and each double click, so a default changed through the menu applies to the
// next request without reopening the window.
BookNotifySettings CBookNotify::ReadSettings() {
  BookNotifySettings settings;
  settings.defaultAccept = ReadSetting(kBookNotifyDefaultAcceptRow);
  settings.defaultRisklessToRealtimeFill = ReadSetting(kBookNotifyRealtimeDefaultRow) != 0;
  settings.enableRisklessRealtimeFill = ReadSetting(kBookNotifyEnableRealtimeRow) != 0;
  settings.defaultMarkup = ReadSetting(kBookNotifyMarkupRow);
  return settings;
}

bool CBookNotify::OnInitDialog() {
  const bool result = InitSizing(0);
  SizingHeader().AddControl(kList, 0, 100, 0, 100);
  plat::ControlSurface &s = Surface();
  s.SetIcon(kIcon);
  m_rows.SetParent(GetSafeHwnd());
  // The row allows negative numbers, and the test is for more than 0, so -1 turns the grid lines
  // off. The bold setting below is read the same way.
  m_rows.gridlines = ReadSetting(kBookNotifyGridlinesRow) > 0;
  s.AttachList(kList, &m_rows);
  LoadWindowPlacement(kName);

  plat::FontSpec font;
  font.face = ReadSetting(kBookNotifyTypeFaceRow);
  font.height = BookNotifyTenthsToPixels(ReadSetting(kBookNotifyPointSizeRow));
  font.bold = ReadSetting(kBookNotifyFontBoldRow) > 0;
  font.italic = ReadSetting(kBookNotifyFontItalicRow) != 0;
  s.SetFont(kList, font);
  s.SetControlBackColor(kList, kBackColor);
  s.SetTopMost(true);
  return result;
}

bool CBookNotify::PreTranslateMessage(const plat::KeyMessage &message) {
  // Returning true ends the handling here, so Enter and Escape never reach the base dialog. A
  // stray key press can't dismiss the notifier while requests are waiting.
  if (message.message == plat::kWmKeyDown &&
      (message.virtual_key == plat::kVkReturn || message.virtual_key == plat::kVkEscape))
    return true;
  return CSizingDialog::PreTranslateMessage(message);
}

void CBookNotify::OnCancel() {
  if (!HasSurface())
    return;
  // The base class's OnCancel is not called: the window is hidden, its rows stay, and the next
  // AddItem shows it again. The placement is saved here for LoadWindowPlacement to restore.
  SaveWindowPlacement(kName);
  ShowWindow(plat::kSwHide);
}

void CBookNotify::AppendRow(const BookNotifyRow &row) {
  const int at = m_rows.InsertItem(m_rows.GetItemCount(), row.cells[0]);
  // A negative index means the grid took no row, and there is nothing to fill.
  if (at < 0)
    return;
  // The id links the grid row to its request in m_list. Selection, menus and removal all go
  // through it, so a row without it could not be acted on.
  m_rows.SetItemData(at, row.id);
  for (int column = 1; column < kBookNotifyColumnCount; ++column)
    m_rows.SetItemText(at, column, row.cells[static_cast<size_t>(column)]);
}

void CBookNotify::AddItem(BookOrderView *order, const BookRequest *request, BookOrderView *replaced,
                          const std::string &replacedText, const std::string &timeText) {
  // When the list turns the request down, the grid and the window are left as they were.
  if (!m_list.AddItem(order, request, replaced, replacedText, timeText))
    return;
  // Relies on the list having put the new row last. The grid is filled even without a window, and
  // only showing and raising it need the surface.
  AppendRow(m_list.Rows().back());
  m_rows.Invalidate();
  if (!HasSurface())
    return;
  ShowWindow(plat::kSwShowNormal);
  Surface().BringToTop();
}

void CBookNotify::AddRequestItem(BookOrder &order, const BookRequest &request, BookOrder *originalOfChange,
                                 const BookRequest *originalRequest, const std::string &timeText) {
  // A request that changes no earlier order has no original, so the view is passed as null and the
  // original text as empty.
  BookOrderView *replaced = originalOfChange ? &m_host.ViewOf(*originalOfChange) : nullptr;
  AddItem(&m_host.ViewOf(order), &request, replaced, originalRequest ? originalRequest->text : std::string(), timeText);
}

void CBookNotify::RemoveItem(const std::string &requestName) {
  if (!m_list.RemoveItem(requestName))
    return;
  // The list must drop its record first, because the grid row to delete is the one with this name
  // whose id the list no longer knows. If two rows share a name, the one still in the list
  // therefore stays. The loop ends after one deletion, since the later rows have then moved up.
  for (int row = 0; row < m_rows.GetItemCount(); ++row)
    if (m_rows.GetItemText(row, kBookNotifyRequestName) == requestName && !m_list.FindRow(m_rows.IdAt(row))) {
      m_rows.DeleteItem(row);
      break;
    }
  HideWhenEmpty();
}

void CBookNotify::HideWhenEmpty() {
  if (m_rows.GetItemCount() == 0 && HasSurface())
    ShowWindow(plat::kSwHide);
}

// ---- the trader's commands

std::vector<plat::PopupMenuItem> CBookNotify::MenuFor(int row) {
  if (row < 0 || row >= m_rows.GetItemCount())
    return {};
  BookNotifySettings settings = ReadSettings();
  const std::optional<BookNotifyMenu> trimmed = m_list.MenuFor(m_rows.IdAt(row), settings);
  // Without a menu from the list, the result is empty and the setting isn't written. OnRClickList
  // takes an empty menu as nothing to show.
  if (!trimmed)
    return {};
  WriteSetting(kBookNotifyEnableRealtimeRow, settings.enableRisklessRealtimeFill ? 1 : 0);
  std::vector<plat::PopupMenuItem> menu = BookNotifyFullMenu();
  BookNotifyTrim(menu, *trimmed);
  return menu;
}

void CBookNotify::OnRClickList(int row) {
  const std::vector<plat::PopupMenuItem> menu = MenuFor(row);
  if (menu.empty())
    return;
  // A result of 0 means no command was chosen and is skipped.
  if (const int command = Services().menus().TrackPopupMenu(menu, 0, 0, GetSafeHwnd()))
    OnMenuCommand(command);
}

void CBookNotify::OnMenuCommand(int id) {
  // The first argument of AcceptSelected is the capacity: 1 agency, 2 principal, 3 riskless
  // principal, and 0 for accepting a change or cancel. 1 to 3 are also the values stored as the
  // default. A markup of -1 means none was asked for.
  switch (id) {
  case kBookAcceptAgency:
    AcceptSelected(1, false, -1);
    break;
  case kBookAcceptPrincipal:
    AcceptSelected(2, false, -1);
    break;
  case kBookAcceptRisklessManual:
    AcceptSelected(3, false, -1);
    break;
  case kBookAcceptRisklessRealtime: {
    // Checked before the prompt, so the trader isn't asked for a markup that would apply to no
    // order.
    if (m_rows.SelectedIds().empty())
      break;
    const double markup = PromptMarkup();
    // Any negative value stops the acceptance and leaves the requests alone. Zero is a valid
    // markup, so the test must not become "<= 0".
    if (markup < 0)
      break;
    AcceptSelected(3, true, markup);
    break;
  }
  case kBookAcceptChangeCancel:
    AcceptSelected(0, false, -1);
    break;
  case kBookDefaultAgency:
    WriteSetting(kBookNotifyDefaultAcceptRow, 1);
    break;
  case kBookDefaultPrincipal:
    WriteSetting(kBookNotifyDefaultAcceptRow, 2);
    break;
  case kBookDefaultRisklessManual:
    // Capacity 3 covers both riskless kinds, and the second setting tells them apart, so the two
    // are written together. Choosing agency or principal leaves that second setting as it was.
    WriteSetting(kBookNotifyDefaultAcceptRow, 3);
    WriteSetting(kBookNotifyRealtimeDefaultRow, 0);
    break;
  case kBookDefaultRisklessRealtime:
    WriteSetting(kBookNotifyDefaultAcceptRow, 3);
    WriteSetting(kBookNotifyRealtimeDefaultRow, 1);
    break;
  case kBookReject:
    OnReject();
    break;
  case kBookYouAreOut:
    OnYouAreOut();
    break;
  default:
    break;
  }
}

double CBookNotify::PromptMarkup() {
  const std::optional<std::string> typed =
      m_host.AskText("Mark-Up", kBookNotifyMarkupPrompt, ReadSetting(kBookNotifyMarkupRow), 2, 0.05);
  // A cancelled prompt gives -2, which callers treat like any other negative markup. It differs
  // from the -1 that stands for no markup asked.
  if (!typed)
    return -2;
  return ReadBookMarkup(*typed);
}

void CBookNotify::AcceptSelected(int32_t capacity, bool realtime, double markup) {
  // This is a copy of the ids, so the list and grid may change during the acceptance without
  // disturbing it.
  const std::vector<uint32_t> selected = m_rows.SelectedIds();
  if (selected.empty())
    return;
  const BookNotifyAcceptance accepted = m_list.AcceptSelected(selected, capacity, realtime, markup);
  // The list names one follow-up step for the whole selection, however many requests were
  // accepted. The order is dereferenced for the cross, stock and option steps, so the list must
  // set it for those three. Focus goes to the order bar last, after the order has been opened or
  // loaded.
  switch (accepted.step) {
  case BookNotifyStreetStep::kOpenCross:
    m_host.OpenCrossOrder(*accepted.order, accepted.partner);
    m_host.FocusOrderBar();
    break;
  case BookNotifyStreetStep::kLoadStock:
    m_host.LoadOrderIntoOrderBar(*accepted.order);
    m_host.FocusOrderBar();
    break;
  case BookNotifyStreetStep::kLoadOption:
    m_host.OpenOptionPointNClick(*accepted.order);
    m_host.FocusOrderBar();
    break;
  case BookNotifyStreetStep::kResetOrderBar:
    m_host.ResetOrderBar();
    break;
  case BookNotifyStreetStep::kNone:
    break;
  }
  HideWhenEmpty();
}

void CBookNotify::OnDblClkList(int row) {
  if (row < 0 || row >= m_rows.GetItemCount())
    return;
  const BookNotifySettings settings = ReadSettings();
  // The list picks the capacity from the row and the defaults, and no choice means the double
  // click does nothing. The acceptance below works on the selection, which OnRowDoubleClick has
  // already reduced to this row.
  const std::optional<BookNotifyChoice> choice = m_list.DoubleClickChoice(m_rows.IdAt(row), settings);
  if (!choice)
    return;
  double markup = -1;
  if (choice->askMarkup) {
    markup = PromptMarkup();
    if (markup < 0)
      return;
  }
  AcceptSelected(choice->capacity, choice->realtime, markup);
}

void CBookNotify::OnReject() {
  const std::vector<uint32_t> selected = m_rows.SelectedIds();
  if (selected.empty())
    return;
  const std::optional<std::string> reason =
      m_host.AskText("Reject", "Enter reject reason", "Please call KTW for assistance", 0, 0);
  // Only a missing answer cancels. One reason is used for all the selected requests.
  if (!reason)
    return;
  m_list.Reject(selected, *reason);
}

void CBookNotify::OnYouAreOut() {
  const std::vector<uint32_t> selected = m_rows.SelectedIds();
  if (selected.empty())
    return;
  // The ids are collected before this call, and the window is hidden afterwards only if no rows
  // are left in the grid.
  m_list.YouAreOut(selected);
  HideWhenEmpty();
}

} // namespace qel
