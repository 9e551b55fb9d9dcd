/*
 * Checks the program helpers with a temporary settings file, a replaced version record and a
 * hand-driven message loop. The version record and the loop are process-wide, so the tests that
 * replace them put things back before they end.
 */
#include "app/foundation/ProgramUtil.h"

#include <gtest/gtest.h>

#include "platform/core/Process.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

class ReadIniSectionTest : public ::testing::Test {
protected:
  testkit::TempDir m_dir{true};
  // Needs m_dir constructed first, hence the member order. The program path "qel" makes "qel.INI"
  // in the same directory the settings file under test.
  plat::ScopedModuleFileName m_program{m_dir.File("qel")};
};

TEST_F(ReadIniSectionTest, ReadsEveryLineAndReplacesMapValues) {
  testkit::WriteAll(m_dir.File("qel.INI"), "[Other]\r\nA=9\r\n[Sec]\r\nA=1\r\nB=\r\nC=x=y\r\n");
  // "A" must be overwritten and "Z" must survive, showing that reading merges into the map.
  std::map<std::string, std::string> values = {{"A", "old"}, {"Z", "kept"}};
  EXPECT_EQ(ReadIniSection("Sec", values), 3);
  EXPECT_EQ(values, (std::map<std::string, std::string>{{"A", "1"}, {"B", ""}, {"C", "x=y"}, {"Z", "kept"}}));
}

TEST_F(ReadIniSectionTest, MissingSectionOrFileReadsNothing) {
  std::map<std::string, std::string> values;
  EXPECT_EQ(ReadIniSection("Sec", values), 0); // no file yet
  testkit::WriteAll(m_dir.File("qel.INI"), "[Other]\r\nA=9\r\n");
  EXPECT_EQ(ReadIniSection("Sec", values), 0);
  EXPECT_TRUE(values.empty());
}

TEST(FileVersionTextTest, CompactsTheVersionOrSaysUnavailable) {
  const plat::VersionInfo saved = plat::GetVersionInfo();
  plat::VersionInfo info = saved;
  info.file_version = "10, 7, 3, 0";
  plat::SetVersionInfo(info);
  EXPECT_EQ(GetFileVersionText(), "10.7.3.0");
  info.file_version = "";
  plat::SetVersionInfo(info);
  EXPECT_EQ(GetFileVersionText(), "Unavailable");
  plat::SetVersionInfo(saved);
}

TEST(GreatestCommonDivisorTest, Euclid) {
  struct Case {
    uint64_t a, b, gcd;
  } cases[] = {{12, 18, 6}, {18, 12, 6}, {0, 5, 5}, {5, 0, 5}, {0, 0, 0}, {7, 13, 1}, {100, 100, 100}};
  for (const auto &c : cases)
    EXPECT_EQ(GreatestCommonDivisor(c.a, c.b), c.gcd) << c.a << "," << c.b;
}

TEST(PumpMessagesTest, DispatchesAtMostFiftyPerCall) {
  EXPECT_FALSE(PumpMessages()); // no loop
  plat::ManualLoop loop;
  plat::SetLoop(&loop);
  int delivered = 0;
  const plat::WindowId window = loop.CreateWindow([&](plat::WindowId, uint32_t, plat::WParam, plat::LParam) {
    ++delivered;
    return plat::LResult{0};
  });
  // Sixty messages exceed the limit of 50, so the first call leaves 10, the second delivers those,
  // and the third finds nothing and returns false.
  for (int i = 0; i < 60; ++i)
    loop.PostMessage(window, plat::kWmUser, 0, 0);

  EXPECT_TRUE(PumpMessages());
  EXPECT_EQ(delivered, 50);
  EXPECT_EQ(loop.PendingCount(), 10u);
  EXPECT_TRUE(PumpMessages());
  EXPECT_EQ(delivered, 60);
  EXPECT_FALSE(PumpMessages());
  // The loop is a local object, so it is unregistered before it goes out of scope.
  plat::SetLoop(nullptr);
}

} // namespace

} // namespace qel
