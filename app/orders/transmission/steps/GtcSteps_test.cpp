// The two GTC steps: after the close, and on a master order.
#include <gtest/gtest.h>

#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/testing/SendPathFixture.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// The hours are UTC. On 5 January New York is five hours behind, so 15 is 10:00, during the
// session, and 21 is 16:00, which already counts as after the close.
TEST(GtcAfterCloseStepTest, OnlyAGtcAfterTheCloseStops) {
  const struct {
    int utcHour;
    const char *timeInForce;
    SendVerdict verdict;
  } cases[] = {{15, "GTC", SendVerdict::kGo}, {21, "GTC", SendVerdict::kStop}, {21, "DAY", SendVerdict::kGo}};
  for (const auto &c : cases) {
    SendPathFixture f;
    plat::SystemTime time{};
    time.wYear = 2026;
    time.wMonth = 1;
    time.wDay = 5;
    time.wHour = static_cast<uint16_t>(c.utcHour);
    // The clock must be set before Run, which reads the time itself and takes none from the
    // context.
    f.env.clock.SetUtc(time);
    SendContext context = f.StockOrder();
    context.request.timeInForce = c.timeInForce;
    // Every row is a modification, which shows that the step does not exempt changes to existing
    // orders.
    context.request.modification = true;
    GtcAfterCloseStep step(f.host);
    EXPECT_EQ(step.Run(context), c.verdict) << c.utcHour << " " << c.timeInForce;
    if (c.verdict == SendVerdict::kStop) {
      EXPECT_EQ(f.host.boxes.back().text, "GTCs may not be entered or modified after market hours.");
      EXPECT_TRUE(f.host.boxes.back().kind & plat::kMbSystemModal);
    }
  }
}

// Each passing row drops one of the two conditions, so both are shown to be necessary.
TEST(GtcMasterStepTest, OnlyAGtcMasterStops) {
  const struct {
    bool master;
    const char *timeInForce;
    SendVerdict verdict;
  } cases[] = {{true, "GTC", SendVerdict::kStop}, {true, "DAY", SendVerdict::kGo}, {false, "GTC", SendVerdict::kGo}};
  for (const auto &c : cases) {
    // The step needs only the boxes.
    RecordingUserNotices notices;
    // A default context is enough, as the step reads only isMaster and the time in force.
    SendContext context;
    context.isMaster = c.master;
    context.request.timeInForce = c.timeInForce;
    GtcMasterStep step(notices);
    EXPECT_EQ(step.Run(context), c.verdict) << c.master << " " << c.timeInForce;
    EXPECT_EQ(notices.boxes.size(), c.verdict == SendVerdict::kStop ? 1u : 0u);
  }
}

} // namespace
} // namespace qel
