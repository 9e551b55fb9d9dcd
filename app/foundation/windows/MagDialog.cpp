#include "app/foundation/windows/MagDialog.h"

#include <algorithm>

namespace qel {

namespace {

struct Point {
  int x = 0;
  int y = 0;
};

bool PtInRect(const plat::Rect &r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The catch zone of a side of the master, and the point of the follower it
// tests: the middle of the follower's edge that faces that side.
plat::Rect Zone(const plat::Rect &m, int side) {
  constexpr int c = CMagDialog::kCatch;
  switch (side) {
  case CMagDialog::kRight:
    return {m.right - c, m.top - c, m.right + c, m.bottom + c};
  case CMagDialog::kLeft:
    return {m.left - c, m.top - c, m.left + c, m.bottom + c};
  case CMagDialog::kTop:
    return {m.left - c, m.top - c, m.right + c, m.top + c};
  case CMagDialog::kBottom:
    return {m.left - c, m.bottom - c, m.right + c, m.bottom + c};
  default:
    return {};
  }
}

Point Tested(const plat::Rect &f, int side) {
  const int mid_x = f.left + f.Width() / 2;
  const int mid_y = f.top + f.Height() / 2;
  switch (side) {
  case CMagDialog::kRight:
    return {f.left, mid_y};
  case CMagDialog::kLeft:
    return {f.right, mid_y};
  case CMagDialog::kTop:
    return {mid_x, f.bottom};
  case CMagDialog::kBottom:
    return {mid_x, f.top};
  default:
    return {};
  }
}

bool InZone(const plat::Rect &master, const plat::Rect &follower, int side) {
  return PtInRect(Zone(master, side), Tested(follower, side));
}

} // namespace

CMagDialog::CMagDialog(plat::WindowServices &services, const plat::DialogTemplate &tmpl)
    : CDialogModel(services, tmpl) {
  OnMessage(plat::kWmMove, [this](plat::WParam, plat::LParam) {
    OnMove();
    return plat::LResult{0};
  });
  OnMessage(plat::kWmShowWindow, [this](plat::WParam w, plat::LParam) {
    OnShowWindow(w != 0);
    return plat::LResult{0};
  });
}

CMagDialog::~CMagDialog() { Unlink(); }

void CMagDialog::AddFollower(CMagDialog *follower, int side) {
  if (!follower || follower == this)
    return;
  m_followers.push_back({follower, 1, side});
  follower->m_nAllowedSides = kAnySide;
  follower->m_bDocked = 1;
  follower->m_nDockedSide = side;
}

bool CMagDialog::RemoveFollower(CMagDialog *follower) {
  const auto it =
      std::find_if(m_followers.begin(), m_followers.end(), [&](const Follower &f) { return f.wnd == follower; });
  if (it == m_followers.end())
    return false;
  m_followers.erase(it);
  return true;
}

CMagDialog::Follower *CMagDialog::EntryOf(const CMagDialog *follower) {
  for (Follower &f : m_followers)
    if (f.wnd == follower)
      return &f;
  return nullptr;
}

void CMagDialog::OnDestroy() {
  CDialogModel::OnDestroy();
  Unlink();
}

void CMagDialog::Unlink() {
  // Neither side may keep a link to a window that is gone: a follower's
  // entry leaves its master, and the followers lose their master.
  if (m_pMaster)
    m_pMaster->RemoveFollower(this);
  m_pMaster = nullptr;
  for (const Follower &f : m_followers)
    if (f.wnd && f.wnd->m_pMaster == this)
      f.wnd->m_pMaster = nullptr;
  m_followers.clear();
}

plat::Rect CMagDialog::DockedRect(const plat::Rect &m, int side, plat::Size size) {
  switch (side) {
  case kLeft:
    return {m.left - size.cx, m.top, m.left, m.top + size.cy};
  case kRight:
    return {m.right, m.top, m.right + size.cx, m.top + size.cy};
  case kTop:
    return {m.left, m.top + kOverlap - size.cy, m.left + size.cx, m.top + kOverlap};
  case kBottom:
    return {m.left, m.bottom - kOverlap, m.left + size.cx, m.bottom - kOverlap + size.cy};
  default:
    return {};
  }
}

bool CMagDialog::CanPlace() const { return HasSurface() && Surface().CanPlaceWindows(); }

void CMagDialog::PlaceSelf(const plat::Rect &rect) {
  if (!HasSurface())
    return;
  const bool was = m_placing;
  m_placing = true;
  Surface().MoveWindow(rect);
  Surface().Invalidate();
  m_placing = was;
}

void CMagDialog::OnMove() {
  // Only a window on the screen is dragged: the moves a window system
  // reports while a window is made or hidden carry, snap and loosen nothing.
  if (m_placing || !CanPlace() || !Surface().IsWindowVisible())
    return;
  if (m_bMovedByMaster) {
    m_bMovedByMaster = 0;
    return;
  }
  if (!m_followers.empty())
    OnMasterMoved();
  if (m_pMaster)
    FollowerPlaced();
}

void CMagDialog::OnSize(int type, int cx, int cy) {
  CDialogModel::OnSize(type, cx, cy);
  if (m_placing || type != plat::kSizeRestored || !CanPlace() || m_bMovedByMaster || !m_pMaster ||
      !Surface().IsWindowVisible())
    return;
  FollowerPlaced();
}

void CMagDialog::OnMasterMoved() {
  const plat::Rect r = Surface().GetWindowRect();
  for (const Follower &f : m_followers) {
    CMagDialog *wnd = f.wnd;
    if (!f.attached || !wnd || !wnd->HasSurface() || !wnd->Surface().IsWindowVisible())
      continue;
    const plat::Rect own = wnd->Surface().GetWindowRect();
    wnd->m_bMovedByMaster = 1;
    wnd->Surface().MoveWindow(DockedRect(r, f.side, {own.Width(), own.Height()}));
    wnd->Surface().Invalidate();
    // The window system may tell of the move later, or not at all when the
    // follower already stood there; its own handler copes with either.
    wnd->m_bMovedByMaster = 0;
  }
}

void CMagDialog::OnMoving(const plat::Rect &f) {
  if (!m_pMaster || !m_pMaster->HasSurface())
    return;
  const plat::Rect m = m_pMaster->Surface().GetWindowRect();
  Follower *entry = m_pMaster->EntryOf(this);
  if (m_bDocked) {
    if (InZone(m, f, m_nDockedSide))
      return;
    if (entry) {
      entry->attached = 0;
      entry->side = kNoSide;
    }
    m_nDockedSide = kNoSide;
    m_bDocked = 0;
    return;
  }
  if (!entry)
    return; // a master that does not list this dialog cannot carry it
  // Near a corner the last side tried wins.
  for (const int side : {kRight, kLeft, kTop, kBottom}) {
    if ((m_nAllowedSides != side && m_nAllowedSides != kAnySide) || !InZone(m, f, side))
      continue;
    entry->side = side;
    entry->attached = 1;
    m_nDockedSide = side;
    m_bDocked = 1;
  }
}

plat::Rect CMagDialog::HeldRect(const plat::Rect &asked) const {
  if (!m_bDocked || !m_pMaster || !m_pMaster->HasSurface())
    return asked;
  const plat::Rect m = m_pMaster->Surface().GetWindowRect();
  const int width = asked.Width();
  const int height = asked.Height();
  const int side_height = std::max(m_nMinDockedHeight, m.Height());
  switch (m_nDockedSide) {
  case kRight:
    return {m.right, asked.top, m.right + width, asked.top + side_height};
  case kLeft:
    return {m.left - width, asked.top, m.left, asked.top + side_height};
  case kTop:
    return {m.left, m.top + kOverlap - height, m.right, m.top + kOverlap};
  case kBottom:
    return {m.left, m.bottom - kOverlap, m.right, m.bottom - kOverlap + height};
  default:
    return asked;
  }
}

void CMagDialog::FollowerPlaced() {
  const plat::Rect placed = Surface().GetWindowRect();
  OnMoving(placed);
  if (!m_bDocked || !m_pMaster || !Surface().IsWindowVisible())
    return;
  const plat::Rect held = HeldRect(placed);
  if (held != placed)
    PlaceSelf(held);
}

void CMagDialog::OnShowWindow(bool show) {
  if (!show || !m_bDocked || !m_pMaster || !m_pMaster->HasSurface() || !CanPlace())
    return;
  const plat::Rect own = Surface().GetWindowRect();
  PlaceSelf(DockedRect(m_pMaster->Surface().GetWindowRect(), m_nDockedSide, {own.Width(), own.Height()}));
}

} // namespace qel
