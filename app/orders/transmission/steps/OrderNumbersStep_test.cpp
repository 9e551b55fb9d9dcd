/*
 * Runs the number check on good and bad quantities and prices, and expects a box exactly when the
 * order stops.
 */
#include <gtest/gtest.h>

#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/testing/SendPathFixture.h"

namespace qel {
namespace {

// MKT passes although it is not numeric, and so does a quantity of 0. The text 10.4.5 is refused
// even though it begins with a valid number.
TEST(OrderNumbersStepTest, APriceThatIsNoNumberOrANegativeQuantityStops) {
  const struct {
    int32_t quantity;
    const char *price;
    SendVerdict verdict;
  } cases[] = {{100, "10.45", SendVerdict::kGo},
               {100, "MKT", SendVerdict::kGo},
               {100, "10.4.5", SendVerdict::kStop},
               {0, "10.45", SendVerdict::kGo},
               {-1, "10.45", SendVerdict::kStop}};
  for (const auto &c : cases) {
    SendPathFixture f;
    SendContext context = f.StockOrder();
    context.request.quantity = c.quantity;
    context.request.priceText = c.price;
    OrderNumbersStep step(f.host);
    EXPECT_EQ(step.Run(context), c.verdict) << c.quantity << " " << c.price;
    EXPECT_EQ(f.host.boxes.size(), c.verdict == SendVerdict::kStop ? 1u : 0u) << c.price;
    // A failed EXPECT does not end the test, so this guard keeps the index below within bounds.
    if (!f.host.boxes.empty()) {
      EXPECT_TRUE(f.host.boxes[0].text.ends_with("  Order discarded.")) << f.host.boxes[0].text;
    }
  }
}

} // namespace
} // namespace qel
