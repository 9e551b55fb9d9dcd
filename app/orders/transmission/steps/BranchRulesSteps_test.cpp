// The restriction rules and the execution-only branch: both refuse with a
// box and their notice.
#include <gtest/gtest.h>

#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/testing/SendPathFixture.h"

namespace qel {
namespace {

// StockOrder trades IBM, so restricting IBM must stop it while restricting MSFT must leave it
// alone.
TEST(RestrictionRulesStepTest, ARestrictedSymbolStopsWithARouterNotice) {
  const struct {
    const char *restricted;
    SendVerdict verdict;
  } cases[] = {{"IBM", SendVerdict::kStop}, {"MSFT", SendVerdict::kGo}};
  for (const auto &c : cases) {
    // A new fixture for each row keeps the notice and box counts from adding up across rows.
    SendPathFixture f;
    f.host.restrictedSymbols.insert(c.restricted);
    SendContext context = f.StockOrder();
    RestrictionRulesStep step(f.host, f.host, f.host, f.host);
    EXPECT_EQ(step.Run(context), c.verdict) << c.restricted;
    // A refusal leaves one router notice and one box; an order that passes leaves neither.
    EXPECT_EQ(f.host.router.Notices().size(), c.verdict == SendVerdict::kStop ? 1u : 0u);
    EXPECT_EQ(f.host.boxes.size(), c.verdict == SendVerdict::kStop ? 1u : 0u);
  }
}

// ABC is registered as execution-only in both rows, so the order's own branch alone decides the
// verdict.
TEST(ExecutionOnlyStepTest, AnExecutionOnlyBranchStopsWithANotice) {
  const struct {
    const char *branch;
    SendVerdict verdict;
  } cases[] = {{"ABC", SendVerdict::kStop}, {"XYZ", SendVerdict::kGo}};
  for (const auto &c : cases) {
    SendPathFixture f;
    f.host.executionOnly.insert("ABC");
    SendContext context = f.StockOrder();
    context.request.branch = c.branch;
    ExecutionOnlyStep step(f.host, f.host, f.host);
    EXPECT_EQ(step.Run(context), c.verdict) << c.branch;
    if (c.verdict == SendVerdict::kStop) {
      // ASSERT rather than EXPECT, because the lines below index the first notice and must not run
      // on an empty list.
      ASSERT_EQ(f.host.notices.size(), 1u);
      EXPECT_EQ(f.host.notices[0].text, "Order entry not allowed for Execution-only Branches.");
      EXPECT_EQ(f.host.notices[0].errorLevel, 4);
      EXPECT_EQ(f.host.notices[0].quantity, 0) << "the quantity is left out";
      EXPECT_EQ(f.host.boxes.back().text, "Order entry not allowed for Execution-only Branches.");
    } else {
      // An order that passes must not leave a notice behind.
      EXPECT_TRUE(f.host.notices.empty());
    }
  }
}

} // namespace
} // namespace qel
