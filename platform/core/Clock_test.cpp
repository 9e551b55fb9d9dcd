#include "platform/core/Clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>
#include <vector>

namespace plat {
namespace {

// Sets TZ for a test and puts the earlier one back, with the library told
// both times.
class ScopedZone {
public:
  explicit ScopedZone(const char *zone) {
    if (const char *old = getenv("TZ"))
      m_old = old;
    Set(zone);
  }
  ~ScopedZone() {
    if (m_old)
      setenv("TZ", m_old->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedZone(const ScopedZone &) = delete;
  ScopedZone &operator=(const ScopedZone &) = delete;

  static void Set(const char *zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

private:
  std::optional<std::string> m_old;
};

FileTime Seconds(int64_t unixSeconds) { return FileTimeFromUnixSeconds(unixSeconds); }

// The seconds at which the zone's offset changes within [from, to), found hour
// by hour and then to the second by the library asked directly.
std::vector<int64_t> Changes(int64_t from, int64_t to) {
  std::vector<int64_t> found;
  for (int64_t hour = from; hour < to; hour += 3600) {
    if (LocalOffsetOfZone(Seconds(hour)) == LocalOffsetOfZone(Seconds(hour + 3600)))
      continue;
    int64_t low = hour, high = hour + 3600; // the offset at low differs from high's
    while (high - low > 1) {
      const int64_t mid = low + (high - low) / 2;
      (LocalOffsetOfZone(Seconds(mid)) == LocalOffsetOfZone(Seconds(low)) ? low : high) = mid;
    }
    found.push_back(high);
  }
  return found;
}

constexpr int64_t k2025 = 1735689600; // 2025-01-01 00:00:00 UTC
constexpr int64_t k2028 = 1830297600; // 2028-01-01 00:00:00 UTC

// The kept offset against the library's answer at instants either side of
// every change of 2025 to 2027 (spring and autumn, whole and half hours), and
// at every hour's edges between, in the order a clock reads them.
TEST(KeptLocalOffset, AnswersAsTheLibraryAtEveryChangeOfEveryZone) {
  const char *zones[] = {
      "America/New_York", "Europe/London", "Australia/Lord_Howe",    "Asia/Kolkata",           "America/St_Johns",
      "Pacific/Chatham",  "UTC",           "EST5EDT,M3.2.0,M11.1.0", "EST5EDT,M4.1.0,M10.5.0", "<+0530>-5:30"};
  for (const char *zone : zones) {
    ScopedZone scoped(zone);
    const std::vector<int64_t> changes = Changes(k2025, k2028);
    if (std::string(zone).find("New_York") != std::string::npos) {
      EXPECT_EQ(changes.size(), 6u);
    }
    for (const int64_t change : changes) {
      for (const int64_t at : {change - 3601, change - 3600, change - 1800, change - 2, change - 1, change, change + 1,
                               change + 1799, change + 3599, change + 3600, change + 7200}) {
        EXPECT_EQ(KeptLocalOffset(Seconds(at)), LocalOffsetOfZone(Seconds(at))) << zone << " at " << at;
      }
    }
    for (int64_t hour = k2025; hour < k2028; hour += 3600 * 7) {
      for (const int64_t at : {hour, hour + 1, hour + 3599, hour - 1})
        EXPECT_EQ(KeptLocalOffset(Seconds(at)), LocalOffsetOfZone(Seconds(at))) << zone << " at " << at;
    }
  }
}

// The same instant asked before and after the zone changes: the kept answer
// follows the library's zone, also between zones with the same names and
// standard offset and different rules, and when TZ is set before the library
// is told.
TEST(KeptLocalOffset, FollowsAChangedZone) {
  const int64_t march20 = 1773964800; // 2026-03-20 00:00:00 UTC: daylight by the new US rule, not by the old
  ScopedZone scoped("EST5EDT,M3.2.0,M11.1.0");
  struct Step {
    const char *zone;
    bool tellLibrary;
  } steps[] = {
      {"EST5EDT,M4.1.0,M10.5.0", true}, {"EST5EDT,M3.2.0,M11.1.0", true}, {"Europe/London", false},
      {"Europe/London", true},          {"Asia/Kolkata", true},           {"UTC", false},
      {"Asia/Kolkata", false},          {"America/New_York", true},       {"", true},
  };
  for (const int64_t at : {march20, march20 + 1, march20 + 3599})
    EXPECT_EQ(KeptLocalOffset(Seconds(at)), LocalOffsetOfZone(Seconds(at)));
  for (const Step &step : steps) {
    setenv("TZ", step.zone, 1);
    if (step.tellLibrary)
      tzset();
    for (const int64_t at : {march20, march20 + 1, march20 + 3599})
      EXPECT_EQ(KeptLocalOffset(Seconds(at)), LocalOffsetOfZone(Seconds(at))) << step.zone << " at " << at;
    // The library told afterwards: the kept answer moves with it.
    tzset();
    EXPECT_EQ(KeptLocalOffset(Seconds(march20 + 2)), LocalOffsetOfZone(Seconds(march20 + 2))) << step.zone;
  }
  unsetenv("TZ");
  tzset();
  EXPECT_EQ(KeptLocalOffset(Seconds(march20 + 3)), LocalOffsetOfZone(Seconds(march20 + 3)));
  ScopedZone::Set("Asia/Kolkata");
  EXPECT_EQ(KeptLocalOffset(Seconds(march20 + 4)), 19800 * kFileTimePerSecond);
}

// The system clock's local time is UTC plus the library's offset.
TEST(KeptLocalOffset, IsTheSystemClocksOffset) {
  ScopedZone scoped("Australia/Lord_Howe");
  const FileTime utc = Seconds(1775314800); // 2026-04-04 15:00:00 UTC, the change back at 15:00
  for (const FileTime at : {utc - kFileTimePerSecond, utc, utc + kFileTimePerSecond})
    EXPECT_EQ(GetClock().LocalOffset(at), LocalOffsetOfZone(at));
}

// The calendar conversions against the C library's UTC calendar, the day of
// the week among them, over days in order, back and forth, and at the edges
// of months, leap days and centuries.
TEST(CalendarConversion, AgreesWithTheLibrarysCalendar) {
  std::vector<int64_t> instants;
  for (int64_t at = k2025 - 86400 * 3; at < k2025 + 86400 * 3; at += 3599)
    instants.push_back(at);
  for (const int64_t at : {951782400LL, 951868799LL, 951868800LL, 4107542400LL, 4107542399LL, 0LL, 1LL, 86399LL, -1LL,
                           -86400LL, -11644473600LL, 253402300799LL, 1709164800LL, 1709251199LL})
    instants.push_back(at);
  for (int64_t i = 0; i < 200; ++i)
    instants.push_back((i % 2 ? k2025 : k2028) + i * 4000);
  for (const int64_t at : instants) {
    time_t t = static_cast<time_t>(at);
    tm expected{};
    ASSERT_NE(gmtime_r(&t, &expected), nullptr);
    SystemTime st;
    const FileTime ft = Seconds(at) + 234 * kFileTimePerMs;
    ASSERT_TRUE(FileTimeToSystemTime(ft, st)) << at;
    EXPECT_EQ(st.wYear, expected.tm_year + 1900) << at;
    EXPECT_EQ(st.wMonth, expected.tm_mon + 1) << at;
    EXPECT_EQ(st.wDay, expected.tm_mday) << at;
    EXPECT_EQ(st.wDayOfWeek, expected.tm_wday) << at;
    EXPECT_EQ(st.wHour, expected.tm_hour) << at;
    EXPECT_EQ(st.wMinute, expected.tm_min) << at;
    EXPECT_EQ(st.wSecond, expected.tm_sec) << at;
    EXPECT_EQ(st.wMilliseconds, 234) << at;
    FileTime back = 0;
    ASSERT_TRUE(SystemTimeToFileTime(st, back)) << at;
    EXPECT_EQ(back, ft) << at;
  }
}

// Fields out of range are refused whatever date was turned before, and leave
// the result as it was.
TEST(CalendarConversion, RefusesFieldsOutOfRangeAfterAGoodDate) {
  struct Case {
    uint16_t y, mo, d, h, mi, s, ms;
  } refused[] = {
      {2026, 2, 29, 0, 0, 0, 0},    {2026, 2, 28, 24, 0, 0, 0}, {2026, 2, 28, 0, 60, 0, 0}, {2026, 2, 28, 0, 0, 60, 0},
      {2026, 2, 28, 0, 0, 0, 1000}, {1600, 12, 31, 0, 0, 0, 0}, {30828, 1, 1, 0, 0, 0, 0},  {2026, 0, 1, 0, 0, 0, 0},
      {2026, 13, 1, 0, 0, 0, 0},    {2026, 4, 31, 0, 0, 0, 0},  {2026, 1, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 0, 0, 0},
      {1900, 2, 29, 0, 0, 0, 0},
  };
  for (const Case &c : refused) {
    // The same date at midnight first (turned when it is a date), then a good one.
    SystemTime date;
    date.wYear = c.y;
    date.wMonth = c.mo;
    date.wDay = c.d;
    SystemTime good;
    good.wYear = 2026;
    good.wMonth = 2;
    good.wDay = 28;
    for (const SystemTime &first : {date, good}) {
      FileTime out = 0;
      if (!SystemTimeToFileTime(first, out))
        continue;
      SystemTime st;
      st.wYear = c.y;
      st.wMonth = c.mo;
      st.wDay = c.d;
      st.wHour = c.h;
      st.wMinute = c.mi;
      st.wSecond = c.s;
      st.wMilliseconds = c.ms;
      const FileTime before = out;
      EXPECT_FALSE(SystemTimeToFileTime(st, out)) << c.y << "-" << c.mo << "-" << c.d;
      EXPECT_EQ(out, before);
    }
  }
  SystemTime leap;
  leap.wYear = 2028;
  leap.wMonth = 2;
  leap.wDay = 29;
  FileTime out = 0;
  EXPECT_TRUE(SystemTimeToFileTime(leap, out));
  SystemTime untouched;
  untouched.wYear = 7;
  EXPECT_FALSE(FileTimeToSystemTime(-1, untouched));
  EXPECT_FALSE(FileTimeToSystemTime(INT64_MAX, untouched));
  EXPECT_EQ(untouched.wYear, 7);
}

} // namespace
} // namespace plat
