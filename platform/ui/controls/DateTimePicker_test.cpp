#include "platform/ui/controls/DateTimePicker.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace plat {
namespace {

enum { kTime = 2619, kDate = 3420 };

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

bool Same(const SystemTime &a, const SystemTime &b) { return CompareDateTime(a, b) == 0; }

// A good-till time picker that starts without a time, and an expiration
// date picker; the window records what it is told.
const DialogTemplate &PickerTemplate() {
  static const DialogTemplate tmpl = [] {
    DialogTemplate t;
    t.id = 9000;
    t.caption = "Pickers";
    t.cx = 200;
    t.cy = 60;
    t.controls = {Ctl(kTime, ControlKind::kDateTime, "", 4, 4, 80, 12, kCsDtTime | kCsDtShowNone | kCsRight),
                  Ctl(kDate, ControlKind::kDateTime, "", 4, 20, 80, 12)};
    return t;
  }();
  return tmpl;
}

class PickerDialog : public CDialogModel {
public:
  explicit PickerDialog(WindowServices &services) : CDialogModel(services, PickerTemplate()) {
    for (int id : {kTime, kDate}) {
      OnNotify(id, kDtnDateTimeChange, [this](const NotifyHeader &h, LParam l) {
        told.push_back(*reinterpret_cast<const NmDateTimeChange *>(l));
        EXPECT_EQ(told.back().hdr.id, h.id);
        return LResult{0};
      });
      OnNotify(id, kDtnDropDown, [this](const NotifyHeader &, LParam) { return ++dropped, LResult{0}; });
      OnNotify(id, kDtnCloseUp, [this](const NotifyHeader &, LParam) { return ++closed, LResult{0}; });
    }
  }
  std::vector<NmDateTimeChange> told;
  int dropped = 0;
  int closed = 0;
};

class DateTimePickerTest : public ::testing::Test {
protected:
  DateTimePickerTest() {
    clock.SetUtc(At(2026, 3, 20, 14, 5, 9)); // local time is UTC on the fake clock
    fakes.services.SetLoop(&loop);
    EXPECT_TRUE(dialog.Create());
    s = fakes.dialogs.OpenSurface(9000);
  }

  FakeClock clock;
  ManualLoop loop{clock};
  FakeWindowServices fakes;
  PickerDialog dialog{fakes.services};
  FakeSurface *s = nullptr;
};

TEST(DateTimeText, PictureLettersAsTheWindowsWriteThem) {
  struct Case {
    SystemTime value;
    const char *format;
    const char *text;
  };
  const Case cases[] = {
      {At(2026, 3, 20, 14, 5, 9), "h:mm:ss tt", "2:05:09 PM"},
      {At(2026, 3, 20, 0, 0, 0), "h:mm:ss tt", "12:00:00 AM"},
      {At(2026, 3, 20, 12, 30, 0), "hh:mm t", "12:30 P"},
      {At(2026, 3, 20, 9, 7, 0), "HH:mm", "09:07"},
      {At(2026, 3, 5), "M/d/yyyy", "3/5/2026"},
      {At(2026, 3, 5), "dddd, MMMM dd, yyyy", "Thursday, March 05, 2026"},
      {At(2024, 2, 29), "ddd MMM yy", "Thu Feb 24"},
      {At(2026, 12, 31), "'Exp' MM-dd 'o''clock'", "Exp 12-31 o'clock"},
      {At(2026, 2, 30), "M/d/yyyy", ""}, // no date: no text, never a made-up one
  };
  for (const Case &c : cases)
    EXPECT_EQ(FormatDateTime(c.value, c.format), c.text) << c.format;
}

TEST(DateTimeText, CalendarArithmetic) {
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2026, 13), 0);
  EXPECT_EQ(DayOfWeek(2026, 1, 1), 4);         // a Thursday
  EXPECT_EQ(DayOfWeek(1601, 1, 1), 1);         // a Monday
  EXPECT_FALSE(IsValidDateTime(SystemTime{})); // the zero date is no date
  EXPECT_FALSE(IsValidDateTime(At(2026, 1, 1, 24)));
}

