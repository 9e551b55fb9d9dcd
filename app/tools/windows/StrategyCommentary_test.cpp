/*
 * Drives the commentary window through the window-kind registry, with a strategy from the VWAP
 * test base and a fake dialog surface in place of a screen. Each test adds lines to the strategy,
 * sends the note with Tell, and then reads the list, the status text and the selection back from
 * the surface. One registry, one context and one list of open windows serve a whole test, so a
 * second Open for the same strategy meets the window the first one left.
 */
#include "app/tools/windows/StrategyCommentary.h"

#include <gtest/gtest.h>

#include "app/tools/testing/FakeStrategyWindowSource.h"
#include "app/tools/testing/VwapStrategyTest.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

class StrategyCommentaryTest : public testing_strategy::VwapStrategyTest {
protected:
  StrategyCommentaryTest() {
    fakes.services.SetLoop(&m_loop);
    RegisterStrategyCommentaryWindow(kinds);
    context.Offer<StrategyWindowSource>(&source);
    context.Offer<StrategyCommentaryWindows>(&windows);
  }
  bool Open(Strategy &s, const std::string &title = "S1Q-BR-1 [BUY 5,000 IBM] Commentary from DAY VWAP") {
    s.ShowCommentary(); // the strategy now sends its status lines
    // The request carries the id as decimal text, the same form Tell puts in its note.
    return kinds.Open(kStrategyCommentaryKind, context, {.strategyId = std::to_string(s.GetKey()), .title = title})
        .opened;
  }
  void Tell(Strategy &s, WindowNote note = WindowNote::kStrategyChanged) {
    kinds.Notify("StrategyCommentary", context, note, std::to_string(s.GetKey()));
  }
  // Null once the window has closed, which the last test checks; Lines() needs an open window.
  plat::FakeSurface *Surface() { return fakes.dialogs.OpenSurface(CStrategyCommentaryDisplay::kIdd); }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    // Drops the first 14 characters of each row so that only the message is compared. A row
    // shorter than that would make substr throw std::out_of_range.
    for (int i = 0, n = Surface()->GetCount(CStrategyCommentaryDisplay::kList); i < n; ++i)
      lines.push_back(Surface()->GetItemText(CStrategyCommentaryDisplay::kList, i).substr(14));
    return lines;
  }

  plat::FakeWindowServices fakes;
  FakeStrategyWindowSource source{m_manager};
  StrategyCommentaryWindows windows;
  WindowKinds kinds;
  WindowContext context{fakes.services};
};

TEST_F(StrategyCommentaryTest, ShowsTheLinesAndFollowsNewOnesWithTheStatusLineApart) {
  Strategy_VWAP &s = Make({});
  s.AddToCommentary("first %d", 1);
  s.AddToCommentary("second");
  ASSERT_TRUE(Open(s));
  plat::FakeSurface &surface = *Surface();
  EXPECT_EQ(surface.GetTitle(), "S1Q-BR-1 [BUY 5,000 IBM] Commentary from DAY VWAP");
  EXPECT_EQ(surface.GetText(CStrategyCommentaryDisplay::kStatus), "");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"first 1", "second"}));

  s.AddToCommentary("third");
  Tell(s);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"first 1", "second", "third"}));
  s.AddToCommentary("*working %d shares", 300);
  Tell(s);
  EXPECT_EQ(Lines().size(), 3u); // a status line is no list line
  EXPECT_NE(surface.GetText(CStrategyCommentaryDisplay::kStatus).find("working 300 shares"), std::string::npos);
  // 20 seconds on, the next refresh clears it.
  Advance(21);
  s.AddToCommentary("fourth");
  Tell(s);
  EXPECT_EQ(surface.GetText(CStrategyCommentaryDisplay::kStatus), "");
  // Four list lines give the last index 3; the "*" line in between took no row.
  EXPECT_EQ(surface.GetCurSel(CStrategyCommentaryDisplay::kList), 3); // followed to the end

  // Opening again brings the same window forward with the title given.
  ASSERT_TRUE(Open(s, "Strategy Commentary: IBM  x"));
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
  EXPECT_EQ(surface.GetTitle(), "Strategy Commentary: IBM  x");
}

TEST_F(StrategyCommentaryTest, AViewScrolledUpStaysOnceTenLinesAreShown) {
  Strategy_VWAP &s = Make({});
  for (int i = 0; i < 12; ++i)
    s.AddToCommentary("line %d", i);
  ASSERT_TRUE(Open(s));
  plat::FakeSurface &surface = *Surface();
  // Row 2 of 12 is away from the end (row 11), so the next line must not move the selection.
  surface.SetCurSel(CStrategyCommentaryDisplay::kList, 2); // the user reads an earlier line
  s.AddToCommentary("line 12");
  Tell(s);
  EXPECT_EQ(Lines().size(), 13u);
  EXPECT_EQ(surface.GetCurSel(CStrategyCommentaryDisplay::kList), 2);
  // Row 12 is the last of the 13 rows: the view is at its end again and follows the next line to
  // row 13.
  surface.SetCurSel(CStrategyCommentaryDisplay::kList, 12);
  s.AddToCommentary("line 13");
  Tell(s);
  EXPECT_EQ(surface.GetCurSel(CStrategyCommentaryDisplay::kList), 13);
}

TEST_F(StrategyCommentaryTest, AStrategyThatGoesLeavesTheLinesAndNoLink) {
  Strategy_VWAP &s = Make({});
  s.AddToCommentary("before");
  ASSERT_TRUE(Open(s));
  source.gone.insert(s.GetKey());
  Tell(s, WindowNote::kStrategyGone);
  // The source knows the strategy again, so if "after" stays out of the list, it is the note that
  // ended the reading and not a failed lookup.
  source.gone.clear();
  s.AddToCommentary("after");
  Tell(s);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"before"}));
  ASSERT_NE(Surface(), nullptr);
  Surface()->Click(CStrategyCommentaryDisplay::kClose);
  EXPECT_EQ(Surface(), nullptr);
  EXPECT_TRUE(s.m_CommentaryWindowOpen); // a gone strategy is not touched

  // Closed under a live strategy: "*" lines stop reaching a window.
  ASSERT_TRUE(Open(s));
  Surface()->Click(CStrategyCommentaryDisplay::kClose);
  EXPECT_FALSE(s.m_CommentaryWindowOpen);
  // No strategy has this id, so no window is opened.
  EXPECT_FALSE(kinds.Open(kStrategyCommentaryKind, context, {.strategyId = "99999"}).opened);
}

} // namespace
} // namespace qel
