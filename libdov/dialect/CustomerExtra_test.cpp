/*
 * Runs the reader, the replacing editor and the in-place Take over tables of small texts, each row
 * giving the input and the exact result expected. The first two tables also name the Limits of a
 * row, so one text can be shown to read or change differently for different holders.
 */
#include "libdov/dialect/CustomerExtra.h"

#include <gtest/gtest.h>

#include <string>

namespace dov::customer_extra {
namespace {

TEST(CustomerExtraTest, FindsTheFirstItemOfTheKeyWithinTheHoldersCutOffs) {
  // With "Q-" before it the text has 82 characters, well inside the 255 read, so only the value
  // limit shortens the result.
  const std::string long_value(80, 'v');
  // The item starts at character 251, so a cut at 255 leaves "T-LA" and the value "LA".
  const std::string late = std::string(250, 'x') + " T-LATE";
  struct Case {
    std::string text;
    const char *key;
    Limits limits;
    std::string expected;
  } cases[] = {
      {"T-ACC TA-TRADER1", "T", kMessageRead, "ACC"},
      {"T-ACC TA-TRADER1", "TA", kMessageRead, "TRADER1"},
      {"XT-1  T-2", "T", kTokenRead, "2"}, // a key matches only at an item's start
      {"T-ACC", "TA", kMessageRead, ""},
      {"Q-" + long_value, "Q", kMessageRead, std::string(63, 'v')},
      {"Q-" + long_value, "Q", kRecordRead, std::string(31, 'v')},
      {late, "T", kMessageRead, "LA"}, // the text is read to 255 characters
      {late, "T", Limits{}, "LATE"},
      {"ABCDEFGHIJKLMNOP-1", "ABCDEFGHIJKLMNOP", kMessageRead, ""}, // the key is cut at 14
  };
  for (const Case &c : cases)
    EXPECT_EQ(FindValue(c.text, c.key, c.limits), c.expected) << c.text << " / " << c.key;
}

TEST(CustomerExtraTest, ReplacesAnItemOnlyWithinTheSearchedHead) {
  // After these 125 characters and a blank, "T-" covers characters 126 and 127: it begins inside a
  // search of 127 but ends at 128.
  const std::string head(125, 'x');
  struct Case {
    std::string text;
    const char *key;
    const char *value;
    Limits limits;
    std::string expected;
  } cases[] = {
      {"T-OLD TA-TR", "T", "NEW", kMessageWrite, "TA-TR T-NEW"},
      {"T-OLD   TA-TR", "T", "", kMessageWrite, "TA-TR"},
      {"", "T", "NEW", kMessageWrite, "T-NEW"},
      {"TA-TR ", "T", "NEW", kMessageWrite, "TA-TR T-NEW"},
      {"TA-TR ", "T", "", kMessageWrite, "TA-TR"}, // one trailing blank goes
      // An item beginning at character 126: the message editor replaces it,
      // the record editor only when its key and '-' end within 127.
      {head + " T-OLD", "T", "NEW", kMessageWrite, head + " T-NEW"},
      {head + " T-OLD", "T", "NEW", kRecordWrite, head + " T-OLD T-NEW"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Replace(c.text, c.key, c.value, c.limits), c.expected) << c.text << " / " << c.key;
}

// The last row has the key's letters only inside another item, so the value is empty and the text
// must stay as it was.
TEST(CustomerExtraTest, TakesAnItemWithTheBlankBeforeIt) {
  struct Case {
    std::string text;
    const char *key;
    const char *value;
    const char *rest;
  } cases[] = {
      {"Z-AB X-1", "Z", "AB", " X-1"},
      {"X-1 Z-AB Y-2", "Z", "AB", "X-1 Y-2"},
      {"X-1 XZ-AB", "Z", "", "X-1 XZ-AB"},
  };
  for (const Case &c : cases) {
    // Take changes its argument, and the case is const, so each row works on a copy.
    std::string text = c.text;
    EXPECT_EQ(Take(text, c.key), c.value) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

} // namespace
} // namespace dov::customer_extra
