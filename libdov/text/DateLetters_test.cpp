#include "libdov/text/DateLetters.h"

#include <gtest/gtest.h>

namespace dov {
namespace {

TEST(EncodeDateLetters, CodesYearMonthAndDay) {
  struct Case {
    int year, month, day;
    const char *code;
  } cases[] = {
      {2018, 1, 26, "S1Q"},
      {1990, 1, 1, "011"},
      {1999, 12, 31, "9CV"},
      {2000, 6, 15, "A6F"},
      {2026, 1, 1, "a11"},
      {26, 1, 1, "a11"},
      {2050, 0, 0, "y00"},
      // the alphabet's 'u' stands twice: two years share a letter
      {2042, 1, 1, "u11"},
      {2046, 1, 1, "u11"},
      {1985, 5, 5, ""},
      {2051, 1, 1, ""},
      {2020, 13, 1, ""},
      {2020, 1, 32, ""},
      {2020, -1, 1, ""},
      {2020, 1, -1, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(EncodeDateLetters(c.year, c.month, c.day), c.code) << c.year << "-" << c.month << "-" << c.day;
}

TEST(DecodeDateLetters, GivesYymmdd) {
  struct Case {
    const char *text;
    long date;
  } cases[] = {
      {"S1Q", 180126}, {"S1Q-ABC-12", 180126},
      {"011", 900101}, {"9CV", 991231},
      {"A6F", 615},    // the year 2000 is 00
      {"u11", 420101}, // 'u' reads back as 2042
      {"SDQ", 0},      // month 13
      {"S1W", 0},      // day 32
      {"S1", 0},       {"", 0},
      {nullptr, 0},    {"#1Q", 900126}, // characters outside the alphabet count as position 0
  };
  for (const Case &c : cases)
    EXPECT_EQ(DecodeDateLetters(c.text), c.date) << (c.text ? c.text : "(null)");
}

TEST(DateLetters, RoundTripThroughTheYears) {
  for (int year = 1990; year <= 2050; ++year) {
    if (year == 2046)
      continue; // shares 'u' with 2042
    std::string code = EncodeDateLetters(year, 7, 4);
    ASSERT_EQ(code.size(), 3u) << year;
    EXPECT_EQ(DecodeDateLetters(code.c_str()), (year % 100) * 10000 + 704) << year;
  }
}

} // namespace
} // namespace dov
