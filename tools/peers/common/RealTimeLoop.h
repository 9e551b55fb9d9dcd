#pragma once
// A message loop on the real clock for the local peers (tools/peers):
// posted messages, timers and socket watches, with no window system.
#include <atomic>

#include "platform/loop/LoopCore.h"

namespace qel::tools {

class RealTimeLoop : public plat::LoopCore {
public:
  RealTimeLoop();
  ~RealTimeLoop() override;

  int Run() override;
  // Any thread (a signal handler may call it too).
  void Quit(int code) override;

private:
  void OnWakeNeeded() override;
  void PollOnce(int timeout_ms);

  int m_wakeFd = -1;
  std::atomic<bool> m_quit{false};
  std::atomic<int> m_code{0};
};

} // namespace qel::tools
