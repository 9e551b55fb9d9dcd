#pragma once
// The modal dialog in which a trader of the QVR branch says where an order's
// instruction came from and when. The document's dialog services show it;
// without them the dialog counts as cancelled.
#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"

namespace qel {

struct QvrDialogSetup {
  std::string title;
  std::string timeLabel;
  std::string sourceLabel;
  std::vector<std::string> sourceChoices; // in order
  std::string checkLabel;
  bool showCheck = false; // the box starts cleared
};

struct QvrDialogResult {
  bool ok = false; // closed with OK
  std::string source;
  std::string time; // the picked time of day in New York, "%02d%02d%02d"
  bool checked = false;
};

class DialogHost;

// Shows the dialog through the station's dialog services.
QvrDialogResult RunQvrDialog(DialogHost &host, plat::WindowId parent, const QvrDialogSetup &setup);

} // namespace qel
