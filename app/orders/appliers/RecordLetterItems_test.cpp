#include "app/orders/appliers/RecordLetterItems.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "libdov/dialect/CustomerExtra.h"

namespace qel {
namespace {

// Every capital letter read from one walk against the look-up a key the
// order's copy made before.
TEST(RecordLetterItems, FindsEachLetterAsTheLookUpOfOneKeyDoes) {
  const std::string longValue(40, 'v');
  const std::string texts[] = {
      "",
      " ",
      "T-ACC",
      "T-ACC C-X5 G-NY R-20261214-AB-7 U-U1 S-S2 P-1",
      "T-FIRST T-SECOND",           // the first item of a key counts
      "T- T-LATE",                  // an empty first value still counts
      "TA-TRADER1 T-ACC Z-AC",      // a longer key is not the letter's
      "T",                          // no dash
      "-T C-",                      // a dash first, an empty value last
      "  T-A   C-B  ",              // blanks doubled, leading and trailing
      "T-A\tC-B",                   // a tab is no separator
      "t-lower T-UPPER",            // letters are capitals only
      "G-" + longValue,             // a value longer than the record keeps
      "S-a-b-c R-x--y",             // dashes inside a value
      std::string("T-A\0B C-D", 9), // a NUL inside a value
      "1-one @-at [-br",            // keys next to the capitals
      "A-1 B-2 C-3 D-4 E-5 F-6 G-7 H-8 I-9 J-10 K-11 L-12 M-13 N-14 O-15 P-16 Q-17 R-18 S-19 T-20 U-21 V-22 "
      "W-23 X-24 Y-25 Z-26 A-again",
  };
  for (const std::string &text : texts) {
    const RecordLetterItems items(text);
    for (char key = 'A'; key <= 'Z'; ++key) {
      const std::string_view expected =
          dov::customer_extra::FindValue(text, std::string_view(&key, 1), dov::customer_extra::kRecordRead);
      EXPECT_EQ(items.Value(key), expected) << "'" << text << "' key " << key;
      EXPECT_EQ(items(key), std::string(expected)) << "'" << text << "' key " << key;
    }
  }
}

// The walk keeps capital letters only; any other key finds nothing.
TEST(RecordLetterItems, AnswersNothingForAKeyThatIsNoCapitalLetter) {
  const RecordLetterItems items("t-lower 1-one @-at [-br T-UPPER");
  for (const char key : {'t', '1', '@', '[', ' ', '-', '\0'})
    EXPECT_EQ(items.Value(key), std::string_view()) << key;
  EXPECT_EQ(items.Value('T'), "UPPER");
}

} // namespace
} // namespace qel
