#include "app/foundation/windows/DovScrollDialog.h"

#include <gtest/gtest.h>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

enum { kLeg = 100 };

// 300 x 520 pixels on the test surface.
const plat::DialogTemplate &AllocationTemplate() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 9128;
    t.caption = "Allocations";
    t.cx = 200;
    t.cy = 320;
    t.style = plat::kDsResizable;
    t.controls = {plat::Ctl(kLeg, plat::ControlKind::kEdit, "", 4, 8, 60, 12)};
    return t;
  }();
  return tmpl;
}

class DovScrollDialogTest : public ::testing::Test {
protected:
  DovScrollDialogTest() {
    fakes.services.SetLoop(&loop);
    EXPECT_TRUE(dialog.Create());
    s = fakes.dialogs.OpenSurface(9128);
    leg = s->GetControlRect(kLeg);
  }
  // Where the content stands: how far the control moved from its place.
  int ContentTop() const { return s->GetControlRect(kLeg).top - leg.top; }
  int ContentLeft() const { return s->GetControlRect(kLeg).left - leg.left; }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  CDovScrollDialog dialog{fakes.services, AllocationTemplate()};
  plat::FakeSurface *s = nullptr;
  plat::Rect leg;
};

TEST_F(DovScrollDialogTest, RangesAreWhatTheWindowLacksOfItsTemplate) {
  ASSERT_EQ(s->GetClientSize(), (plat::Size{300, 520}));
  EXPECT_EQ(dialog.m_nInitHeight, 520);
  struct Case {
    int cx, cy;
    plat::ScrollInfo vert, horz;
  };
  const Case cases[] = {
      {300, 400, {0, 120, 12, 0}, {0, 0, 0, 0}}, // nothing to scroll sideways: shown, greyed
      {300, 320, {0, 200, 20, 0}, {0, 0, 0, 0}}, // 600 high shown 400 high, in the Part's words
      {250, 521, {0, 0, 0, 0}, {0, 50, 5, 0}},   // taller than the template
      {400, 700, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    s->Resize(c.cx, c.cy);
    ASSERT_NE(s->scroll_bar(plat::kSbVert), nullptr);
    EXPECT_EQ(*s->scroll_bar(plat::kSbVert), c.vert) << c.cx << "x" << c.cy;
    EXPECT_EQ(*s->scroll_bar(plat::kSbHorz), c.horz) << c.cx << "x" << c.cy;
  }
  EXPECT_EQ(CDovScrollDialog::LineStep(200), 2);
  EXPECT_EQ(CDovScrollDialog::PageStep(200), 20);
  // A range under a hundred pixels still scrolls a pixel a line.
  EXPECT_EQ(CDovScrollDialog::LineStep(50), 1);
  EXPECT_EQ(CDovScrollDialog::LineStep(0), 0);
}

TEST_F(DovScrollDialogTest, ScrollBarRequestsMoveTheContentWithinTheRange) {
  s->Resize(300, 320); // vertical range 200: a line is 2 pixels, a page 20
  struct Step {
    int code;
    int thumb;
    int pos;
  };
  const Step steps[] = {
      {plat::kSbLineUp, 0, 0}, // already at the top
      {plat::kSbLineDown, 0, 2},
      {plat::kSbPageDown, 0, 22},
      {plat::kSbThumbTrack, 150, 150},
      {plat::kSbPageDown, 0, 170},
      {plat::kSbPageDown, 0, 190},
      {plat::kSbPageDown, 0, 200}, // the last page is cut to the range
      {plat::kSbLineDown, 0, 200},
      {plat::kSbLineUp, 0, 198},
      {plat::kSbTop, 0, 198}, // top, bottom and the end of a scroll do nothing
      {plat::kSbBottom, 0, 198},
      {plat::kSbEndScroll, 0, 198},
      {plat::kSbThumbPosition, 250, 198}, // a thumb past the range moves nothing
      {plat::kSbThumbPosition, 10, 10},
      {plat::kSbPageUp, 0, 0},
  };
  for (const Step &step : steps) {
    s->Scroll(plat::kSbVert, step.code, step.thumb);
    EXPECT_EQ(dialog.m_nVscrollPos, step.pos) << step.code << " " << step.thumb;
    EXPECT_EQ(s->scroll_bar(plat::kSbVert)->pos, step.pos);
    EXPECT_EQ(ContentTop(), -step.pos);
  }
  // Sideways there is nothing to scroll.
  s->Scroll(plat::kSbHorz, plat::kSbLineDown);
  EXPECT_EQ(dialog.m_nHscrollPos, 0);
  EXPECT_EQ(ContentLeft(), 0);
}

TEST_F(DovScrollDialogTest, AResizeKeepsTheContentWhereTheNewRangeStillReachesIt) {
  s->Resize(250, 320);
  s->Scroll(plat::kSbVert, plat::kSbThumbTrack, 150);
  s->Scroll(plat::kSbHorz, plat::kSbLineDown); // 1 of 50
  s->Resize(250, 340);                         // range 180: 150 still in it
  EXPECT_EQ(dialog.m_nVscrollPos, 150);
  EXPECT_EQ(s->scroll_bar(plat::kSbVert)->pos, 150);
  EXPECT_EQ(ContentTop(), -150);
  s->Resize(250, 420); // range 100: the content comes back to its end
  EXPECT_EQ(dialog.m_nVscrollPos, 100);
  EXPECT_EQ(s->scroll_bar(plat::kSbVert)->pos, 100);
  EXPECT_EQ(ContentTop(), -100);
  s->Resize(300, 600); // no range either way: the content stands at its place
  EXPECT_EQ(ContentTop(), 0);
  EXPECT_EQ(ContentLeft(), 0);
  EXPECT_EQ(dialog.m_nHscrollPos, 0);
  s->Minimize(); // nothing to measure: positions kept
  EXPECT_EQ(dialog.m_nCurHeight, 600);
}

TEST_F(DovScrollDialogTest, TheWheelStepsLinesOrPagesAndOnlyWithARange) {
  struct Case {
    const char *name;
    int lines;
    int delta;
    int pos; // from 100
  };
  const Case cases[] = {
      {"one notch toward the user, 3 lines", 3, -120, 102},
      {"one notch away", 3, 120, 98},
      {"two notches", 3, -240, 104},
      {"six lines a notch", 6, -120, 104},
      {"half a notch still steps", 3, -60, 102},
      {"page setting", plat::kWheelPageScroll, -120, 120},
      {"page setting, up", plat::kWheelPageScroll, 120, 80},
  };
  s->Resize(300, 320);
  for (const Case &c : cases) {
    s->Scroll(plat::kSbVert, plat::kSbThumbPosition, 100);
    s->wheel_lines = c.lines;
    EXPECT_EQ(s->Wheel(c.delta), 1) << c.name;
    EXPECT_EQ(dialog.m_nVscrollPos, c.pos) << c.name;
  }
  s->Resize(300, 520);
  EXPECT_EQ(s->Wheel(-120), 0);
  EXPECT_EQ(dialog.m_nVscrollPos, 0);
}

} // namespace
} // namespace qel
