/*
 * Sends orders through the step to the fixture's router and checks which get through. One test
 * covers plain and unresolvable destinations, the other the rate window; both read orders, notices
 * and boxes back from the fixture's host.
 */
#include <gtest/gtest.h>

#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/testing/SendPathFixture.h"

namespace qel {
namespace {

TEST(RouterSendStepTest, RoutesThatCannotBeResolvedStopWithTheirNotice) {
  const struct {
    const char *destination;
    SendVerdict verdict;
    const char *box;
    int noticeLevel;
  } cases[] = {
      {"NYSE", SendVerdict::kGo, "", 0},
      {"", SendVerdict::kStop, "Error resolving route.  Order NOT SENT.", 2},
      {"BEST", SendVerdict::kStop, "Error resolving BEST route.  Order NOT SENT.", 2},
      {"PRIMARY", SendVerdict::kStop, "Error resolving Primary route.  Order NOT SENT.", 2},
  };
  for (const auto &c : cases) {
    SendPathFixture f;
    OrderTransmission transmission(RolesOf(f.host), TransmissionSettings{});
    RouterSendStep step(transmission, f.host, f.host);
    SendContext context = f.StockOrder();
    context.destination = c.destination;
    EXPECT_EQ(step.Run(context), c.verdict) << c.destination;
    // The result must stay 0 for a stopped order, as callers can tell by it whether the order went
    // out.
    EXPECT_EQ(context.result, c.verdict == SendVerdict::kGo ? 1 : 0);
    EXPECT_EQ(f.host.router.Orders().size(), c.verdict == SendVerdict::kGo ? 1u : 0u);
    if (*c.box) {
      EXPECT_EQ(f.host.boxes.back().text, c.box);
      ASSERT_EQ(f.host.notices.size(), 1u);
      EXPECT_EQ(f.host.notices[0].errorLevel, c.noticeLevel);
    }
  }
}

TEST(RouterSendStepTest, TheRateWindowCountsFlaggedSendsOnly) {
  SendPathFixture f;
  OrderTransmission transmission(RolesOf(f.host), TransmissionSettings{});
  RouterSendStep step(transmission, f.host, f.host);
  // Fills the window to its limit of four; the fixture's clock is moved by hand further down.
  for (int i = 0; i < 4; ++i) {
    SendContext context = f.StockOrder();
    EXPECT_EQ(step.Run(context), SendVerdict::kGo) << i;
  }
  SendContext uncounted = f.StockOrder();
  // With the flag off the order passes a full window and is not counted, so the count below is
  // still 4 after five sends.
  uncounted.request.rateLimitFlag = 0;
  EXPECT_EQ(step.Run(uncounted), SendVerdict::kGo);
  SendContext fifth = f.StockOrder();
  EXPECT_EQ(step.Run(fifth), SendVerdict::kStop);
  EXPECT_EQ(f.host.boxes.back().caption, "Message Rate Exceeded");
  EXPECT_EQ(step.SendTimeCount(), 4u);
  EXPECT_NE(step.LastSendTime(), 0);
  // One millisecond past the 2000 ms window, so the four stamps no longer count and the order
  // refused before now goes out.
  f.env.clock.AdvanceMs(2001);
  EXPECT_EQ(step.Run(fifth), SendVerdict::kGo);
}

} // namespace
} // namespace qel
