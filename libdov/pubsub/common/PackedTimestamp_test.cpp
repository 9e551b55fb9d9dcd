/*
 * Checks the conversions of the packed timestamp against fixed texts, codes and day counts. Tests
 * that depend on today's date or the zone offset install a fake clock for their scope, so the
 * results do not vary with the machine. Several values are used in both directions, which ties
 * encoding to decoding and formatting to parsing.
 */
#include "libdov/pubsub/common/PackedTimestamp.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"

namespace dov {
namespace {

// The casts are required: brace initialisation refuses to narrow an int variable into the 16-bit
// and 8-bit fields.
PackedTimestamp At(int y, int mo, int d, int h, int mi, int s, int hs) {
  return PackedTimestamp{static_cast<uint16_t>(y), static_cast<uint8_t>(mo), static_cast<uint8_t>(d),
                         static_cast<uint8_t>(h),  static_cast<uint8_t>(mi), static_cast<uint8_t>(s),
                         static_cast<uint8_t>(hs)};
}

TEST(CompactTimestamp, EncodesToTwoHundredthsAndReadsBack) {
  EXPECT_EQ(EncodeCompactTimestamp(At(2017, 3, 2, 14, 5, 9, 37)), "R32E59I");
  PackedTimestamp back;
  EXPECT_TRUE(DecodeCompactTimestamp(back, "R32E59I"));
  // 37 hundredths come back as 36, since the code stores 37 / 2 = 18 and decoding doubles it.
  EXPECT_EQ(back, At(2017, 3, 2, 14, 5, 9, 36));
}

TEST(CompactTimestamp, YearsTheCodeCannotHoldAndBadCharactersGiveNoTime) {
  EXPECT_EQ(EncodeCompactTimestamp(At(1989, 12, 31, 23, 59, 59, 0)), "");
  EXPECT_EQ(EncodeCompactTimestamp(At(2054, 1, 1, 0, 0, 1, 0)), "");
  // 2053 is the last year that fits: 2053 - 1990 = 63, the alphabet's final position.
  EXPECT_EQ(EncodeCompactTimestamp(At(2053, 1, 1, 0, 0, 1, 0)).size(), 7u);
  // Starts from a non-zero value so that the IsZero check below proves that a failed decode clears
  // its output.
  PackedTimestamp ts = At(2020, 1, 1, 1, 1, 1, 0);
  EXPECT_FALSE(DecodeCompactTimestamp(ts, "R32E5!I"));
  EXPECT_TRUE(ts.IsZero());
}

TEST(DateTimeText, ReadsDatesTimesAndShortYears) {
  plat::FakeClock clock; // 2026-01-05
  plat::ScopedClock scoped(clock);
  plat::SystemTime st;
  // Month 1 and day 5 below are the fake clock's date, not part of the text.
  ASSERT_TRUE(ParseDateTimeText("9:30", st));
  EXPECT_EQ(st.wYear, kTimeOfDayYear);
  EXPECT_EQ(st.wMonth, 1);
  EXPECT_EQ(st.wDay, 5);
  EXPECT_EQ(st.wHour, 9);
  EXPECT_EQ(st.wMinute, 30);

  ASSERT_TRUE(ParseDateTimeText("1/2/17", st));
  EXPECT_EQ(st.wYear, 2017);
  EXPECT_EQ(st.wMonth, 1);
  EXPECT_EQ(st.wDay, 2);
  EXPECT_EQ(st.wHour, 0);

  ASSERT_TRUE(ParseDateTimeText("3/2/2017 14:05:09.5", st));
  EXPECT_EQ(st.wMilliseconds, 50) << "a fraction counts hundredths";
  // 75 lies above the pivot and goes to the 1900s, where 17 above went to the 2000s.
  ASSERT_TRUE(ParseDateTimeText("3/2/75", st));
  EXPECT_EQ(st.wYear, 1975);

  EXPECT_FALSE(ParseDateTimeText("9", st));
  EXPECT_FALSE(ParseDateTimeText("", st));
  EXPECT_FALSE(ParseDateTimeText("13/40/2017", st)) << "out-of-range fields are unreadable";
  // 4294967297 wraps to 1 in an int: refused, not read as January.
  EXPECT_FALSE(ParseDateTimeText("4294967297/2/2017", st));
  // 4294967326 is 2^32 + 30, so a wrapped read would have passed as minute 30.
  EXPECT_FALSE(ParseDateTimeText("9:4294967326", st));
}

TEST(DateTimeText, TodayComesFromTheClockOnEachRead) {
  plat::FakeClock clock;
  plat::ScopedClock scoped(clock);
  plat::SystemTime st;
  ASSERT_TRUE(ParseDateTimeText("9:30", st));
  // One full day in milliseconds, so the second read must give day 6; a date remembered from the
  // first read would still give 5.
  clock.AdvanceMs(24 * 3600 * 1000);
  ASSERT_TRUE(ParseDateTimeText("9:30", st));
  EXPECT_EQ(st.wDay, 6);
}

TEST(PackedTimestampText, FormatsInLocalTimeExceptDatesWithoutTime) {
  plat::FakeClock clock;
  // Five hours behind UTC: 14:05 in the values below prints as 09:05, while the midnight value
  // keeps its date.
  clock.SetLocalOffset(-5 * plat::kFileTimePerHour);
  plat::ScopedClock scoped(clock);
  EXPECT_EQ(FormatPackedTimestamp(PackedTimestamp{}), "0/0/0");
  EXPECT_EQ(FormatPackedTimestamp(At(2017, 3, 2, 14, 5, 9, 37)), "3/2/2017 09:05:09.37");
  EXPECT_EQ(FormatPackedTimestamp(At(2017, 3, 2, 0, 0, 0, 0)), "3/2/2017");
  EXPECT_EQ(FormatPackedTimestamp(At(2017, 3, 2, 14, 5, 0, 0)), "3/2/2017 09:05");
  EXPECT_EQ(FormatPackedTimestamp(At(2017, 13, 40, 14, 5, 0, 0)), "") << "no such date";

  // Calls the formatter directly, so no offset applies. The marker year drops the date, and zero
  // milliseconds with a non-zero second select the form with whole seconds.
  plat::SystemTime timeOnly;
  timeOnly.wYear = kTimeOfDayYear;
  timeOnly.wHour = 9;
  timeOnly.wMinute = 30;
  timeOnly.wSecond = 5;
  EXPECT_EQ(FormatSystemTimeText(timeOnly), "09:30:05");
}

TEST(PackedTimestampText, ParsesLocalTimeIntoUtc) {
  plat::FakeClock clock;
  clock.SetLocalOffset(-5 * plat::kFileTimePerHour);
  plat::ScopedClock scoped(clock);
  PackedTimestamp ts;
  // The reverse of the formatting test: the same text and offset must give back the same UTC
  // value, hundredths included.
  ASSERT_TRUE(ParsePackedTimestamp(ts, "3/2/2017 09:05:09.37"));
  EXPECT_EQ(ts, At(2017, 3, 2, 14, 5, 9, 37));
  ASSERT_TRUE(ParsePackedTimestamp(ts, "3/2/2017"));
  EXPECT_EQ(ts, At(2017, 3, 2, 0, 0, 0, 0)) << "a date alone is not shifted";
  EXPECT_FALSE(ParsePackedTimestamp(ts, "x"));
}

TEST(PackedTimestampCompare, OrdersPointsInTimeWithZeroFirst) {
  EXPECT_EQ(ComparePackedTimestamps(PackedTimestamp{}, PackedTimestamp{}), 0);
  EXPECT_LT(ComparePackedTimestamps(PackedTimestamp{}, At(1990, 1, 1, 0, 0, 0, 0)), 0);
  EXPECT_GT(ComparePackedTimestamps(At(2017, 3, 2, 14, 5, 9, 38), At(2017, 3, 2, 14, 5, 9, 37)), 0);
  // The earlier value has the larger month, day and hour, so only a comparison that starts with
  // the year gets this right.
  EXPECT_LT(ComparePackedTimestamps(At(2016, 12, 31, 23, 0, 0, 0), At(2017, 1, 1, 0, 0, 0, 0)), 0);
}

TEST(PackedTimestampVariant, CountsDaysFromTheOleEpochInLocalTime) {
  plat::FakeClock clock;
  clock.SetLocalOffset(-6 * plat::kFileTimePerHour);
  plat::ScopedClock scoped(clock);
  // 30 December 1899 to 1 January 1900 is two days. The offset of -6 hours must not show, as the
  // value has no time.
  EXPECT_DOUBLE_EQ(PackedTimestampToVariantTime(At(1900, 1, 1, 0, 0, 0, 0)), 2.0);
  EXPECT_DOUBLE_EQ(PackedTimestampToVariantTime(At(1900, 1, 1, 12, 0, 0, 50)), 2.25 + 500 / 86'400'000.0);
  // Month and day 0 convert to no date, so this takes the failure return.
  EXPECT_EQ(PackedTimestampToVariantTime(PackedTimestamp{}), 0.0);
}

} // namespace
} // namespace dov
