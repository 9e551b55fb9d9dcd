/*
 * Checks the reading of the blotter's settings by writing entries through WriteIniString, running
 * the reader and comparing the resulting BlotterSettings. Each test starts from a fresh fixture,
 * and entries written within one test stay in force for its later reads. Log lines are asserted
 * through a ScopedTraceLines that has to be alive before the read that produces them.
 */
#include "app/blotter/BlotterSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

class BlotterSettingsTest : public ::testing::Test {
protected:
  testkit::TempDir m_dir{true};
  // Declared after the directory, so it is built second and undone first.
  plat::ScopedProcessFacts m_facts{plat::ProcessFactsOverride{"/opt/qel/qel", "", "", -1, "", ""}};
};

TEST_F(BlotterSettingsTest, ColoursTakeTheFileOrKeepTheirDefault) {
  dov::ScopedTraceLines trace;
  dov::WriteIniString("Input", "ColorOpenOrder", "123");
  // The colour row accepts 0 to 4294967295: -5 lies below that range and 99999999999 above it, so
  // both leave the colour as it was.
  dov::WriteIniString("Input", "ColorDoneOrder", "-5");
  dov::WriteIniString("Input", "ColorCxlOrder", "12abc");
  dov::WriteIniString("Input", "ColorBackground", "99999999999");
  BlotterSettings settings;
  ReadBlotterSettings(settings);
  EXPECT_EQ(settings.colors[kColorOpenOrder], 123u);
  EXPECT_EQ(settings.colors[kColorOpenSellOrder], 255u) << "missing: default";
  EXPECT_EQ(settings.colors[kColorDoneOrder], 0u) << "negative: refused";
  EXPECT_EQ(settings.colors[kColorCxlOrder], 8421504u) << "not a number: refused";
  EXPECT_EQ(settings.colors[kColorBackground], 14737632u) << "past 32 bits: refused";
  EXPECT_EQ(settings.colors[kColorBlack], 0u);
  EXPECT_TRUE(trace.Has("ColorCxlOrder"));
  EXPECT_STREQ(GetColorSettingKey(kColorBlack), "");
  EXPECT_STREQ(GetColorSettingKey(kColorOpenPing), "ColorOpenPing");
  // 18 is one past the last class, 17, and is caught by the range check before the key table is
  // indexed.
  EXPECT_STREQ(GetColorSettingKey(18), "");
}

TEST_F(BlotterSettingsTest, ExtraFieldValues) {
  struct Case {
    const char *value;
    bool ok;
    olvExtraField field;
  } const kCases[] = {
      {"FC|Algo|String", true, {"FC", "Algo", 1}},
      {"Q|Qty|Long", true, {"Q", "Qty", 2}},
      {"Q|Qty|Double", true, {"Q", "Qty", 0}},
      {"||", true, {"", "", 0}},
      {"Q|Qty", false, {}},
      {"Q|Qty|Long|x", false, {}},
      {"", false, {}},
  };
  for (const Case &c : kCases) {
    const auto field = ParseExtraField(c.value);
    ASSERT_EQ(field.has_value(), c.ok) << c.value;
    // A refused value holds no field, so there is nothing to dereference or compare.
    if (c.ok) {
      EXPECT_EQ(*field, c.field) << c.value;
    }
  }
}

TEST_F(BlotterSettingsTest, ExtraFieldsStopAtTheFirstGapAndKeepSixteen) {
  dov::WriteIniString("COrderListView", "ExtraField0", "A|HA|String");
  dov::WriteIniString("COrderListView", "ExtraField1", "B|HB|Long");
  // Key 2 is left out on purpose: the reader stops there and never gets to key 3, which leaves two
  // fields.
  dov::WriteIniString("COrderListView", "ExtraField3", "D|HD|Long");
  BlotterSettings settings;
  ReadBlotterSettings(settings);
  ASSERT_EQ(settings.extraFields.size(), 2u);
  EXPECT_EQ(settings.extraFields[1].tag, "B");

  dov::ScopedTraceLines trace;
  // Keys 0 to 17 now close the gap. The second read clears the earlier two fields first, keeps 0
  // to 15, and logs 16 and 17 without stopping, which is why the line for the last key can be
  // expected.
  for (int i = 0; i < 18; ++i)
    dov::WriteIniString("COrderListView", "ExtraField" + std::to_string(i), "T" + std::to_string(i) + "|H|String");
  ReadBlotterSettings(settings);
  EXPECT_EQ(settings.extraFields.size(), 16u);
  EXPECT_EQ(settings.extraFields.back().tag, "T15");
  EXPECT_TRUE(trace.Has("ExtraField17"));
}

} // namespace

} // namespace qel