// "None" is the check box cleared: the window reads no value, the kept
// value stays shown greyed, and checking the box again brings it back.
TEST_F(DateTimePickerTest, NoneIsAStateOfItsOwnNeverAZeroDate) {
  SystemTime read;
  ASSERT_TRUE(s->GetDateTime(kTime, read));
  EXPECT_TRUE(Same(read, At(2026, 3, 20, 14, 5, 9))); // starts on the local time
  EXPECT_EQ(s->control(kTime).text, "2:05:09 PM");

  EXPECT_TRUE(s->SetDateTime(kTime, nullptr));
  read = At(1999, 1, 1);
  EXPECT_FALSE(s->GetDateTime(kTime, read));
  EXPECT_TRUE(Same(read, At(1999, 1, 1))); // left alone
  EXPECT_EQ(s->control(kTime).text, "2:05:09 PM");
  EXPECT_TRUE(dialog.told.empty()); // code raises no notification

  // The user checks the box: the kept time comes back, and the window hears.
  s->CheckDateTime(kTime, true);
  ASSERT_EQ(dialog.told.size(), 1u);
  EXPECT_EQ(dialog.told[0].flags, kGdtValid);
  EXPECT_TRUE(Same(dialog.told[0].value, At(2026, 3, 20, 14, 5, 9)));
  s->CheckDateTime(kTime, false);
  ASSERT_EQ(dialog.told.size(), 2u);
  EXPECT_EQ(dialog.told[1].flags, kGdtNone);
  EXPECT_FALSE(s->GetDateTime(kTime, read));

  // Typing a time while "none" checks the box.
  s->EnterDateTime(kTime, At(2026, 3, 20, 15, 30, 0));
  EXPECT_TRUE(s->GetDateTime(kTime, read));
  EXPECT_EQ(s->control(kTime).text, "3:30:00 PM");

  // A picker without the box has no "none" and no box to click.
  EXPECT_FALSE(s->SetDateTime(kDate, nullptr));
  EXPECT_TRUE(s->GetDateTime(kDate, read));
  EXPECT_THROW(s->CheckDateTime(kDate, false), std::logic_error);
}

TEST_F(DateTimePickerTest, TheRangeBoundsCodeTypingAndTheCalendar) {
  const SystemTime lower = At(2026, 3, 10), upper = At(2026, 4, 15, 23, 59, 59);
  ASSERT_TRUE(s->SetDateTimeRange(kDate, &lower, &upper));
  struct Case {
    const char *name;
    SystemTime value;
    bool taken;
  };
  const Case cases[] = {
      {"inside", At(2026, 4, 1), true},
      {"on the lower limit", At(2026, 3, 10), true},
      {"on the upper limit", At(2026, 4, 15, 23, 59, 59), true},
      {"a day before", At(2026, 3, 9, 23, 59, 59), false},
      {"a day after", At(2026, 4, 16), false},
      {"no date", At(2026, 2, 29), false},
      {"the zero date", SystemTime{}, false},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(s->SetDateTime(kDate, &lower));
    EXPECT_EQ(s->SetDateTime(kDate, &c.value), c.taken) << c.name;
    SystemTime read;
    ASSERT_TRUE(s->GetDateTime(kDate, read));
    EXPECT_TRUE(Same(read, c.taken ? c.value : lower)) << c.name;
    // The user's typing is held to the same range, and told only when taken.
    const size_t told = dialog.told.size();
    s->EnterDateTime(kDate, c.value);
    EXPECT_EQ(dialog.told.size(), told) << c.name; // the value is already there, or refused
  }
  // A range upside down, or with no date in it, is refused and the old one kept.
  const SystemTime bad = At(2026, 2, 30);
  EXPECT_FALSE(s->SetDateTimeRange(kDate, &upper, &lower));
  EXPECT_FALSE(s->SetDateTimeRange(kDate, &bad, nullptr));
  EXPECT_TRUE(Same(*s->picker(kDate).Lower(), lower));
  // A narrower range moves the value onto its nearer limit.
  const SystemTime may = At(2026, 5, 1);
  ASSERT_TRUE(s->SetDateTimeRange(kDate, nullptr, nullptr));
  ASSERT_TRUE(s->SetDateTime(kDate, &may));
  ASSERT_TRUE(s->SetDateTimeRange(kDate, &lower, &upper));
  SystemTime read;
  ASSERT_TRUE(s->GetDateTime(kDate, read));
  EXPECT_TRUE(Same(read, upper));
}

