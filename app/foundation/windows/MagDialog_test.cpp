#include "app/foundation/windows/MagDialog.h"

#include <gtest/gtest.h>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using plat::Rect;

plat::DialogTemplate Template(int id) {
  plat::DialogTemplate t;
  t.id = id;
  t.caption = "Dock";
  t.cx = 100;
  t.cy = 50;
  return t;
}

const plat::DialogTemplate &MasterTemplate() {
  static const plat::DialogTemplate t = Template(9125);
  return t;
}
const plat::DialogTemplate &FollowerTemplate() {
  static const plat::DialogTemplate t = Template(9126);
  return t;
}
const plat::DialogTemplate &SecondFollowerTemplate() {
  static const plat::DialogTemplate t = Template(9127);
  return t;
}

// A stock window 400 x 300 at (400, 200) with one follower, 200 x 100,
// docked to its right and both shown.
class MagDialogTest : public ::testing::Test {
protected:
  MagDialogTest() {
    fakes.services.SetLoop(&loop);
    EXPECT_TRUE(master.Create());
    ms = fakes.dialogs.OpenSurface(9125);
    EXPECT_TRUE(follower.Create());
    fs = fakes.dialogs.OpenSurface(9126);
    ms->MoveWindow(kMaster);
    fs->MoveWindow({1200, 300, 1400, 400});
    master.AddFollower(&follower, CMagDialog::kRight);
    follower.m_pMaster = &master;
    master.ShowWindow(plat::kSwShowNormal);
    follower.ShowWindow(plat::kSwShowNormal);
  }

  // Drags the follower far off, so that it comes loose, then to `to`.
  void LooseThenDrag(const Rect &to) {
    fs->Drag(2000, 2000);
    fs->MoveWindow({2000, 2000, 2000 + to.Width(), 2000 + to.Height()});
    fs->Drag(to.left, to.top);
  }

  static constexpr Rect kMaster{400, 200, 800, 500};
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  CMagDialog master{fakes.services, MasterTemplate()};
  CMagDialog follower{fakes.services, FollowerTemplate()};
  plat::FakeSurface *ms = nullptr;
  plat::FakeSurface *fs = nullptr;
};

TEST_F(MagDialogTest, ShownDockedTheFollowerStandsAtItsSide) {
  EXPECT_EQ(follower.m_nAllowedSides, CMagDialog::kAnySide);
  EXPECT_EQ(fs->window_rect(), (Rect{800, 200, 1000, 300}));
  // Top and bottom followers overlap the master by 8 pixels.
  EXPECT_EQ(CMagDialog::DockedRect(kMaster, CMagDialog::kTop, {200, 100}), (Rect{400, 108, 600, 208}));
  EXPECT_EQ(CMagDialog::DockedRect(kMaster, CMagDialog::kBottom, {200, 100}), (Rect{400, 492, 600, 592}));
  EXPECT_EQ(CMagDialog::DockedRect(kMaster, CMagDialog::kLeft, {200, 100}), (Rect{200, 200, 400, 300}));
}

TEST_F(MagDialogTest, ALooseFollowerSnapsInTheCatchZonesAndIsHeldThere) {
  struct Case {
    const char *name;
    int allowed;
    Rect dropped;
    int side; // 0: stays loose where dropped
    Rect held;
  };
  const Case cases[] = {
      // The middle of the follower's left edge 49 pixels right of the
      // master's right edge; side followers take at least 350 pixels.
      {"right, 49 px off", CMagDialog::kAnySide, {849, 300, 1049, 400}, CMagDialog::kRight, {800, 300, 1000, 650}},
      {"right, 50 px off", CMagDialog::kAnySide, {850, 300, 1050, 400}, 0, {850, 300, 1050, 400}},
      {"right, above the zone", CMagDialog::kAnySide, {760, 50, 960, 148}, 0, {760, 50, 960, 148}},
      {"left, overlapping", CMagDialog::kAnySide, {160, 300, 360, 400}, CMagDialog::kLeft, {200, 300, 400, 650}},
      {"top", CMagDialog::kAnySide, {500, 80, 700, 180}, CMagDialog::kTop, {400, 108, 800, 208}},
      {"bottom", CMagDialog::kAnySide, {500, 520, 700, 620}, CMagDialog::kBottom, {400, 492, 800, 592}},
      // In the right and the top zone at once: the last side tried wins.
      {"top-right corner", CMagDialog::kAnySide, {760, 130, 900, 190}, CMagDialog::kTop, {400, 148, 800, 208}},
      {"right zone, only left allowed", CMagDialog::kLeft, {849, 300, 1049, 400}, 0, {849, 300, 1049, 400}},
      {"right zone, only right allowed",
       CMagDialog::kRight,
       {849, 300, 1049, 400},
       CMagDialog::kRight,
       {800, 300, 1000, 650}},
  };
  for (const Case &c : cases) {
    LooseThenDrag({0, 0, 1, 1});
    ASSERT_EQ(follower.m_bDocked, 0) << c.name;
    ASSERT_EQ(master.Followers().at(0).attached, 0) << c.name;
    follower.m_nAllowedSides = c.allowed;
    fs->MoveWindow({2000, 2000, 2000 + c.dropped.Width(), 2000 + c.dropped.Height()});
    fs->Drag(c.dropped.left, c.dropped.top);
    EXPECT_EQ(follower.m_nDockedSide, c.side) << c.name;
    EXPECT_EQ(follower.m_bDocked, c.side != 0) << c.name;
    EXPECT_EQ(master.Followers().at(0).side, c.side) << c.name;
    EXPECT_EQ(master.Followers().at(0).attached, c.side != 0) << c.name;
    EXPECT_EQ(fs->window_rect(), c.held) << c.name;
  }
}

