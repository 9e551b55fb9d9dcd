/*
 * Works out option expiration dates from the day GetMonthlyOptionExpirationDay gives for a month.
 * The results get their weekday from DateOf, and OptionCalendarDate puts an existence check in
 * front of it, which MoveToMonthlyExpiration relies on to refuse a bad month.
 */
#include "app/foundation/windows/OptionExpiryDates.h"

#include <cstdint>

#include "app/foundation/OptionUtil.h"
#include "platform/ui/controls/DateTimePicker.h"

namespace qel {
namespace {

// Does no checking of its own; the time fields stay 0.
plat::SystemTime DateOf(int year, int month, int day) {
  plat::SystemTime date{};
  date.wYear = static_cast<uint16_t>(year);
  date.wMonth = static_cast<uint16_t>(month);
  date.wDay = static_cast<uint16_t>(day);
  date.wDayOfWeek = static_cast<uint16_t>(plat::DayOfWeek(year, month, day));
  return date;
}

} // namespace

std::optional<plat::SystemTime> OptionCalendarDate(int year, int month, int day) {
  // The month is tested first, so DaysInMonth is asked only about months 1 to 12.
  if (month < 1 || month > 12 || day < 1 || day > plat::DaysInMonth(year, month))
    return std::nullopt;
  return DateOf(year, month, day);
}

plat::SystemTime DefaultOptionExpiration(const plat::SystemTime &today) {
  int year = today.wYear;
  int month = today.wMonth;
  int day = GetMonthlyOptionExpirationDay(month, year);
  // Strictly less: 16 January 2026 stays, while the 17th moves on to 20 February.
  if (day < today.wDay) {
    if (++month > 12) {
      month = 1;
      ++year;
    }
    day = GetMonthlyOptionExpirationDay(month, year);
  }
  return DateOf(year, month, day);
}

std::optional<plat::SystemTime> MoveToMonthlyExpiration(const plat::SystemTime &chosen) {
  const std::optional<plat::SystemTime> day =
      OptionCalendarDate(chosen.wYear, chosen.wMonth, GetMonthlyOptionExpirationDay(chosen.wMonth, chosen.wYear));
  if (!day)
    return std::nullopt;
  plat::SystemTime moved = chosen;
  moved.wDay = day->wDay;
  moved.wDayOfWeek = day->wDayOfWeek;
  return moved;
}

} // namespace qel
