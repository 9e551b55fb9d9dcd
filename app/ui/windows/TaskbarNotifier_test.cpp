/*
 * Drives the pop-up on a hand-advanced clock, so that each slide step, the ten-second wait and the
 * slide back are checked to the millisecond. The fixture joins a notifier to fake window services
 * on a manual loop and records the messages its owner window gets. A test sets the desktop area,
 * calls Show, advances the loop, then compares the notifier's own position and state with what the
 * fake surface shows.
 */
#include "app/ui/windows/TaskbarNotifier.h"

#include <gtest/gtest.h>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Rectangles are left, top, right, bottom on a fixed 1920 by 1080 screen, so a work area ending at
// 1040 leaves a 40-pixel strip at the bottom.
plat::DesktopArea NotifierDesktop(plat::Rect work, bool can_place = true) {
  plat::DesktopArea area;
  area.screen = {0, 0, 1920, 1080};
  area.work = work;
  area.can_place = can_place;
  return area;
}

class TaskbarNotifierTest : public ::testing::Test {
protected:
  // The services get the loop before any pop-up is made, since the slide's timers must run on the
  // loop the tests advance.
  TaskbarNotifierTest() {
    fakes.services.SetLoop(&loop);
    fakes.desktop.area = NotifierDesktop({0, 0, 1920, 1040});
    m_owner = loop.CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam, plat::LParam) {
      m_ownerMessages.push_back(message);
      return plat::LResult{0};
    });
  }
  // The owner's handler writes to m_ownerMessages through this, so the window goes here, while the
  // members still exist.
  ~TaskbarNotifierTest() override { loop.DestroyWindow(m_owner); }

  // Makes the frame's pop-up: hidden, with its skin and text place.
  plat::FakeSurface &Make(plat::Size skin = {176, 98}) {
    // The checks are EXPECT because gtest's ASSERT forms work only in functions that return void.
    EXPECT_TRUE(notifier.Create(m_owner));
    notifier.SetFonts();
    EXPECT_TRUE(notifier.SetSkin(CTaskbarNotifier::kSkinPicture, skin));
    notifier.SetTextColor(plat::Rgb(0, 0, 0), plat::Rgb(0, 0, 200));
    plat::FakeSurface *s = fakes.dialogs.OpenSurface(CTaskbarNotifier::kIdd);
    EXPECT_NE(s, nullptr);
    return *s;
  }

  // Declaration order matters: loop takes env's clock and notifier takes the services of fakes, so
  // each is built after, and destroyed before, what it refers to.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  CTaskbarNotifier notifier{fakes.services};
  plat::WindowId m_owner = 0;
  std::vector<uint32_t> m_ownerMessages;
};

TEST(TaskbarNotifierPlaceTest, TheTaskbarsEdgeFromTheWorkArea) {
  struct Case {
    const char *name;
    plat::Rect work;
    int place;
  };
  // A work area equal to the screen gives no edge away, and the answer falls back to the bottom.
  const Case cases[] = {
      {"bottom", {0, 0, 1920, 1040}, CTaskbarNotifier::kTaskbarBottom},
      {"top", {0, 40, 1920, 1080}, CTaskbarNotifier::kTaskbarTop},
      {"right", {0, 0, 1860, 1080}, CTaskbarNotifier::kTaskbarRight},
      {"left", {60, 0, 1920, 1080}, CTaskbarNotifier::kTaskbarLeft},
      {"hidden taskbar", {0, 0, 1920, 1080}, CTaskbarNotifier::kTaskbarBottom},
  };
  for (const Case &c : cases)
    EXPECT_EQ(CTaskbarNotifier::TaskbarPlace(NotifierDesktop(c.work)), c.place) << c.name;
}

