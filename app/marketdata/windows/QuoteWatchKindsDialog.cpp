/*
 * Gives the quote watch windows their common behaviour: menu commands bound to list operations,
 * the list's setup and saved look, and a limit on how often change notices refresh the rows. A
 * derived window adds its columns and attaches the list before it sorts and starts the timer. A
 * change notice either refreshes at once or leaves a pending flag, which TakePending() hands over
 * and clears. A menu choice goes back through Dispatch() to the handlers bound in the constructor.
 */
#include "app/marketdata/windows/QuoteWatchKindsDialog.h"

#include <utility>

#include "app/marketdata/securities/Security.h"
#include "app/marketdata/windows/QuoteWatchKindsTools.h"
#include "platform/core/Clock.h"

namespace qel {

CQuoteWatchKindsDialog::CQuoteWatchKindsDialog(plat::WindowServices &services, const plat::DialogTemplate &tmpl,
                                               QuoteWatchKindsStation &station, QuoteWatchKindsDialogs *dialogs,
                                               Place place)
    : CSizingDialog(services, tmpl), m_station(station), m_dialogs(dialogs), m_list(services, place.severalSelected),
      m_place(place) {
  OnCommand(kIdQuoteWatchSetColor, [this] { OnSetColor(); });
  OnCommand(kIdQuoteWatchSetFont, [this] { ChooseQuoteWatchFont(*this, m_place.listId, m_place.section, m_font); });
  OnCommand(kIdQuoteWatchShowAllColumns, [this] { ShowAllQuoteWatchColumns(m_list); });
  OnCommand(kIdQuoteWatchCopySymbols, [this] {
    if (HasCopyCommands())
      CopyQuoteWatchSymbols(m_list, *this);
  });
  OnCommand(kIdQuoteWatchCopyAll, [this] {
    if (HasCopyCommands())
      CopyAllQuoteWatchRows(m_list, *this);
  });
  // The rows' own right click (the host's list reports it), and the list's
  // context menu (its key, or a surface that reports the control's).
  m_list.m_onRightClick = [this] { OnToolsMenu(); };
  m_listControl.Attach(*this, m_place.listId);
}

// Detached here, while the list control and the dialog it refers to are both still alive.
CQuoteWatchKindsDialog::~CQuoteWatchKindsDialog() { m_listControl.Detach(); }

void CQuoteWatchKindsDialog::AddColumns(std::span<const QuoteWatchKindsColumn> columns) {
  // The layout is enabled first because the loop fills m_pLayout, and CreateColumns() comes after
  // the loop so that it finds every column. The types are gathered in column order, so a type's
  // index is its column's number.
  m_list.EnableColumnLayout(m_place.section);
  std::vector<uint8_t> types;
  for (const QuoteWatchKindsColumn &column : columns) {
    m_list.m_pLayout->AddColumn(column.caption, column.width, column.format);
    types.push_back(column.type);
  }
  m_list.CreateColumns();
  m_list.SetColumnTypes(types);
  m_list.m_bSortable = true;
  m_list.EnableFullRowSelect(0);
}

void CQuoteWatchKindsDialog::SortAndStart(uintptr_t timer) {
  // The sort column is reset so that the click on column 0 starts from an unsorted list. That
  // click also clears the selection.
  m_list.m_nSortColumn = -1;
  m_list.OnHeaderClick(0);
  Surface().SetIcon(4);
  LoadWindowPlacement(m_place.section);
  SetTimer(timer, kRefreshPeriodMs);
}

void CQuoteWatchKindsDialog::ChooseBackground(plat::ColorRef defaultColor, plat::ColorRef &background) {
  if (!m_dialogs)
    return;
  const std::optional<plat::ColorRef> chosen =
      m_dialogs->ChooseBackgroundColor(defaultColor, background, GetSafeHwnd());
  if (!chosen)
    return;
  // Only the low 24 bits are kept: 0xFF123456 becomes 0x123456, which is within the range the
  // setting accepts.
  background = *chosen & 0xFFFFFF;
  WriteQuoteWatchColor(m_place.section, "BackColor", background);
  m_list.SetBkColor(background);
}

// Needs a window with a handle and a surface, as both are used here without a test.
void CQuoteWatchKindsDialog::AttachList(plat::ColorRef background) {
  m_list.SetBkColor(background);
  m_list.SetParent(GetSafeHwnd());
  m_font = ReadQuoteWatchFont(m_place.section);
  plat::ControlSurface &surface = Surface();
  surface.SetFont(m_place.listId, QuoteWatchFontSpec(m_font));
  surface.AttachList(m_place.listId, &m_list);
}

void CQuoteWatchKindsDialog::Listen(Security *security) {
  if (security && GetSafeHwnd() != 0)
    security->Advise(GetSafeHwnd(), 0);
}

// Uses the same handle and second argument as Listen(), so call it while the window still has that
// handle.
void CQuoteWatchKindsDialog::StopListening(Security *security) {
  if (security)
    security->Unadvise(GetSafeHwnd(), 0);
}

void CQuoteWatchKindsDialog::RefreshOnChanges(std::function<void()> refreshRows) {
  OnMessage(kMsgSecurityChanged, [this, refresh = std::move(refreshRows)](plat::WParam, plat::LParam) -> plat::LResult {
    if (TakeImmediateRefresh())
      refresh();
    return 0;
  });
}

bool CQuoteWatchKindsDialog::TakeImmediateRefresh() {
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  // With the last refresh at T, a change at T + 15000000 (1.5 seconds) waits, and so does one at
  // exactly T + 20000000; one unit later refreshes. A refused change leaves m_lastImmediate alone,
  // so a steady stream of notices cannot put off the next refresh for ever.
  if (now - m_lastImmediate <= kImmediateRefreshGap) {
    m_pending = true;
    return false;
  }
  m_lastImmediate = now;
  return true;
}

bool CQuoteWatchKindsDialog::TakePending() {
  // The flag starts out true, so the first call answers true even before any change notice.
  const bool was = m_pending;
  m_pending = false;
  return was;
}

void CQuoteWatchKindsDialog::OnToolsMenu() {
  // Without a surface the menu is placed at the empty rectangle's corner.
  const plat::Rect place = HasSurface() ? Surface().GetControlScreenRect(m_place.listId) : plat::Rect{};
  const int command = Services().menus().TrackPopupMenu(QuoteWatchToolsMenu(), place.left, place.top, GetSafeHwnd());
  if (command != 0)
    Dispatch(plat::kWmCommand, plat::MakeWParam(command, 0), 0);
}

bool CQuoteWatchKindsDialog::ListControl::OnContextMenu() {
  m_owner.OnToolsMenu();
  return true;
}

bool CQuoteWatchKindsDialog::ListControl::OnKeyDown(const plat::ControlKey &key) {
  if (key.virtual_key != plat::kVkDelete)
    return false;
  m_owner.OnDeleteKey();
  return true;
}

} // namespace qel
