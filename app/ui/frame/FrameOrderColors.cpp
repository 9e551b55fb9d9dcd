/*
 * Applies the colours picked in the order colours dialog to the live windows. An order colour goes
 * from a dialog row to its settings key, from the key to a colour class, and from there into the
 * blotter's item manager. The frame and the reporter are fetched at each call, and whichever is
 * missing is skipped.
 */
#include "app/ui/frame/FrameOrderColors.h"

#include <cstring>

#include "app/blotter/BlotterSettings.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/windows/NoticesListView.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/blotter/windows/ReporterFrame.h"
#include "app/blotter/windows/ReporterListView.h"
#include "app/ui/frame/FrameReporter.h"
#include "app/ui/frame/MainFrame.h"
#include "libdov/log/BugOut.h"

namespace qel {

int FrameOrderColors::ColorClassOfKey(const char *key) {
  for (int colorClass = 0; colorClass < kColorClassCount; ++colorClass)
    if (*key != '\0' && std::strcmp(GetColorSettingKey(colorClass), key) == 0)
      return colorClass;
  return -1;
}

bool FrameOrderColors::HasBlotterView() { return Frame() != nullptr; }

void FrameOrderColors::SetColorClass(const char *key, plat::ColorRef color) {
  CMainFrame *frame = Frame();
  olvItemManager *manager = frame ? frame->Blotter().GetItemManager() : nullptr;
  const int colorClass = ColorClassOfKey(key);
  if (!manager || colorClass < 0) {
    BugOutLog(2, "FrameOrderColors", __LINE__, "COrderColorDlg: no blotter colour for %s", key);
    return;
  }
  // The colour is stored before the refresh, since the rows would otherwise be redrawn in the old
  // one.
  manager->SetColor(colorClass, color);
  frame->Blotter().RefreshVisibleRows();
}

void FrameOrderColors::SetOrderColor(int index, plat::ColorRef color) {
  const auto &rows = COrderColorDlg::Rows();
  // The negative test has to come before the cast: -1 as a size_t is a huge number.
  if (index < 0 || index >= COrderColorDlg::kTextRows || static_cast<size_t>(index) >= rows.size())
    return;
  SetColorClass(rows[static_cast<size_t>(index)].key, color);
}

void FrameOrderColors::SetBlotterBackground(plat::ColorRef color) {
  SetColorClass(COrderColorDlg::Rows()[COrderColorDlg::kBackgroundRow].key, color);
  // The background is held in two places, the item manager's colour class and the list view
  // itself, so both are set.
  if (CMainFrame *frame = Frame())
    frame->Blotter().SetBackgroundColor(color);
}

void FrameOrderColors::SetReporterBackground(plat::ColorRef color) {
  FrameReporter *reporter = m_reporter ? m_reporter() : nullptr;
  if (CReporterFrame *window = reporter ? reporter->Window() : nullptr)
    window->List().SetBackground(color);
  // Stands apart from the reporter step, so the notices list changes colour even when the reporter
  // window is closed.
  if (CMainFrame *frame = Frame())
    frame->NoticesView().SetBackground(color);
}

} // namespace qel
