/*
 * Runs one table of texts through the check with blanks allowed, with blanks refused, and through
 * the item shortcut, which must agree with the second. The rows include the edges 0x1F and 0x7F.
 */
#include "app/foundation/RouterSafeText.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

TEST(RouterSafeText, RefusesWhatBreaksARouterMessageAndNothingElse) {
  using std::string_literals::operator""s;
  struct Case {
    const char *name;
    std::string text;
    // A text refused here is refused as an item too, since refusing blanks only narrows the rule.
    bool safe;     // blanks allowed
    bool safeItem; // blanks refused
  };
  // The s suffix keeps the text after the zero byte, and the split literal stops "\x01" from
  // taking the B as another hex digit.
  const Case cases[] = {
      {"empty", "", true, true},
      {"plain words", "BY NOON", true, false},
      {"one word", "SELFLOC", true, true},
      {"punctuation the dialect does not read", "A-1/2.3*4,5;6_7+8#9", true, true},
      {"an equals sign stays inside its quotes", "A=B", true, true},
      {"a quote ends the element value", "A\"B", false, false},
      {"an apostrophe is harmless", "O'NEIL", true, true},
      {"an opening bracket", "<X", false, false},
      {"a closing bracket", "X>", false, false},
      {"an ampersand", "A&B", false, false},
      {"the field separator of the raw form",
       "A\x01"
       "B",
       false, false},
      {"a tab", "A\tB", false, false},
      {"a line feed", "A\nB", false, false},
      {"a carriage return", "A\rB", false, false},
      {"a zero byte", "A\0B"s, false, false},
      {"the last control character", "A\x1f", false, false},
      {"delete", "A\x7f", false, false},
      {"a byte above 127 passes as it is", "CAF\xc9", true, true},
      {"a trailing blank", "ABC ", true, false},
  };
  for (const Case &c : cases) {
    // Names the failing row, as some texts hold unprintable bytes.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsRouterSafeText(c.text), c.safe);
    EXPECT_EQ(IsRouterSafeText(c.text, RouterTextBlanks::kRefused), c.safeItem);
    EXPECT_EQ(IsRouterSafeItem(c.text), c.safeItem);
  }
}

} // namespace
} // namespace qel
