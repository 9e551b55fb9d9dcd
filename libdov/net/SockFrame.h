#pragma once
// The frame window of the window-message sockets: it receives the socket,
// service-lookup and host-lookup messages of every LSock and walks their
// timer hooks on each of its timer ticks. The program's main frame derives
// from it. It is a hidden window of the program's loop.
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "platform/loop/MessageLoop.h"
#include "platform/net/HostLookup.h"
#include "platform/net/Sockets.h"

class LSock;

class CSockFrame {
 public:
  static constexpr uint32_t kSocketMessage = 0x533;
  static constexpr uint32_t kServiceLookupMessage = 0x534;
  static constexpr uint32_t kHostLookupMessage = 0x535;
  static constexpr uintptr_t kFrameTimerId = 108;

  CSockFrame();
  virtual ~CSockFrame();
  CSockFrame(const CSockFrame&) = delete;
  CSockFrame& operator=(const CSockFrame&) = delete;

  // Creates the frame's window on the program's loop.
  bool Create(const std::string& name = "CSockFrame");
  // Kills the frame's timer 108, then destroys the window.
  virtual bool DestroyWindow();
  plat::WindowId GetSafeHwnd() const { return window_; }

  plat::LResult OnSocketEvent(plat::WParam wparam, plat::LParam lparam);
  plat::LResult OnServiceLookup(plat::WParam wparam, plat::LParam lparam);
  plat::LResult OnHostLookup(plat::WParam wparam, plat::LParam lparam);
  virtual void OnTimer(uintptr_t timer_id);

  // Program-wide registries of the frame-window sockets.
  static void RegisterSocket(plat::Socket s, LSock* sock);
  static void UnregisterSocket(plat::Socket s);
  static void RegisterServiceLookup(plat::LookupHandle handle, LSock* sock);
  static bool UnregisterServiceLookup(plat::LookupHandle handle);
  static void RegisterHostLookup(plat::LookupHandle handle, LSock* sock);
  static bool UnregisterHostLookup(plat::LookupHandle handle);
  static void AddTimerHook(LSock* sock);
  static void RemoveTimerHook(LSock* sock);
  // Forgets every registration of the object (it is going away).
  static void Forget(LSock* sock);

 protected:
  // Messages the frame itself does not handle; a derived frame takes them.
  virtual plat::LResult WindowProc(uint32_t message, plat::WParam wparam, plat::LParam lparam);

 private:
  plat::LResult Dispatch(uint32_t message, plat::WParam wparam, plat::LParam lparam);

  plat::MessageLoop* loop_ = nullptr;
  plat::WindowId window_ = 0;
};
