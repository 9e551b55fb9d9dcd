#pragma once
// The date/time control as every host runs it, so the Qt host and the test
// surface behave alike: a date picker that drops a month calendar, or a time
// picker that steps its fields; either may carry a check box, and with the
// box cleared the control holds no value at all ("none"), which is a state of
// its own and never a zero date. Values are wall-clock fields as the user
// picked them: the control converts no time zone (callers do, where they
// must). A range, when set, bounds every value the control takes, from code,
// typing or the calendar alike.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace plat {

// Notification codes of WM_NOTIFY from a date/time control.
enum : int {
  kDtnDateTimeChange = -759, // lparam an NmDateTimeChange
  kDtnDropDown = -754,       // the month calendar opened
  kDtnCloseUp = -753,        // the month calendar closed
};
// What an NmDateTimeChange carries.
enum : int { kGdtValid = 0, kGdtNone = 1 };

struct NmDateTimeChange {
  NotifyHeader hdr;
  int flags = kGdtValid; // kGdtNone: the user cleared the check box
  SystemTime value;      // meaningful with kGdtValid only
};

// Days of the month (28 to 31); 0 for a month outside 1..12.
int DaysInMonth(int year, int month);
// 0 Sunday .. 6 Saturday, Gregorian calendar.
int DayOfWeek(int year, int month, int day);
// A date 1601..30827 (the platform's span) with a time of day 0:00:00 to
// 23:59:59.
bool IsValidDateTime(const SystemTime &value);
// Orders by the fields, year first; milliseconds and weekday do not count.
int CompareDateTime(const SystemTime &a, const SystemTime &b);
// The value written in the control's picture letters: d dd ddd dddd, M MM
// MMM MMMM, y yy yyyy, h hh (12 hours), H HH (24 hours), m mm, s ss, t tt
// (A/P, AM/PM); text in single quotes as it stands, '' a quote.
std::string FormatDateTime(const SystemTime &value, const std::string &format);

// The default pictures of a control.
inline constexpr const char *kTimePicture = "h:mm:ss tt";
inline constexpr const char *kShortDatePicture = "M/d/yyyy";
inline constexpr const char *kLongDatePicture = "dddd, MMMM dd, yyyy";

class DateTimePicker {
public:
  // `now` is the value it starts with (the current local time, as the
  // platform's control starts), checked.
  DateTimePicker(const ControlTemplate &tmpl, const SystemTime &now);

  bool IsTimePicker() const { return m_time; }
  bool ShowsNone() const { return m_showNone; }

  // ---- What the window reads and sets.
  bool HasValue() const { return m_hasValue; }
  // Null for "none".
  std::optional<SystemTime> Get() const;
  // The value kept while "none" shows too (greyed beside the cleared box).
  const SystemTime &Shown() const { return m_value; }
  // False, nothing changed, for no date or a value outside the range. Checks
  // the box.
  bool Set(const SystemTime &value);
  // False, nothing changed, for a control without the check box.
  bool SetNone();
  bool SetRange(const std::optional<SystemTime> &lower, const std::optional<SystemTime> &upper);
  const std::optional<SystemTime> &Lower() const { return m_lower; }
  const std::optional<SystemTime> &Upper() const { return m_upper; }
  void SetFormat(const std::string &format) { m_format = format; }
  const std::string &Format() const;
  // The value in the control's picture (shown greyed while "none").
  std::string Text() const;
  bool InRange(const SystemTime &value) const;

  // ---- The user. Each returns the notification the window is to get, none
  // when nothing changed.
  std::optional<NmDateTimeChange> UserCheck(bool checked);
  // Typed or stepped fields; a value outside the range or no date is
  // refused (the control keeps its value).
  std::optional<NmDateTimeChange> UserSet(const SystemTime &value);

  // ---- The month calendar of a date picker.
  struct Day {
    int year = 0, month = 0, day = 0;
    bool in_month = false;   // the shown month's own day, not a neighbour's
    bool selectable = false; // within the range
    bool selected = false;   // the control's value (not while "none")
    bool operator==(const Day &) const = default;
  };
  // Opens on the value's month; false for a time picker.
  bool OpenCalendar();
  void CloseCalendar() { m_calendarOpen = false; }
  bool CalendarOpen() const { return m_calendarOpen; }
  int CalendarYear() const { return m_calYear; }
  int CalendarMonth() const { return m_calMonth; }
  // Shows the month `months` after (before, when negative) the shown one.
  void ShowMonth(int months);
  // Six weeks from the Sunday on or before the shown month's first day.
  std::vector<Day> CalendarDays() const;
  // Picks a day of the calendar: the date changes, the time of day stays,
  // the box is checked and the calendar closes. A day outside the range or
  // no date changes nothing and leaves the calendar open.
  std::optional<NmDateTimeChange> PickDay(int year, int month, int day);

private:
  NmDateTimeChange Notice() const;

  bool m_time;
  bool m_showNone;
  bool m_longDate;
  bool m_hasValue = true;
  SystemTime m_value;
  int m_id;
  std::optional<SystemTime> m_lower, m_upper;
  std::string m_format;
  bool m_calendarOpen = false;
  int m_calYear = 0;
  int m_calMonth = 0;
};

} // namespace plat