TEST_F(MagDialogTest, ADockedFollowerSlidesAlongItsSideAndComesLooseOutsideTheZone) {
  // A master taller than the minimum gives its side followers its height.
  ms->MoveWindow({400, 200, 800, 700});
  fs->Drag(840, 260); // still in the zone: held at the edge, sliding down
  EXPECT_EQ(fs->window_rect(), (Rect{800, 260, 1000, 760}));
  fs->Resize(300, 40); // a resize is held too
  EXPECT_EQ(fs->window_rect().left, 800);
  EXPECT_EQ(fs->window_rect().Height(), 500);

  const Rect held = fs->window_rect();
  fs->Drag(held.left + 51, held.top); // the left edge's middle leaves the zone
  EXPECT_EQ(follower.m_bDocked, 0);
  EXPECT_EQ(follower.m_nDockedSide, 0);
  EXPECT_EQ(master.Followers().at(0).attached, 0);
  EXPECT_EQ(master.Followers().at(0).side, 0);
  EXPECT_EQ(fs->window_rect().left, held.left + 51); // left where dropped

  // Loose, it no longer follows its master.
  ms->Drag(0, 0);
  EXPECT_EQ(fs->window_rect().left, held.left + 51);
}

TEST_F(MagDialogTest, MovingTheMasterCarriesItsVisibleAttachedFollowers) {
  CMagDialog hidden{fakes.services, SecondFollowerTemplate()};
  ASSERT_TRUE(hidden.Create());
  plat::FakeSurface *hs = fakes.dialogs.OpenSurface(9127);
  hs->MoveWindow({0, 0, 150, 80});
  master.AddFollower(&hidden, CMagDialog::kBottom);
  hidden.m_pMaster = &master;

  fs->Drag(820, 420); // slid down the right side
  ASSERT_EQ(follower.m_nDockedSide, CMagDialog::kRight);
  ms->Drag(100, 50);
  // Right edge of the master, top to top, the follower's size kept.
  EXPECT_EQ(fs->window_rect(), (Rect{500, 50, 700, 400}));
  EXPECT_EQ(follower.m_bMovedByMaster, 0);
  EXPECT_EQ(hs->window_rect(), (Rect{0, 0, 150, 80})); // hidden: stays

  // Moves the window system reports while a window is hidden loosen nothing.
  hs->Drag(3000, 3000);
  EXPECT_EQ(hidden.m_nDockedSide, CMagDialog::kBottom);
  // Shown later, the bottom follower takes its place under the master.
  hidden.ShowWindow(plat::kSwShowNormal);
  EXPECT_EQ(hs->window_rect(), (Rect{100, 342, 250, 422}));

  // The row switched to the other side: its entry goes and comes back.
  EXPECT_TRUE(master.RemoveFollower(&follower));
  master.AddFollower(&follower, CMagDialog::kLeft);
  EXPECT_EQ(master.Followers().back().wnd, &follower);
  ms->Drag(400, 200);
  EXPECT_EQ(fs->window_rect(), (Rect{200, 200, 400, 550}));
  EXPECT_EQ(hs->window_rect(), (Rect{400, 492, 550, 572}));
}

TEST_F(MagDialogTest, WhereWindowsCannotBePlacedNothingIsCarriedOrSnapped) {
  ms->can_place = false;
  fs->can_place = false;
  const Rect before = fs->window_rect();
  ms->Drag(0, 0);
  EXPECT_EQ(fs->window_rect(), before);
  fs->Drag(5000, 5000);
  EXPECT_EQ(follower.m_bDocked, 1); // nothing was learnt from a place the window system does not give
}

TEST_F(MagDialogTest, AClosedWindowLeavesNoLinkBehind) {
  follower.DestroyWindow();
  EXPECT_TRUE(master.Followers().empty());
  EXPECT_EQ(follower.m_pMaster, nullptr);
  ms->Drag(0, 0); // nothing left to carry

  CMagDialog other{fakes.services, SecondFollowerTemplate()};
  ASSERT_TRUE(other.Create());
  master.AddFollower(&other, CMagDialog::kTop);
  other.m_pMaster = &master;
  master.DestroyWindow();
  EXPECT_EQ(other.m_pMaster, nullptr);
  fakes.dialogs.OpenSurface(9127)->Drag(10, 10); // no master to read
}

} // namespace
} // namespace qel
