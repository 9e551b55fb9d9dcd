#include "app/trading/hotkeys/HotKeyButtonSet.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

class HotKeyButtonSetTest : public ::testing::Test {
protected:
  testkit::TempDir m_dir{true};

  // "number:caption:key" for every shown button, in number order.
  static std::string Shown(const HotKeyButtonSet &set, const std::map<int, const HotKeyButton *> &map) {
    std::string text;
    for (const auto &[number, button] : map) {
      EXPECT_TRUE(button->enabled && button->visible);
      EXPECT_EQ(button->controlId, HotKeyButtonSet::kButtonIds[number - 1]);
      EXPECT_EQ(set.FindKeyForButton(number), button->key);
      text += std::to_string(number) + ":" + button->text + ":" + button->key + " ";
    }
    size_t hidden = 0;
    for (const HotKeyButton &b : set.Buttons())
      hidden += !b.visible && !b.enabled;
    EXPECT_EQ(hidden + map.size(), 10u);
    return text;
  }
};

TEST_F(HotKeyButtonSetTest, LoadShowsTheAssignedButtons) {
  struct Case {
    const char *name;
    const char *value;
    const char *shown;
  };
  const Case cases[] = {
      {"one item", "ALTB;BUY 100;3|", "3:BUY 100:ALTB "},
      {"two items", "ALTB;BUY 100;3|F4;SELL;1|", "1:SELL:F4 3:BUY 100:ALTB "},
      {"blanks around the pieces", "  ALTB ; BUY 100 ;  3  | F4;SELL;1", "1:SELL:F4 3:BUY 100:ALTB "},
      {"two pieces skipped", "ALTB;BUY|F4;SELL;1|", "1:SELL:F4 "},
      {"empty caption skipped", "ALTB;;3|F4;SELL;1|", "1:SELL:F4 "},
      {"four pieces skipped", "ALTB;BUY;3;4|", ""},
      {"button 0, 11 and no number skipped", "ALTB;A;0|ALTC;B;11|ALTD;C;X|F4;SELL;10|", "10:SELL:F4 "},
      {"the last item for a button wins", "ALTB;BUY;3|ALTC;SELL;3|", "3:SELL:ALTC "},
      {"empty value", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dov::WriteIniString("HotKeyButtons", "PointNClick", c.value);
    HotKeyButtonSet set(1);
    EXPECT_EQ(Shown(set, set.Load()), c.shown);
  }
}

TEST_F(HotKeyButtonSetTest, EveryLoadStartsTheCaptionMapAfresh) {
  dov::WriteIniString("HotKeyButtons", "Option PointNClick Lite", "ALTB;BUY;3|ALTC;SELL;3|");
  HotKeyButtonSet set(0);
  set.Load();
  EXPECT_EQ(set.FindKeyForCaption("SELL"), "ALTC");
  EXPECT_EQ(set.FindKeyForCaption("BUY"), "") << "a caption no button shows fires nothing";
  // The trader gives the caption to another key and applies the page.
  dov::WriteIniString("HotKeyButtons", "Option PointNClick Lite", "F7;SELL;1|");
  set.Load();
  EXPECT_EQ(set.FindKeyForCaption("SELL"), "F7");
  EXPECT_EQ(set.FindKeyForButton(3), "");
  HotKeyButtonSet unknownKind(7);
  EXPECT_TRUE(unknownKind.Load().empty());
}

TEST_F(HotKeyButtonSetTest, ToolTipsOnlyForKeysWithATemplate) {
  dov::WriteIniString("HotKeyButtons", "PointNClick", "ALTB;BUY;3|F4;SELL;1|");
  HotKeyButtonSet set(1);
  set.Load();
  const auto tips = set.UpdateToolTips([](const std::string &key) -> std::optional<std::string> {
    if (key == "ALTB")
      return "Stock BUY Quantity: 100 ";
    return std::nullopt;
  });
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].first, 3975);
  EXPECT_EQ(tips[0].second, "Stock BUY Quantity: 100 ");
}

} // namespace
} // namespace qel
