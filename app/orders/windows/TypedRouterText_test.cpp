/*
 * Runs the typed text check over a table of values, then checks which field the message names.
 */
#include "app/orders/windows/TypedRouterText.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(TypedRouterTextTest, RefusesWhatWouldSplitOrForgeARouterText) {
  struct Case {
    std::string value;
    bool safe;
  };
  // The length 5 keeps the zero byte and the x behind it; without it the string would end at "nul"
  // and pass.
  const Case cases[] = {
      {"", true},
      {"RUZA", true},
      {"R-ABC-12 P-0.01 & co.", true},
      {"two\nlines", false},
      {"cr\r", false},
      {"tab\there", false},
      {std::string("nul\0x", 5), false},
      {"del\x7f", false},
      {"say \"hi\"", false},
      {"<Order", false},
      {"a>b", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsSafeTypedRouterText(c.value), c.safe) << c.value;
}

TEST(TypedRouterTextTest, NamesTheFirstRefusedField) {
  EXPECT_EQ(FirstTypedRouterTextRefusal({{"Contra", "RUZA"}, {"Rep", "12"}}), "");
  // Rep and Markup both fail; Rep is named because it comes first.
  EXPECT_EQ(FirstTypedRouterTextRefusal({{"Contra", "RUZA"}, {"Rep", "1\n2"}, {"Markup", "<"}}),
            "The Rep may not hold a line end, a control character, '\"', '<' or '>'.");
}

} // namespace
} // namespace qel
