/*
 * Drives the window manager dialog over a fake registry and checks its lines and what its buttons
 * do to the windows. Register adds a window whose callbacks write to the matching entry in m_fake,
 * so a test can read afterwards what happened to each one. Windows are registered before the
 * dialog runs, because it reads the registry when it opens and again after a button has acted.
 */
#include "app/trading/windows/WindowManager.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Windows the registry lists, each recording what was done to it.
struct WindowManagerFakeWindow {
  std::string title;
  bool visible = true;
  // Kept in call order, so a test can tell showing before raising from the reverse.
  std::vector<std::string> done;
};

class WindowManagerTest : public ::testing::Test {
protected:
  WindowManagerTest() { fakes.services.SetLoop(&loop); }

  // The callbacks capture the id and look the entry up at each call, so a later change to m_fake
  // shows at the next refresh.
  void Register(plat::WindowId id, std::string title, bool visible = true) {
    m_fake[id] = {std::move(title), visible, {}};
    plat::RegisteredWindow w;
    w.id = id;
    w.class_name = "#32770";
    w.title = [this, id] { return m_fake[id].title; };
    w.visible = [this, id] { return m_fake[id].visible; };
    // Closing also takes the window out of the registry, so the refresh after a close no longer
    // lists it.
    w.close = [this, id] {
      m_fake[id].done.push_back("close");
      fakes.windows.Remove(id);
    };
    w.show = [this, id](int cmd) { m_fake[id].done.push_back("show " + std::to_string(cmd)); };
    w.flash = [this, id] { m_fake[id].done.push_back("flash"); };
    w.raise = [this, id] { m_fake[id].done.push_back("raise"); };
    fakes.windows.Add(std::move(w));
  }
  std::vector<std::string> Lines(plat::FakeSurface &s) {
    std::vector<std::string> lines;
    for (int i = 0; i < s.GetCount(CWindowManagerDialog::kList); ++i)
      lines.push_back(s.GetItemText(CWindowManagerDialog::kList, i));
    return lines;
  }
  // nth counts from 0 and goes down only on a matching caption, since && stops at the first false
  // side. With two "Basket Manager" lines at 1 and 2, nth = 1 skips the first and returns 2.
  // Without a match the result is -1.
  int Line(plat::FakeSurface &s, const std::string &caption, int nth = 0) {
    for (int i = 0; i < s.GetCount(CWindowManagerDialog::kList); ++i)
      if (s.GetItemText(CWindowManagerDialog::kList, i) == caption && nth-- == 0)
        return i;
    return -1;
  }

  static constexpr plat::WindowId kMain = 900001;
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  std::map<plat::WindowId, WindowManagerFakeWindow> m_fake;
};

// The blank title becomes "(Untitled)" and sorts first because "(" comes before the letters. "ibm"
// precedes "QEL" only because case is ignored; by character code the capital Q would come first.
// The hidden window gets no line.
TEST_F(WindowManagerTest, ListsVisibleWindowsSortedAndUntitled) {
  Register(kMain, "QEL - Trader");
  Register(900002, "  ");
  Register(900003, "ibm Point-n-Click");
  Register(900004, "Hidden", false);
  Register(900005, "Basket Manager");
  Register(900006, "Basket Manager");
  CWindowManagerDialog dialog(fakes.services, kMain);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(Lines(s), (std::vector<std::string>{"(Untitled)", "Basket Manager", "Basket Manager", "ibm Point-n-Click",
                                                  "QEL - Trader"}));
    // Two lines of one caption each keep their own window.
    EXPECT_EQ(dialog.Lines()[1], 900005u);
    EXPECT_EQ(dialog.Lines()[2], 900006u);
    // Picks the second of two equal captions, which must close 900006 and leave 900005 alone; five
    // lines then become four.
    s.ChooseMany(CWindowManagerDialog::kList, {Line(s, "Basket Manager", 1)});
    s.Click(CWindowManagerDialog::kClose);
    EXPECT_EQ(m_fake[900006].done, (std::vector<std::string>{"close"}));
    EXPECT_TRUE(m_fake[900005].done.empty());
    EXPECT_EQ(Lines(s).size(), 4u);
  });
  dialog.DoModal();
}

