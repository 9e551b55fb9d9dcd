/*
 * Carries colour choices from the dialog to the lists on screen. Blotter colours go by settings
 * key to a colour class of the item manager, followed by a redraw; list backgrounds are set on the
 * views directly. Any target may be absent.
 */
#include "app/blotter/windows/BlotterOrderColors.h"

#include <cstring>

#include "app/blotter/BlotterSettings.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/windows/BlotterMainWindow.h"
#include "app/blotter/windows/NoticesListView.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/blotter/windows/ReporterFrame.h"
#include "app/blotter/windows/ReporterListView.h"
#include "app/blotter/windows/ReporterStation.h"
#include "libdov/log/BugOut.h"

namespace qel {

int BlotterOrderColors::ColorClassOfKey(const char *key) {
  // An empty key matches no class, even one whose own settings key is empty. The key must not be
  // null.
  for (int colorClass = 0; colorClass < kColorClassCount; ++colorClass)
    if (*key != '\0' && std::strcmp(GetColorSettingKey(colorClass), key) == 0)
      return colorClass;
  return -1;
}

bool BlotterOrderColors::HasBlotterView() { return m_main != nullptr; }

void BlotterOrderColors::SetColorClass(const char *key, plat::ColorRef color) {
  olvItemManager *manager = m_main ? m_main->Blotter().GetItemManager() : nullptr;
  const int colorClass = ColorClassOfKey(key);
  // Also reached when no main window or item manager stands; the colour is then logged and
  // dropped.
  if (!manager || colorClass < 0) {
    BugOutLog(2, "BlotterOrderColors", __LINE__, "COrderColorDlg: no blotter colour for %s", key);
    return;
  }
  // Set before the refresh, so the redrawn rows pick up the new colour.
  manager->SetColor(colorClass, color);
  m_main->Blotter().RefreshVisibleRows();
}

void BlotterOrderColors::SetOrderColor(int index, plat::ColorRef color) {
  const auto &rows = COrderColorDlg::Rows();
  // The sign is checked before the cast, which would turn a negative index into a huge one.
  if (index < 0 || index >= COrderColorDlg::kTextRows || static_cast<size_t>(index) >= rows.size())
    return;
  SetColorClass(rows[static_cast<size_t>(index)].key, color);
}

void BlotterOrderColors::SetBlotterBackground(plat::ColorRef color) {
  SetColorClass(COrderColorDlg::Rows()[COrderColorDlg::kBackgroundRow].key, color);
  if (m_main)
    m_main->Blotter().SetBackgroundColor(color);
}

void BlotterOrderColors::SetReporterBackground(plat::ColorRef color) {
  // With the report window closed, the notices list is still coloured.
  if (CReporterFrame *window = m_reporter ? m_reporter->Window() : nullptr)
    window->List().SetBackground(color);
  if (m_main)
    m_main->NoticesView().SetBackground(color);
}

} // namespace qel
