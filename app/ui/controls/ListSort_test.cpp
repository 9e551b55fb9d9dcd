/*
 * Checks the list sorting from single texts up to whole row orders. The first two tests feed texts
 * to the date readers and compare ticks with values built from calendar fields. The third runs
 * pairs of texts through the typed compare in both directions, and the last checks the row
 * permutations, where ties and unreadable dates show. Most cases sit in tables, with the text
 * streamed into the failure message to tell which entry broke.
 */
#include "app/ui/controls/ListSort.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/ui/kernel/WindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Builds the expected ticks from calendar fields, adding the milliseconds after the conversion
// just as the reader does. A date that can't be converted fails the calling test, so expected
// failures are written as a plain 0 instead.
plat::FileTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  plat::SystemTime st;
  st.wYear = static_cast<uint16_t>(y);
  st.wMonth = static_cast<uint16_t>(mo);
  st.wDay = static_cast<uint16_t>(d);
  st.wHour = static_cast<uint16_t>(h);
  st.wMinute = static_cast<uint16_t>(mi);
  st.wSecond = static_cast<uint16_t>(s);
  plat::FileTime out = 0;
  EXPECT_TRUE(plat::SystemTimeToFileTime(st, out));
  return out + ms * plat::kFileTimePerMs;
}

// The environment must be set up before the table, because a time without a date takes its day
// from the clock. The ".5" in "10:30:00.5" is expected as 5 milliseconds, not half a second: the
// field is a whole number.
TEST(ListSortTest, ParseListDateTimeReadsDatesTimesAndTheYearRules) {
  testkit::StationEnv env; // today is 2026-01-05 (UTC)
  struct Case {
    const char *text;
    plat::FileTime expected;
  } cases[] = {
      {"1/2/49 10:00:00.0", At(2049, 1, 2, 10)},
      {"1/2/50 10:00:00.0", At(1950, 1, 2, 10)},
      {"1/2/99", At(1999, 1, 2)},
      {"12/25/17", At(2017, 12, 25)},
      {"12/25/2017 13:45:10.250", At(2017, 12, 25, 13, 45, 10, 250)},
      {"12/25/100", 0}, // year 100 as it is: before file time begins
      {"12/25", At(2000, 12, 25)},
      {"12/25/0", At(2000, 12, 25)},
      {"10:30:00.5", At(2026, 1, 5, 10, 30, 0, 5)},
      {"10:30", At(2026, 1, 5, 10, 30)},
      {"10", 0},        // one number, no time
      {"", 0},          // no numbers
      {"N/A", 0},       // no numbers
      {"2/30/2017", 0}, // no such day
      {"1/2/2017 25:00", 0},
      {"1/2/2017 10:00:00.1000", 0},
      {"1/2/-5", 0},
      {"99999999999/1/1", 0}, // past the type: not read
  };
  for (const Case &c : cases)
    EXPECT_EQ(ParseListDateTime(c.text), c.expected) << c.text;
}

// Each text may match either pattern of its locale, so the table mixes short and long forms.
// "25.12.2017" is good under the German patterns and refused under the default ones, which shows
// that the locale decides.
TEST(ListSortTest, LocaleDatesReadWithTheShortAndTheLongPattern) {
  plat::LocaleFormats us;
  plat::LocaleFormats de;
  // Two-letter day and month runs read digits, while the long pattern has both a skipped day name
  // and a month name. "Montag" passes because any word will do there, but the month has to be
  // English.
  de.short_date = "dd.MM.yyyy";
  de.long_date = "dddd, d. MMMM yyyy";
  struct Case {
    const plat::LocaleFormats *locale;
    const char *text;
    bool ok;
    plat::FileTime expected;
  } cases[] = {
      {&us, "12/25/2017", true, At(2017, 12, 25)},
      {&us, "12/25/2017 1:05 PM", true, At(2017, 12, 25, 13, 5)},
      {&us, "12/25/17 09:30:15", true, At(2017, 12, 25, 9, 30, 15)},
      {&us, "Monday, December 25, 2017", true, At(2017, 12, 25)},
      {&us, "Mon, Dec 25, 2017", true, At(2017, 12, 25)},
      {&us, "25.12.2017", false, 0},
      {&us, "13/25/2017", false, 0},
      {&us, "12/25/2017 lunch", false, 0},
      {&de, "25.12.2017", true, At(2017, 12, 25)},
      {&de, "Montag, 25. December 2017", true, At(2017, 12, 25)},
      {&de, "", false, 0},
  };
  for (const Case &c : cases) {
    plat::FileTime t = 0;
    EXPECT_EQ(ParseLocaleDateTime(c.text, *c.locale, t), c.ok) << c.text;
    // The ticks are compared only after a successful read, as the result carries no meaning
    // otherwise.
    if (c.ok) {
      EXPECT_EQ(t, c.expected) << c.text;
    }
  }
}

