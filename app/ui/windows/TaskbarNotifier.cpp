/*
 * Slides a pop-up in from the taskbar's edge, holds it there and slides it out again. ShowNow
 * picks the start position and starts the first of three timers; OnTimer moves the window step by
 * step and passes from appearing to waiting to disappearing, and Hide ends the cycle. The
 * animation status decides what a new text does to a pop-up already on its way. SetSkin has to
 * supply a size first, or Show does nothing.
 */
#include "app/ui/windows/TaskbarNotifier.h"

#include <algorithm>

#include "libdov/log/BugOut.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr uint32_t kNotifierTimeToShow = 1000;
constexpr uint32_t kNotifierTimeToStay = 10000;
constexpr uint32_t kNotifierTimeToHide = 1000;

} // namespace

const plat::DialogTemplate &CTaskbarNotifier::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "";
    // 176 by 98 pixels in the dialog font's units.
    t.cx = 117;
    t.cy = 60;
    t.style = plat::kDsPopup | plat::kDsNoSysMenu;
    t.controls = {
        Ctl(kSkin, ControlKind::kPicture, "", 0, 0, 117, 60, 0, 0, kSkinPicture),
        Ctl(kText, ControlKind::kStatic, "", 0, 0, 117, 60, plat::kCsCenter),
    };
    return t;
  }();
  return tmpl;
}

CTaskbarNotifier::CTaskbarNotifier(plat::WindowServices &services) : CDialogModel(services, Template()) {
  m_hoverFont.underline = true;
}

// The text covers the skin by default, so both controls need a mouse handler for clicks and
// hovering to work over the whole pop-up.
bool CTaskbarNotifier::OnInitDialog() {
  m_skinMouse.Attach(*this, kSkin);
  m_textMouse.Attach(*this, kText);
  return false;
}

void CTaskbarNotifier::SetFonts() {
  if (HasSurface())
    Surface().SetFont(kText, m_bMouseIsOver ? m_hoverFont : m_normalFont);
}

// Refuses an empty size and keeps the old skin. Without a surface only the values are stored. The
// text area is reset to the whole skin, so a call to SetTextRect belongs after this one.
bool CTaskbarNotifier::SetSkin(int resource, plat::Size size) {
  if (size.cx <= 0 || size.cy <= 0)
    return false;
  m_skin = resource;
  m_nSkinWidth = size.cx;
  m_nSkinHeight = size.cy;
  m_rcText = {0, 0, size.cx, size.cy};
  if (HasSurface()) {
    plat::ControlSurface &s = Surface();
    s.SetImage(kSkin, resource);
    s.MoveControl(kSkin, {0, 0, size.cx, size.cy});
    s.MoveControl(kText, m_rcText);
    // The skin's size is the pop-up's.
    const plat::Rect frame = s.GetWindowRect();
    s.MoveWindow({frame.left, frame.top, frame.left + size.cx, frame.top + size.cy});
  }
  return true;
}

void CTaskbarNotifier::SetTextColor(plat::ColorRef normal, plat::ColorRef hover) {
  m_crNormalTextColor = normal;
  m_crSelectedTextColor = hover;
  Redraw();
}

void CTaskbarNotifier::SetTextRect(const plat::Rect &rect) {
  m_rcText = rect;
  if (HasSurface())
    Surface().MoveControl(kText, rect);
}

// Infers the taskbar's side from what the work area lacks. On a screen 1920 wide, a work area from
// 0 to 1880 means right and one from 40 to 1920 means left. If nothing is missing, as with a
// hidden taskbar, the answer is bottom.
int CTaskbarNotifier::TaskbarPlace(const plat::DesktopArea &desktop) {
  const plat::Rect &work = desktop.work;
  const plat::Rect &screen = desktop.screen;
  if (work.Width() < screen.Width())
    return work.left == 0 ? kTaskbarRight : kTaskbarLeft;
  if (work.Height() < screen.Height() && work.top != 0)
    return kTaskbarTop;
  return kTaskbarBottom;
}

// Returns the full size when the increment is unusable or larger than the size, or when the
// desktop does not let windows be placed: the slide is then a single jump. The result is at least
// 1, so a slide always advances.
int CTaskbarNotifier::StepFor(int size) const {
  if (m_nIncrement <= 0 || size / m_nIncrement == 0 || !m_desktop.can_place)
    return std::max(size, 1);
  return m_nIncrement;
}

// Spreads the slide time over its steps: 1000 for a height of 98 with an increment of 2 is 49
// steps, so 20 per step. The single-jump conditions must match those in StepFor; the whole time is
// then one interval.
uint32_t CTaskbarNotifier::IntervalFor(uint32_t time, int size) const {
  const int steps = m_nIncrement > 0 && m_desktop.can_place ? size / m_nIncrement : 0;
  if (steps <= 0)
    return std::max<uint32_t>(time, 1);
  return std::max<uint32_t>(time / static_cast<uint32_t>(steps), 1);
}

