#include "app/orders/transmission/OrderNumberCheck.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(OrderNumberCheck, PriceTextsThatReadPassAndOthersAreRefused) {
  struct Case {
    const char *price;
    bool passes;
  } cases[] = {
      {"12.5", true},
      {"MKT", true},
      {"MKT CLO", true},
      {"12.5 STP", true},
      {"12 STP 12.5 LMT", true},
      {"12 1/2", true},
      {"3/8", true},
      {"-0.25", true},
      {"SPREAD", true},
      {"", true},
      {"12.5.3", false},
      {"12.5 STP 13.1.2", false},
      {"12..5", false},
      {"12abc", false},
      {"1/0", false},
      {"99e99", false},
  };
  for (const Case &c : cases) {
    const auto refused = CheckOrderNumbers(100, c.price);
    EXPECT_EQ(!refused.has_value(), c.passes) << c.price;
    if (refused) {
      EXPECT_EQ(*refused, std::string("Price \"") + c.price + "\" is not a number.");
    }
  }
}

TEST(OrderNumberCheck, AnOrderWithoutAQuantityIsRefusedWithTheSendersText) {
  EXPECT_EQ(CheckOrderNumbers(-1, "12.5"), "Quantity not specified.");
  EXPECT_FALSE(CheckOrderNumbers(0, "12.5").has_value()); // a quantity of 0 passes, as in the new-order sender
}

} // namespace
} // namespace qel
