/*
 * Checks the New York offset, the market-hours tests, the ticket stamp and the packing of date
 * fields. The offset tests pass instants in directly, and one of them compares the results with
 * the C library's own zone data. The clock tests put a fake clock in place of the system clock, so
 * that "now" is a chosen New York time.
 */
#include "libdov/text/NewYorkTime.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"

namespace dov {
namespace {

plat::FileTime Utc(int y, int mo, int d, int h, int mi, int s = 0) {
  plat::SystemTime st;
  st.wYear = static_cast<uint16_t>(y);
  st.wMonth = static_cast<uint16_t>(mo);
  st.wDay = static_cast<uint16_t>(d);
  st.wHour = static_cast<uint16_t>(h);
  st.wMinute = static_cast<uint16_t>(mi);
  st.wSecond = static_cast<uint16_t>(s);
  plat::FileTime ft = 0;
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(plat::SystemTimeToFileTime(st, ft));
  return ft;
}

TEST(NewYorkOffset, FollowsTheDaylightSavingRule) {
  struct Case {
    int y, mo, d, h, mi;
    int offset;
    const char *why;
  } cases[] = {
      {2026, 3, 8, 6, 59, -5, "second Sunday of March before 07:00 UTC"},
      {2026, 3, 8, 7, 0, -4, "second Sunday of March from 07:00 UTC"},
      {2026, 11, 1, 5, 59, -4, "first Sunday of November before 06:00 UTC"},
      {2026, 11, 1, 6, 0, -5, "first Sunday of November from 06:00 UTC"},
      {2026, 3, 14, 12, 0, -4, "14 March on a Saturday, second Sunday was the 8th"},
      {2026, 11, 7, 12, 0, -5, "7 November on a Saturday, first Sunday was the 1st"},
      {2026, 3, 6, 12, 0, -5, "6 March on a Friday"},
      {2026, 3, 1, 12, 0, -5, "first Sunday of March"},
      {2026, 3, 15, 0, 0, -4, "after the 14th of March"},
      {2026, 11, 8, 0, 0, -5, "after the 7th of November"},
      {2025, 11, 1, 12, 0, -4, "1 November on a Saturday, no Sunday yet"},
      {2026, 7, 4, 12, 0, -4, "summer"},
      {2026, 1, 15, 12, 0, -5, "winter"},
      {2026, 12, 31, 23, 59, -5, "December"},
  };
  // The March and November rows turn on day less weekday: Saturday 14 March gives 14 - 6 = 8, so
  // the second Sunday has come, while Friday 6 March gives 6 - 5 = 1.
  for (const auto &c : cases) {
    EXPECT_EQ(GetNewYorkUtcOffsetAt(Utc(c.y, c.mo, c.d, c.h, c.mi)), c.offset) << c.why;
  }
}

// The offset kept for an hour against the New York zone of the C library,
// hour by hour and at the minutes either side of each change from 2025 to
// 2027, read forwards, backwards and alternating between far instants.
TEST(NewYorkOffset, KeptOffsetAgreesWithTheNewYorkZoneAtEveryInstant) {
  // Copied before setenv can invalidate the pointer; an empty optional records that TZ was not set
  // at all.
  std::optional<std::string> old;
  if (const char *tz = getenv("TZ"))
    old = tz;
  setenv("TZ", "America/New_York", 1);
  tzset();
  const plat::FileTime from = Utc(2025, 1, 1, 0, 0), to = Utc(2028, 1, 1, 0, 0);
  std::vector<plat::FileTime> instants;
  for (plat::FileTime at = from; at < to; at += plat::kFileTimePerHour) {
    instants.push_back(at);
    // A difference means that the zone changes at the next whole hour, so the extra instants are
    // placed around that hour.
    if (plat::LocalOffsetOfZone(at) != plat::LocalOffsetOfZone(at + plat::kFileTimePerHour)) {
      for (const int seconds : {-61, -1, 0, 1, 3599, 3600, 3601})
        instants.push_back(at + plat::kFileTimePerHour + seconds * plat::kFileTimePerSecond);
    }
  }
  // Fixed before the loops below append, so both read the forward pass alone.
  const size_t count = instants.size();
  for (size_t i = count; i-- > 0;)
    instants.push_back(instants[i]);
  for (size_t i = 0; i < count; ++i)
    instants.push_back(instants[i % 2 ? i : count - 1 - i]);
  for (const plat::FileTime at : instants) {
    EXPECT_EQ(GetNewYorkUtcOffsetAt(at) * plat::kFileTimePerHour, plat::LocalOffsetOfZone(at)) << at;
  }
  // Restores the zone for later tests in the same process; the checks above do not stop the test,
  // so a mismatch still gets here.
  if (old)
    setenv("TZ", old->c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

class NewYorkClockTest : public ::testing::Test {
protected:
  // The skew source is global and would otherwise carry over into later tests. Null means no skew.
  void TearDown() override { SetClockSkewSource(nullptr); }
  // Keep h at 18 or below, so that h + 5 is still an hour of the same day.
  void SetNewYork(int h, int mi, int s) {
    // 15 January 2026: New York is UTC-5.
    m_clock.SetUtc(Utc(2026, 1, 15, h + 5, mi, s));
  }
  // Must be declared before m_scoped, which refers to it: members are destroyed in reverse order,
  // so the clock outlives its use.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
};

// The rows sit on both sides of 9:30 and 16:00, and exactly one of the three answers is true in
// each.
TEST_F(NewYorkClockTest, MarketHoursLookAtNewYorkHourAndMinute) {
  struct Case {
    int h, mi, s;
    bool before, during, after;
  } cases[] = {
      {9, 29, 59, true, false, false}, {9, 30, 0, false, true, false}, {15, 59, 59, false, true, false},
      {16, 0, 0, false, false, true},  {0, 0, 0, true, false, false},  {18, 45, 0, false, false, true},
  };
  for (const auto &c : cases) {
    SetNewYork(c.h, c.mi, c.s);
    EXPECT_EQ(IsBeforeMarketOpen(), c.before) << c.h << ":" << c.mi;
    EXPECT_EQ(IsDuringMarketHours(), c.during) << c.h << ":" << c.mi;
    EXPECT_EQ(IsAfterMarketClose(), c.after) << c.h << ":" << c.mi;
  }
}

TEST_F(NewYorkClockTest, OnlyTheDocumentTimeSubtractsTheSkew) {
  SetNewYork(10, 0, 0);
  EXPECT_EQ(GetNewYorkTimeAsFileTime(), GetLocalNewYorkFileTime());
  SetClockSkewSource([] { return int64_t{2} * plat::kFileTimePerSecond; });
  // File time counts units of 100 nanoseconds, so two seconds are 20,000,000.
  EXPECT_EQ(GetLocalNewYorkFileTime() - GetNewYorkTimeAsFileTime(), 20'000'000);
  plat::SystemTime st;
  ASSERT_TRUE(GetNewYorkSystemTime(st));
  // With the skew taken off, this would read 9:59:58.
  EXPECT_EQ(st.wHour, 10);
  EXPECT_EQ(st.wSecond, 0);
}

TEST_F(NewYorkClockTest, LocalTimeZoneBiasTurnsLocalTimeIntoNewYorkTime) {
  SetNewYork(10, 0, 0);
  m_clock.SetLocalOffset(1 * plat::kFileTimePerHour); // a computer in Central Europe
  // 10:00 in New York is 15:00 UTC and 16:00 on this computer; the bias is -5 - 1 = -6 hours,
  // which leads back to 10:00.
  EXPECT_EQ(plat::GetLocalFileTime() + GetLocalTimeZoneBias(), GetLocalNewYorkFileTime());
}

TEST_F(NewYorkClockTest, TicketStampUsesNewYorkDateAndTime) {
  m_clock.SetUtc(Utc(2026, 7, 3, 13, 7)); // 09:07 in New York
  EXPECT_EQ(FormatTicketStamp("BR1", "TRADER", 'R'), "BR1 TRADER xxxx R 070326 0907\n");
}

TEST(PackDateTimeFields, PacksWithoutZoneChange) {
  EXPECT_EQ(PackDateTimeFields(18, 3, 5, 9, 30, 0), Utc(2018, 3, 5, 9, 30));
  EXPECT_EQ(PackDateTimeFields(18, 13, 5, 9, 30, 0), 0);
  // Fields that would wrap onto a real date in the record's 16 bits are
  // refused, as is every field out of its range.
  struct Case {
    int yy, month, day, hour, minute, second;
  } refused[] = {
      {65562, 3, 5, 9, 30, 0}, {18, 65539, 5, 9, 30, 0}, {18, 3, 65541, 9, 30, 0}, {18, 3, 5, 65545, 30, 0},
      {18, 3, 5, 9, 65566, 0}, {18, 3, 5, 9, 30, 65536}, {-1, 3, 5, 9, 30, 0},     {18, -65533, 5, 9, 30, 0},
      {18, 3, 5, -1, 30, 0},   {18, 3, 5, 24, 0, 0},     {18, 2, 30, 0, 0, 0},     {28828, 1, 1, 0, 0, 0},
  };
  // Cut to 16 bits, month 65539 would become 3 and year 2000 + 65562 would become 2026. 30
  // February passes the range checks and is refused by the conversion instead.
  for (const Case &c : refused) {
    EXPECT_EQ(PackDateTimeFields(c.yy, c.month, c.day, c.hour, c.minute, c.second), 0)
        << c.yy << " " << c.month << " " << c.day << " " << c.hour << " " << c.minute << " " << c.second;
  }
  // The largest year accepted, 2000 + 28827 = 30827, still converts.
  EXPECT_EQ(PackDateTimeFields(28827, 12, 31, 23, 59, 59), Utc(30827, 12, 31, 23, 59, 59));
  EXPECT_EQ(PackDateTimeFields(0, 1, 1, 0, 0, 0), Utc(2000, 1, 1, 0, 0));
}

} // namespace
} // namespace dov
