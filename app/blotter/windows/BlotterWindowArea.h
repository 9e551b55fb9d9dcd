#pragma once
// The blotter's window area: the main window's blotter (built before the
// main window, MainBlotter) wired at connect to the report window, the
// customer P/L opener, the order details windows, the document's rows and
// timers and the main window's commands; the report window's station with
// its commands and lists, the messages pane's list and the order colours'
// view. It offers the blotter's filters, verbs and operations to the areas
// after it.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class BlotterMainWindow;
class BlotterOrderColors;
class BlotterRowsListeners;
class ExecutionExports;
class MainBlotter;
class MainNoticesList;
class ReporterStation;
class ReporterWindowList;
class WindowTimerSlots;

class BlotterWindowArea final : public WindowArea {
public:
  BlotterWindowArea();
  ~BlotterWindowArea() override;

  const char *Name() const override { return "Blotter"; }
  WindowAreaDeclaration Declare() const override;
  // Without the main blotter or the main window the station offers (a
  // miswired program), nothing is wired and nothing offered.
  void Connect(WindowAreaContext &context) override;
  // The timers let go of the report window and the blotter, the blotter of
  // the document's registry and of what the area handed it; the report
  // window closes as the area is freed.
  void Close() override;

private:
  MainBlotter *m_blotter = nullptr;
  BlotterMainWindow *m_main = nullptr;
  WindowTimerSlots *m_timers = nullptr;
  BlotterRowsListeners *m_rows = nullptr;
  ExecutionExports *m_exporter = nullptr;
  std::unique_ptr<ReporterStation> m_reporter;
  std::unique_ptr<ReporterWindowList> m_reporterList;
  std::unique_ptr<MainNoticesList> m_noticesList;
  std::unique_ptr<BlotterOrderColors> m_colours;
};

} // namespace qel
