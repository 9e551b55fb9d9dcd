/*
 * Keeps one date and time for a picker and turns user actions into notifications. Set, UserSet and
 * PickDay check a value against the calendar and the range before storing anything, so a refusal
 * leaves the state as it was. The user-side methods return a notice built from the new state, or
 * nothing when it did not change; Set, SetNone and SetRange report only success. Clearing the box
 * touches m_hasValue alone, so m_value survives to be shown and restored. Formatting indexes the
 * name tables by month and weekday, so it validates the value first.
 */
#include "platform/ui/controls/DateTimePicker.h"

#include <array>
#include <tuple>

namespace plat {

namespace {

constexpr int kFirstYear = 1601;
constexpr int kLastYear = 30827;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

const std::array<const char *, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
const std::array<const char *, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};

std::string Padded(int value, size_t width) {
  std::string text = std::to_string(value);
  return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

// One run of a picture letter, `count` long.
std::string Field(const SystemTime &v, char letter, size_t count) {
  switch (letter) {
  case 'd':
    if (count >= 3)
      return count == 3 ? std::string(kDays[DayOfWeek(v.wYear, v.wMonth, v.wDay)]).substr(0, 3)
                        : kDays[DayOfWeek(v.wYear, v.wMonth, v.wDay)];
    return Padded(v.wDay, count);
  case 'M':
    if (count >= 3)
      return count == 3 ? std::string(kMonths[v.wMonth - 1]).substr(0, 3) : kMonths[v.wMonth - 1];
    return Padded(v.wMonth, count);
  case 'y':
    // One or two letters give the year within its century: 2005 is 5 with y and 05 with yy. Three
    // or more give at least four digits.
    if (count <= 2)
      return Padded(v.wYear % 100, count);
    return Padded(v.wYear, 4);
  case 'h': {
    // Midnight and noon both leave 0 and are written as 12; hour 14 becomes 2.
    const int twelve = v.wHour % 12 == 0 ? 12 : v.wHour % 12;
    return Padded(twelve, std::min<size_t>(count, 2));
  }
  case 'H':
    return Padded(v.wHour, std::min<size_t>(count, 2));
  case 'm':
    return Padded(v.wMinute, std::min<size_t>(count, 2));
  case 's':
    return Padded(v.wSecond, std::min<size_t>(count, 2));
  case 't':
    return count == 1 ? std::string(v.wHour < 12 ? "A" : "P") : std::string(v.wHour < 12 ? "AM" : "PM");
  default:
    return std::string(count, letter);
  }
}

// The weekday is recomputed along with the date so that the two agree; the time of day is carried
// over.
SystemTime WithDate(SystemTime value, int year, int month, int day) {
  value.wYear = static_cast<uint16_t>(year);
  value.wMonth = static_cast<uint16_t>(month);
  value.wDay = static_cast<uint16_t>(day);
  value.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(year, month, day));
  return value;
}

bool IsValidDate(int year, int month, int day) {
  return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

} // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12)
    return 0;
  return month == 2 && IsLeap(year) ? 29 : kLengths[month - 1];
}

int DayOfWeek(int year, int month, int day) {
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 1 || month > 12)
    return 0;
  // January and February count with the previous year, so a leap day takes effect only from March.
  // For 1 January 2026, y is 2025: 2025 + 506 - 20 + 5 + 0 + 1 = 2517, and 2517 % 7 = 4, a
  // Thursday.
  const int y = month < 3 ? year - 1 : year;
  return (y + y / 4 - y / 100 + y / 400 + kOffsets[month - 1] + day) % 7;
}

bool IsValidDateTime(const SystemTime &v) {
  return IsValidDate(v.wYear, v.wMonth, v.wDay) && v.wHour < 24 && v.wMinute < 60 && v.wSecond < 60;
}

int CompareDateTime(const SystemTime &a, const SystemTime &b) {
  const auto ka = std::tie(a.wYear, a.wMonth, a.wDay, a.wHour, a.wMinute, a.wSecond);
  const auto kb = std::tie(b.wYear, b.wMonth, b.wDay, b.wHour, b.wMinute, b.wSecond);
  return ka < kb ? -1 : kb < ka ? 1 : 0;
}

