/*
 * Opens the feedback window on fake window services and checks its texts, least sizes, flashing
 * and ways of closing. The loop runs on the environment's clock, so timers fire only when a test
 * advances it. Open finds the surface by the template's id, and a closed window is recognised by
 * that lookup giving null.
 */
#include "app/ui/windows/FeedbackDlg.h"

#include <gtest/gtest.h>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class FeedbackDlgTest : public ::testing::Test {
protected:
  FeedbackDlgTest() { fakes.services.SetLoop(&loop); }

  // The window is created with auto-delete on, so the tests keep only the surface and must not use
  // it once the window has closed.
  plat::FakeSurface *Open(FeedbackText text) {
    auto *window = new CFeedbackDlg(fakes.services, std::move(text));
    window->SetAutoDelete(true);
    if (!window->Create())
      return nullptr;
    window->ShowWindow(plat::kSwShow);
    return fakes.dialogs.OpenSurface(CFeedbackDlg::kIdd);
  }

  testkit::StationEnv env;
  // Declared after env because it is built from env's clock.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

TEST_F(FeedbackDlgTest, ButtonLabelTitleAndToolTip) {
  struct Case {
    const char *name;
    FeedbackText text;
    std::string title;
    std::string label;
    std::string tip;
  };
  const Case cases[] = {
      {"address without a label",
       {"Survey", "Tell us", "http://survey", "", ""},
       "Survey",
       "Go to webpage",
       "http://survey"},
      {"own label and tip",
       {"Survey", "Tell us", "http://survey", "Opens it", "Take it"},
       "Survey",
       "Take it",
       "Opens it"},
      {"no address, no title", {"", "Tell us", "", "", ""}, "QEL", "OK", ""},
  };
  // Each case closes its window before the next one opens, as the lookup goes by the shared id.
  // The last case passes no title and therefore shows the template's own, "QEL".
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    plat::FakeSurface *s = Open(c.text);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetTitle(), c.title);
    EXPECT_EQ(s->GetText(CFeedbackDlg::kText), c.text.message);
    EXPECT_EQ(s->GetText(plat::kIdCancel), c.label);
    EXPECT_EQ(s->control(plat::kIdCancel).tooltip, c.tip);
    EXPECT_GE(s->control(plat::kIdCancel).rect.Width(), 75);
    EXPECT_EQ(s->control(plat::kIdCancel).rect.Height(), 23);
    // The button only closes: no address opens.
    s->Click(plat::kIdCancel);
    EXPECT_EQ(fakes.dialogs.OpenSurface(CFeedbackDlg::kIdd), nullptr);
    EXPECT_TRUE(fakes.shell.opened.empty());
  }
}

TEST_F(FeedbackDlgTest, ASmallMessageGetsTheLeastSizeAndTheCaptionFlashesUntilClosed) {
  plat::FakeSurface *s = Open({"Desk", "Hello", "http://desk", "", ""});
  ASSERT_NE(s, nullptr);
  EXPECT_GE(s->window_rect().Width(), 280);
  EXPECT_GE(s->window_rect().Height(), 132);
  // At one tick per 500 ms, 1600 ms covers the ticks at 500, 1000 and 1500, hence three flashes.
  loop.AdvanceMs(1600);
  EXPECT_EQ(s->flashes(), 3);
  // No Close item: the close box leaves it open; Escape closes it.
  s->CloseBox();
  ASSERT_EQ(fakes.dialogs.OpenSurface(CFeedbackDlg::kIdd), s);
  s->PressKey(plat::kVkEscape);
  EXPECT_EQ(fakes.dialogs.OpenSurface(CFeedbackDlg::kIdd), nullptr);
  // Runs the clock on after the close, so a timer still alive would fire on a window that is gone.
  loop.AdvanceMs(2000);
}

} // namespace
} // namespace qel
