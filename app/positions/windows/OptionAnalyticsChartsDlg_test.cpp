// The risk charts window on the test surface: its owner's zoom and day
// offset, the date choice, the drag readout, the grid switches, minimising
// and closing.
#include "app/positions/windows/OptionAnalyticsChartsDlg.h"

#include <gtest/gtest.h>

#include <string>

#include "app/ui/context/WindowKinds.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Stands in for the analytics window: it stores what it is given and counts calls. RefreshCharts
// hands over no new curves, so any repaint seen in a test comes from the charts window itself.
class OptionAnalyticsChartsDlgTestOwner : public OptionChartsOwner {
public:
  int32_t GetChartZoomFactor() const override { return zoom; }
  void SetChartZoomFactor(int32_t factor) override { zoom = factor; }
  int32_t GetChartDayOffset() const override { return dayOffset; }
  void SetChartDayOffset(int32_t days) override { dayOffset = days; }
  void RefreshCharts() override { ++refreshes; }
  void DetachCharts(OptionChartsDisplay &) override { ++detaches; }

  int32_t zoom = 13;
  int32_t dayOffset = 0;
  int refreshes = 0;
  int detaches = 0;
};

// Simple straight curves, the same for each of the three volatilities. Point k = 50 is {0, 100},
// where the second number equals the underlying's price; k = 0 is {-500, 90}.
OptionChartContent OptionAnalyticsChartsDlgTestContent() {
  OptionChartContent c;
  c.underlying = "XYZ";
  c.customer = "ACC1";
  c.equityCustomer = "ACC1";
  c.price = 100;
  for (size_t j = 0; j < kChartCurves; ++j) {
    for (size_t k = 0; k < kChartPricePoints; ++k)
      c.pricePoints[j][k] = {(static_cast<double>(k) - 50) * 10, 90 + static_cast<double>(k) * 0.2};
    for (size_t i = 0; i < kChartDatePoints; ++i)
      c.datePoints[j][i] = {-static_cast<double>(i), 240130};
  }
  return c;
}

