#pragma once
// Pieces the local test quote servers share: reading a whole text file and
// the hidden window whose timers drive their replays and reaping.
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/loop/MessageLoop.h"

namespace qel::tools {

// The file's text without its trailing line ends; false when it cannot be
// read.
inline bool ReadWholeFile(const std::string &path, std::string &out) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
    out.pop_back();
  return true;
}

// A window on the current loop that passes each of its timers' ids to
// onTimer, with the first timer already set; 0 without a loop.
inline plat::WindowId MakeTimerWindow(std::function<void(uintptr_t)> onTimer, const char *name, uintptr_t timer,
                                      uint32_t periodMs) {
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop)
    return 0;
  const plat::WindowId window = loop->CreateWindow(
      [onTimer = std::move(onTimer)](plat::WindowId, uint32_t message, plat::WParam wparam,
                                     plat::LParam) -> plat::LResult {
        if (message == plat::kWmTimer)
          onTimer(static_cast<uintptr_t>(wparam));
        return 0;
      },
      name);
  loop->SetTimer(window, timer, periodMs);
  return window;
}

// Destroys the window (when there is one) and clears the id.
inline void DestroyTimerWindow(plat::WindowId &window) {
  if (!window)
    return;
  if (plat::MessageLoop *loop = plat::GetLoop())
    loop->DestroyWindow(window);
  window = 0;
}

} // namespace qel::tools
