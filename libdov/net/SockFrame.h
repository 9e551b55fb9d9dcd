#pragma once
// The frame window of the window-message sockets: it receives the socket,
// service-lookup and host-lookup messages of its LSocks and walks their
// timer hooks on each of its timer ticks. The program's main frame derives
// from it. It is a hidden window of the program's loop.
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "platform/loop/MessageLoop.h"
#include "platform/net/HostLookup.h"
#include "platform/net/Sockets.h"

namespace dov {

class LSock;

class CSockFrame {
public:
  static constexpr uint32_t kSocketMessage = 0x533;
  static constexpr uint32_t kServiceLookupMessage = 0x534;
  static constexpr uint32_t kHostLookupMessage = 0x535;
  static constexpr uintptr_t kFrameTimerId = 108;

  CSockFrame();
  virtual ~CSockFrame();
  CSockFrame(const CSockFrame &) = delete;
  CSockFrame &operator=(const CSockFrame &) = delete;

  // Creates the frame's window on the program's loop.
  bool Create(const std::string &name = "CSockFrame");
  // Kills the frame's timer 108, then destroys the window.
  virtual bool DestroyWindow();
  plat::WindowId GetSafeHwnd() const { return m_window; }

  plat::LResult OnSocketEvent(plat::WParam wparam, plat::LParam lparam);
  plat::LResult OnServiceLookup(plat::WParam wparam, plat::LParam lparam);
  plat::LResult OnHostLookup(plat::WParam wparam, plat::LParam lparam);
  virtual void OnTimer(uintptr_t timer_id);

  // The frame's registries of its sockets (each LSock of this frame
  // registers itself; the frame outlives them).
  void RegisterSocket(plat::Socket s, LSock *sock);
  void UnregisterSocket(plat::Socket s);
  void RegisterServiceLookup(plat::LookupHandle handle, LSock *sock);
  bool UnregisterServiceLookup(plat::LookupHandle handle);
  void RegisterHostLookup(plat::LookupHandle handle, LSock *sock);
  bool UnregisterHostLookup(plat::LookupHandle handle);
  void AddTimerHook(LSock *sock);
  void RemoveTimerHook(LSock *sock);
  // Forgets every registration of the object (it is going away).
  void Forget(LSock *sock);

protected:
  // Messages the frame itself does not handle; a derived frame takes them.
  virtual plat::LResult WindowProc(uint32_t message, plat::WParam wparam, plat::LParam lparam);

private:
  plat::LResult Dispatch(uint32_t message, plat::WParam wparam, plat::LParam lparam);

  plat::MessageLoop *m_loop = nullptr;
  plat::WindowId m_window = 0;
  std::map<plat::Socket, LSock *> m_sockets;
  std::map<plat::LookupHandle, LSock *> m_serviceLookups;
  std::map<plat::LookupHandle, LSock *> m_hostLookups;
  std::list<LSock *> m_timerList;
};

} // namespace dov
