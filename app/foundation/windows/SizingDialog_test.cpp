/*
 * Opens a small list dialog on fake window services and checks how its controls follow the window
 * and how its placement is saved and restored. The tests resize or move the fake surface, or call
 * the sizing header directly, then compare rectangles with those read beforehand. Most dialogs are
 * opened with growth 0, so that the size they open at is also the reference size.
 */
#include "app/foundation/windows/SizingDialog.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

enum { kList = 100, kClose = 101, kLabel = 102 };

const plat::DialogTemplate &ListTemplate() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 950;
    t.caption = "Lists";
    t.cx = 200;
    t.cy = 100;
    t.style = plat::kDsResizable;
    t.controls = {plat::Ctl(kList, plat::ControlKind::kListView, "", 4, 4, 192, 70),
                  plat::Ctl(kClose, plat::ControlKind::kButton, "Close", 146, 80, 50, 14),
                  plat::Ctl(kLabel, plat::ControlKind::kStatic, "", 4, 80, 60, 8)};
    return t;
  }();
  return tmpl;
}

// Lets a test choose the initial growth and keeps what AddControl returned, so a test can see
// whether anchoring worked.
class ListDialog : public CSizingDialog {
public:
  ListDialog(plat::WindowServices &services, int growth) : CSizingDialog(services, ListTemplate()), m_growth(growth) {}
  CSizingDialog::ControlInfo *list = nullptr;
  CSizingDialog::ControlInfo *close = nullptr;

protected:
  bool OnInitDialog() override {
    // Must come before the AddControl calls, which give null until the header has its reference
    // size.
    const bool result = InitSizing(m_growth);
    // The list stretches with its right and bottom edges, while the button keeps its size and
    // moves with the corner.
    list = SizingHeader().AddControl(kList, 0, 100, 0, 100);
    close = SizingHeader().AddControl(kClose, 100, 100, 100, 100);
    return result;
  }

private:
  int m_growth;
};

class SizingDialogTest : public ::testing::Test {
protected:
  SizingDialogTest() { fakes.services.SetLoop(&loop); }

  // Opens the dialog modeless and returns its surface.
  plat::FakeSurface &Open(ListDialog &dialog) {
    // Looks the surface up by the template's id, 950. With two dialogs open, the placement test
    // relies on getting the later one.
    EXPECT_TRUE(dialog.Create());
    return *fakes.dialogs.OpenSurface(950);
  }

