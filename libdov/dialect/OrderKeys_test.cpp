#include "libdov/dialect/OrderKeys.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"

namespace dov {
namespace {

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
  EXPECT_EQ(MakeTodayOrderKey(alphabet, "IBM", "ACC1"), code);
}

} // namespace
} // namespace dov
