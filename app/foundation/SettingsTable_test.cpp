#include "app/foundation/SettingsTable.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

constexpr NumberSettingRow kBounded{.section = "Test",
                                    .key = "Period",
                                    .type = SettingType::kInt,
                                    .defaultText = "30",
                                    .back = WriteBack::kValue,
                                    .target = &NumberSetting::value,
                                    .min = 1,
                                    .max = 600};
constexpr TextSettingRow kList{.section = "Test",
                               .key = "List",
                               .type = SettingType::kText,
                               .defaultText = "A|B",
                               .back = WriteBack::kNone,
                               .target = &TextSetting::value};

class SettingsTableTest : public ::testing::Test {
protected:
  testkit::TempDir m_dir{true};
};

// A value outside the bounds, or no number, is refused: the default is
// used and the file keeps what the user wrote; a missing key takes the
// default and is written back.
TEST_F(SettingsTableTest, ABoundedNumberOutsideItsBoundsIsRefusedNotClamped) {
  struct Case {
    const char *file; // nullptr: no key
    int32_t value;
    const char *fileAfter;
  };
  for (const Case &c : {Case{nullptr, 30, "30"}, Case{"1", 1, "1"}, Case{"600", 600, "600"}, Case{"0", 30, "0"},
                        Case{"601", 30, "601"}, Case{"-4", 30, "-4"}, Case{"99999999999", 30, "99999999999"},
                        Case{"soon", 30, "soon"}, Case{" 45 ", 45, "45"}}) {
    SCOPED_TRACE(c.file ? c.file : "(none)");
    if (c.file)
      dov::WriteIniString("Test", "Period", c.file);
    else
      EraseSetting(TextSettingRow{.section = "Test", .key = "Period"});
    EXPECT_EQ(ReadSetting(kBounded), c.value);
    EXPECT_EQ(dov::GetIniString("Test", "Period", ""), c.fileAfter);
  }
}

TEST_F(SettingsTableTest, ARowOfOneValueReadsAndWritesItsKeyOrTheKeyNamedAtRunTime) {
  EXPECT_EQ(ReadSetting(kList), "A|B");
  EXPECT_EQ(dov::GetIniString("Test", "List", "none"), "none"); // no write-back
  EXPECT_TRUE(WriteSetting(kList, "C|"));
  EXPECT_EQ(ReadSetting(kList), "C|");

  EXPECT_TRUE(WriteSetting(kList, "Slot2", "two"));
  EXPECT_EQ(ReadSetting(kList, "Slot2"), "two");
  EXPECT_EQ(ReadSetting(kList, "Slot3"), "A|B");

  // A number named at run time with its own default, still bounded.
  EXPECT_EQ(ReadSetting(kBounded, "ROUTE1", 120), 120);
  dov::WriteIniInt("Test", "ROUTE1", 700);
  EXPECT_EQ(ReadSetting(kBounded, "ROUTE1", 120), 120);
  dov::WriteIniInt("Test", "ROUTE1", 60);
  EXPECT_EQ(ReadSetting(kBounded, "ROUTE1", 120), 60);

  EraseSetting(kList);
  EXPECT_EQ(dov::GetIniString("Test", "List", "gone"), "gone");
}

// A missing key is the default (written back); a refused one is no value,
// and the file keeps it.
TEST_F(SettingsTableTest, ACheckedReadTellsARefusedValueFromAMissingOne) {
  EXPECT_EQ(ReadCheckedSetting(kBounded), 30);
  EXPECT_EQ(dov::GetIniString("Test", "Period", ""), "30");
  dov::WriteIniString("Test", "Period", "45");
  EXPECT_EQ(ReadCheckedSetting(kBounded), 45);
  for (const char *text : {"soon", "0", "12abc"}) {
    dov::WriteIniString("Test", "Period", text);
    EXPECT_EQ(ReadCheckedSetting(kBounded), std::nullopt) << text;
    EXPECT_EQ(dov::GetIniString("Test", "Period", ""), text);
  }
}

} // namespace

} // namespace qel
