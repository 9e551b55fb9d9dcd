#pragma once
// Private to platform/net and its testing library: what WsaStartup answers.
// The real program never changes it; tests reach the owners' failure paths
// through platform/net/testing/ScopedWsaStartup.h.
#include <cstdint>

namespace plat {

constexpr uint16_t kDefaultWsaMaxSockets = 32767;
void SetWsaStartupAnswer(int error, uint16_t max_sockets);

} // namespace plat
