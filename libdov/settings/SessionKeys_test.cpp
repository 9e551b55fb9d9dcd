/*
 * Checks how key word texts are parsed, that the rotation tables are well formed, and how settings
 * and defaults combine. The parser and table tests need no environment; the fixture tests write to
 * section "Security" and call the getters again after each write.
 */
#include "libdov/settings/SessionKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

TEST(SessionKeysTest, KeyWordTextsParseOnlyWhenWhole) {
  struct Case {
    const char *text;
    bool ok;
    uint32_t value;
  } cases[] = {
      {"0", true, 0},
      {"4294967295", true, 0xFFFFFFFFu},
      {"4294967296", false, 0},
      {"0x6A09E667", true, 0x6A09E667u},
      {"0XffffFFFF", true, 0xFFFFFFFFu},
      {"0x100000000", false, 0},
      {"0x", false, 0},
      {"", false, 0},
      {"-1", false, 0},
      {" 12", false, 0},
      {"12 ", false, 0},
      {"0x12g", false, 0},
      {"12a", false, 0},
  };
  // The value is compared just for accepted texts; for the others the return value alone counts.
  for (const auto &c : cases) {
    uint32_t value = 7;
    EXPECT_EQ(ParseKeyWord(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(SessionKeysTest, RotationBytesArePermutations) {
  for (const auto &perm : {kCipherRotationBytesId1, kCipherRotationBytesId2, kCipherRotationBytesId3}) {
    // Eight distinct values whose largest is below 8 must be 0 to 7, each once. A repeated entry
    // would shrink the set to seven.
    std::set<uint8_t> seen(perm.begin(), perm.end());
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_LT(*seen.rbegin(), 8);
  }
}

class SessionKeySettingsTest : public ::testing::Test {
protected:
  testkit::StationEnv m_env;
};

TEST_F(SessionKeySettingsTest, LinkKeyComesFromSettingsWithEachWordDefaultingAlone) {
  EXPECT_EQ(GetLinkKeyWords(), kDefaultLinkKeyWords);

  ASSERT_TRUE(WriteIniString("Security", "LinkKeyWordA", "0x01020304"));
  EXPECT_EQ(GetLinkKeyWords(), (KeyWords{0x01020304u, kDefaultLinkKeyWords.b}));

  // An unreadable B falls back alone: the A word set above stays in force, so the pair mixes a
  // setting with a default.
  ASSERT_TRUE(WriteIniString("Security", "LinkKeyWordB", "not a number"));
  EXPECT_EQ(GetLinkKeyWords(), (KeyWords{0x01020304u, kDefaultLinkKeyWords.b}));

  ASSERT_TRUE(WriteIniString("Security", "LinkKeyWordB", "17"));
  EXPECT_EQ(GetLinkKeyWords(), (KeyWords{0x01020304u, 17u}));
}

TEST_F(SessionKeySettingsTest, ScramblerStartWordsAreKeyWordsWithTheirDefaults) {
  EXPECT_EQ(GetAccessScramblerStart(), kDefaultAccessScramblerStart);
  EXPECT_EQ(GetTarv4ScramblerStart(), kDefaultTarv4ScramblerStart);

  ASSERT_TRUE(WriteIniString("Security", "AccessScramblerStart", "0x00000011"));
  // A sign makes the text unreadable, so this start word keeps its default while the other one
  // changes.
  ASSERT_TRUE(WriteIniString("Security", "Tarv4ScramblerStart", "-5"));
  EXPECT_EQ(GetAccessScramblerStart(), 0x11u);
  EXPECT_EQ(GetTarv4ScramblerStart(), kDefaultTarv4ScramblerStart);
}

TEST_F(SessionKeySettingsTest, FortyBitRc2KeysAreOffUnlessASettingAsks) {
  EXPECT_FALSE(AllowRC2_40BitKeys());
  ASSERT_TRUE(WriteIniInt("Security", "AllowRC2_40BitKeys", 1));
  EXPECT_TRUE(AllowRC2_40BitKeys());
}

} // namespace
} // namespace dov
