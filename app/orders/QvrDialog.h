#pragma once
// The modal dialog in which a trader of the QVR branch says where an order's
// instruction came from and when. The window layer installs the runner that
// shows it; without one the dialog counts as cancelled.
#include <functional>
#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"

struct QvrDialogSetup {
  std::string title;
  std::string timeLabel;
  std::string sourceLabel;
  std::vector<std::string> sourceChoices;  // in order
  std::string checkLabel;
  bool showCheck = false;  // the box starts cleared
};

struct QvrDialogResult {
  bool ok = false;  // closed with OK
  std::string source;
  std::string time;  // the picked time of day in New York, "%02d%02d%02d"
  bool checked = false;
};

using QvrDialogRunner = std::function<QvrDialogResult(plat::WindowId parent, const QvrDialogSetup& setup)>;

// Installs the runner (null removes it).
void SetQvrDialogRunner(QvrDialogRunner runner);
QvrDialogResult RunQvrDialog(plat::WindowId parent, const QvrDialogSetup& setup);
