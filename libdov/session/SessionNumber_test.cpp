#include "libdov/session/SessionNumber.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using ::testing::HasSubstr;

TEST(SessionNumberTest, ReadsOnceWithinItsRange) {
  const std::string digits_5000(5000, '9');
  struct Case {
    const char *text;
    int32_t value;
    bool digits;
    bool out_of_range;
    size_t consumed;
  } cases[] = {
      {"0", 0, true, false, 1},
      {"42 rest", 42, true, false, 2},
      {"  7\n", 7, true, false, 3},
      {"+12", 12, true, false, 3},
      {"2147483647", 2147483647, true, false, 10},
      {"2147483648", 0, true, true, 10},
      {"4294967296", 0, true, true, 10},
      {"-1", 0, true, true, 2},
      {"-2147483648", 0, true, true, 11},
      {"abc", 0, false, false, 0},
      {"", 0, false, false, 0},
      {"- 5", 0, false, false, 0},
      {digits_5000.c_str(), 0, true, true, 5000},
  };
  for (const Case &c : cases) {
    const SessionNumberRead read = ReadSessionNumber(c.text);
    EXPECT_EQ(read.value, c.value) << c.text;
    EXPECT_EQ(read.digits, c.digits) << c.text;
    EXPECT_EQ(read.out_of_range, c.out_of_range) << c.text;
    EXPECT_EQ(static_cast<size_t>(read.end - c.text), c.consumed) << c.text;
    // The same text as a view reads the same.
    const SessionNumberRead view = ReadSessionNumber(std::string_view(c.text));
    EXPECT_EQ(view.value, read.value) << c.text;
    EXPECT_EQ(view.digits, read.digits) << c.text;
    EXPECT_EQ(view.out_of_range, read.out_of_range) << c.text;
    EXPECT_EQ(view.end, read.end) << c.text;
  }
  // A view stops at its end, not at the text's.
  struct Cut {
    std::string_view text;
    int32_t value;
    bool digits;
    size_t consumed;
  } cuts[] = {
      {std::string_view("12345", 3), 123, true, 3},
      {std::string_view("  +", 2), 0, false, 0},
      {std::string_view("-7", 1), 0, false, 0},
      {std::string_view("9", 0), 0, false, 0},
      {std::string_view("4\0"
                        "2",
                        3),
       4, true, 1},
      {std::string_view(" \t\r8x", 4), 8, true, 4},
  };
  for (const Cut &c : cuts) {
    const SessionNumberRead read = ReadSessionNumber(c.text);
    EXPECT_EQ(read.value, c.value) << c.text;
    EXPECT_EQ(read.digits, c.digits) << c.text;
    EXPECT_FALSE(read.out_of_range) << c.text;
    EXPECT_EQ(static_cast<size_t>(read.end - c.text.data()), c.consumed) << c.text;
  }
  EXPECT_TRUE(ReadSessionNumber(std::string_view("-1")).out_of_range);
  // A field with a range of its own.
  EXPECT_EQ(ReadSessionNumber("-2147483648", INT32_MIN).value, INT32_MIN);
  EXPECT_TRUE(ReadSessionNumber("100", 0, 99).out_of_range);
}

TEST(SessionNumberTest, RefusalsAreLoggedWithThePeer) {
  testkit::StationEnv env;
  SetBugOutTraceLevel(1);
  CreateBugFileIfMissing();
  EXPECT_EQ(SessionNumber("2147483648", "SYNC", "RTR1"), 0);
  EXPECT_EQ(SessionNumber("17", "SYNC", "RTR1"), 17);
  EXPECT_THAT(testkit::ReadAll(GetBugFilePath()),
              HasSubstr("Session number out of range: SYNC '2147483648' from 'RTR1' read as 0"));
}

TEST(SessionNumberTest, NextNumberStopsAtTheLimit) {
  EXPECT_EQ(NextSessionNumber(0), 1);
  EXPECT_EQ(NextSessionNumber(2147483646), 2147483647);
  EXPECT_EQ(NextSessionNumber(2147483647), 0);
  EXPECT_EQ(NextSessionNumber(-5), 0);
}

} // namespace
} // namespace dov