// An exception ends here with a log entry, so a failing pop-up does not disturb the caller.
void CTaskbarNotifier::Show(const std::string &text) {
  try {
    ShowNow(text);
  } catch (...) {
    BugOutLog(4, "QEL", __LINE__, "CTaskbarNotifier::Show() !!!Catch In Show()!!!");
  }
}

void CTaskbarNotifier::ShowNow(const std::string &text) {
  if (!HasSurface() || m_nSkinWidth <= 0)
    return;
  m_strCaption = text;
  m_dwTimeToShow = kNotifierTimeToShow;
  m_dwTimeToStay = kNotifierTimeToStay;
  m_dwTimeToHide = kNotifierTimeToHide;
  const int w = m_nSkinWidth;
  const int h = m_nSkinHeight;
  plat::ControlSurface &s = Surface();

  // The status leaves hidden only at the first appearing tick, so a second text arriving before
  // that starts the show afresh.
  switch (m_nAnimStatus) {
  case kStateHidden: {
    // Read once per show and kept, so that the whole slide uses the same work area even if the
    // desktop changes meanwhile.
    m_desktop = Services().desktop();
    if (!m_desktop.can_place && !m_toldUnplaced) {
      m_toldUnplaced = true;
      BugOutLog(2, "QEL", __LINE__,
                "CTaskbarNotifier::Show() the desktop places windows itself: the pop-up shows where it puts it");
    }
    m_nTaskbarPlacement = TaskbarPlace(m_desktop);
    const plat::Rect &work = m_desktop.work;
    Redraw();
    s.ShowWindow(plat::kSwShow);
    const bool sideways = m_nTaskbarPlacement == kTaskbarLeft || m_nTaskbarPlacement == kTaskbarRight;
    // The distance to travel: the width for a taskbar at the side, the height otherwise.
    const int size = sideways ? w : h;
    m_dwShowEvents = IntervalFor(m_dwTimeToShow, size);
    m_dwHideEvents = IntervalFor(m_dwTimeToHide, size);
    // Starts just outside the work area on the taskbar's side. At the bottom, the top edge starts
    // at work.bottom and rises to work.bottom - h.
    switch (m_nTaskbarPlacement) {
    case kTaskbarRight:
      m_nStartPosX = work.right;
      m_nStartPosY = work.bottom - h;
      break;
    case kTaskbarLeft:
      m_nStartPosX = work.left - w;
      m_nStartPosY = work.bottom - h;
      break;
    case kTaskbarTop:
      m_nStartPosX = work.right - w;
      m_nStartPosY = work.top - h;
      break;
    default:
      m_nStartPosX = work.right - w;
      m_nStartPosY = work.bottom;
      break;
    }
    m_nCurrentPosX = m_nStartPosX;
    m_nCurrentPosY = m_nStartPosY;
    SetTimer(kTimerAppearing, m_dwShowEvents);
    break;
  }
  // The slide goes on with the new text; the wait starts once it has arrived.
  case kStateAppearing:
    Redraw();
    break;
  case kStateShown:
    Redraw();
    // The slide back may have begun without its first step yet: the new
    // text stays the full wait all the same.
    KillTimer(kTimerDisappearing);
    KillTimer(kTimerWaiting);
    SetTimer(kTimerWaiting, m_dwTimeToStay);
    break;
  case kStateDisappearing: {
    // Stops the slide out, puts the window back at its fully shown position and begins a new full
    // wait. Only the coordinate that slides needs restoring.
    KillTimer(kTimerDisappearing);
    SetTimer(kTimerWaiting, m_dwTimeToStay);
    const plat::Rect &work = m_desktop.work;
    switch (m_nTaskbarPlacement) {
    case kTaskbarRight:
      m_nCurrentPosX = work.right - w;
      break;
    case kTaskbarLeft:
      m_nCurrentPosX = work.left;
      break;
    case kTaskbarTop:
      m_nCurrentPosY = work.top;
      break;
    default:
      m_nCurrentPosY = work.bottom - h;
      break;
    }
    PlaceWindow();
    Redraw();
    break;
  }
  default:
    break;
  }
}

void CTaskbarNotifier::Hide() {
  // Stopped before the window goes, so that no slide or wait carries on for a hidden pop-up.
  for (uintptr_t timer : {kTimerAppearing, kTimerWaiting, kTimerDisappearing})
    KillTimer(timer);
  if (HasSurface()) {
    plat::ControlSurface &s = Surface();
    s.MoveWindow({0, 0, 0, 0});
    s.ShowWindow(plat::kSwHide);
  }
  m_bMouseIsOver = false;
  m_nAnimStatus = kStateHidden;
}

