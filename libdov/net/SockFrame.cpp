#include "libdov/net/SockFrame.h"

#include <algorithm>
#include <vector>

#include "libdov/net/LSock.h"

namespace dov {

CSockFrame::CSockFrame() = default;

CSockFrame::~CSockFrame() { DestroyWindow(); }

bool CSockFrame::Create(const std::string &name) {
  if (window_)
    return true;
  loop_ = plat::GetLoop();
  if (!loop_)
    return false;
  window_ = loop_->CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam wparam,
                                       plat::LParam lparam) { return Dispatch(message, wparam, lparam); },
                                name);
  return window_ != 0;
}

bool CSockFrame::DestroyWindow() {
  if (!window_)
    return false;
  const plat::WindowId window = window_;
  window_ = 0;
  if (!loop_ || loop_ != plat::GetLoop())
    return false;
  loop_->KillTimer(window, kFrameTimerId);
  return loop_->DestroyWindow(window);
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
  auto &map = sockets_;
  auto it = map.find(static_cast<plat::Socket>(wparam));
  if (it != map.end())
    it->second->OnLSocket(wparam, lparam);
  return 0;
}

plat::LResult CSockFrame::OnServiceLookup(plat::WParam wparam, plat::LParam lparam) {
  auto &map = service_lookups_;
  auto it = map.find(static_cast<plat::LookupHandle>(wparam));
  if (it != map.end())
    it->second->OnLGetService(wparam, lparam);
  return 0;
}

plat::LResult CSockFrame::OnHostLookup(plat::WParam wparam, plat::LParam lparam) {
  auto &map = host_lookups_;
  auto it = map.find(static_cast<plat::LookupHandle>(wparam));
  if (it != map.end())
    it->second->OnLGetHost(wparam, lparam);
  return 0;
}

void CSockFrame::OnTimer(uintptr_t) {
  // A hook may add or remove hooks; walk a copy and skip the ones removed.
  const std::vector<LSock *> walk(timer_list_.begin(), timer_list_.end());
  for (LSock *sock : walk) {
    const auto &now = timer_list_;
    if (std::find(now.begin(), now.end(), sock) != now.end())
      sock->OnTimerHook();
  }
}

void CSockFrame::RegisterSocket(plat::Socket s, LSock *sock) { sockets_[s] = sock; }
void CSockFrame::UnregisterSocket(plat::Socket s) { sockets_.erase(s); }

void CSockFrame::RegisterServiceLookup(plat::LookupHandle handle, LSock *sock) { service_lookups_[handle] = sock; }
bool CSockFrame::UnregisterServiceLookup(plat::LookupHandle handle) { return service_lookups_.erase(handle) > 0; }

void CSockFrame::RegisterHostLookup(plat::LookupHandle handle, LSock *sock) { host_lookups_[handle] = sock; }
bool CSockFrame::UnregisterHostLookup(plat::LookupHandle handle) { return host_lookups_.erase(handle) > 0; }

void CSockFrame::AddTimerHook(LSock *sock) { timer_list_.push_back(sock); }
void CSockFrame::RemoveTimerHook(LSock *sock) { timer_list_.remove(sock); }

void CSockFrame::Forget(LSock *sock) {
  std::erase_if(sockets_, [&](const auto &e) { return e.second == sock; });
  std::erase_if(service_lookups_, [&](const auto &e) { return e.second == sock; });
  std::erase_if(host_lookups_, [&](const auto &e) { return e.second == sock; });
  timer_list_.remove(sock);
}

} // namespace dov