  // Declared in order of need: loop is built on env's clock, and the constructor hands loop to
  // fakes.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

TEST_F(SizingDialogTest, AnchoredControlsFollowGrowthAndStayPutBelowTheInitialSize) {
  ListDialog dialog(fakes.services, 0);
  plat::FakeSurface &s = Open(dialog);
  ASSERT_NE(dialog.list, nullptr);
  const plat::Rect list0 = s.GetControlRect(kList);
  const plat::Rect close0 = s.GetControlRect(kClose);
  const plat::Size client0 = s.GetClientSize();
  // The grip sits in the corner and follows it.
  EXPECT_EQ(s.GetControlRect(CSizingDialog::kGripId).right, client0.cx);

  // The two growths differ, so a mix-up of width and height would show.
  s.Resize(client0.cx + 100, client0.cy + 51);
  EXPECT_EQ(s.GetControlRect(kList), (plat::Rect{list0.left, list0.top, list0.right + 100, list0.bottom + 51}));
  EXPECT_EQ(s.GetControlRect(kClose),
            (plat::Rect{close0.left + 100, close0.top + 51, close0.right + 100, close0.bottom + 51}));
  EXPECT_EQ(s.GetControlRect(CSizingDialog::kGripId).right, client0.cx + 100);

  // Narrower but taller: the button returns to its initial left edge and still moves down by 10.
  s.Resize(client0.cx - 30, client0.cy + 10);
  EXPECT_EQ(s.GetControlRect(kClose), (plat::Rect{close0.left, close0.top + 10, close0.right, close0.bottom + 10}));
  // Called directly because the answer is under test: false with one side too small, true at
  // exactly the initial size.
  EXPECT_FALSE(dialog.SizingHeader().OnSize(client0.cx - 30, client0.cy + 10));
  EXPECT_TRUE(dialog.SizingHeader().OnSize(client0.cx, client0.cy));

  // Grown again first, since at the initial size a wrong reset by Minimize would go unnoticed.
  s.Resize(client0.cx + 100, client0.cy + 51);
  s.Minimize(); // moves nothing
  EXPECT_EQ(s.GetControlRect(kClose).left, close0.left + 100);
  EXPECT_TRUE(fakes.errors.empty());
}

TEST_F(SizingDialogTest, AnchoringRefusals) {
  ListDialog dialog(fakes.services, 0);
  // Before the header is initialised.
  EXPECT_EQ(dialog.SizingHeader().AddControl(kLabel, 0, 100, 0, 0), nullptr);
  Open(dialog);
  auto &header = dialog.SizingHeader();
  // Already counts the grip, the list and the button, so refusals are measured against this
  // number.
  const size_t anchored = header.ControlCount();
  EXPECT_EQ(header.AddControl(kLabel, 0, 0, 0, 0), nullptr);
  // No control of the template has this id.
  EXPECT_EQ(header.AddControl(4242, 0, 100, 0, 100), nullptr);
  EXPECT_EQ(header.ControlCount(), anchored);
  // One axis with percentages other than 0 is enough to anchor a control.
  EXPECT_NE(header.AddControl(kLabel, 0, 0, 100, 100), nullptr);
}

TEST_F(SizingDialogTest, EnlargingGrowsAboutTheCentreButNotPastTheScreenEdge) {
  ListDialog dialog(fakes.services, 0);
  plat::FakeSurface &s = Open(dialog);
  s.MoveWindow({100, 100, 500, 300});
  dialog.SizingHeader().Enlarge(10);
  EXPECT_EQ(s.window_rect(), (plat::Rect{20, 60, 580, 340})); // 400 wide becomes 560
  // A fifth of 400 is 80 and of 200 is 40. The left edge would reach -30 and the top -30, so both
  // stop at 0, while right and bottom still move to 530 and 250.
  s.MoveWindow({50, 10, 450, 210});
  dialog.SizingHeader().Enlarge(10);
  EXPECT_EQ(s.window_rect(), (plat::Rect{0, 0, 530, 250}));
}

TEST_F(SizingDialogTest, PlacementIsSavedBehindACheckMarkerAndRestoredHidden) {
  ListDialog dialog(fakes.services, 0);
  plat::FakeSurface &s = Open(dialog);
  s.MoveWindow({110, 120, 610, 420});
  // Maximized before saving, to show that the normal rectangle is what gets stored, with the state
  // kept separately.
  s.ShowWindow(plat::kSwShowMaximized);
  ASSERT_TRUE(dialog.SaveWindowPlacement("QuoteWatch"));
  EXPECT_EQ(dov::GetIniInt("QuoteWatch", "(check)", 0), 32639);
  EXPECT_EQ(dov::GetIniInt("QuoteWatch", "State", 0), plat::kSwShowMaximized);

  ListDialog second(fakes.services, 0);
  plat::FakeSurface &t = Open(second);
  ASSERT_TRUE(second.LoadWindowPlacement("QuoteWatch"));
  EXPECT_EQ(t.window_rect(), (plat::Rect{110, 120, 610, 420})); // a save then a restore: the same numbers
  EXPECT_FALSE(t.IsWindowVisible());                            // the saved state is not applied
  EXPECT_NE(t.show_cmd(), plat::kSwShowMaximized);
  // The anchors followed the restored size.
  EXPECT_EQ(t.GetControlRect(kClose).right,
            t.GetClientSize().cx - (s.GetClientSize().cx - s.GetControlRect(kClose).right));

  dov::WriteIniInt("QuoteWatch", "(check)", -32640); // a save cut short
  EXPECT_FALSE(second.LoadWindowPlacement("QuoteWatch"));
  // A section that was never written has no marker and is refused as well.
  EXPECT_FALSE(second.LoadWindowPlacement("Missing"));
}

TEST_F(SizingDialogTest, BaseGrowsTheDialogByAFifthOnEachSide) {
  ListDialog dialog(fakes.services, 10);
  plat::FakeSurface &s = Open(dialog);
  // At the screen's corner the left and top edges stop at 0.
  const plat::Size frame{s.window_rect().Width(), s.window_rect().Height()};
  const plat::Size client = plat::DialogClientSize(ListTemplate(), plat::kDefaultBaseUnits);
  // The window is wider than its client area by one frame on each side, and Enlarge works on the
  // window's width.
  const int w0 = client.cx + 2 * plat::FakeSurface::kFrame;
  // Only one fifth is added, not two: the left edge is already at 0, so the growth shows on the
  // right alone.
  EXPECT_EQ(frame.cx, w0 + w0 * 10 / 50);
}

TEST_F(SizingDialogTest, SelfDeletingWindowEndsWithItsWindow) {
  struct Tracked : ListDialog {
    Tracked(plat::WindowServices &services, bool &gone) : ListDialog(services, 0), m_gone(gone) {}
    ~Tracked() override { m_gone = true; }
    bool &m_gone;
  };
  bool gone = false;
  // Allocated with new because the dialog deletes itself when its window goes; a dialog on the
  // stack must not be set to do so.
  auto *dialog = new Tracked(fakes.services, gone);
  dialog->SetAutoDelete(true);
  plat::FakeSurface &s = Open(*dialog);
  s.CloseBox();
  // Reads the local flag and not the dialog, which no longer exists after CloseBox.
  EXPECT_TRUE(gone);
}

} // namespace
} // namespace qel
