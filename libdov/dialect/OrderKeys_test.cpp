/*
 * Checks the order keys, date codes, times of day and locate codes. The first test crosses lists
 * of dates, branches and sequences and compares FormatOrderKey with KeyMadeWhole, a plainer second
 * way to build the same key; the others compare with fixed texts or with codes made from related
 * input. A change to the rules of the key has to be made in KeyMadeWhole as well, or the first
 * test fails.
 */
#include "libdov/dialect/OrderKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Clock.h"

namespace dov {
namespace {

// The key as it was made before the key was written in place: the whole text
// in a scratch buffer, then cut to 35 characters.
std::string KeyMadeWhole(long date, const char *branch, long sequence) {
  // Spelled out here and not taken from kOrderKeyDateAlphabet, so a change to that table shows up
  // as a mismatch.
  constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
  auto code_at = [&](long position) {
    return position >= 0 && position < static_cast<long>(sizeof kAlphabet - 1) ? kAlphabet[position] : '0';
  };
  long year = date / 10000;
  if (year < 50)
    year += 2000;
  if (year < 100)
    year += 1900;
  long position = year - 1990;
  if (position < 0 || position > 60)
    position = -1;
  // Date code, dash, branch, dash and digits at their longest; strnlen stops at 35 so that a
  // longer branch cannot overrun it.
  char key[3 + 1 + 35 + 1 + 24];
  size_t n = 0;
  key[n++] = code_at(position);
  key[n++] = code_at(date % 10000 / 100);
  key[n++] = code_at(date % 100);
  key[n++] = '-';
  const size_t branch_length = branch ? strnlen(branch, 35) : 0;
  if (branch_length > 0)
    std::memcpy(key + n, branch, branch_length);
  n += branch_length;
  key[n++] = '-';
  if (sequence >= 1) {
    n = static_cast<size_t>(std::to_chars(key + n, key + sizeof key, sequence).ptr - key);
  } else {
    std::memcpy(key + n, "!SEQ!", 5);
    n += 5;
  }
  return std::string(key, std::min<size_t>(n, 35));
}

TEST(OrderKeys, KeysWrittenInPlaceAreTheKeysMadeWhole) {
  // Neighbours on either side of each turn: 491231 and 500101 for the century, 19891231 and
  // 19900101 for the first year, 20501231 and 20510101 for the last.
  const long dates[] = {LONG_MIN, -20240115, -1,       0,        101,      240115,   249999,
                        491231,   500101,    891231,   991231,   19891231, 19900101, 20240115,
                        20420101, 20501231,  20510101, 99999999, LONG_MAX};
  std::vector<std::string> branches = {"", "A", "ABC", "ABCDEFG", "A-B", "-", "\xC3\xA9t\xC3\xA9"};
  // With 4 characters before it, a branch of 30 leaves room for the second dash alone, and one of
  // 31 fills the key.
  for (size_t length : {28u, 29u, 30u, 31u, 32u, 34u, 35u, 36u, 40u})
    branches.push_back(std::string(length, 'B'));
  // 9, 10, 99 and 100 sit where the digit loop changes between a single digit, a pair and a
  // further division.
  const long sequences[] = {LONG_MIN, -5, 0, 1, 9, 10, 99, 100, 12345, 999999, INT32_MAX, 10000000000L, LONG_MAX};
  OrderKeyBuffer buffer;
  for (long date : dates) {
    for (long sequence : sequences) {
      // A std::string cannot hold a null branch, so null is checked apart from the list; its key
      // equals that of an empty branch.
      const std::string expected_without = KeyMadeWhole(date, nullptr, sequence);
      EXPECT_EQ(FormatOrderKey(date, nullptr, sequence, buffer), expected_without) << date << " " << sequence;
      for (const std::string &branch : branches) {
        const std::string expected = KeyMadeWhole(date, branch.c_str(), sequence);
        EXPECT_EQ(FormatOrderKey(date, branch.c_str(), sequence, buffer), expected)
            << date << " " << branch << " " << sequence;
        EXPECT_EQ(FormatOrderKey(date, branch.c_str(), sequence), expected);
      }
    }
  }
}

TEST(OrderKeys, KeysOfDatesBranchesAndSequences) {
  struct Case {
    long date;
    const char *branch;
    long sequence;
    const char *key;
  } cases[] = {
      {240115, "ABC", 0, "Y1F-ABC-!SEQ!"}, {240115, "ABC", 12, "Y1F-ABC-12"}, {20240115, "ABC", 12, "Y1F-ABC-12"},
      {20510101, "ABC", 1, "011-ABC-1"},   {990101, "X", 1, "911-X-1"},       {20420101, "AB", 1, "q11-AB-1"},
      {249999, "AB", 1, "Y00-AB-1"}, // month and day past the alphabet
      {240115, nullptr, -5, "Y1F--!SEQ!"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatOrderKey(c.date, c.branch, c.sequence), c.key) << c.date;
  std::string long_branch(40, 'B');
  EXPECT_EQ(FormatOrderKey(240115, long_branch.c_str(), 1).size(), 35u);
}

TEST(OrderKeys, DateCodesKeepTheYearInRange) {
  // 2051 is held at 2050, position 60, hence 'y'; the order key of the same date starts with '0'.
  EXPECT_EQ(FormatDateCode(20510101), "y11");
  EXPECT_EQ(FormatDateCode(19800101), "011");
  EXPECT_EQ(FormatDateCode(240115), "Y1F");
}

TEST(OrderKeys, TimesOfDay) {
  EXPECT_EQ(FormatTimeOfDay(93005), "09:30:05");
  EXPECT_EQ(FormatTimeOfDay(93005123), "09:30:05.123");
  EXPECT_EQ(FormatTimeOfDay(0), "00:00:00");
}

TEST(OrderKeys, BranchSequenceKeys) {
  EXPECT_EQ(FormatBranchSequenceKey("ABC", 12), "ABC-12");
  ZovevReport report;
  report.branch = "XYZ";
  report.sequence = 7;
  EXPECT_EQ(FormatReportBranchSequenceKey(report), "XYZ-7");
}

TEST(OrderKeys, LocateCodeIsStableAndCaseBlind) {
  char alphabet[36];
  InitOrderKeyAlphabet(alphabet);
  EXPECT_EQ(std::string(alphabet, 36), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  std::string code = MakeOrderKeyCode(alphabet, 260105, "ibm", "acc1");
  ASSERT_EQ(code.size(), 4u);
  for (char c : code)
    EXPECT_NE(std::string(alphabet, 36).find(c), std::string::npos);
  EXPECT_EQ(code, MakeOrderKeyCode(alphabet, 260105, "IBM", "ACC1"));
  EXPECT_NE(code, MakeOrderKeyCode(alphabet, 260106, "IBM", "ACC1"));
  EXPECT_EQ(MakeOrderKeyCode(alphabet, 260105, "", ""), "");

  plat::FakeClock clock; // 2026-01-05 in New York
  plat::ScopedClock scoped(clock);
  // This equals the code made for 260105 only while the clock stands at that New York day.
  EXPECT_EQ(MakeTodayOrderKey(alphabet, "IBM", "ACC1"), code);
}

} // namespace
} // namespace dov
