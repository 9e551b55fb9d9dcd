#pragma once
// A dialog whose content stays whole when the window is made smaller than its
// template: scroll bars then move the content through the client area. The
// ranges are what the window lacks of its initial client size.
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CDovScrollDialog : public plat::CDialogModel {
public:
  CDovScrollDialog(plat::WindowServices &services, const plat::DialogTemplate &tmpl);

  // How far the content can be scrolled in each direction; 0 when the
  // window is no smaller than its template that way.
  int HorzRange() const { return RangeOf(m_nInitWidth, m_nCurWidth); }
  int VertRange() const { return RangeOf(m_nInitHeight, m_nCurHeight); }
  // A line and a page step of a range: a hundredth and a tenth of it, and at
  // least a pixel while there is anything to scroll.
  static int LineStep(int range);
  static int PageStep(int range);

  int m_nHscrollPos = 0;
  int m_nVscrollPos = 0;
  int m_nCurWidth = 0;
  int m_nCurHeight = 0;
  int m_nInitWidth = 0;
  int m_nInitHeight = 0;

protected:
  bool OnInitDialog() override;
  virtual void OnHScroll(int code, int thumb) { Scroll(plat::kSbHorz, code, thumb); }
  virtual void OnVScroll(int code, int thumb) { Scroll(plat::kSbVert, code, thumb); }
  // True when the wheel scrolled the content.
  virtual bool OnMouseWheel(int delta);
  void OnSize(int type, int cx, int cy) override;

private:
  static int RangeOf(int initial, int current) { return current < initial ? initial - current : 0; }
  void Scroll(int bar, int code, int thumb);
  // Moves the content and the stored position of the bar by `move` pixels.
  void MoveBy(int bar, int move);
  void SetBar(int bar);
};

} // namespace qel
