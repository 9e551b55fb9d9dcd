/*
 * Checks the expiration dates against tables of known calendar days, including year ends, leap
 * days and months that do not exist.
 */
#include "app/foundation/windows/OptionExpiryDates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

namespace qel {
namespace {

// Leaves wDayOfWeek at 0, so a weekday found in a result was set by the code under test.
plat::SystemTime ExpiryTestDate(int year, int month, int day, int hour = 0) {
  plat::SystemTime date{};
  date.wYear = static_cast<uint16_t>(year);
  date.wMonth = static_cast<uint16_t>(month);
  date.wDay = static_cast<uint16_t>(day);
  date.wHour = static_cast<uint16_t>(hour);
  return date;
}

TEST(OptionExpiryDatesTest, OpensOnThisOrNextMonthlyExpiration) {
  struct Case {
    int year, month, day;
    int toYear, toMonth, toDay;
  };
  // In the December row the third Friday is the 18th, already past on the 19th, so both month and
  // year move on.
  const Case cases[] = {
      {2026, 1, 16, 2026, 1, 16},  // the third Friday itself
      {2026, 1, 17, 2026, 2, 20},  // the day after
      {2026, 1, 2, 2026, 1, 16},   // early in the month
      {2026, 12, 19, 2027, 1, 15}, // December rolls into the next year
      {2014, 3, 22, 2014, 3, 22},  // the Saturday after the third Friday, before 2015
  };
  for (const Case &c : cases) {
    const plat::SystemTime got = DefaultOptionExpiration(ExpiryTestDate(c.year, c.month, c.day));
    EXPECT_EQ(std::tuple(got.wYear, got.wMonth, got.wDay), std::tuple(c.toYear, c.toMonth, c.toDay))
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(OptionExpiryDatesTest, CalendarDatesCarryTheirWeekdayAndRefuseDaysThatDoNotExist) {
  struct Case {
    int year, month, day;
    bool exists;
    int weekday; // 0 Sunday
  };
  const Case cases[] = {
      {2026, 1, 16, true, 5},  {2024, 2, 29, true, 4}, {2026, 2, 29, false, 0},
      {2026, 13, 1, false, 0}, {2026, 0, 1, false, 0}, {2026, 4, 31, false, 0},
  };
  for (const Case &c : cases) {
    const std::optional<plat::SystemTime> got = OptionCalendarDate(c.year, c.month, c.day);
    // ASSERT stops the whole test at the first wrong answer, while the EXPECT below lets the
    // remaining rows run.
    ASSERT_EQ(got.has_value(), c.exists) << c.year << "-" << c.month << "-" << c.day;
    if (got) {
      EXPECT_EQ(got->wDayOfWeek, c.weekday) << c.year << "-" << c.month << "-" << c.day;
    }
  }
}

TEST(OptionExpiryDatesTest, APickedDateMovesOntoItsMonthsExpirationKeepingTheRest) {
  // 2 April 2026 moves to Friday the 17th: day and weekday change, and the hour 15 stays.
  const std::optional<plat::SystemTime> moved = MoveToMonthlyExpiration(ExpiryTestDate(2026, 4, 2, 15));
  ASSERT_TRUE(moved);
  EXPECT_EQ(std::tuple(moved->wYear, moved->wMonth, moved->wDay, moved->wDayOfWeek, moved->wHour),
            std::tuple(2026, 4, 17, 5, 15));
  // Month 0 is turned down by OptionCalendarDate's range check, which gives an empty result
  // instead of a date.
  EXPECT_FALSE(MoveToMonthlyExpiration(ExpiryTestDate(2026, 0, 2)));
}

} // namespace
} // namespace qel
