#pragma once
// The picture shown, centred and on top, while the station starts: opaque for
// the first half of its time, then fading evenly until it closes itself.
#include <cstdint>

#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Geometry.h"

namespace qel {

// The window that shows the picture (the Qt host's, or a test's).
class SplashHost {
public:
  virtual ~SplashHost() = default;
  // Shows the picture centred and top-most; false when there is no such
  // picture. Fills the picture's size.
  virtual bool Create(int bitmap_id, plat::Size &size) = 0;
  // Whether the window system can make the window translucent.
  virtual bool CanFade() const = 0;
  // 0 transparent .. 255 opaque; false when the window system refused.
  virtual bool SetOpacity(int alpha) = 0;
  virtual void Destroy() = 0;
};

class CSplashWnd {
public:
  static constexpr uintptr_t kFadeTimer = 1;
  static constexpr uint32_t kFadeMs = 50;

  // Notes the start and the end time (start + delay + 1 s). showing is the
  // application's splash-showing flag, kept in step with the window.
  // The fade timer runs on the loop (the installed one when none is given).
  CSplashWnd(SplashHost &host, int bitmap_id, int delay_seconds, bool *showing = nullptr,
             plat::MessageLoop *loop = nullptr);
  ~CSplashWnd();
  CSplashWnd(const CSplashWnd &) = delete;
  CSplashWnd &operator=(const CSplashWnd &) = delete;

  // Shows the picture and starts the fade timer; false (and a level-1 log
  // line) when the picture cannot be loaded.
  bool LoadBitmapResource();
  // 255 up to half time, then falling in a straight line to 0 at the end.
  int GetFadeAlpha(plat::FileTime now) const;
  void OnTimer();
  bool IsShowing() const { return window_open_; }
  plat::FileTime Start() const { return start_; }
  plat::FileTime End() const { return end_; }

private:
  void Close();

  SplashHost &host_;
  int bitmap_id_;
  bool *showing_;
  plat::FileTime start_;
  plat::FileTime end_;
  plat::Size size_;
  plat::MessageLoop *loop_;
  plat::WindowId timer_window_ = 0;
  bool window_open_ = false;
};

} // namespace qel
