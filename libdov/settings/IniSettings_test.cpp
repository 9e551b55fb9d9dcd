/*
 * Exercises the settings functions against a real file in the working folder, through the
 * fixture's environment. Writes go through one call and come back through another, and some tests
 * also read the raw file to see what was stored. GoogleTest builds a new fixture for each test, so
 * every test writes the values it depends on itself.
 */
#include "libdov/settings/IniSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/File.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using testkit::ReadAll;

class IniSettingsTest : public ::testing::Test {
protected:
  testkit::StationEnv m_env;
};

TEST_F(IniSettingsTest, FileNamesDeriveFromTheProgramName) {
  const std::string folder = plat::GetCurrentDirectory();
  EXPECT_EQ(GetExeBaseName(), "qel");
  EXPECT_EQ(GetIniPath(), folder + "/qel.INI");
  EXPECT_EQ(GetIniFileName(), "qel.INI");
  EXPECT_EQ(GetLayoutIniPath(), folder + "/qel_LAYOUT.INI");
  EXPECT_EQ(GetBugFilePath(), folder + "/qel.BUG");
  EXPECT_EQ(GetPriorBugFileName(3), "qel.BU3");
  EXPECT_EQ(GetPriorBugFilePath(9), folder + "/qel.BU9");
  EXPECT_EQ(GetDiagnosticsFilePath(), folder + "/qel.Diagnostics");

  // Replaces the program name until the end of the test; just the last extension is dropped, so
  // the inner dot of "Qel.Station" stays.
  plat::ScopedModuleFileName program(m_env.File("Qel.Station.exe"));
  EXPECT_EQ(GetExeBaseName(), "Qel.Station");
}

TEST_F(IniSettingsTest, ValuesRoundTripWithDefaultsForWhatIsAbsent) {
  EXPECT_EQ(GetIniInt("Debug", "DebugAppEx", 3), 3);
  EXPECT_EQ(GetIniString("Rir", "Branch", "none"), "none");
  EXPECT_TRUE(WriteIniInt("Debug", "DebugAppEx", -5));
  // Section and key names match without regard to case.
  EXPECT_EQ(GetIniInt("debug", "debugappex", 3), -5);
  EXPECT_THAT(ReadAll(GetIniPath()), testing::HasSubstr("DebugAppEx=-5"));
  EXPECT_TRUE(WriteIniString("Rir", "Branch", "BR1"));
  EXPECT_EQ(GetIniString("RIR", "BRANCH", ""), "BR1");
}

// A longer value is cut, not refused: 4000 characters written read back as 3071.
TEST_F(IniSettingsTest, LongValuesComeBackWholeUpTo3071Characters) {
  struct Case {
    size_t written;
    size_t read;
  } cases[] = {{510, 510}, {511, 511}, {512, 512}, {600, 600}, {3071, 3071}, {4000, 3071}};
  for (const auto &c : cases) {
    const std::string value(c.written, 'v');
    ASSERT_TRUE(WriteIniString("Long", "Value", value));
    EXPECT_EQ(GetIniString("Long", "Value", "").size(), c.read) << c.written;
  }
}

TEST_F(IniSettingsTest, WholeReadsKeepTheRulesWithoutTheLimit) {
  EXPECT_EQ(GetIniStringWhole("Long", "Absent", "dflt"), "dflt");
  ASSERT_TRUE(WriteIniString("Long", "Empty", ""));
  // A key that is present but empty gives "", not the default.
  EXPECT_EQ(GetIniStringWhole("Long", "Empty", "dflt"), "");
  for (size_t length : {size_t{511}, size_t{3071}, size_t{3072}, size_t{6143}, size_t{6144}, size_t{50000}}) {
    std::string value(length, 'v');
    // The different last character makes a lost or altered end show up in the comparison.
    value.back() = '|';
    ASSERT_TRUE(WriteIniString("Long", "Value", value));
    EXPECT_EQ(GetIniStringWhole("LONG", "value", ""), value) << length;
    EXPECT_EQ(GetIniString("Long", "Value", "").size(), std::min<size_t>(length, 3071)) << length;
  }
}

// Line ends in a key are dropped, while a value containing them is refused and the file stays byte
// for byte as it was.
TEST_F(IniSettingsTest, LineEndsNeverMakeANewKey) {
  EXPECT_TRUE(WriteIniString("Sec", "Ke\r\ny", "1"));
  EXPECT_EQ(GetIniString("Sec", "Key", ""), "1");

  const std::string before = ReadAll(GetIniPath());
  EXPECT_FALSE(WriteIniString("Sec", "Name", "x\r\nInjected=1"));
  EXPECT_EQ(ReadAll(GetIniPath()), before);
  EXPECT_EQ(GetIniString("Sec", "Injected", "absent"), "absent");
}

TEST_F(IniSettingsTest, ChangingTheWorkingFolderMovesTheSettingsFile) {
  ASSERT_TRUE(WriteIniString("Sec", "Where", "first"));
  const std::string other = m_env.File("other");
  std::filesystem::create_directory(other);
  const std::string before = plat::GetCurrentDirectory();
  ASSERT_TRUE(plat::SetCurrentDirectory(other));
  // The path follows the working folder at the time of each call, so the value written before the
  // move is not found here.
  EXPECT_EQ(GetIniString("Sec", "Where", "default"), "default");
  EXPECT_TRUE(WriteIniString("Sec", "Where", "second"));
  ASSERT_TRUE(plat::SetCurrentDirectory(before));
  EXPECT_EQ(GetIniString("Sec", "Where", ""), "first");
}

} // namespace
} // namespace dov