class OptionAnalyticsChartsDlgTest : public ::testing::Test {
protected:
  OptionAnalyticsChartsDlgTest() {
    // The loop must be in place before Create, which starts the timer. RunPending then carries out
    // the posted paint, so each test begins with a finished picture.
    fakes.services.SetLoop(&loop);
    window.Create(0);
    window.SetChartContent(OptionAnalyticsChartsDlgTestContent());
    loop.RunPending();
  }
  plat::FakeSurface &Surface() { return *fakes.dialogs.OpenSurface(COptionAnalyticsChartsDlg::kIdd); }
  const plat::FakeControl &Area() { return Surface().control(COptionAnalyticsChartsDlg::kChartArea); }
  // Finds the first drawn item whose text starts with the prefix, or null. The pointer leads into
  // the current draw list, so it has to be fetched again after a repaint.
  const plat::DrawItem *Shown(const std::string &prefix) {
    for (const plat::DrawItem &item : Area().draw_list.items)
      if (item.text.rfind(prefix, 0) == 0)
        return &item;
    return nullptr;
  }
  void Press(int button) {
    // A copy, since a paint during the press may renew the layout. The check on left catches a
    // layout that was never filled.
    const plat::Rect r = window.Layout().buttons[static_cast<size_t>(button)];
    ASSERT_GT(r.left, 0);
    Surface().MouseDown(COptionAnalyticsChartsDlg::kChartArea, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Surface().MouseUp(COptionAnalyticsChartsDlg::kChartArea, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void PickDay(int year, int month, int day) {
    // The calendar is hidden until this button shows it. A failed ASSERT leaves only this helper,
    // and the calling test goes on.
    Press(kChartAdjustDate);
    ASSERT_TRUE(Surface().control(COptionAnalyticsChartsDlg::kCalendar).visible);
    Surface().OpenCalendar(COptionAnalyticsChartsDlg::kCalendar);
    Surface().PickCalendarDay(COptionAnalyticsChartsDlg::kCalendar, year, month, day);
  }

  // 10:00 in New York on 30 January 2024, before the window reads it.
  static bool SetChartsTestClock(plat::FakeClock &clock) {
    // New York is five hours behind UTC in January, so 15:00 UTC is 10:00 there and the date is
    // the same in both.
    clock.SetUtc(plat::SystemTime{.wYear = 2024, .wMonth = 1, .wDay = 30, .wHour = 15});
    return true;
  }

  testkit::StationEnv env;
  // The flag exists so that its initialiser runs between env and window: members are built in
  // declaration order, and the window reads the clock in its constructor.
  bool clockSet = SetChartsTestClock(env.clock);
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  OptionAnalyticsChartsDlgTestOwner owner;
  // Must stay after owner: members are destroyed in reverse, and the window's destructor may still
  // call DetachCharts on the owner.
  COptionAnalyticsChartsDlg window{fakes.services, &owner};
};

TEST_F(OptionAnalyticsChartsDlgTest, OpensBlackWithTheOwnersCurves) {
  EXPECT_EQ(Surface().GetTitle(), "Option Analytics Charts P/L");
  EXPECT_FALSE(Surface().control(COptionAnalyticsChartsDlg::kCalendar).visible);
  EXPECT_EQ(Area().draw_list.back_color, 0u);
  ASSERT_NE(Shown("Symbol: XYZ"), nullptr);
  // The date comes from the test clock, as the window starts with the current New York time.
  EXPECT_NE(Shown("Symbol: XYZ")->text.find("As Of Date 01/30/24"), std::string::npos);
  EXPECT_TRUE(window.Layout().charts);
  // Enter does nothing; the window stays.
  Surface().PressKey(0x0D);
  // Enter reaches the hidden default OK button, whose handler is empty in this window.
  EXPECT_FALSE(Surface().destroyed());
}

TEST_F(OptionAnalyticsChartsDlgTest, ZoomButtonsMoveTheOwnersFactor) {
  struct Case {
    int32_t start;
    int button;
    int32_t zoom;
    int refreshes;
  };
  // Zooming out at 1 leaves the factor alone and asks for no refresh, while a reset at 2 refreshes
  // although the number does not change.
  const Case cases[] = {{1, kChartZoomOut, 1, 0},
                        {13, kChartZoomOut, 12, 1},
                        {13, kChartZoomReset, 2, 1},
                        {2, kChartZoomReset, 2, 1},
                        {13, kChartZoomIn, 14, 1}};
  for (const Case &c : cases) {
    owner.zoom = c.start;
    owner.refreshes = 0;
    Press(c.button);
    EXPECT_EQ(owner.zoom, c.zoom) << c.start << " " << c.button;
    EXPECT_EQ(owner.refreshes, c.refreshes) << c.start << " " << c.button;
    // The button flashes in its pressed colours until the next paint.
    const plat::DrawItem *pressed = Shown(kChartButtonTexts[c.button]);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->fill, kChartPressedBack);
    EXPECT_EQ(pressed->text_color, kChartPressedText);
    // A full redraw rebuilds the list from content and layout, which brings back the normal button
    // colours.
    window.Redraw();
    loop.RunPending();
    EXPECT_EQ(Shown(kChartButtonTexts[c.button])->fill, kChartButtonBack);
  }
}

TEST_F(OptionAnalyticsChartsDlgTest, DateChoiceMovesTheOwnersDayOffsetAtTheNextTick) {
  // 29 January lies before the clock's 30 January, so the choice is dropped: no offset, nothing
  // pending, and the calendar is set back to the 30th.
  PickDay(2024, 1, 29); // yesterday
  EXPECT_FALSE(Surface().control(COptionAnalyticsChartsDlg::kCalendar).visible);
  EXPECT_EQ(window.DayOffset(), 0);
  EXPECT_FALSE(window.IsDatePending());
  EXPECT_EQ(window.ChosenDate().wDay, 30) << "back to today";
  plat::SystemTime shown;
  ASSERT_TRUE(Surface().GetDateTime(COptionAnalyticsChartsDlg::kCalendar, shown));
  EXPECT_EQ(shown.wDay, 30);

  PickDay(2024, 2, 4);
  EXPECT_EQ(window.DayOffset(), 5);
  EXPECT_TRUE(window.IsDatePending());
  EXPECT_EQ(owner.dayOffset, 0) << "the owner hears of it at the next tick";
  // One timer period, kTimerMs. The tick passes on the offset of 5, asks for one refresh and moves
  // the date in the heading.
  loop.AdvanceMs(100);
  EXPECT_EQ(owner.dayOffset, 5);
  EXPECT_EQ(owner.refreshes, 1);
  EXPECT_NE(Shown("Symbol: XYZ")->text.find("As Of Date 02/04/24"), std::string::npos);
  // Five more ticks find nothing pending and so leave the owner alone.
  loop.AdvanceMs(500);
  EXPECT_EQ(owner.refreshes, 1) << "nothing more until the next choice";
}

TEST_F(OptionAnalyticsChartsDlgTest, DragReadsValuesOffTheCurves) {
  // A reference to the window's live layout. Repaints renew it, but the window size does not
  // change here, so the positions stay usable.
  const OptionChartLayout &l = window.Layout();
  const int x = l.left + l.plotWidth / 2;
  const int y = l.top + l.gap + l.plotHeight / 4; // the price chart's upper half
  Surface().MouseMove(COptionAnalyticsChartsDlg::kChartArea, x, y);
  EXPECT_EQ(Shown("Pos Val"), nullptr) << "no button held, no readout";
  Surface().MouseDown(COptionAnalyticsChartsDlg::kChartArea, x, y);
  ASSERT_NE(Shown("Pos Val "), nullptr);
  EXPECT_NE(Shown("Stk Pr "), nullptr);
  // The readout text stands 13 pixels right of the mouse; after a move of 10 it is at x + 23.
  EXPECT_EQ(Shown("Pos Val ")->rect.left, x + 13);
  Surface().MouseMove(COptionAnalyticsChartsDlg::kChartArea, x + 10, y + 5);
  EXPECT_EQ(Shown("Pos Val ")->rect.left, x + 23) << "it follows the drag";
  Surface().MouseUp(COptionAnalyticsChartsDlg::kChartArea, x + 10, y + 5);
  // Releasing the button alone does not erase the readout; this move does, because it finds the
  // button up.
  Surface().MouseMove(COptionAnalyticsChartsDlg::kChartArea, x + 12, y + 5);
  EXPECT_EQ(Shown("Pos Val"), nullptr);
  EXPECT_EQ(Shown("Stk Pr"), nullptr);
}

TEST_F(OptionAnalyticsChartsDlgTest, DoubleClickSwitchesTheGridOfAHalfChart) {
  const OptionChartLayout &l = window.Layout();
  const int x = l.left + 10;
  const int upper = l.top + l.gap + l.plotHeight / 4;
  // The number of dotted lines stands for the visible grid: switching one half off must lower it,
  // and switching it on again must restore it exactly.
  auto dotted = [this] {
    int n = 0;
    for (const plat::DrawItem &item : Area().draw_list.items)
      n += item.shape == plat::DrawShape::kLine && item.pen_style == plat::DrawPenStyle::kDot;
    return n;
  };
  const int before = dotted();
  Surface().DoubleClickAt(COptionAnalyticsChartsDlg::kChartArea, x, upper);
  EXPECT_FALSE(window.Frame().grid[kChartPriceUpper]);
  EXPECT_LT(dotted(), before);
  Surface().DoubleClickAt(COptionAnalyticsChartsDlg::kChartArea, x, upper);
  EXPECT_TRUE(window.Frame().grid[kChartPriceUpper]);
  EXPECT_EQ(dotted(), before);
  // Right of the charts nothing switches.
  Surface().DoubleClickAt(COptionAnalyticsChartsDlg::kChartArea, l.left + l.plotWidth + 5, upper);
  EXPECT_TRUE(window.Frame().grid[kChartPriceUpper]);
}

TEST_F(OptionAnalyticsChartsDlgTest, MinimisedWindowPaintsNothingUntilRestored) {
  Surface().Minimize();
  // Counts how often the area was given a draw list. The posted paint still runs while minimised
  // but returns early at zero size, so the count must not move.
  const int sets = Area().draw_sets;
  window.SetChartContent(OptionAnalyticsChartsDlgTestContent());
  loop.RunPending();
  EXPECT_EQ(Area().draw_sets, sets);
  // OnSize paints directly, so no turn of the loop is needed before the check.
  Surface().Resize(600, 400);
  EXPECT_GT(Area().draw_sets, sets);
  EXPECT_EQ(window.Frame().cx, 600);
}

TEST_F(OptionAnalyticsChartsDlgTest, ClosingDetachesFromTheOwnerOnce) {
  // Closing runs Detach from OnCancel and again from PostNcDestroy; the count stays 1 because the
  // first call clears the owner. This window is a fixture member without auto-delete, so it can
  // still be read afterwards.
  Surface().CloseBox();
  EXPECT_FALSE(window.HasSurface());
  EXPECT_EQ(owner.detaches, 1);
  EXPECT_EQ(window.Owner(), nullptr);
}

TEST(OptionAnalyticsChartsKind, OpensOnlyWithAnOwnerAndHandsBackTheDisplay) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  WindowKinds kinds;
  RegisterOptionChartsWindow(kinds);
  WindowContext context(fakes.services);
  // The empty request carries a null owner, and the kind answers with opened false.
  EXPECT_FALSE(kinds.Open(kOptionChartsWindowKind, context, {}).opened);
  OptionAnalyticsChartsDlgTestOwner owner;
  const auto result = kinds.Open(kOptionChartsWindowKind, context, {&owner});
  ASSERT_TRUE(result.opened);
  OptionChartsDisplay *display = result.output;
  ASSERT_NE(display, nullptr);
  // A window opened by its kind deletes itself, so display must not be used from here on. The
  // owner outlives it and can still be asked for its count.
  display->CloseCharts();
  loop.RunPending();
  EXPECT_EQ(owner.detaches, 1);
}

} // namespace
} // namespace qel