TEST_F(DateTimePickerTest, ACalendarPickChangesTheDateKeepsTheTimeAndCloses) {
  const SystemTime start = At(2026, 3, 20, 16, 0, 0);
  const SystemTime upper = At(2026, 4, 17, 23, 59, 59);
  ASSERT_TRUE(s->SetDateTime(kDate, &start));
  ASSERT_TRUE(s->SetDateTimeRange(kDate, nullptr, &upper));
  s->OpenCalendar(kDate);
  EXPECT_EQ(dialog.dropped, 1);
  const DateTimePicker &p = s->picker(kDate);
  EXPECT_EQ(p.CalendarYear(), 2026);
  EXPECT_EQ(p.CalendarMonth(), 3);

  // March 2026 begins on a Sunday: six weeks from March 1 to April 11.
  std::vector<DateTimePicker::Day> days = p.CalendarDays();
  ASSERT_EQ(days.size(), 42u);
  EXPECT_EQ(days.front(), (DateTimePicker::Day{2026, 3, 1, true, true, false}));
  EXPECT_EQ(days[19], (DateTimePicker::Day{2026, 3, 20, true, true, true}));
  EXPECT_EQ(days.back(), (DateTimePicker::Day{2026, 4, 11, false, true, false}));

  // April: the days after the upper limit cannot be picked.
  s->BrowseCalendar(kDate, 1);
  days = p.CalendarDays();
  EXPECT_EQ(days.front(), (DateTimePicker::Day{2026, 3, 29, false, true, false})); // April 1 is a Wednesday
  EXPECT_TRUE(days[19].selectable);                                                // April 17
  EXPECT_EQ(days[19].day, 17);
  EXPECT_FALSE(days[20].selectable); // April 18

  s->PickCalendarDay(kDate, 2026, 4, 18); // refused: stays open, nothing told
  EXPECT_TRUE(p.CalendarOpen());
  EXPECT_TRUE(dialog.told.empty());
  s->PickCalendarDay(kDate, 2026, 4, 17);
  EXPECT_FALSE(p.CalendarOpen());
  EXPECT_EQ(dialog.closed, 1);
  ASSERT_EQ(dialog.told.size(), 1u);
  EXPECT_TRUE(Same(dialog.told[0].value, At(2026, 4, 17, 16, 0, 0)));
  EXPECT_EQ(s->control(kDate).text, "4/17/2026");

  // A value set while the calendar is open (a snapped expiration day) shows
  // its own month there; a time picker has no calendar.
  s->OpenCalendar(kDate);
  const SystemTime snapped = At(2026, 3, 20);
  ASSERT_TRUE(s->SetDateTime(kDate, &snapped));
  EXPECT_EQ(p.CalendarMonth(), 3);
  s->CloseCalendar(kDate);
  EXPECT_EQ(dialog.closed, 2);
  EXPECT_THROW(s->OpenCalendar(kTime), std::logic_error);
}

TEST_F(DateTimePickerTest, FormatsFollowTheWindowAndTheCalendarStopsAtThePlatformsSpan) {
  s->SetDateTimeFormat(kDate, "yyyyMMdd");
  EXPECT_EQ(s->control(kDate).text, "20260320");
  s->SetDateTimeFormat(kDate, "");
  EXPECT_EQ(s->control(kDate).text, "3/20/2026");
  const SystemTime last = At(30827, 12, 31);
  ASSERT_TRUE(s->SetDateTime(kDate, &last));
  s->OpenCalendar(kDate);
  s->BrowseCalendar(kDate, 1);
  EXPECT_EQ(s->picker(kDate).CalendarYear(), 30827);
  EXPECT_EQ(s->picker(kDate).CalendarMonth(), 12);
}

} // namespace
} // namespace plat
