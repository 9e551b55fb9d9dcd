/*
 * Runs the step over a table of symbols and restriction lists and checks the verdict together with
 * what the user and the router are told. The fixture's host plays every collaborator, so its boxes
 * and router notices can be read back afterwards.
 */
#include <gtest/gtest.h>

#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/testing/SendPathFixture.h"

namespace qel {
namespace {

TEST(RestrictedSymbolStepTest, RecentOnlyAndProhibitedPatternsStopWithTheirNotice) {
  // In the class share row only the root "BRK" matches the pattern, not the whole "BRK A"; the
  // other symbols have no blank, so root and whole are the same.
  const struct {
    const char *name;
    bool recentOnly;
    std::vector<std::string> prohibited;
    std::vector<std::string> routerProhibited;
    const char *symbol;
    SendVerdict verdict;
  } cases[] = {
      {"free", false, {}, {}, "IBM", SendVerdict::kGo},
      {"recent symbols only", true, {}, {}, "IBM", SendVerdict::kStop},
      {"settings pattern", false, {"IB*"}, {}, "IBM", SendVerdict::kStop},
      {"router's class share", false, {}, {"BRK"}, "BRK A", SendVerdict::kStop},
      {"other pattern", false, {"MS?T"}, {}, "IBM", SendVerdict::kGo},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SendPathFixture f;
    f.host.securities.Add("BRK A");
    f.host.routerProhibited = c.routerProhibited;
    TransmissionSettings settings;
    settings.restrictStockTrading = c.recentOnly;
    settings.prohibitedSymbols = c.prohibited;
    SendContext context = f.StockOrder();
    context.request.symbol = c.symbol;
    // Set by hand, because the step lets an order without security facts go on.
    context.security = f.host.securities.Find(c.symbol);
    RestrictedSymbolStep step(settings, f.host, f.host, f.host, f.host);
    EXPECT_EQ(step.Run(context), c.verdict);
    if (c.verdict == SendVerdict::kStop) {
      // An ASSERT, since the next line indexes the first notice.
      ASSERT_EQ(f.host.router.Notices().size(), 1u);
      EXPECT_NE(f.host.router.Notices()[0].body.find("Restricted Stock"), std::string::npos);
      EXPECT_EQ(f.host.boxes.back().text, "You are not allowed to trade this symbol.  Order discarded");
    } else {
      EXPECT_TRUE(f.host.router.sent.empty());
    }
  }
}

} // namespace
} // namespace qel
