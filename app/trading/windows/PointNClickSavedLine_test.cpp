#include "app/trading/windows/PointNClickSavedLine.h"

#include <gtest/gtest.h>

#include <string>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

class PointNClickSavedLineTest : public ::testing::Test {
protected:
  static std::string Stored(const char *key) { return dov::GetIniString("PncSavedLineTest", key, "?"); }

  testkit::TempDir m_dir{true};
  PointNClickSavedLine m_line{"PncSavedLineTest"};
};

TEST_F(PointNClickSavedLineTest, ALineIsWrittenOnlyWhenItChanged) {
  m_line.Write("Window0", "1,2,3,4,IBM,");
  EXPECT_EQ(Stored("Window0"), "1,2,3,4,IBM,");
  // The same line again leaves the file as it stands (here changed behind
  // the window's back).
  dov::WriteIniString("PncSavedLineTest", "Window0", "other");
  m_line.Write("Window0", "1,2,3,4,IBM,");
  EXPECT_EQ(Stored("Window0"), "other");
  m_line.Write("Window0", "1,2,3,4,MSFT,");
  EXPECT_EQ(Stored("Window0"), "1,2,3,4,MSFT,");
  // No key: nothing is written.
  m_line.Write("", "5,6,7,8,IBM,");
  EXPECT_EQ(Stored(""), "?");
}

TEST_F(PointNClickSavedLineTest, ClosedByTheTraderTheLineIsEmptiedAndWrittenAgainAfter) {
  m_line.Write("Window3", "1,2,3,4,IBM,");
  m_line.Clear("Window3");
  EXPECT_EQ(Stored("Window3"), "");
  // The line written before the close is written again when asked.
  m_line.Write("Window3", "1,2,3,4,IBM,");
  EXPECT_EQ(Stored("Window3"), "1,2,3,4,IBM,");
}

} // namespace
} // namespace qel
