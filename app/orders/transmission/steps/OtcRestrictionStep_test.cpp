/*
 * Covers the paths through the OTC restriction: unrestricted, refused outside the desk, and
 * declined or confirmed at the desk. Each row checks the verdict, the notice text and whether the
 * restriction dialog appeared.
 */
#include <gtest/gtest.h>

#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/testing/SendPathFixture.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

TEST(OtcRestrictionStepTest, RefusedOrAskedAtTheDesk) {
  const struct {
    const char *name;
    bool restricted;
    bool desk;
    // Scripted reply to the desk's question; 0 means that no question is expected, so none is
    // queued.
    int answer;
    SendVerdict verdict;
    // Empty where no notice may be sent, which includes the desk declining.
    const char *notice;
  } cases[] = {
      {"not restricted", false, false, 0, SendVerdict::kGo, ""},
      {"refused", true, false, 0, SendVerdict::kStop,
       "OTC Market restriction.  Disclosure status: Pink\r\nOrder NOT SENT."},
      {"desk says no", true, true, plat::kIdNo, SendVerdict::kStop, ""},
      {"desk says yes", true, true, plat::kIdYes, SendVerdict::kGo,
       "OTC Market restriction.  Disclosure status: Pink\r\nSent by Dov Desk."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SendPathFixture f;
    // The facts are changed before StockOrder builds the context, because the step reads them from
    // there.
    f.host.securities.securities["IBM"].otcRestricted = c.restricted;
    f.host.securities.securities["IBM"].disclosureStatus = "Pink";
    if (c.answer)
      f.host.boxAnswers = {c.answer};
    SendContext context = f.StockOrder();
    context.desk = c.desk;
    OtcRestrictionStep step(f.host, f.host, f.host);
    EXPECT_EQ(step.Run(context), c.verdict);
    if (*c.notice) {
      ASSERT_EQ(f.host.notices.size(), 1u);
      EXPECT_EQ(f.host.notices[0].text, c.notice);
      EXPECT_EQ(f.host.notices[0].errorLevel, 1);
      EXPECT_EQ(f.host.notices[0].station, "STA1");
    } else {
      EXPECT_TRUE(f.host.notices.empty());
    }
    // The dialog depends on the restriction alone: it appears even when the order is then refused
    // or declined.
    EXPECT_EQ(f.host.dialogs.otcShown.size(), c.restricted ? 1u : 0u);
  }
}

} // namespace
} // namespace qel
