/*
 * Turns window messages into calls on LSock objects. Create opens a window whose callback is
 * Dispatch; that sorts messages by number and looks up the handle in wparam in one of three maps,
 * then calls the LSock found there. Timer messages go to the hook list instead. The maps hold
 * plain pointers, so an LSock has to be taken out with Forget before it is destroyed.
 */
#include "libdov/net/SockFrame.h"

#include <algorithm>
#include <vector>

#include "libdov/net/LSock.h"

namespace dov {

CSockFrame::CSockFrame() = default;

// A virtual call from a destructor stops at this class, so an override of DestroyWindow in a
// derived frame does not run from here.
CSockFrame::~CSockFrame() { DestroyWindow(); }

bool CSockFrame::Create(const std::string &name) {
  if (m_window)
    return true;
  m_loop = plat::GetLoop();
  if (!m_loop)
    return false;
  m_window = m_loop->CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam wparam,
                                         plat::LParam lparam) { return Dispatch(message, wparam, lparam); },
                                  name);
  return m_window != 0;
}

bool CSockFrame::DestroyWindow() {
  if (!m_window)
    return false;
  const plat::WindowId window = m_window;
  // The id is cleared before the loop is called, so a second call, such as the destructor's after
  // an explicit one, returns false at once.
  m_window = 0;
  // If the program's loop has been cleared or replaced, the stored pointer is not followed.
  if (!m_loop || m_loop != plat::GetLoop())
    return false;
  m_loop->KillTimer(window, kFrameTimerId);
  return m_loop->DestroyWindow(window);
}

plat::LResult CSockFrame::Dispatch(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  switch (message) {
  case kSocketMessage:
    return OnSocketEvent(wparam, lparam);
  case kServiceLookupMessage:
    return OnServiceLookup(wparam, lparam);
  case kHostLookupMessage:
    return OnHostLookup(wparam, lparam);
  case plat::kWmTimer:
    OnTimer(wparam);
    return 0;
  default:
    return WindowProc(message, wparam, lparam);
  }
}

plat::LResult CSockFrame::WindowProc(uint32_t, plat::WParam, plat::LParam) { return 0; }

plat::LResult CSockFrame::OnSocketEvent(plat::WParam wparam, plat::LParam lparam) {
  auto &map = m_sockets;
  auto it = map.find(static_cast<plat::Socket>(wparam));
  // An unknown handle is ignored, as a message can still be queued when its socket is
  // unregistered. The iterator is not used after the call, so the handler may erase its own entry.
  if (it != map.end())
    it->second->OnLSocket(wparam, lparam);
  return 0;
}

plat::LResult CSockFrame::OnServiceLookup(plat::WParam wparam, plat::LParam lparam) {
  auto &map = m_serviceLookups;
  auto it = map.find(static_cast<plat::LookupHandle>(wparam));
  if (it != map.end())
    it->second->OnLGetService(wparam, lparam);
  return 0;
}

plat::LResult CSockFrame::OnHostLookup(plat::WParam wparam, plat::LParam lparam) {
  auto &map = m_hostLookups;
  auto it = map.find(static_cast<plat::LookupHandle>(wparam));
  if (it != map.end())
    it->second->OnLGetHost(wparam, lparam);
  return 0;
}

void CSockFrame::OnTimer(uintptr_t) {
  // A hook may add or remove hooks; walk a copy and skip the ones removed.
  const std::vector<LSock *> walk(m_timerList.begin(), m_timerList.end());
  for (LSock *sock : walk) {
    // Pointers are compared before the call, so a hook removed earlier in this walk is never
    // dereferenced. One added during the walk waits for the next tick.
    const auto &now = m_timerList;
    if (std::find(now.begin(), now.end(), sock) != now.end())
      sock->OnTimerHook();
  }
}

void CSockFrame::RegisterSocket(plat::Socket s, LSock *sock) { m_sockets[s] = sock; }
void CSockFrame::UnregisterSocket(plat::Socket s) { m_sockets.erase(s); }

void CSockFrame::RegisterServiceLookup(plat::LookupHandle handle, LSock *sock) { m_serviceLookups[handle] = sock; }
bool CSockFrame::UnregisterServiceLookup(plat::LookupHandle handle) { return m_serviceLookups.erase(handle) > 0; }

void CSockFrame::RegisterHostLookup(plat::LookupHandle handle, LSock *sock) { m_hostLookups[handle] = sock; }
bool CSockFrame::UnregisterHostLookup(plat::LookupHandle handle) { return m_hostLookups.erase(handle) > 0; }

// An object added twice is called twice per tick; one RemoveTimerHook takes out both entries.
void CSockFrame::AddTimerHook(LSock *sock) { m_timerList.push_back(sock); }
void CSockFrame::RemoveTimerHook(LSock *sock) { m_timerList.remove(sock); }

void CSockFrame::Forget(LSock *sock) {
  std::erase_if(m_sockets, [&](const auto &e) { return e.second == sock; });
  std::erase_if(m_serviceLookups, [&](const auto &e) { return e.second == sock; });
  std::erase_if(m_hostLookups, [&](const auto &e) { return e.second == sock; });
  m_timerList.remove(sock);
}

} // namespace dov
