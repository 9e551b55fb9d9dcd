#pragma once
// The main window's messages pane and the report window's list as the
// document's layout and clipboard commands reach them.
#include <string>

#include "app/document/DocumentWindows.h"

namespace qel {

class CMainFrame;
class FrameReporter;

class FrameNoticesList final : public NoticesListPort {
public:
  explicit FrameNoticesList(CMainFrame &frame) : m_frame(frame) {}
  bool IsActiveView() const override;
  bool HasSelection() const override;
  int GetRowCount() const override;
  std::string CopySelectedText() override;
  std::string CopyShownText() override;
  void OnSortOrders() override;
  void ClearFilters() override;

private:
  CMainFrame &m_frame;
};

// Answers while the report window exists; the frame's port hands out null
// otherwise.
class FrameReporterList final : public ReporterListPort {
public:
  void SetReporter(FrameReporter *reporter) { m_reporter = reporter; }
  bool HasList() const;
  int GetRowCount() const override;
  void CopyToClipboard() override;
  void PrintReports() override;

private:
  FrameReporter *m_reporter = nullptr;
};

} // namespace qel
