#pragma once
// The main window's messages pane and the report window's list as the
// document's layout and clipboard commands reach them.
#include <string>

#include "app/ui/context/MainWindowLists.h"

namespace qel {

class BlotterMainWindow;
class ReporterStation;

class MainNoticesList final : public NoticesListPort {
public:
  explicit MainNoticesList(BlotterMainWindow &main) : m_main(main) {}
  bool IsActiveView() const override;
  bool HasSelection() const override;
  int GetRowCount() const override;
  std::string CopySelectedText() override;
  std::string CopyShownText() override;
  void OnSortOrders() override;
  void ClearFilters() override;

private:
  BlotterMainWindow &m_main;
};

// Answers while the report window exists; the window port hands out null
// otherwise.
class ReporterWindowList final : public ReporterListPort {
public:
  explicit ReporterWindowList(ReporterStation &reporter) : m_reporter(reporter) {}
  bool HasList() const override;
  int GetRowCount() const override;
  void CopyToClipboard() override;
  void PrintReports() override;

private:
  ReporterStation &m_reporter;
};

} // namespace qel
