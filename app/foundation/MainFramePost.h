#pragma once
// Posting to the main frame, for the modules that hand it work of its own (a
// menu command a blotter row asks for). The program hands the document the
// frame with its ports; the areas' modules reach it through the station's
// role (StationRole::Frame), null until then.
#include <cstdint>

#include "platform/loop/MessageLoop.h"

namespace qel {

class MainFramePost {
public:
  virtual ~MainFramePost() = default;
  // False without a frame window to post to.
  virtual bool PostToFrame(uint32_t message, plat::WParam wparam = 0, plat::LParam lparam = 0) = 0;
};

} // namespace qel
