/*
 * Pins the conversions between calendar days, file times and OLE dates to known day numbers, in
 * both directions, and checks that refused input gives false. The last test sets a fake UTC clock
 * and reads the New York date through it; the others use fixed values.
 */
#include "libdov/text/OleDate.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"

namespace dov {
namespace {

TEST(OleDate, CalendarDaysCountFromThirtiethDecember1899) {
  struct Case {
    int year, month, day;
    double ole;
  } cases[] = {
      {1899, 12, 30, 0},    {1900, 1, 1, 2},      {1601, 1, 1, kOleDateOfFileTimeZero},
      {2009, 1, 17, 39830}, {1982, 2, 17, 29999}, {1982, 2, 18, 30000},
      {2064, 4, 8, 60000},  {2008, 2, 29, 39507}, {2000, 2, 29, 36585},
  };
  for (const Case &c : cases) {
    double ole = -1;
    ASSERT_TRUE(OleDateFromCalendar(c.year, c.month, c.day, ole)) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(ole, c.ole);
    plat::SystemTime back;
    ASSERT_TRUE(CalendarFromOleDate(c.ole, back));
    EXPECT_EQ(back.wYear, c.year);
    EXPECT_EQ(back.wMonth, c.month);
    EXPECT_EQ(back.wDay, c.day);
    EXPECT_EQ(back.wHour, 0);
  }
}

// 2009-04-31 passes the plain 1..31 range check, so it falls to the file time conversion or its
// round trip; 1600-12-31 falls to the year bound. A refusal must leave the caller's value, here 7,
// as it was.
TEST(OleDate, ImpossibleDaysAreRefused) {
  struct Case {
    int year, month, day;
  } cases[] = {{2009, 2, 29}, {2009, 4, 31}, {2009, 2, 31}, {1900, 2, 29}, {2009, 13, 1},
               {2009, 0, 1},  {2009, 1, 0},  {2009, 1, 32}, {1600, 12, 31}};
  for (const Case &c : cases) {
    double ole = 7;
    EXPECT_FALSE(OleDateFromCalendar(c.year, c.month, c.day, ole)) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(ole, 7);
  }
  plat::SystemTime out;
  EXPECT_FALSE(CalendarFromOleDate(kOleDateOfFileTimeZero - 1, out));
  EXPECT_FALSE(CalendarFromOleDate(NAN, out));
  EXPECT_FALSE(CalendarFromOleDate(INFINITY, out));
}

TEST(OleDate, TheFractionIsTheTimeOfDay) {
  plat::SystemTime st;
  ASSERT_TRUE(CalendarFromOleDate(39830.5, st));
  EXPECT_EQ(st.wDay, 17);
  EXPECT_EQ(st.wHour, 12);
  EXPECT_EQ(st.wMinute, 0);
  // 63000 / 86400 has no exact double, so reading back 17:30:00 relies on the rounding to the
  // millisecond.
  ASSERT_TRUE(CalendarFromOleDate(39830 + (17 * 3600 + 30 * 60) / 86400.0, st));
  EXPECT_EQ(st.wHour, 17);
  EXPECT_EQ(st.wMinute, 30);
  EXPECT_EQ(st.wSecond, 0);

  plat::SystemTime fields;
  fields.wYear = 2009;
  fields.wMonth = 1;
  fields.wDay = 17;
  fields.wHour = 6;
  plat::FileTime ft = 0;
  ASSERT_TRUE(plat::SystemTimeToFileTime(fields, ft));
  EXPECT_DOUBLE_EQ(OleDateFromFileTime(ft), 39830.25);
}

TEST(OleDate, NewYorkDateComesFromThePlatformClock) {
  plat::FakeClock clock;
  plat::ScopedClock scoped(clock);
  plat::SystemTime utc;
  utc.wYear = 2009;
  utc.wMonth = 1;
  utc.wDay = 17;
  utc.wHour = 3; // 22:00 of the 16th in New York
  clock.SetUtc(utc);
  // 03:00 UTC less five hours of winter time is 22:00 of the day before, so the floor gives 39829
  // and not 39830.
  EXPECT_DOUBLE_EQ(GetNewYorkOleDate(), 39829 + 22 / 24.0);
  EXPECT_EQ(GetNewYorkOleDay(), 39829);
}

} // namespace
} // namespace dov