std::string FormatDateTime(const SystemTime &value, const std::string &format) {
  if (!IsValidDateTime(value))
    return {};
  std::string out;
  for (size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '\'') {
      // Quoted text as it stands; inside or outside it, '' is one quote.
      size_t j = i + 1;
      if (j < format.size() && format[j] == '\'') {
        out += '\'';
        i = j + 1;
        continue;
      }
      // A doubled quote adds one quote and goes on; a single one ends the run. 'o''clock' gives
      // o'clock, and a run with no closing quote takes the rest of the format.
      while (j < format.size()) {
        if (format[j] != '\'') {
          out += format[j++];
        } else if (j + 1 < format.size() && format[j + 1] == '\'') {
          out += '\'';
          j += 2;
        } else {
          ++j;
          break;
        }
      }
      i = j;
      continue;
    }
    // Equal letters are taken together, since their count picks the form: MMM is one field, not
    // three. The run is at least 1, so the loop always moves on.
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == c)
      ++run;
    if (c == 'd' || c == 'M' || c == 'y' || c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't')
      out += Field(value, c, run);
    else
      out.append(run, c);
    i += run;
  }
  return out;
}

DateTimePicker::DateTimePicker(const ControlTemplate &tmpl, const SystemTime &now)
    : m_time(tmpl.style & kCsDtTime), m_showNone(tmpl.style & kCsDtShowNone), m_longDate(tmpl.style & kCsDtLongDate),
      m_value(now), m_id(tmpl.id) {
  if (!IsValidDateTime(m_value))
    m_value = WithDate(SystemTime{}, 2000, 1, 1); // a clock without a date: any date is better than none
  m_value.wMilliseconds = 0;
  m_value.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(m_value.wYear, m_value.wMonth, m_value.wDay));
  m_calYear = m_value.wYear;
  m_calMonth = m_value.wMonth;
}

std::optional<SystemTime> DateTimePicker::Get() const {
  if (!m_hasValue)
    return std::nullopt;
  return m_value;
}

bool DateTimePicker::InRange(const SystemTime &value) const {
  return (!m_lower || CompareDateTime(value, *m_lower) >= 0) && (!m_upper || CompareDateTime(value, *m_upper) <= 0);
}

bool DateTimePicker::Set(const SystemTime &value) {
  if (!IsValidDateTime(value) || !InRange(value))
    return false;
  m_value = WithDate(value, value.wYear, value.wMonth, value.wDay);
  m_value.wMilliseconds = 0;
  m_hasValue = true;
  if (m_calendarOpen) { // the open calendar shows what the window set
    m_calYear = m_value.wYear;
    m_calMonth = m_value.wMonth;
  }
  return true;
}

bool DateTimePicker::SetNone() {
  if (!m_showNone)
    return false;
  m_hasValue = false;
  return true;
}

bool DateTimePicker::SetRange(const std::optional<SystemTime> &lower, const std::optional<SystemTime> &upper) {
  if ((lower && !IsValidDateTime(*lower)) || (upper && !IsValidDateTime(*upper)))
    return false;
  // Both checks come before the limits are stored, so a refused call keeps the old range. Equal
  // limits pass. With the limits in order, a value moved up to the lower one can't then exceed the
  // upper.
  if (lower && upper && CompareDateTime(*lower, *upper) > 0)
    return false;
  m_lower = lower;
  m_upper = upper;
  // The control never holds a value its range refuses: it moves to the
  // nearer limit, as the platform's control does.
  if (m_lower && CompareDateTime(m_value, *m_lower) < 0)
    m_value = *m_lower;
  if (m_upper && CompareDateTime(m_value, *m_upper) > 0)
    m_value = *m_upper;
  return true;
}

const std::string &DateTimePicker::Format() const {
  static const std::string kTime = kTimePicture, kShort = kShortDatePicture, kLong = kLongDatePicture;
  if (!m_format.empty())
    return m_format;
  return m_time ? kTime : m_longDate ? kLong : kShort;
}

std::string DateTimePicker::Text() const { return FormatDateTime(m_value, Format()); }