TEST_F(TaskbarNotifierTest, SlidesUpOutOfTheTaskbarWaitsAndSlidesBack) {
  plat::FakeSurface &s = Make();
  EXPECT_FALSE(s.IsWindowVisible());
  notifier.Show("BR 12\r\nBUY 100 IBM @ 120.50");
  EXPECT_TRUE(s.IsWindowVisible());
  // 98 pixels at 2 a step make 49 steps, and 1000 / 49 in whole numbers is 20 ms.
  EXPECT_EQ(notifier.AppearInterval(), 20u);
  EXPECT_EQ(notifier.CurrentY(), 1040);
  EXPECT_EQ(notifier.CurrentX(), 1920 - 176);
  // Step 49 reaches 942, fully out, yet the state is still appearing: one more tick ends the slide
  // and starts the wait.
  for (int step = 1; step <= 49; ++step) {
    loop.AdvanceMs(20);
    ASSERT_EQ(notifier.CurrentY(), 1040 - 2 * step) << step;
    ASSERT_EQ(notifier.AnimState(), CTaskbarNotifier::kStateAppearing);
  }
  loop.AdvanceMs(20);
  EXPECT_EQ(notifier.AnimState(), CTaskbarNotifier::kStateShown);
  EXPECT_EQ(s.window_rect().top, 942);
  EXPECT_EQ(s.window_rect().Height(), 98);
  EXPECT_TRUE(s.top_most());
  loop.AdvanceMs(9990);
  EXPECT_EQ(notifier.AnimState(), CTaskbarNotifier::kStateShown);
  // The first 10 ms complete the ten-second wait, and the next 20 make the first step back, 942 to
  // 944.
  loop.AdvanceMs(10 + 20);
  EXPECT_EQ(notifier.AnimState(), CTaskbarNotifier::kStateDisappearing);
  EXPECT_EQ(notifier.CurrentY(), 944);
  // 48 more steps reach 1040 and the 49th tick hides the window.
  loop.AdvanceMs(49 * 20);
  EXPECT_EQ(notifier.AnimState(), CTaskbarNotifier::kStateHidden);
  EXPECT_FALSE(s.IsWindowVisible());
  EXPECT_EQ(s.GetText(CTaskbarNotifier::kText), "BR 12\r\nBUY 100 IBM @ 120.50");
}

TEST_F(TaskbarNotifierTest, StartAndIntervalsBySide) {
  struct Case {
    const char *name;
    plat::Rect work;
    uint32_t interval;
    int startX, startY; // where it slides out from
    int shownX, shownY; // where it stands once out
  };
  // Sideways the slide covers the width: 176 / 2 is 88 steps, and 1000 / 88 gives 11 ms. 982 is
  // 1080 - 98, flush with the bottom of the work area.
  const Case cases[] = {
      {"right", {0, 0, 1860, 1080}, 11, 1860, 982, 1860 - 176, 982},
      {"left", {60, 0, 1920, 1080}, 11, 60 - 176, 982, 60, 982},
      {"top", {0, 40, 1920, 1080}, 20, 1920 - 176, 40 - 98, 1920 - 176, 40},
      {"bottom", {0, 0, 1920, 1040}, 20, 1920 - 176, 1040, 1920 - 176, 942},
  };
  plat::FakeSurface &s = Make();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.desktop.area = NotifierDesktop(c.work);
    notifier.Show("fill");
    EXPECT_EQ(notifier.AppearInterval(), c.interval);
    EXPECT_EQ(notifier.DisappearInterval(), c.interval);
    EXPECT_EQ(notifier.CurrentX(), c.startX);
    EXPECT_EQ(notifier.CurrentY(), c.startY);
    // Long enough for the slower slide, 50 ticks of 20 ms, and far too short to use up the wait.
    loop.AdvanceMs(1200);
    EXPECT_EQ(notifier.AnimState(), CTaskbarNotifier::kStateShown);
    EXPECT_EQ(s.window_rect().left, c.shownX);
    EXPECT_EQ(s.window_rect().top, c.shownY);
    loop.AdvanceMs(10000 + 1200);
    EXPECT_EQ(notifier.AnimState(), CTaskbarNotifier::kStateHidden);
  }
}

TEST_F(TaskbarNotifierTest, ANewTextWhileUpKeepsItUpTheFullWait) {
  plat::FakeSurface &s = Make();
  // While appearing: only the text changes.
  notifier.Show("first");
  // Five steps, so y is 1030; a slide started afresh would jump back to 1040.
  loop.AdvanceMs(100);
  const int y = notifier.CurrentY();
  notifier.Show("second");
  EXPECT_EQ(notifier.CurrentY(), y);
  EXPECT_EQ(s.GetText(CTaskbarNotifier::kText), "second");
  // While shown: ten seconds from the new text.
  loop.AdvanceMs(1000 + 6000);
  ASSERT_EQ(notifier.AnimState(), CTaskbarNotifier::kStateShown);
  // About 6.1 seconds of the first wait are gone, so without a restart it would end inside the
  // next 9900 ms.
  notifier.Show("third");
  loop.AdvanceMs(9900);
  EXPECT_EQ(notifier.AnimState(), CTaskbarNotifier::kStateShown);
  // While disappearing: straight back up, and ten seconds again.
  loop.AdvanceMs(100 + 200);
  ASSERT_EQ(notifier.AnimState(), CTaskbarNotifier::kStateDisappearing);
  notifier.Show("fourth");
  // Ten steps back had brought the top to 962; the new text puts it at 942 at once, not on a later
  // tick.
  EXPECT_EQ(s.window_rect().top, 942);
  loop.AdvanceMs(9900);
  EXPECT_EQ(notifier.CurrentY(), 942);
  EXPECT_NE(notifier.AnimState(), CTaskbarNotifier::kStateHidden);
  // Hide ends any state at once.
  notifier.Hide();
  EXPECT_EQ(notifier.AnimState(), CTaskbarNotifier::kStateHidden);
  EXPECT_FALSE(s.IsWindowVisible());
  // Longer than a whole cycle, so a timer that outlived Hide would have time to act.
  loop.AdvanceMs(20000);
  EXPECT_FALSE(s.IsWindowVisible());
}

