#pragma once
// Tests: the program's platform with the main frame on a FakeSurface, the
// window services faked over a manual loop, and waits that step the loop's
// virtual time (50 ms at a time, at most ten seconds). The RTD socket is
// not served, so no test takes the user's own.
#include <functional>
#include <memory>

#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {

// `surface` receives the frame's surface when the program makes its window.
inline void UseFakeFramePlatform(AppPlatform &platform, plat::FakeWindowServices &fakes, plat::ManualLoop &loop,
                                 std::unique_ptr<plat::FakeSurface> &surface) {
  fakes.services.SetLoop(&loop);
  platform.services = &fakes.services;
  platform.loop = &loop;
  platform.create_frame_window = [&surface](CMainFrame &frame) {
    surface = std::make_unique<plat::FakeSurface>(CMainFrame::Template());
    surface->Bind(&frame);
    frame.AttachSurface(surface.get(), 0);
    return true;
  };
  platform.pump_while = [&loop](const std::function<bool()> &busy) {
    for (int i = 0; i < 200 && busy(); ++i)
      loop.AdvanceMs(50);
  };
  platform.serve_rtd_socket = false;
}

} // namespace qel
