/*
 * Checks the trace log end to end: the fixture's tests log lines, then read the log file back or
 * look at the lines the debugger would have received. The fixture sets a fixed clock time and
 * trace level 3 and makes sure that a log file exists. The first line logged therefore opens the
 * log, which normally moves that file to generation 1 and puts twelve header lines before the
 * text.
 */
#include "libdov/log/BugOut.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string_view>

#include "libdov/log/ProgramFiles.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"
#include "tests/testkit/StationEnv.h"

namespace {

using ::testing::HasSubstr;
using testkit::ReadAll;

// Splits at the pair of carriage return and line feed alone, so a stray single one would stay
// visible inside a line. A last piece without a line end counts as a line.
std::vector<std::string> FileLines(const std::string &path) {
  std::vector<std::string> lines;
  std::string all = ReadAll(path);
  size_t pos = 0;
  while (pos < all.size()) {
    size_t end = all.find("\r\n", pos);
    if (end == std::string::npos)
      end = all.size();
    lines.push_back(all.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

class BugOutTest : public ::testing::Test {
protected:
  void SetUp() override {
    dov::CreateBugFileIfMissing();
    // The lowest trace level that also yields debugger copies while the debugger level is unset.
    dov::SetBugOutTraceLevel(3);
    plat::SystemTime st;
    st.wYear = 2026;
    st.wMonth = 3;
    st.wDay = 2;
    st.wHour = 9;
    st.wMinute = 5;
    st.wSecond = 7;
    st.wMilliseconds = 42;
    m_env.clock.SetUtc(st);
  }
  std::string LastLine() {
    auto lines = FileLines(dov::GetBugFilePath());
    return lines.empty() ? "" : lines.back();
  }
  testkit::StationEnv m_env;
};

TEST_F(BugOutTest, LineCarriesThreadTimeAndErrorMarks) {
  struct Case {
    int level;
    const char *marks;
  } cases[] = {{0, "*!*Error*!*"}, {1, "*!*Error*!*"}, {2, "*!*"}, {3, ""}};
  for (const auto &c : cases) {
    BugOutLog(c.level, "SRC", 10, "hello %d", 7);
    const std::string line = LastLine();
    EXPECT_TRUE(std::regex_search(line, std::regex(R"(^\[0x[0-9A-F]{4,}\] 09:05:07\.042 )"))) << line;
    EXPECT_EQ(line.substr(line.find("042 ") + 4), std::string(c.marks) + "hello 7");
  }
  EXPECT_THAT(ReadAll(dov::GetBugFilePath()), HasSubstr("hello 7\r\n"));
}

TEST_F(BugOutTest, LevelAboveTraceLevelWritesNothing) {
  BugOutLog(3, "SRC", 1, "first");
  const std::string before = ReadAll(dov::GetBugFilePath());
  BugOutLog(4, "SRC", 1, "too detailed");
  EXPECT_EQ(ReadAll(dov::GetBugFilePath()), before);
}

TEST_F(BugOutTest, ControlCharactersAreMappedAndTrailingJunkRemoved) {
  // The blanks and line feeds at the end go before the mapping, so no '^' is left there.
  BugOutLog(3, "SRC", 1, "a\nb\tc\rd  \n\n");
  EXPECT_THAT(LastLine(), testing::EndsWith("a^b c`d"));
  BugOutLog(3, "SRC", 1, "%s", "100%d literally\n");
  EXPECT_THAT(LastLine(), testing::EndsWith("100%d literally"));
  // The two bytes of the accented letter become two blanks, which with the real one make three.
  BugOutLog(3, "SRC", 1, "caf\xC3\xA9 ok");
  EXPECT_THAT(LastLine(), testing::EndsWith("caf   ok"));
}

TEST_F(BugOutTest, LongLinesAreCutTo1020Characters) {
  const std::string big(5000, 'x');
  // Takes the copy path of a bare "%s"; the next call has more in its format and goes through
  // vsnprintf.
  BugOutLog(3, "SRC", 1, "%s", big.c_str());
  EXPECT_EQ(LastLine().size(), 1020u);
  BugOutLog(3, "SRC", 1, "%s and more", big.c_str());
  EXPECT_EQ(LastLine().size(), 1020u);
}

TEST_F(BugOutTest, OpeningRotatesNineGenerationsAndWritesAHeader) {
  testkit::WriteAll(dov::GetBugFilePath(), "current\r\n");
  for (int n = 1; n <= 9; ++n)
    testkit::WriteAll(dov::GetPriorBugFilePath(n), "gen" + std::to_string(n));
  plat::VersionInfo v;
  v.product_name = "QEL";
  v.file_version = "4, 2, 0, 17";
  plat::SetVersionInfo(v);

  BugOutLog(2, "SRC", 1, "after rotation");

  EXPECT_EQ(ReadAll(dov::GetPriorBugFilePath(1)), "current\r\n");
  // The text gen9 is gone: generation 2 now holds gen1 and generation 9 holds gen8.
  for (int n = 2; n <= 9; ++n)
    EXPECT_EQ(ReadAll(dov::GetPriorBugFilePath(n)), "gen" + std::to_string(n - 1));
  auto lines = FileLines(dov::GetBugFilePath());
  // Twelve header lines and the logged one; the assert keeps the indexes below in range.
  ASSERT_GE(lines.size(), 13u);
  EXPECT_EQ(lines[0], std::string(91, '~'));
  EXPECT_EQ(lines[1], "~~~~~~~~~~~~~~~~  ExeName:  QEL");
  EXPECT_EQ(lines[2], "~~~~~~~~~~~~  ProductName:  QEL");
  EXPECT_EQ(lines[4], "~~~~~~~~~~~~  FileVersion:  4.2.0.17");
  EXPECT_EQ(lines[7], "~~~~~~~~~~  Computer User:  trader");
  EXPECT_EQ(lines[8], "~~~~~~~~~~  Computer Name:  TESTPC");
  EXPECT_EQ(lines[10], "~~~~~~~~~~~~~~  QEL Platform:  x64");
  EXPECT_EQ(lines[11], std::string(91, '~'));
  EXPECT_THAT(lines[12], testing::EndsWith("after rotation"));
  EXPECT_EQ(dov::GetCurrentBugLogName(), dov::GetBugFilePath());
  plat::SetVersionInfo({});
}

TEST_F(BugOutTest, SecondInstanceWritesANumberedLogAndRotatesNothing) {
  testkit::WriteAll(dov::GetBugFilePath(), "first instance\r\n");
  // The first instance holds its log, sharing reads only.
  plat::FileHandle held = plat::CreateFile(dov::GetBugFilePath(), plat::kGenericRead | plat::kGenericWrite,
                                           plat::kShareRead, plat::kOpenExisting);
  ASSERT_TRUE(held.Valid());
  // Number 2 exists already, so the creation must fail there and go on to 3.
  testkit::WriteAll(m_env.File("qel(2).BUG"), "taken");

  BugOutLog(2, "SRC", 1, "from the second instance");

  EXPECT_THAT(ReadAll(m_env.File("qel(3).BUG")), HasSubstr("from the second instance"));
  EXPECT_EQ(ReadAll(m_env.File("qel(2).BUG")), "taken");
  EXPECT_EQ(ReadAll(dov::GetBugFilePath()), "first instance\r\n");
  EXPECT_FALSE(plat::FileExists(dov::GetPriorBugFilePath(1)));
  EXPECT_EQ(dov::GetCurrentBugLogName(), "");
}

TEST_F(BugOutTest, WithoutALogFileOnlyDetailLevelsReachTheDebugger) {
  plat::DeleteFile(dov::GetBugFilePath());
  dov::SetBugOutTraceLevel(2);
  // Even an error is dropped: with no file and trace level 2, BugOutWriteLog returns before the
  // debugger copy.
  BugOutLog(1, "SRC", 1, "lost");
  EXPECT_TRUE(m_env.debug_lines.empty());
  EXPECT_FALSE(dov::IsBugLogOpen());

  dov::ScopedBugOut::Restart();
  dov::SetBugOutTraceLevel(3);
  BugOutLog(3, "SRC", 12, "seen");
  ASSERT_FALSE(m_env.debug_lines.empty());
  EXPECT_THAT(m_env.debug_lines.back(), testing::StartsWith("SRC(12): [0x"));
  EXPECT_THAT(m_env.debug_lines.back(), testing::EndsWith("seen\n"));
}

TEST_F(BugOutTest, DebuggerCopyIsLimitedTo400LinesIn8Seconds) {
  BugOutLog(3, "SRC", 1, "open"); // opens the log and writes the header
  m_env.debug_lines.clear();
  for (int i = 0; i < 500; ++i)
    BugOutLog(3, "SRC", 1, "line %d", i);
  // The limit is 400 and the clock is not advanced in the loop, so 1 + 399 lines pass and 101 of
  // the 500 are skipped.
  EXPECT_EQ(m_env.debug_lines.size(), 399u);                      // the opening line took one slot
  EXPECT_EQ(FileLines(dov::GetBugFilePath()).size(), 12u + 501u); // the file gets every line

  // Eight seconds is the least that frees the full window: the slot of the opening second is
  // reused by the second eight later and cleared then.
  m_env.clock.AdvanceMs(8000);
  m_env.debug_lines.clear();
  BugOutLog(3, "SRC", 1, "after the window");
  ASSERT_EQ(m_env.debug_lines.size(), 2u);
  EXPECT_EQ(m_env.debug_lines[0], "###!### skipped output of 101 lines ##!## ########\r\n");
  EXPECT_THAT(m_env.debug_lines[1], testing::EndsWith("after the window\n"));
}

TEST_F(BugOutTest, DebuggerPrefixIsPaddedToTheWidestSeen) {
  BugOutLog(3, "LONGSOURCE", 100, "a");
  BugOutLog(3, "S", 1, "b");
  ASSERT_GE(m_env.debug_lines.size(), 2u);
  // "LONGSOURCE(100): " has 17 characters and "S(1): " has 6, hence 11 blanks of padding.
  EXPECT_THAT(m_env.debug_lines.back(), testing::StartsWith("S(1): " + std::string(11, ' ') + "[0x"));
}

TEST_F(BugOutTest, ClosingForUploadReopensWithRotationOnTheNextLine) {
  BugOutLog(2, "SRC", 1, "before");
  dov::CloseBugLogForUpload();
  EXPECT_FALSE(dov::IsBugLogOpen());
  // This line finds the open pending and rotates, so the earlier line has moved to generation 1.
  BugOutLog(2, "SRC", 1, "after");
  EXPECT_THAT(ReadAll(dov::GetPriorBugFilePath(1)), HasSubstr("before"));
  EXPECT_THAT(ReadAll(dov::GetBugFilePath()), HasSubstr("after"));
}

TEST(ExceptionCodeName, NamesKnownCodesAndHexForOthers) {
  EXPECT_EQ(GetExceptionCodeName(0xC0000005), "ACCESS_VIOLATION");
  EXPECT_EQ(GetExceptionCodeName(0xC0000094), "INT_DIVIDE_BY_ZERO");
  EXPECT_EQ(GetExceptionCodeName(0x80000003), "BREAKPOINT");
  // A code without a name comes back as its hex text.
  EXPECT_EQ(GetExceptionCodeName(0x1234), "0x1234");
}

} // namespace
