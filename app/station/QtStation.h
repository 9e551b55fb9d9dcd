#pragma once
// The station's Qt side in one object: the frame host and the chrome, skins
// and splash over it, the tool bars' rebar, the single-instance channel and
// the application platform that wires them into CBarApp. The program and
// the offscreen smoke test share it.
#include <functional>
#include <memory>
#include <string>

#include "app/ui/frame/BarApp.h"
#include "platform/qt/QtFrameHost.h"
#include "platform/qt/QtLoop.h"
#include "platform/qt/QtWindowHost.h"

namespace qel {

class QtStation {
public:
  // The QApplication, the loop and the window host exist first and outlive
  // the station.
  QtStation(plat::QtLoop &loop, plat::QtWindowHost &host);
  ~QtStation();
  QtStation(const QtStation &) = delete;
  QtStation &operator=(const QtStation &) = delete;

  // The platform for CBarApp; the caller may change entries before use.
  AppPlatform &Platform() { return platform_; }
  plat::QtFrameHost &FrameHost() { return frame_host_; }

private:
  class Chrome;
  plat::QtFrameHost frame_host_;
  MemoryRebar rebar_;
  std::unique_ptr<Chrome> chrome_;
  std::unique_ptr<SingleInstance> instance_;
  std::unique_ptr<plat::SoundService> sound_;
  AppPlatform platform_;
};

} // namespace qel