TEST_F(TaskbarNotifierTest, ATinySkinOrAnUnplacingDesktopSlidesInOneStep) {
  struct Case {
    const char *name;
    plat::Size skin;
    bool can_place;
  };
  const Case cases[] = {
      {"one pixel high", {176, 1}, true},
      {"one pixel wide at the right", {1, 98}, true},
      {"wayland", {176, 98}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CTaskbarNotifier tiny(fakes.services);
    ASSERT_TRUE(tiny.Create(m_owner));
    ASSERT_TRUE(tiny.SetSkin(CTaskbarNotifier::kSkinPicture, c.skin));
    // The one-pixel width counts only in a sideways slide, so that case needs the taskbar at the
    // right.
    fakes.desktop.area =
        NotifierDesktop(c.skin.cx == 1 ? plat::Rect{0, 0, 1860, 1080} : plat::Rect{0, 0, 1920, 1040}, c.can_place);
    tiny.Show("fill");
    // One pixel is less than a 2-pixel step, so the slide is a single step that takes the whole
    // 1000 ms. The third case gets the same interval at full size because can_place is false.
    EXPECT_EQ(tiny.AppearInterval(), 1000u);
    loop.AdvanceMs(1000);
    EXPECT_EQ(tiny.AnimState(), CTaskbarNotifier::kStateAppearing);
    // The first tick made the step; the second finds it done and changes the state.
    loop.AdvanceMs(1000);
    EXPECT_EQ(tiny.AnimState(), CTaskbarNotifier::kStateShown);
    loop.AdvanceMs(10000 + 2000);
    EXPECT_EQ(tiny.AnimState(), CTaskbarNotifier::kStateHidden);
    tiny.DestroyWindow();
  }
  EXPECT_FALSE(notifier.SetSkin(CTaskbarNotifier::kSkinPicture, {0, 98}));
}

TEST_F(TaskbarNotifierTest, HoverUnderlinesAndAClickPostsToTheOwner) {
  plat::FakeSurface &s = Make();
  notifier.Show("fill");
  loop.AdvanceMs(100);
  EXPECT_FALSE(s.control(CTaskbarNotifier::kText).font.underline);
  EXPECT_EQ(s.control(CTaskbarNotifier::kText).text_color, plat::Rgb(0, 0, 0));
  s.MouseMove(CTaskbarNotifier::kText, 10, 10);
  EXPECT_TRUE(notifier.Hovered());
  EXPECT_TRUE(s.control(CTaskbarNotifier::kText).font.underline);
  EXPECT_EQ(s.control(CTaskbarNotifier::kText).text_color, plat::Rgb(0, 0, 200));
  const int y = notifier.CurrentY();
  loop.AdvanceMs(100);
  EXPECT_LT(notifier.CurrentY(), y); // the slide goes on
  s.MouseLeave(CTaskbarNotifier::kText);
  EXPECT_FALSE(notifier.Hovered());
  EXPECT_FALSE(s.control(CTaskbarNotifier::kText).font.underline);
  EXPECT_EQ(s.control(CTaskbarNotifier::kText).text_color, plat::Rgb(0, 0, 0));
  s.MouseUp(CTaskbarNotifier::kText, 10, 10);
  // The click is posted, so the owner gets it only once the loop runs. Comparing the whole vector
  // also rules out a second message.
  loop.RunPending();
  EXPECT_EQ(m_ownerMessages, (std::vector<uint32_t>{CTaskbarNotifier::kMsgNotifierClick}));
  EXPECT_NE(notifier.AnimState(), CTaskbarNotifier::kStateHidden);
}

} // namespace
} // namespace qel
