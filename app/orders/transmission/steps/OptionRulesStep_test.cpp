/*
 * Checks the option permissions outside the desk, the desk's exemption from them, and the contents
 * of the notice for a refused account. The first test is a table in which each refusal has a
 * single cause, so the expected box shows which check fired. The second looks at the notice, which
 * only the account refusal sends.
 */
#include <gtest/gtest.h>

#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/testing/SendPathFixture.h"

namespace qel {
namespace {

TEST(OptionRulesStepTest, EntitlementTraderAndAccountOutsideTheDesks) {
  const struct {
    const char *name;
    bool desk;
    bool entitled;
    // True bars the trader from options, so unlike the two flags beside it, true here means
    // refusal.
    bool noOpt;
    bool accountMay;
    SendVerdict verdict;
    // Expected box text; empty means that no box may appear.
    const char *box;
  } cases[] = {
      {"all allowed", false, true, false, true, SendVerdict::kGo, ""},
      {"not entitled", false, false, false, true, SendVerdict::kStop,
       "You must be permissioned for and subscribed to trade options.  Order NOT SENT"},
      {"trader barred", false, true, true, true, SendVerdict::kStop,
       "Trader is not permissioned to trade options.  Order NOT SENT"},
      {"account not permitted", false, true, false, false, SendVerdict::kStop,
       "Customer account 'ACCT1' is not permissioned to trade options.  Order NOT SENT"},
      {"the desk skips them", true, false, true, false, SendVerdict::kGo, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SendPathFixture f;
    f.host.optionEntitled = c.entitled;
    f.host.noOpt = c.noOpt;
    // Permission has to be registered before the customer is looked up below, so that the record
    // reflects it.
    if (c.accountMay)
      f.host.optionCustomers.insert("ACCT1");
    f.host.securities.Add("IBM_CALL", SecurityFactsKind::kOption).underlying = "IBM";
    SendContext context = f.StockOrder();
    // The desk row fails both the trader and the account check, yet must go, because the step
    // returns before reaching either.
    context.desk = c.desk;
    context.request.symbol = "IBM_CALL";
    context.security = f.host.securities.Find("IBM_CALL");
    context.customer = f.host.FindOrAddKtwCustomer("ACCT1");
    OptionRulesStep step(f.host, f.host);
    EXPECT_EQ(step.Run(context), c.verdict);
    if (*c.box) {
      EXPECT_EQ(f.host.boxes.back().text, c.box);
    } else {
      EXPECT_TRUE(f.host.boxes.empty());
    }
  }
}

// No option customer is registered here, so ACCT1 fails the last check while the fixture's
// defaults satisfy the two before it.
TEST(OptionRulesStepTest, TheAccountRefusalIsANoticeOfLevelFour) {
  SendPathFixture f;
  f.host.securities.Add("IBM_CALL", SecurityFactsKind::kOption);
  SendContext context = f.StockOrder();
  context.request.symbol = "IBM_CALL";
  context.security = f.host.securities.Find("IBM_CALL");
  OptionRulesStep step(f.host, f.host);
  EXPECT_EQ(step.Run(context), SendVerdict::kStop);
  ASSERT_EQ(f.host.notices.size(), 1u);
  EXPECT_EQ(f.host.notices[0].errorLevel, 4);
  EXPECT_EQ(f.host.notices[0].customer, "ACCT1");
  // The quantity of the fixture's order must be carried into the notice.
  EXPECT_EQ(f.host.notices[0].quantity, 100);
  // A stock is none of its business.
  SendContext stock = f.StockOrder();
  EXPECT_EQ(step.Run(stock), SendVerdict::kGo);
}

} // namespace
} // namespace qel
