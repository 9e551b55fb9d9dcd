/*
 * Times the start-up picture and drives its fade through a host that owns the real window. Loading
 * creates the picture and starts a repeating timer; each tick either sets a new opacity or, past
 * the end time, closes. Closing by timer and closing by destruction share one path, which also
 * clears the caller's flag.
 */
#include "app/ui/windows/SplashWnd.h"

#include <algorithm>
#include <cmath>

#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {
// File times count 100-nanosecond units, so a second is ten million of them.
constexpr plat::FileTime kSecond = 10'000'000;
}

// A negative delay counts as zero, and the extra second keeps the end after the start, so the
// fade's division never meets a zero span.
CSplashWnd::CSplashWnd(SplashHost &host, int bitmap_id, int delay_seconds, bool *showing, plat::MessageLoop *loop)
    : m_host(host), m_bitmapId(bitmap_id), m_showing(showing), m_start(plat::GetSystemTimeAsFileTime()),
      m_end(m_start + (static_cast<plat::FileTime>(std::max(0, delay_seconds)) + 1) * kSecond),
      m_loop(loop ? loop : plat::GetLoop()) {}

// Writes through the showing flag once more, so that flag must outlive this object.
CSplashWnd::~CSplashWnd() {
  BugOutLog(4, "QEL", __LINE__, "CSplashWnd::~CSplashWnd()  win_Height = %d   win_Width = %d", m_size.cy, m_size.cx);
  Close();
}

bool CSplashWnd::LoadBitmapResource() {
  if (!m_host.Create(m_bitmapId, m_size)) {
    BugOutLog(1, "QEL", __LINE__, "Could not load bitmap resource - %d\n", m_bitmapId);
    if (m_showing)
      *m_showing = false;
    return false;
  }
  m_windowOpen = true;
  if (plat::MessageLoop *loop = m_loop) {
    m_timerWindow = loop->CreateWindow(
        [this](plat::WindowId, uint32_t message, plat::WParam wparam, plat::LParam) -> plat::LResult {
          if (message == plat::kWmTimer && wparam == kFadeTimer)
            OnTimer();
          return 0;
        },
        "CSplashWnd");
    loop->SetTimer(m_timerWindow, kFadeTimer, kFadeMs);
  }
  if (m_showing)
    *m_showing = true;
  return true;
}

int CSplashWnd::GetFadeAlpha(plat::FileTime now) const {
  double x = 2.0 * static_cast<double>(now - m_start) / static_cast<double>(m_end - m_start);
  if (x <= 1.0)
    return 255;
  // With a delay of 4 the span is 5 s: at 3750 ms x is 1.5, giving 0.25 * 512 = 128. The clamp
  // covers times past the end.
  double alpha = std::floor((1.0 - x * 0.5) * 256.0 * 2.0);
  return static_cast<int>(std::clamp(alpha, 0.0, 255.0));
}

void CSplashWnd::OnTimer() {
  if (!m_windowOpen)
    return;
  plat::FileTime now = plat::GetSystemTimeAsFileTime();
  if (now > m_end) {
    BugOutLog(4, "QEL", __LINE__, "CSplashWnd::OnTimer() time to DIE !!");
    Close();
    return;
  }
  if (m_host.CanFade() && !m_host.SetOpacity(GetFadeAlpha(now)))
    BugOutLog(1, "QEL", __LINE__,
              "CSplashWnd::OnTimer()  call to SetLayeredWindowAttributes() failed.   errCode = %d   0x%X", 0, 0);
}

void CSplashWnd::Close() {
  if (m_showing)
    *m_showing = false;
  // Each handle is reset once released, so a second call destroys nothing twice.
  if (m_timerWindow) {
    if (m_loop)
      m_loop->DestroyWindow(m_timerWindow);
    m_timerWindow = 0;
  }
  if (m_windowOpen) {
    m_windowOpen = false;
    m_host.Destroy();
  }
}

} // namespace qel
