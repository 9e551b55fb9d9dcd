/*
 * Carries the document's layout and clipboard commands to two lists, keeping nothing but a
 * reference to each owner. The notices side forwards straight to the main window's pane. The
 * reporter side looks its list up afresh on each call, since that window can be absent.
 */
#include "app/blotter/windows/MainWindowListPorts.h"

#include "app/blotter/windows/BlotterMainWindow.h"
#include "app/blotter/windows/NoticesListView.h"
#include "app/blotter/windows/ReporterFrame.h"
#include "app/blotter/windows/ReporterListView.h"
#include "app/blotter/windows/ReporterStation.h"

namespace qel {

namespace {
// The result is good for one call only: the members below ask again each time and store no
// pointer, so once the window is gone they report no rows and do nothing.
CReporterListView *ReporterWindowListOf(const ReporterStation &reporter) {
  CReporterFrame *window = reporter.Window();
  return window ? &window->List() : nullptr;
}
} // namespace

bool MainNoticesList::IsActiveView() const { return m_main.IsNoticesPaneActive(); }
bool MainNoticesList::HasSelection() const { return m_main.NoticesView().HasSelection(); }
int MainNoticesList::GetRowCount() const { return m_main.NoticesView().RowCount(); }
std::string MainNoticesList::CopySelectedText() { return m_main.NoticesView().CopySelectedText(); }
std::string MainNoticesList::CopyShownText() { return m_main.NoticesView().CopyShownText(); }
void MainNoticesList::OnSortOrders() { m_main.NoticesView().OnSortOrders(); }
void MainNoticesList::ClearFilters() { m_main.NoticesView().ClearAllFilters(); }

bool ReporterWindowList::HasList() const { return ReporterWindowListOf(m_reporter) != nullptr; }

int ReporterWindowList::GetRowCount() const {
  CReporterListView *list = ReporterWindowListOf(m_reporter);
  return list ? list->RowCount() : 0;
}

void ReporterWindowList::CopyToClipboard() {
  if (CReporterListView *list = ReporterWindowListOf(m_reporter))
    list->CopyToClipboard();
}

void ReporterWindowList::PrintReports() {
  if (CReporterListView *list = ReporterWindowListOf(m_reporter))
    list->PrintReports();
}

} // namespace qel
