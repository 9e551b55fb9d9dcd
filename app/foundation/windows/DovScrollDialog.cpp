#include "app/foundation/windows/DovScrollDialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace qel {

CDovScrollDialog::CDovScrollDialog(plat::WindowServices &services, const plat::DialogTemplate &tmpl)
    : CDialogModel(services, tmpl) {
  OnMessage(plat::kWmHScroll, [this](plat::WParam w, plat::LParam) {
    OnHScroll(plat::LoWord(w), plat::HiWord(w));
    return plat::LResult{0};
  });
  OnMessage(plat::kWmVScroll, [this](plat::WParam w, plat::LParam) {
    OnVScroll(plat::LoWord(w), plat::HiWord(w));
    return plat::LResult{0};
  });
  OnMessage(plat::kWmMouseWheel, [this](plat::WParam w, plat::LParam) {
    return plat::LResult{OnMouseWheel(static_cast<int16_t>(plat::HiWord(w))) ? 1 : 0};
  });
}

int CDovScrollDialog::LineStep(int range) { return range > 0 ? std::max(1, range / 100) : 0; }
int CDovScrollDialog::PageStep(int range) { return range > 0 ? std::max(1, range / 10) : 0; }

bool CDovScrollDialog::OnInitDialog() {
  const bool result = CDialogModel::OnInitDialog();
  if (HasSurface()) {
    const plat::Size client = Surface().GetClientSize();
    m_nInitWidth = m_nCurWidth = client.cx;
    m_nInitHeight = m_nCurHeight = client.cy;
  }
  return result;
}

void CDovScrollDialog::SetBar(int bar) {
  const int range = bar == plat::kSbVert ? VertRange() : HorzRange();
  plat::ScrollInfo info;
  info.max = range;
  info.page = range / 10;
  info.pos = bar == plat::kSbVert ? m_nVscrollPos : m_nHscrollPos;
  Surface().SetScrollInfo(bar, info);
}

void CDovScrollDialog::OnSize(int type, int cx, int cy) {
  CDialogModel::OnSize(type, cx, cy);
  // A minimised window has no client area to measure against.
  if (type == plat::kSizeMinimized || !HasSurface())
    return;
  m_nCurWidth = cx;
  m_nCurHeight = cy;
  // The content keeps its place unless the new range no longer reaches it:
  // then it comes back to the range's end, so bar, position and content
  // always agree.
  for (const int bar : {plat::kSbVert, plat::kSbHorz}) {
    const int range = bar == plat::kSbVert ? VertRange() : HorzRange();
    const int pos = bar == plat::kSbVert ? m_nVscrollPos : m_nHscrollPos;
    if (pos > range)
      MoveBy(bar, range - pos);
    SetBar(bar);
  }
}

void CDovScrollDialog::MoveBy(int bar, int move) {
  if (move == 0)
    return;
  if (bar == plat::kSbVert) {
    m_nVscrollPos += move;
    Surface().ScrollWindow(0, -move);
  } else {
    m_nHscrollPos += move;
    Surface().ScrollWindow(-move, 0);
  }
}

void CDovScrollDialog::Scroll(int bar, int code, int thumb) {
  if (!HasSurface())
    return;
  const int range = bar == plat::kSbVert ? VertRange() : HorzRange();
  const int pos = bar == plat::kSbVert ? m_nVscrollPos : m_nHscrollPos;
  int move = 0;
  switch (code) {
  case plat::kSbLineUp:
    move = -std::min(LineStep(range), pos);
    break;
  case plat::kSbPageUp:
    move = -std::min(PageStep(range), pos);
    break;
  case plat::kSbLineDown:
    move = std::min(LineStep(range), range - pos);
    break;
  case plat::kSbPageDown:
    move = std::min(PageStep(range), range - pos);
    break;
  case plat::kSbThumbPosition:
  case plat::kSbThumbTrack:
    // The bar's thumb lies within its range; anything else scrolls nothing.
    if (thumb >= 0 && thumb <= range)
      move = thumb - pos;
    break;
  default: // top, bottom, end of scroll
    return;
  }
  move = std::max(move, -pos);
  move = std::min(move, std::max(0, range - pos));
  if (move == 0)
    return;
  MoveBy(bar, move);
  SetBar(bar);
}

bool CDovScrollDialog::OnMouseWheel(int delta) {
  if (VertRange() == 0 || !HasSurface())
    return false;
  const int lines = Surface().GetWheelScrollLines();
  if (lines == plat::kWheelPageScroll) {
    OnVScroll(delta <= 0 ? plat::kSbPageDown : plat::kSbPageUp, 0);
    return true;
  }
  const int steps = std::max(1, lines * (std::abs(delta) / plat::kWheelDelta) / 3);
  for (int i = 0; i < steps; ++i)
    OnVScroll(delta <= 0 ? plat::kSbLineDown : plat::kSbLineUp, 0);
  return true;
}

} // namespace qel