// Three-way compares per type, equal values included, in ascending order.
TEST(ListSortTest, TypedComparisonsAreThreeWay) {
  testkit::StationEnv env;
  const plat::LocaleFormats us;
  struct Case {
    // The type is kept as a raw byte, as the compare takes it, and is cast to int in the messages
    // so that it prints as a number and not as a character.
    uint8_t type;
    const char *a;
    const char *b;
    int expected;
  } cases[] = {
      {kSortText, "abc", "abd", -1},
      {kSortText, "B", "a", -1},
      {kSortText, "same", "same", 0},
      {kSortTextNoCase, "B", "a", 1},
      {kSortTextNoCase, "ABC", "abc", 0},
      {kSortInteger, "(1,234)", "-5", -1},
      {kSortInteger, "1,000", "1000", 0},
      {kSortInteger, "9223372036854775807", "-9223372036854775808", 1}, // no subtraction overflow
      {kSortInteger, "12abc", "12", 0},
      {kSortInteger, "1.9", "1", 0},
      {kSortInteger, "", "0", 0},
      {kSortDecimal, "(1,234.5)", "-5", -1},
      {kSortDecimal, "1,000.25", "1000.25", 0},
      {kSortDecimal, "0.1", "0.2", -1},
      {kSortDecimal, "2.5", "2.25", 1},
      {kSortDateTime, "1/2/49 10:00:00.0", "1/2/50 10:00:00.0", 1},
      {kSortDateTime, "12/25/17", "12/25/2017", 0},
      {kSortDateTime, "none", "1/1/01", -1},
      {kSortNone, "b", "a", 0},
      {kSortLocaleDate, "12/25/2017", "1/1/2018", -1},
      {kSortLocaleDate, "12/25/2017", "Monday, December 25, 2017", 0},
      {kSortLocaleDate, "later", "1/1/2018", 0}, // either unreadable: equal
  };
  // Each pair runs in both directions, and descending must be the exact negative; a pair that
  // compares equal must stay 0 both ways.
  for (const Case &c : cases) {
    EXPECT_EQ(CompareListTexts(c.type, c.a, c.b, true, us), c.expected) << int(c.type) << " " << c.a << " " << c.b;
    EXPECT_EQ(CompareListTexts(c.type, c.a, c.b, false, us), -c.expected) << int(c.type) << " " << c.a;
  }
}

// Rows with equal keys keep their order in both directions; unreadable
// locale dates keep their places.
TEST(ListSortTest, SortsAreStable) {
  const plat::LocaleFormats us;
  // Rows 0 and 2 are both 2, and rows 1 and 3 are both 1, written differently so that only their
  // values tie. Ascending gives 1, 3, 0, 2, 4; descending gives 4, 0, 2, 1, 3, with each tied pair
  // still in its first order.
  const std::vector<std::string> decimals = {"2", "1.0", "2.00", "1", "3"};
  EXPECT_EQ(SortListRows(kSortDecimal, decimals, true, us), (std::vector<int>{1, 3, 0, 2, 4}));
  EXPECT_EQ(SortListRows(kSortDecimal, decimals, false, us), (std::vector<int>{4, 0, 2, 1, 3}));
  EXPECT_EQ(SortListRows(kSortNone, decimals, true, us), (std::vector<int>{0, 1, 2, 3, 4}));
  // Row 1 has no date and must stay in place 1, while rows 2, 3 and 0 fill the other places in
  // date order.
  const std::vector<std::string> dates = {"1/3/2020", "n/a", "1/1/2020", "1/2/2020"};
  EXPECT_EQ(SortListRows(kSortLocaleDate, dates, true, us), (std::vector<int>{2, 1, 3, 0}));
}

} // namespace
} // namespace qel