void CTaskbarNotifier::PlaceWindow() {
  // The hidden check matters to the last disappearing tick, which calls this right after Hide and
  // must not bring the window back to its place.
  if (!HasSurface() || m_nAnimStatus == kStateHidden)
    return;
  plat::ControlSurface &s = Surface();
  s.SetTopMost(true);
  s.MoveWindow({m_nCurrentPosX, m_nCurrentPosY, m_nCurrentPosX + m_nSkinWidth, m_nCurrentPosY + m_nSkinHeight});
}

void CTaskbarNotifier::OnTimer(uintptr_t timer_id) {
  const int w = m_nSkinWidth;
  const int h = m_nSkinHeight;
  switch (timer_id) {
  case kTimerAppearing: {
    m_nAnimStatus = kStateAppearing;
    bool moving = false;
    switch (m_nTaskbarPlacement) {
    case kTaskbarTop:
      // Here and below, moving records whether any distance was left before this step. The step
      // that arrives still counts as moving, so the change to the next timer happens one tick
      // later.
      if ((moving = m_nCurrentPosY - m_nStartPosY < h))
        m_nCurrentPosY = std::min(m_nCurrentPosY + StepFor(h), m_nStartPosY + h);
      break;
    case kTaskbarLeft:
      if ((moving = m_nCurrentPosX - m_nStartPosX < w))
        m_nCurrentPosX = std::min(m_nCurrentPosX + StepFor(w), m_nStartPosX + w);
      break;
    case kTaskbarRight:
      if ((moving = m_nCurrentPosX > m_nStartPosX - w))
        m_nCurrentPosX = std::max(m_nCurrentPosX - StepFor(w), m_nStartPosX - w);
      break;
    default:
      if ((moving = m_nCurrentPosY > m_nStartPosY - h))
        m_nCurrentPosY = std::max(m_nCurrentPosY - StepFor(h), m_nStartPosY - h);
      break;
    }
    if (!moving) {
      KillTimer(kTimerAppearing);
      SetTimer(kTimerWaiting, m_dwTimeToStay);
      m_nAnimStatus = kStateShown;
    }
    PlaceWindow();
    break;
  }
  case kTimerWaiting:
    // Stopped at its first tick, so the wait happens once. The status stays shown until the first
    // step out.
    KillTimer(kTimerWaiting);
    SetTimer(kTimerDisappearing, m_dwHideEvents);
    break;
  case kTimerDisappearing: {
    m_nAnimStatus = kStateDisappearing;
    bool moving = false;
    switch (m_nTaskbarPlacement) {
    case kTaskbarTop:
      if ((moving = m_nCurrentPosY > m_nStartPosY))
        m_nCurrentPosY = std::max(m_nCurrentPosY - StepFor(h), m_nStartPosY);
      break;
    case kTaskbarLeft:
      if ((moving = m_nCurrentPosX > m_nStartPosX))
        m_nCurrentPosX = std::max(m_nCurrentPosX - StepFor(w), m_nStartPosX);
      break;
    case kTaskbarRight:
      if ((moving = m_nCurrentPosX < m_nStartPosX))
        m_nCurrentPosX = std::min(m_nCurrentPosX + StepFor(w), m_nStartPosX);
      break;
    default:
      // The way back ends at the start position saved by ShowNow, outside the work area again.
      if ((moving = m_nCurrentPosY < m_nStartPosY))
        m_nCurrentPosY = std::min(m_nCurrentPosY + StepFor(h), m_nStartPosY);
      break;
    }
    if (!moving) {
      KillTimer(kTimerDisappearing);
      Hide();
    }
    PlaceWindow();
    break;
  }
  default:
    break;
  }
}

void CTaskbarNotifier::Redraw() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  s.SetFont(kText, m_bMouseIsOver ? m_hoverFont : m_normalFont);
  s.SetTextColor(kText, m_bMouseIsOver ? m_crSelectedTextColor : m_crNormalTextColor);
  s.SetText(kText, m_strCaption);
  s.Invalidate();
}

void CTaskbarNotifier::SetHover(bool hover) {
  // Mouse moves keep arriving while the pointer is over the pop-up; only a real change redraws.
  if (m_bMouseIsOver == hover)
    return;
  m_bMouseIsOver = hover;
  Redraw();
}

bool CTaskbarNotifier::Mouse::OnLButtonUp(int, int) {
  // Posted, not called directly, so the parent handles the click from the loop. Without a loop the
  // click is dropped.
  if (plat::MessageLoop *loop = m_owner.Services().loop())
    loop->PostMessage(m_owner.Parent(), kMsgNotifierClick, 0, 0);
  return true;
}

bool CTaskbarNotifier::Mouse::OnMouseMove(int, int) {
  m_owner.SetHover(true);
  return true;
}

bool CTaskbarNotifier::Mouse::OnMouseLeave() {
  m_owner.SetHover(false);
  return true;
}

} // namespace qel
