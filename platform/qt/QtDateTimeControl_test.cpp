/*
 * Drives the date/time control, the scroll bars and window moves through a dialog on the Qt
 * surface, and checks both the widgets and what the dialog is told. The fixture fixes the clock,
 * sets the loop, creates and shows the dialog, then looks up its two date/time controls. The
 * dialog records notifications, scroll requests and moves, and the tests compare these records
 * after each step. Clicks reach the handlers at once, while the window move is checked after the
 * event loop has run. A separate test checks the picture conversion without a window.
 */
#include "platform/qt/QtDateTimeControl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include <vector>

#include "platform/core/Clock.h"
#include "platform/qt/QtLoop.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowHost.h"

namespace plat {
namespace {

enum { kGoodTill = 2619, kExpiry = 3420 };

const DialogTemplate &TicketTemplate() {
  static const DialogTemplate tmpl = [] {
    DialogTemplate t;
    t.id = 9001;
    t.caption = "Pickers";
    t.cx = 200;
    t.cy = 80;
    t.style = kDsResizable;
    // The two controls split the cases: the first is a right-aligned time picker with a "none"
    // box, the second a plain date picker with a calendar.
    t.controls = {
        Ctl(kGoodTill, ControlKind::kDateTime, "", 5, 5, 100, 12, kCsDtTime | kCsDtShowNone | kCsRight),
        Ctl(kExpiry, ControlKind::kDateTime, "", 5, 25, 100, 12),
    };
    return t;
  }();
  return tmpl;
}

SystemTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  SystemTime t;
  t.wYear = static_cast<uint16_t>(year);
  t.wMonth = static_cast<uint16_t>(month);
  t.wDay = static_cast<uint16_t>(day);
  t.wHour = static_cast<uint16_t>(hour);
  t.wMinute = static_cast<uint16_t>(minute);
  t.wSecond = static_cast<uint16_t>(second);
  return t;
}

// Records what the window is told: date/time changes, drop-downs and
// close-ups, scroll requests, moves.
class TicketDialog : public CDialogModel {
public:
  explicit TicketDialog(WindowServices &services) : CDialogModel(services, TicketTemplate()) {
    for (int id : {kGoodTill, kExpiry})
      for (int code : {kDtnDateTimeChange, kDtnDropDown, kDtnCloseUp})
        OnNotify(id, code, [this](const NotifyHeader &h, LParam l) {
          codes.push_back(h.code);
          // Only a value change carries the larger record; a drop-down or close-up passes a bare
          // header, so the cast must stay behind this test. The record is copied because it does
          // not outlive the call.
          if (h.code == kDtnDateTimeChange)
            changes.push_back(*reinterpret_cast<const NmDateTimeChange *>(l));
          return LResult{0};
        });
    OnMessage(kWmVScroll, [this](WParam w, LParam) {
      scrolls.push_back(LoWord(w));
      // A line down moves the position by 2, so a test can tell the window's choice from the bar's
      // own step.
      ScrollInfo info = Surface().GetScrollInfo(kSbVert);
      info.pos += LoWord(w) == kSbLineDown ? 2 : 0;
      Surface().SetScrollInfo(kSbVert, info);
      return LResult{0};
    });
    OnMessage(kWmMove, [this](WParam, LParam) { return ++moves, LResult{0}; });
  }
  std::vector<int> codes;
  std::vector<NmDateTimeChange> changes;
  std::vector<int> scrolls;
  int moves = 0;
};

class ControlKitQtDateTimePicker : public ::testing::Test {
protected:
  ControlKitQtDateTimePicker() {
    // The clock is set before Create because the controls start from the current time; the first
    // test expects 2:05:09 PM from it.
    clock.SetUtc(At(2026, 3, 20, 14, 5, 9));
    SetLoop(&loop);
    EXPECT_TRUE(dialog.Create());
    dialog.ShowWindow(kSwShowNormal);
    surface = dynamic_cast<QtSurface *>(&dialog.Surface());
    time = surface ? surface->DateTime(kGoodTill) : nullptr;
    date = surface ? surface->DateTime(kExpiry) : nullptr;
  }
  ~ControlKitQtDateTimePicker() override {
    if (dialog.HasSurface())
      dialog.DestroyWindow();
    // Pending events are delivered while the loop is still set and the members still exist.
    QApplication::processEvents();
    SetLoop(nullptr);
  }

