#include "app/ui/windows/SplashWnd.h"

#include <algorithm>
#include <cmath>

#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {
constexpr plat::FileTime kSecond = 10'000'000;
}

CSplashWnd::CSplashWnd(SplashHost &host, int bitmap_id, int delay_seconds, bool *showing, plat::MessageLoop *loop)
    : host_(host), bitmap_id_(bitmap_id), showing_(showing), start_(plat::GetSystemTimeAsFileTime()),
      end_(start_ + (static_cast<plat::FileTime>(std::max(0, delay_seconds)) + 1) * kSecond),
      loop_(loop ? loop : plat::GetLoop()) {}

CSplashWnd::~CSplashWnd() {
  BugOutLog(4, "QEL", __LINE__, "CSplashWnd::~CSplashWnd()  win_Height = %d   win_Width = %d", size_.cy, size_.cx);
  Close();
}

bool CSplashWnd::LoadBitmapResource() {
  if (!host_.Create(bitmap_id_, size_)) {
    BugOutLog(1, "QEL", __LINE__, "Could not load bitmap resource - %d\n", bitmap_id_);
    if (showing_)
      *showing_ = false;
    return false;
  }
  window_open_ = true;
  if (plat::MessageLoop *loop = loop_) {
    timer_window_ = loop->CreateWindow(
        [this](plat::WindowId, uint32_t message, plat::WParam wparam, plat::LParam) -> plat::LResult {
          if (message == plat::kWmTimer && wparam == kFadeTimer)
            OnTimer();
          return 0;
        },
        "CSplashWnd");
    loop->SetTimer(timer_window_, kFadeTimer, kFadeMs);
  }
  if (showing_)
    *showing_ = true;
  return true;
}

int CSplashWnd::GetFadeAlpha(plat::FileTime now) const {
  double x = 2.0 * static_cast<double>(now - start_) / static_cast<double>(end_ - start_);
  if (x <= 1.0)
    return 255;
  double alpha = std::floor((1.0 - x * 0.5) * 256.0 * 2.0);
  return static_cast<int>(std::clamp(alpha, 0.0, 255.0));
}

void CSplashWnd::OnTimer() {
  if (!window_open_)
    return;
  plat::FileTime now = plat::GetSystemTimeAsFileTime();
  if (now > end_) {
    BugOutLog(4, "QEL", __LINE__, "CSplashWnd::OnTimer() time to DIE !!");
    Close();
    return;
  }
  if (host_.CanFade() && !host_.SetOpacity(GetFadeAlpha(now)))
    BugOutLog(1, "QEL", __LINE__,
              "CSplashWnd::OnTimer()  call to SetLayeredWindowAttributes() failed.   errCode = %d   0x%X", 0, 0);
}

void CSplashWnd::Close() {
  if (showing_)
    *showing_ = false;
  if (timer_window_) {
    if (loop_)
      loop_->DestroyWindow(timer_window_);
    timer_window_ = 0;
  }
  if (window_open_) {
    window_open_ = false;
    host_.Destroy();
  }
}

} // namespace qel
