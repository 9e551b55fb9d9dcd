#pragma once
// Tests: WsaStartup fails with the given error (0: succeeds) and reports the
// given socket limit until the scope ends.
#include <cstdint>

#include "platform/net/WsaStartupAnswer.h"

namespace plat {

class ScopedWsaStartup {
public:
  explicit ScopedWsaStartup(int error, uint16_t max_sockets = kDefaultWsaMaxSockets) { Set(error, max_sockets); }
  ~ScopedWsaStartup() { SetWsaStartupAnswer(0, kDefaultWsaMaxSockets); }
  ScopedWsaStartup(const ScopedWsaStartup &) = delete;
  ScopedWsaStartup &operator=(const ScopedWsaStartup &) = delete;

  void Set(int error, uint16_t max_sockets = kDefaultWsaMaxSockets) { SetWsaStartupAnswer(error, max_sockets); }
};

} // namespace plat
