#pragma once
// The modal dialogs the foundation services show. The window layer
// implements them on the window kernel and hands them to the document;
// tests script the answers.
#include "app/foundation/QvrDialog.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class DialogServices {
public:
  virtual ~DialogServices() = default;
  virtual QvrDialogResult RunQvrDialog(plat::WindowId parent, const QvrDialogSetup &setup) = 0;
};

} // namespace qel
