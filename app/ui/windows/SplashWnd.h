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
  bool IsShowing() const { return m_windowOpen; }
  plat::FileTime Start() const { return m_start; }
  plat::FileTime End() const { return m_end; }

private:
  void Close();

  SplashHost &m_host;
  int m_bitmapId;
  bool *m_showing;
  plat::FileTime m_start;
  plat::FileTime m_end;
  plat::Size m_size;
  plat::MessageLoop *m_loop;
  plat::WindowId m_timerWindow = 0;
  bool m_windowOpen = false;
};

} // namespace qel
