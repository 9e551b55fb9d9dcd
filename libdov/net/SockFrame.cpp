#include "libdov/net/SockFrame.h"

#include <algorithm>
#include <vector>

#include "libdov/net/LSock.h"

namespace {

// Created with the first frame socket and kept to the end of the program.
struct Registries {
  std::map<plat::Socket, LSock*> sockets;
  std::map<plat::LookupHandle, LSock*> service_lookups;
  std::map<plat::LookupHandle, LSock*> host_lookups;
  std::list<LSock*> timer_list;
};

Registries& GetRegistries() {
  static Registries registries;
  return registries;
}

}  // namespace

CSockFrame::CSockFrame() = default;

CSockFrame::~CSockFrame() { DestroyWindow(); }

bool CSockFrame::Create(const std::string& name) {
  if (window_) return true;
  loop_ = plat::GetLoop();
  if (!loop_) return false;
  window_ = loop_->CreateWindow(
      [this](plat::WindowId, uint32_t message, plat::WParam wparam, plat::LParam lparam) {
        return Dispatch(message, wparam, lparam);
      },
      name);
  return window_ != 0;
}

bool CSockFrame::DestroyWindow() {
  if (!window_) return false;
  const plat::WindowId window = window_;
  window_ = 0;
  if (!loop_ || loop_ != plat::GetLoop()) return false;
  loop_->KillTimer(window, kFrameTimerId);
  return loop_->DestroyWindow(window);
}

plat::LResult CSockFrame::Dispatch(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  switch (message) {
    case kSocketMessage: return OnSocketEvent(wparam, lparam);
    case kServiceLookupMessage: return OnServiceLookup(wparam, lparam);
    case kHostLookupMessage: return OnHostLookup(wparam, lparam);
    case plat::kWmTimer: OnTimer(wparam); return 0;
    default: return WindowProc(message, wparam, lparam);
  }
}

plat::LResult CSockFrame::WindowProc(uint32_t, plat::WParam, plat::LParam) { return 0; }

plat::LResult CSockFrame::OnSocketEvent(plat::WParam wparam, plat::LParam lparam) {
  auto& map = GetRegistries().sockets;
  auto it = map.find(static_cast<plat::Socket>(wparam));
  if (it != map.end()) it->second->OnLSocket(wparam, lparam);
  return 0;
}

plat::LResult CSockFrame::OnServiceLookup(plat::WParam wparam, plat::LParam lparam) {
  auto& map = GetRegistries().service_lookups;
  auto it = map.find(static_cast<plat::LookupHandle>(wparam));
  if (it != map.end()) it->second->OnLGetService(wparam, lparam);
  return 0;
}

plat::LResult CSockFrame::OnHostLookup(plat::WParam wparam, plat::LParam lparam) {
  auto& map = GetRegistries().host_lookups;
  auto it = map.find(static_cast<plat::LookupHandle>(wparam));
  if (it != map.end()) it->second->OnLGetHost(wparam, lparam);
  return 0;
}

void CSockFrame::OnTimer(uintptr_t) {
  // A hook may add or remove hooks; walk a copy and skip the ones removed.
  const std::vector<LSock*> walk(GetRegistries().timer_list.begin(), GetRegistries().timer_list.end());
  for (LSock* sock : walk) {
    const auto& now = GetRegistries().timer_list;
    if (std::find(now.begin(), now.end(), sock) != now.end()) sock->OnTimerHook();
  }
}

void CSockFrame::RegisterSocket(plat::Socket s, LSock* sock) { GetRegistries().sockets[s] = sock; }
void CSockFrame::UnregisterSocket(plat::Socket s) { GetRegistries().sockets.erase(s); }

void CSockFrame::RegisterServiceLookup(plat::LookupHandle handle, LSock* sock) {
  GetRegistries().service_lookups[handle] = sock;
}
bool CSockFrame::UnregisterServiceLookup(plat::LookupHandle handle) {
  return GetRegistries().service_lookups.erase(handle) > 0;
}

void CSockFrame::RegisterHostLookup(plat::LookupHandle handle, LSock* sock) {
  GetRegistries().host_lookups[handle] = sock;
}
bool CSockFrame::UnregisterHostLookup(plat::LookupHandle handle) {
  return GetRegistries().host_lookups.erase(handle) > 0;
}

void CSockFrame::AddTimerHook(LSock* sock) { GetRegistries().timer_list.push_back(sock); }
void CSockFrame::RemoveTimerHook(LSock* sock) { GetRegistries().timer_list.remove(sock); }

void CSockFrame::Forget(LSock* sock) {
  Registries& r = GetRegistries();
  std::erase_if(r.sockets, [&](const auto& e) { return e.second == sock; });
  std::erase_if(r.service_lookups, [&](const auto& e) { return e.second == sock; });
  std::erase_if(r.host_lookups, [&](const auto& e) { return e.second == sock; });
  r.timer_list.remove(sock);
}