TEST_F(WindowManagerTest, ShowCloseAndCloseAllActOnTheChosenWindows) {
  struct Case {
    const char *name;
    int button;
    std::vector<std::string> choose;
    // Windows not named here are expected to have had nothing done to them.
    std::map<plat::WindowId, std::vector<std::string>> done;
    std::string box; // the box's text when nothing was chosen
  };
  // The calls expected for each shown window, in order; the 1 is the value of kSwShowNormal.
  const std::vector<std::string> shown{"show 1", "raise", "flash"};
  const Case cases[] = {
      {"show two", CWindowManagerDialog::kShow, {"Order Ticket", "QEL"}, {{kMain, shown}, {900002, shown}}, ""},
      {"close the main window", CWindowManagerDialog::kClose, {"QEL"}, {{kMain, {"close"}}}, ""},
      {"close all leaves the main window",
       CWindowManagerDialog::kCloseAll,
       {},
       {{900002, {"close"}}, {900003, {"close"}}},
       ""},
      {"show with nothing chosen", CWindowManagerDialog::kShow, {}, {}, "You must first select a window to activate."},
      {"close with nothing chosen", CWindowManagerDialog::kClose, {}, {}, "You must first select a window to close."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is shared by all the cases, so prompts, records and registered windows of the
    // previous case are cleared before the same three windows are registered again.
    fakes.prompt.Clear();
    m_fake.clear();
    for (plat::WindowId id : fakes.windows.Enumerate())
      fakes.windows.Remove(id);
    Register(kMain, "QEL");
    Register(900002, "Order Ticket");
    Register(900003, "Quote Watch");
    CWindowManagerDialog dialog(fakes.services, kMain);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      std::vector<int> lines;
      for (const std::string &caption : c.choose)
        lines.push_back(Line(s, caption));
      // With no captions to choose this passes an empty selection, which is what leads Show and
      // Close to their message box.
      s.ChooseMany(CWindowManagerDialog::kList, lines);
      s.Click(c.button);
    });
    dialog.DoModal();
    for (const auto &[id, fake] : m_fake) {
      const auto expected = c.done.find(id);
      // The id is streamed so that a failure names the window concerned.
      EXPECT_EQ(fake.done, expected == c.done.end() ? std::vector<std::string>{} : expected->second) << id;
    }
    if (c.box.empty()) {
      EXPECT_TRUE(fakes.prompt.shown().empty());
    } else {
      ASSERT_EQ(fakes.prompt.shown().size(), 1u);
      EXPECT_EQ(fakes.prompt.shown()[0].text, c.box);
    }
  }
}

TEST_F(WindowManagerTest, AWindowGoneSinceTheListWasBuiltIsSkippedAndTheManagerNeverListsItself) {
  Register(kMain, "QEL");
  Register(900002, "Order Ticket");
  CWindowManagerDialog dialog(fakes.services, kMain);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(Lines(s), (std::vector<std::string>{"Order Ticket", "QEL"}));
    // Removing it directly bypasses the close callback, so nothing is recorded for it.
    fakes.windows.Remove(900002); // closed by other means
    // The list does not follow the registry by itself: the stale line remains until the Show click
    // below skips the missing window and refreshes.
    EXPECT_EQ(Lines(s).size(), 2u);
    s.ChooseMany(CWindowManagerDialog::kList, {Line(s, "Order Ticket")});
    s.Click(CWindowManagerDialog::kShow);
    EXPECT_TRUE(m_fake[900002].done.empty());
    EXPECT_EQ(Lines(s), (std::vector<std::string>{"QEL"}));
    // The window manager itself is open and visible all along.
    EXPECT_TRUE(fakes.windows.IsVisible(dialog.GetSafeHwnd()));
  });
  dialog.DoModal();
}

} // namespace
} // namespace qel
