/*
 * Lets the document's commands work on two lists without knowing the windows that show them. The
 * notices calls go straight to the main frame's pane, while the report calls find their window
 * afresh each time, because it can come and go. With no report window the row count is 0, and copy
 * and print do nothing.
 */
#include "app/ui/frame/FrameListPorts.h"

#include "app/blotter/windows/NoticesListView.h"
#include "app/blotter/windows/ReporterFrame.h"
#include "app/blotter/windows/ReporterListView.h"
#include "app/ui/frame/FrameReporter.h"
#include "app/ui/frame/MainFrame.h"

namespace qel {

namespace {
// Null covers both a missing reporter and a reporter without a window. The pointer refers into the
// window, so callers use it at once and don't keep it.
CReporterListView *ReporterListOf(FrameReporter *reporter) {
  CReporterFrame *window = reporter ? reporter->Window() : nullptr;
  return window ? &window->List() : nullptr;
}
} // namespace

bool FrameNoticesList::IsActiveView() const { return m_frame.IsNoticesPaneActive(); }
bool FrameNoticesList::HasSelection() const { return m_frame.NoticesView().HasSelection(); }
int FrameNoticesList::GetRowCount() const { return m_frame.NoticesView().RowCount(); }
std::string FrameNoticesList::CopySelectedText() { return m_frame.NoticesView().CopySelectedText(); }
std::string FrameNoticesList::CopyShownText() { return m_frame.NoticesView().CopyShownText(); }
void FrameNoticesList::OnSortOrders() { m_frame.NoticesView().OnSortOrders(); }
void FrameNoticesList::ClearFilters() { m_frame.NoticesView().ClearAllFilters(); }

bool FrameReporterList::HasList() const { return ReporterListOf(m_reporter) != nullptr; }

int FrameReporterList::GetRowCount() const {
  CReporterListView *list = ReporterListOf(m_reporter);
  return list ? list->RowCount() : 0;
}

void FrameReporterList::CopyToClipboard() {
  if (CReporterListView *list = ReporterListOf(m_reporter))
    list->CopyToClipboard();
}

void FrameReporterList::PrintReports() {
  if (CReporterListView *list = ReporterListOf(m_reporter))
    list->PrintReports();
}

} // namespace qel
