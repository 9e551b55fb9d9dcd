/*
 * Opens alert boxes through the registered kind and checks their layout, their hold on a strategy
 * and their closing. The fake views keep a map from strategy id to the open dialog's window, where
 * 0 means no dialog, so a test can read a mark directly. Strategy 7 is there from the start; the
 * tests add or erase others to play strategies that come and go.
 */
#include "app/tools/windows/StrategyMessageBox.h"

#include <gtest/gtest.h>

#include "app/tools/testing/FakeStrategyWindowViews.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class StrategyMessageBoxTest : public ::testing::Test {
protected:
  StrategyMessageBoxTest() {
    plat::SetLoop(&loop);
    fakes.services.SetLoop(&loop);
    RegisterStrategyMessageBoxWindows(kinds);
    views.OfferTo(context);
    views.strategies[7] = 0;
  }
  // The loop is a member of this fixture, so the global pointer to it must be reset before it
  // dies.
  ~StrategyMessageBoxTest() override { plat::SetLoop(nullptr); }

  // A failed open is reported but does not stop the test, so callers check the surface for null
  // before using it.
  plat::FakeSurface *Open(const std::string &text, const std::string &caption, int32_t strategy) {
    const auto opened =
        kinds.Open(kStrategyMessageBoxKind, context, {.text = text, .caption = caption, .strategyId = strategy});
    EXPECT_TRUE(opened.opened);
    return fakes.dialogs.OpenSurface(CStrategyMessageBox::kIdd);
  }

  // Declared before the loop, which is built from its clock; members are constructed in this
  // order.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  WindowKinds kinds;
  FakeStrategyTemplateDesk views{nullptr};
  WindowContext context{fakes.services};
};

TEST_F(StrategyMessageBoxTest, TheBoxFitsItsTextStaysOnTopAndKeepsQelWithoutACaption) {
  // One unbroken run of characters, long enough to need more than one line.
  const std::string longText(400, 'x');
  struct Case {
    std::string text;
    std::string caption;
    const char *title;
  };
  const Case cases[] = {
      {"Price must be different than order price.", "Price Change Error", "Price Change Error"},
      {"Short.", "", "QEL"},
      {longText, "", "QEL"},
  };
  std::vector<plat::Rect> boxes;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.size());
    plat::FakeSurface *s = Open(c.text, c.caption, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetTitle(), c.title);
    EXPECT_TRUE(s->top_most());
    EXPECT_EQ(s->GetText(CStrategyMessageBox::kText), c.text);
    EXPECT_EQ(s->control(CStrategyMessageBox::kText).font.height, CStrategyMessageBox::kTextFontHeight);
    const plat::Rect text = s->GetControlRect(CStrategyMessageBox::kText);
    const plat::Rect button = s->GetControlRect(plat::kIdCancel);
    const plat::Rect box = s->window_rect();
    // The button is centred in the new width, three of its heights above
    // the new bottom, and the text lies above it.
    EXPECT_LE(std::abs((box.Width() - button.Width()) / 2 - button.left), 1);
    EXPECT_EQ(button.top, box.Height() - 3 * button.Height());
    EXPECT_GT(box.Width(), text.Width());
    boxes.push_back(box);
    // Closed before the next case opens, so OpenSurface cannot return an earlier box.
    s->Click(plat::kIdCancel);
    EXPECT_TRUE(s->destroyed());
  }
  // A short text shrinks the box; a long one wraps and grows it downwards.
  EXPECT_LT(boxes[1].Width(), boxes[0].Width());
  EXPECT_GT(boxes[2].Height(), boxes[0].Height());
}

TEST_F(StrategyMessageBoxTest, TheBoxHoldsItsStrategyStillUntilItClosesEveryWay) {
  dov::ScopedTraceLines trace;
  // The cancel line is logged at level 4 and has to be let through to be traced.
  dov::SetBugOutTraceLevel(4);
  struct Case {
    const char *name;
    std::function<void(plat::FakeSurface &)> close;
  };
  const Case cases[] = {
      {"button", [](plat::FakeSurface &s) { s.Click(plat::kIdCancel); }},
      {"escape", [](plat::FakeSurface &s) { s.PressKey(plat::kVkEscape); }},
      {"close box", [](plat::FakeSurface &s) { s.CloseBox(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    plat::FakeSurface *s = Open("text", "caption", 7);
    ASSERT_NE(s, nullptr);
    // Any value but 0 is the handle of the box that now holds the strategy.
    EXPECT_NE(views.strategies[7], 0u);
    c.close(*s);
    EXPECT_TRUE(s->destroyed());
    // Whichever way the box closes, OnDestroy releases the strategy.
    EXPECT_EQ(views.strategies[7], 0u);
  }
  EXPECT_TRUE(trace.Has(CStrategyMessageBox::kCancelLine));
  // A box for no strategy, or for one that is not there, holds nothing.
  plat::FakeSurface *none = Open("text", "", 99);
  none->Click(plat::kIdCancel);
  // Neither the refused mark nor the close may create an entry for the missing strategy.
  EXPECT_EQ(views.strategies.count(99), 0u);
}

TEST_F(StrategyMessageBoxTest, AStrategyThatGoesClosesItsBoxWithoutBeingTouchedAgain) {
  views.strategies[8] = 0;
  plat::FakeSurface *first = Open("one", "", 7);
  plat::FakeSurface *second = Open("two", "", 8);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The manager has dropped strategy 7 by the time the note arrives; a new
  // strategy may even have taken its mark.
  views.strategies.erase(7);
  kinds.NotifyAll(context, WindowNote::kStrategyGone, "7");
  EXPECT_TRUE(first->destroyed());
  // Had the closing box tried to clear its mark, the entry for 7 could have come back.
  EXPECT_EQ(views.strategies.count(7), 0u);
  EXPECT_FALSE(second->destroyed());
  // Notes that name no strategy change nothing.
  for (const char *argument : {"", "8x", "0", "99999999999"})
    kinds.NotifyAll(context, WindowNote::kStrategyGone, argument);
  // An empty text, trailing letters, zero and a number too large for 32 bits are all dropped
  // before a box is looked up.
  EXPECT_FALSE(second->destroyed());
  // The same box does close once its id is given properly, so the checks above did not pass for
  // want of a working note.
  kinds.NotifyAll(context, WindowNote::kStrategyGone, "8");
  EXPECT_TRUE(second->destroyed());
}

} // namespace
} // namespace qel
