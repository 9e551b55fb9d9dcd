#include "app/marketdata/windows/QuoteWatchKindsDialog.h"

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
  m_listControl.Attach(*this, m_place.listId);
}

CQuoteWatchKindsDialog::~CQuoteWatchKindsDialog() { m_listControl.Detach(); }

void CQuoteWatchKindsDialog::AttachList() {
  m_list.SetParent(GetSafeHwnd());
  m_font = ReadQuoteWatchFont(m_place.section);
  plat::ControlSurface &surface = Surface();
  surface.SetFont(m_place.listId, QuoteWatchFontSpec(m_font));
  surface.AttachList(m_place.listId, &m_list);
}

bool CQuoteWatchKindsDialog::TakeImmediateRefresh() {
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  if (now - m_lastImmediate <= kImmediateRefreshGap) {
    m_pending = true;
    return false;
  }
  m_lastImmediate = now;
  return true;
}

bool CQuoteWatchKindsDialog::TakePending() {
  const bool was = m_pending;
  m_pending = false;
  return was;
}

void CQuoteWatchKindsDialog::OnToolsMenu() {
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