  // The order of these members matters: the scoped clock uses the clock, the host uses the loop
  // and the dialog uses the host's services. They are destroyed in reverse, so each goes before
  // what it uses.
  FakeClock clock;
  ScopedClock scoped{clock};
  QtLoop loop;
  QtWindowHost host{&loop};
  TicketDialog dialog{host.services()};
  QtSurface *surface = nullptr;
  DateTimeControl *time = nullptr;
  DateTimeControl *date = nullptr;
};

TEST_F(ControlKitQtDateTimePicker, TheNoneCheckClearsTheValueAndTellsTheWindow) {
  ASSERT_NE(time, nullptr);
  ASSERT_NE(time->CheckBox(), nullptr);
  EXPECT_EQ(date->CheckBox(), nullptr); // no box, no "none"
  EXPECT_EQ(time->Edit()->displayFormat(), "h:mm:ss AP");
  EXPECT_EQ(surface->GetText(kGoodTill), "2:05:09 PM");
  EXPECT_EQ(time->Edit()->dateTime().time(), QTime(14, 5, 9));

  // From code: no notification; the box clears and the edit greys.
  ASSERT_TRUE(surface->SetDateTime(kGoodTill, nullptr));
  EXPECT_FALSE(time->CheckBox()->isChecked());
  EXPECT_FALSE(time->Edit()->isEnabled());
  SystemTime read;
  EXPECT_FALSE(surface->GetDateTime(kGoodTill, read));
  EXPECT_TRUE(dialog.changes.empty());

  // The user checks the box: the kept time is back, and the window hears.
  time->CheckBox()->click();
  ASSERT_EQ(dialog.changes.size(), 1u);
  EXPECT_EQ(dialog.changes[0].flags, kGdtValid);
  EXPECT_TRUE(time->Edit()->isEnabled());
  ASSERT_TRUE(surface->GetDateTime(kGoodTill, read));
  EXPECT_EQ(CompareDateTime(read, At(2026, 3, 20, 14, 5, 9)), 0);
  time->CheckBox()->click();
  ASSERT_EQ(dialog.changes.size(), 2u);
  EXPECT_EQ(dialog.changes[1].flags, kGdtNone);
  EXPECT_FALSE(surface->GetDateTime(kGoodTill, read));

  // Typing into the edit reaches the model.
  time->CheckBox()->click();
  time->Edit()->setTime(QTime(17, 59, 0)); // what stepping a field raises
  // The four changes are three clicks on the box (on, off, on) and then the new time, which is why
  // index 3 holds it.
  ASSERT_EQ(dialog.changes.size(), 4u);
  EXPECT_EQ(dialog.changes[3].value.wHour, 17);
  EXPECT_EQ(surface->GetText(kGoodTill), "5:59:00 PM");
}

TEST_F(ControlKitQtDateTimePicker, TheCalendarDropsWithinTheRangeAndAPickClosesIt) {
  ASSERT_NE(date, nullptr);
  // The upper bound is the last second of 17 April, so the whole of that day is in range and the
  // pick below lands on the last day allowed.
  const SystemTime lower = At(2026, 3, 10), upper = At(2026, 4, 17, 23, 59, 59);
  ASSERT_TRUE(surface->SetDateTimeRange(kExpiry, &lower, &upper));
  EXPECT_EQ(date->Calendar()->minimumDate(), QDate(2026, 3, 10));
  EXPECT_EQ(date->Calendar()->maximumDate(), QDate(2026, 4, 17));
  EXPECT_EQ(date->Edit()->maximumDate(), QDate(2026, 4, 17));

  date->DropButton()->click();
  EXPECT_TRUE(date->CalendarPopup()->isVisible());
  EXPECT_TRUE(date->Model().CalendarOpen());
  EXPECT_EQ(dialog.codes, (std::vector<int>{kDtnDropDown}));
  // Turning the page raises currentPageChanged, which has to carry the month into the model
  // without a notification.
  date->Calendar()->setCurrentPage(2026, 4);
  EXPECT_EQ(date->Model().CalendarMonth(), 4);

  // Raises the signal a mouse click on a day would, and the expected codes fix the order: the
  // change first, then the close-up.
  Q_EMIT date->Calendar()->clicked(QDate(2026, 4, 17));
  EXPECT_FALSE(date->CalendarPopup()->isVisible());
  EXPECT_EQ(dialog.codes, (std::vector<int>{kDtnDropDown, kDtnDateTimeChange, kDtnCloseUp}));
  EXPECT_EQ(surface->GetText(kExpiry), "4/17/2026");
  EXPECT_EQ(date->Edit()->date(), QDate(2026, 4, 17));

  // Closed without a pick (Escape, a click elsewhere): only the close-up.
  date->DropButton()->click();
  date->CalendarPopup()->hide();
  EXPECT_FALSE(date->Model().CalendarOpen());
  EXPECT_EQ(dialog.codes.back(), kDtnCloseUp);
  // The one change is the earlier pick; closing without a pick adds none.
  EXPECT_EQ(dialog.changes.size(), 1u);
}

TEST_F(ControlKitQtDateTimePicker, ScrollBarsAndMovesReachTheWindow) {
  surface->SetScrollInfo(kSbVert, ScrollInfo{0, 200, 20, 0, true});
  QScrollBar *bar = surface->ScrollBar(kSbVert);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(dialog.scrolls, (std::vector<int>{kSbLineDown}));
  EXPECT_EQ(bar->value(), 2); // where the window put it, not the bar's own step
  EXPECT_EQ(surface->GetScrollInfo(kSbVert), (ScrollInfo{0, 200, 20, 2, true}));
  surface->SetScrollInfo(kSbVert, ScrollInfo{0, 0, 0, 0, true});
  EXPECT_FALSE(bar->isEnabled()); // nothing to scroll: shown greyed
  EXPECT_TRUE(bar->isVisible());

  // Showing the dialog may already have counted some moves, so the test looks for growth and not
  // for a fixed number.
  const int before = dialog.moves;
  surface->dialog()->move(surface->dialog()->pos() + QPoint(30, 20));
  QApplication::processEvents();
  EXPECT_GT(dialog.moves, before);
  EXPECT_EQ(surface->GetWindowRect().left, surface->dialog()->frameGeometry().left());
}

TEST(ControlKitQtDateTimeFormat, PicturesBecomeQtFormats) {
  EXPECT_EQ(QtDateTimeFormat("h:mm:ss tt"), "h:mm:ss AP");
  EXPECT_EQ(QtDateTimeFormat("M/d/yyyy"), "M/d/yyyy");
  EXPECT_EQ(QtDateTimeFormat("M/d/yy t"), "M/d/yy A");
  // The "t" inside the quotes must survive; only the run outside them is an AM/PM marker.
  EXPECT_EQ(QtDateTimeFormat("'it''s' tt"), "'it''s' AP");
}

} // namespace
} // namespace plat
