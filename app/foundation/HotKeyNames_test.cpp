/*
 * Pins the key names, the order of the prefixes and the window-kind strings, with the values just
 * outside each valid range, since these strings serve as keys in the settings file.
 */
#include "app/foundation/HotKeyNames.h"

#include <gtest/gtest.h>

namespace qel {

namespace {

TEST(HotKeyNamesTest, OnlyCtrlFunctionDigitAndLetterKeysHaveNames) {
  // One for Ctrl, 12 function keys, 10 digits and 26 letters.
  EXPECT_EQ(HotKeyNames().size(), 49u);
  EXPECT_EQ(GetHotKeyName(17), "CTRL");
  EXPECT_EQ(GetHotKeyName(112), "F1");
  EXPECT_EQ(GetHotKeyName(123), "F12");
  EXPECT_EQ(GetHotKeyName('0'), "0");
  EXPECT_EQ(GetHotKeyName('Z'), "Z");
  // Shift, Escape, an arrow key, F13, lower-case codes.
  for (int key : {16, 27, 37, 124, int('a'), 64, 91})
    EXPECT_EQ(GetHotKeyName(key), "") << key;
}

// Ctrl and Alt are tried alone and together, as only the pair shows which prefix comes first.
TEST(HotKeyNamesTest, IdentifiersPutAltBeforeCtrl) {
  EXPECT_EQ(MakeHotKeyId(112, true, false), "CTRLF1");
  EXPECT_EQ(MakeHotKeyId('A', false, true), "ALTA");
  EXPECT_EQ(MakeHotKeyId('5', true, true), "ALTCTRL5");
  EXPECT_EQ(MakeHotKeyId('Q', true, true), "ALTCTRLQ");
  EXPECT_EQ(MakeHotKeyId(27, true, true), ""); // Escape is never a hot key
}

TEST(HotKeyNamesTest, WindowKinds) {
  EXPECT_TRUE(IsStockWindowKind("PointNClick"));
  EXPECT_EQ(GetHotKeyButtonKey(1), "PointNClick");
  EXPECT_TRUE(IsOptionWindowKind("Option PointNClick Lite"));
  EXPECT_EQ(GetHotKeyButtonKey(0), "Option PointNClick Lite");
  // Kinds are compared byte for byte, so another case is another kind.
  EXPECT_FALSE(IsStockWindowKind("pointnclick"));
  EXPECT_FALSE(IsOptionWindowKind("PointNClick"));
  // Valid kinds are 0 to 2; 3 and -1 are their nearest neighbours.
  EXPECT_EQ(GetHotKeyButtonKey(3), "");
  EXPECT_EQ(GetHotKeyButtonKey(-1), "");
  EXPECT_EQ(CrossImportColumns.front(), "Instr");
  EXPECT_EQ(CrossImportColumns.back(), "InfoTimeSell");
}

} // namespace

} // namespace qel
