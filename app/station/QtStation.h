#pragma once
// The station's Qt side in one object: the frame host and the chrome, skins
// and splash over it, the tool bars' rebar, the single-instance channel and
// the application platform that wires them into CBarApp. The program and
// the offscreen smoke test share it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/frame/BarApp.h"
#include "platform/qt/QtFrameHost.h"
#include "platform/qt/QtLoop.h"
#include "platform/qt/QtWindowHost.h"

namespace qel {

// Why a start without a display cannot sign on unattended; empty when it
// can. A settings file that is missing, empty or holds no section is named
// as such: the keys it lacks would only hide that.
std::string UnattendedStartProblem();

// The main window's menus, each item with its command id (0: a separator).
std::vector<plat::FrameMenu> StationMenus();

class QtStation {
public:
  // The QApplication, the loop and the window host exist first and outlive
  // the station.
  QtStation(plat::QtLoop &loop, plat::QtWindowHost &host);
  ~QtStation();
  QtStation(const QtStation &) = delete;
  QtStation &operator=(const QtStation &) = delete;

  // The platform for CBarApp; the caller may change entries before use.
  AppPlatform &Platform() { return m_platform; }
  plat::QtFrameHost &FrameHost() { return m_frameHost; }

private:
  class Chrome;
  plat::QtFrameHost m_frameHost;
  MemoryRebar m_rebar;
  std::unique_ptr<Chrome> m_chrome;
  std::unique_ptr<SingleInstance> m_instance;
  std::unique_ptr<plat::SoundService> m_sound;
  AppPlatform m_platform;
};

} // namespace qel
