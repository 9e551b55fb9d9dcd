/*
 * Checks the status bar in three layers: the code and icon chosen for a router state, the text and
 * icon computed for a pane from the facts, and the redraw decision made by an attached
 * CStatusPanes. The first two need no surface. The last uses a fake one and depends on the order
 * of its calls, since each Update is compared with what earlier ones left behind.
 */
#include "app/ui/windows/StatusPanes.h"

#include <gtest/gtest.h>

#include "app/ui/frame/MainFrame.h"
#include "platform/ui/testing/FakeSurface.h"

namespace qel {
namespace {

// Several flags can be set at once, so the cases pin which one wins. The case signed on elsewhere
// also has user_refused set, yet must give 5 and not the 4 of a plain refusal.
TEST(RouterStateCode, TestsRunInOrder) {
  struct Case {
    const char *what;
    RouterStatus status;
    int code;
    int icon;
  };
  RouterStatus up{true, true, true, false};
  RouterStatus up_first = up;
  up_first.first_message = true;
  RouterStatus down{true, false, false, false};
  RouterStatus elsewhere = down;
  elsewhere.multiple_logon = true;
  elsewhere.user_refused = true;
  RouterStatus old = down;
  old.minimum_version = true;
  RouterStatus refused = down;
  refused.user_refused = true;
  RouterStatus closed_early = down;
  closed_early.far_end_closed = true;
  // The same closed connection gives 4 before a first message and 7 after one, so first_message
  // alone separates the two cases.
  RouterStatus closed_late = closed_early;
  closed_late.first_message = true;
  RouterStatus broken{true, true, false, true};
  broken.error_state = true;
  for (const Case &c : {Case{"no client", RouterStatus{}, 1, kIconGrey}, Case{"connected", up, 3, kIconGreen},
                        Case{"connected with messages", up_first, 2, kIconGreen},
                        Case{"signed on elsewhere", elsewhere, 5, kIconPurple}, Case{"too old", old, 6, kIconPurple},
                        Case{"refused", refused, 4, kIconYellow}, Case{"closed early", closed_early, 4, kIconYellow},
                        Case{"closed late", closed_late, 7, kIconRed}, Case{"broken", broken, 8, kIconOrange},
                        Case{"down", down, 7, kIconRed}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RouterStateCode(c.status), c.code);
    // The icon is looked up from the expected code, not the computed one, so a wrong code doesn't
    // also fail the icon check.
    EXPECT_EQ(RouterStateIcon(c.code), c.icon);
  }
}

// The facts are changed step by step and carry over, so each expectation depends on the
// assignments above it.
TEST(ComputePane, TextsFollowTheSettingsAndTheActiveView) {
  StatusFacts f;
  f.branch = "NY1";
  f.que_to_view = "ALL";
  f.show_open_shares = true;
  ViewFacts v;
  v.blotter_rows = 12345;
  v.open_summary = "100 shs";
  EXPECT_EQ(ComputePane(kPaneShown, f, v).text, "Orders Shown: 12,345");
  EXPECT_EQ(ComputePane(kPaneOpenTotals, f, v).text, "Open - 100 shs");
  EXPECT_EQ(ComputePane(kPaneBranch, f, v).text, "NY1 (ALL)");
  // From here the notices are the active view: the count comes from notice_rows, and the open
  // totals go blank although open_summary still holds its text.
  v.blotter_active = false;
  v.notice_rows = 3;
  v.notices_filtered = true;
  EXPECT_EQ(ComputePane(kPaneShown, f, v).text, "Msgs Shown: 3");
  EXPECT_EQ(ComputePane(kPaneOpenTotals, f, v).text, "");
  EXPECT_EQ(ComputePane(kPaneFilter, f, v).text, "ON");
  f.show_share_total = false;
  EXPECT_EQ(ComputePane(kPaneShown, f, v).text, "");
  // The queue is shown in brackets only when it differs from the branch, so NY1 with NY1 gives
  // just NY1.
  f.que_to_view = "NY1";
  EXPECT_EQ(ComputePane(kPaneBranch, f, v).text, "NY1");
  // Option feed: grey without the feed, orange while the retry waits.
  f.has_option_processor = true;
  EXPECT_EQ(ComputePane(kPaneOptions, f, v).icon, kIconGrey);
  f.option_feed_enabled = true;
  f.option_retry_waiting = true;
  EXPECT_EQ(ComputePane(kPaneOptions, f, v).icon, kIconOrange);
}

TEST(CStatusPanes, RedrawsOnlyWhatChanged) {
  plat::FakeSurface surface(CMainFrame::Template());
  CStatusPanes panes;
  panes.Attach(&surface);
  StatusFacts f;
  f.branch = "NY1";
  f.que_to_view = "NY1";
  ViewFacts v;
  EXPECT_TRUE(panes.Update(kPaneRouter, f, v));
  EXPECT_FALSE(panes.Update(kPaneRouter, f, v));
  EXPECT_TRUE(panes.Update(kPaneShown, f, v));
  EXPECT_FALSE(panes.Update(kPaneShown, f, v));
  // Branch and currency panes are drawn every time.
  EXPECT_TRUE(panes.Update(kPaneBranch, f, v));
  EXPECT_TRUE(panes.Update(kPaneBranch, f, v));
  // Filter starts at -1, so its first update draws.
  EXPECT_TRUE(panes.Update(kPaneFilter, f, v));
  EXPECT_FALSE(panes.Update(kPaneFilter, f, v));
  // The router pane has to be wider than its icon alone.
  EXPECT_GT(panes.Width(kPaneRouter), CStatusPanes::kIconWidth);
  // Without the gateway the pane has no width, every time.
  EXPECT_FALSE(panes.Update(kPaneGateway, f, v));
  EXPECT_EQ(panes.Width(kPaneGateway), 0);
  EXPECT_FALSE(surface.IsVisible(kPaneGateway));
}

} // namespace
} // namespace qel
