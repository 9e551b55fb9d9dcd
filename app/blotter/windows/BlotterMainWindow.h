#pragma once
// The main window as the blotter's window area reads it: the blotter view and
// the messages pane it shows, the report window's flags it keeps, its flash,
// its taskbar pop-up and its order sounds, and its command handlers and tab
// bar. The main frame implements it and offers it before the areas connect.
#include <string>

#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CNoticesListView;
class COrderListView;
struct ReporterSound;

class BlotterMainWindow {
public:
  virtual ~BlotterMainWindow() = default;
  // The main window's own window; 0 while none stands.
  virtual plat::WindowId MainWindowId() const = 0;
  virtual bool IsMainWindowMinimized() const = 0;
  virtual COrderListView &Blotter() = 0;
  virtual CNoticesListView &NoticesView() = 0;
  virtual bool IsNoticesPaneActive() const = 0;
  // The report window's "Hide" and "AlwaysOnTop", read at start-up and
  // saved with the main window.
  virtual bool ReporterHidden() const = 0;
  virtual bool ReporterOnTop() const = 0;
  virtual void SetReporterFlags(bool hidden, bool onTop) = 0;
  virtual void FlashMainWindow() = 0;
  virtual void ShowReportNotifier(const std::string &text, plat::ColorRef color) = 0;
  // The sound of an execution of the side, at home or in a foreign currency.
  virtual ReporterSound ReportSound(bool buy, bool foreign) = 0;
  // The handler of the main window's command; false when none answers it.
  virtual bool RunCommandHandler(int id) = 0;
  // The blotter's tab (1 to 4) through the tab bar.
  virtual void SelectTab(int tab) = 0;
};

} // namespace qel