NmDateTimeChange DateTimePicker::Notice() const {
  NmDateTimeChange notice;
  notice.hdr.id = m_id;
  notice.hdr.code = kDtnDateTimeChange;
  notice.flags = m_hasValue ? kGdtValid : kGdtNone;
  if (m_hasValue)
    notice.value = m_value;
  return notice;
}

std::optional<NmDateTimeChange> DateTimePicker::UserCheck(bool checked) {
  if (!m_showNone || checked == m_hasValue)
    return std::nullopt;
  m_hasValue = checked;
  return Notice();
}

std::optional<NmDateTimeChange> DateTimePicker::UserSet(const SystemTime &value) {
  // Set overwrites both, so they are saved first. Entering the kept value while "none" shows still
  // counts as a change, because it checks the box.
  const bool had = m_hasValue;
  const SystemTime before = m_value;
  if (!Set(value))
    return std::nullopt;
  if (had && CompareDateTime(before, m_value) == 0)
    return std::nullopt;
  return Notice();
}

bool DateTimePicker::OpenCalendar() {
  if (m_time)
    return false;
  m_calendarOpen = true;
  m_calYear = m_value.wYear;
  m_calMonth = m_value.wMonth;
  return true;
}

void DateTimePicker::ShowMonth(int months) {
  // Months are counted as one number so that year ends need no special case: December 2026 plus 1
  // is 2026 * 12 + 11 + 1 = 24324, which divides back to year 2027, remainder 0, January.
  const long index = static_cast<long>(m_calYear) * 12 + (m_calMonth - 1) + months;
  const long first = static_cast<long>(kFirstYear) * 12;
  const long last = static_cast<long>(kLastYear) * 12 + 11;
  if (index < first || index > last)
    return; // past the platform's span: the calendar stays on its month
  m_calYear = static_cast<int>(index / 12);
  m_calMonth = static_cast<int>(index % 12) + 1;
}

std::vector<DateTimePicker::Day> DateTimePicker::CalendarDays() const {
  std::vector<Day> days;
  days.reserve(42);
  int year = m_calYear, month = m_calMonth;
  // May be zero or negative, counting back into the previous month. April 2026 starts on a
  // Wednesday, so 1 - 3 = -2, and adding March's 31 days gives March 29.
  int day = 1 - DayOfWeek(year, month, 1);
  if (day < 1) { // the tail of the previous month
    month = month == 1 ? 12 : month - 1;
    // Tests m_calMonth because month has already been changed.
    year = m_calMonth == 1 ? year - 1 : year;
    day += DaysInMonth(year, month);
  }
  // Six weeks are enough for any month: at most 6 leading days and 31 of its own make 37.
  for (int i = 0; i < 42; ++i) {
    Day cell;
    cell.year = year;
    cell.month = month;
    cell.day = day;
    cell.in_month = year == m_calYear && month == m_calMonth;
    const bool valid = IsValidDate(year, month, day);
    // The range is tested with the value's own time of day, as PickDay does. With a lower limit at
    // 10:00 and a value at 9:00, the limit's own day is not selectable. Cells outside the
    // supported years, such as 31 December 1600, fail on valid alone.
    cell.selectable = valid && InRange(WithDate(m_value, year, month, day));
    cell.selected = m_hasValue && valid && m_value.wYear == year && m_value.wMonth == month && m_value.wDay == day;
    days.push_back(cell);
    if (++day > DaysInMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  return days;
}

std::optional<NmDateTimeChange> DateTimePicker::PickDay(int year, int month, int day) {
  if (m_time || !IsValidDate(year, month, day))
    return std::nullopt;
  const SystemTime picked = WithDate(m_value, year, month, day);
  if (!InRange(picked))
    return std::nullopt;
  // Compared before m_value is replaced. Picking the day already held still closes the calendar
  // but gives no notice, unless the box was clear.
  const bool changed = !m_hasValue || CompareDateTime(picked, m_value) != 0;
  m_value = picked;
  m_hasValue = true;
  m_calendarOpen = false;
  if (!changed)
    return std::nullopt;
  return Notice();
}

} // namespace plat
