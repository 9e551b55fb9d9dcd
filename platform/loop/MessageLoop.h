#pragma once
// The user-interface thread's message loop: windows are plain ids (never
// pointers), so posting to a window that is gone does nothing. Messages carry
// (message, wparam, lparam) as on Windows; timers are per window and id and
// arrive as kWmTimer with the timer id in wparam; sockets can be watched for
// readiness. PostMessage may be called from any thread; everything else runs
// on the loop's own thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

using WindowId = uint64_t; // 0 is no window
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

constexpr uint32_t kWmTimer = 0x0113;
constexpr uint32_t kWmUser = 0x0400;
constexpr uint32_t kWmApp = 0x8000;

using WindowProc = std::function<LResult(WindowId, uint32_t message, WParam, LParam)>;

enum SocketEvents : uint32_t {
  kSocketReadable = 1,
  kSocketWritable = 2,
  // Not an event: marks a descriptor that a helper thread rings when its real
  // work is done (a host lookup). A loop on virtual time does not move that
  // time while such a watch stands; the other loops ignore the mark.
  kSocketRealWork = 4,
};
using SocketCallback = std::function<void(int fd, uint32_t events)>;

class MessageLoop {
public:
  virtual ~MessageLoop() = default;

  // A new window whose messages go to proc; name is for logs and lookups.
  virtual WindowId CreateWindow(WindowProc proc, const std::string &name = {}) = 0;
  // Removes the window, its timers and its queued messages. False when unknown.
  virtual bool DestroyWindow(WindowId window) = 0;
  virtual bool IsWindow(WindowId window) const = 0;
  // The first window of that name, or 0.
  virtual WindowId FindWindow(const std::string &name) const = 0;

  // Queues a message; any thread. False (and nothing queued) for an unknown window.
  virtual bool PostMessage(WindowId window, uint32_t message, WParam wparam, LParam lparam) = 0;
  // Runs the window's procedure now on the loop thread; from another thread
  // the call waits until the loop has run it. 0 for an unknown window.
  virtual LResult SendMessage(WindowId window, uint32_t message, WParam wparam, LParam lparam) = 0;

  // Starts or restarts timer id of the window with a period in milliseconds.
  virtual bool SetTimer(WindowId window, uintptr_t timer_id, uint32_t period_ms) = 0;
  virtual bool KillTimer(WindowId window, uintptr_t timer_id) = 0;

  // Calls back on the loop thread while the socket is ready for the events.
  // A new watch of the same socket replaces the old one.
  virtual bool WatchSocket(int fd, uint32_t events, SocketCallback callback) = 0;
  virtual void UnwatchSocket(int fd) = 0;

  // Delivers up to max waiting messages now, on the loop thread only, so a
  // long operation keeps the windows alive; true when any was delivered.
  virtual bool PumpWaiting(size_t max) = 0;

  // Runs until Quit; returns the quit code.
  virtual int Run() = 0;
  virtual void Quit(int code) = 0;
};

// The program's loop; null until one is installed.
MessageLoop *GetLoop();
void SetLoop(MessageLoop *loop);
// Uninstalls the loop if it is the one installed; every loop does this as it
// dies, so GetLoop never hands out a dangling pointer.
void ClearLoop(MessageLoop *loop);

} // namespace plat
