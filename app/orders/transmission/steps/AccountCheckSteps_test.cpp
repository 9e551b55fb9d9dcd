// The steps the account checks provide, over the real checks.
#include <gtest/gtest.h>

#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/steps/AccountCheckSteps.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/SendPathFixture.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// Runs the real AccountChecks over fakes: the host fills four of its roles and the command host
// two. Both permissions start open, so a test closes only the one it is about.
struct CheckStepsFixture : SendPathFixture {
  explicit CheckStepsFixture(const LimitSettings &limits = LimitSettings{})
      : checks(host, host, host, host, commands, commands, limits) {
    commands.allCustomers = true;
    commands.allBranches = true;
  }
  // The body of the latest router notice, or an empty string when none was sent.
  std::string RouterNotice() const {
    const auto notices = host.router.Notices();
    return notices.empty() ? std::string() : notices.back().body;
  }

  // Declared before checks because members are built in declaration order and checks is handed
  // this object.
  FakeOrderCommandHost commands;
  AccountChecks checks;
};

// Each row runs a single step on a stock order, so a refusal can come only from that step. An
// empty notice means that no notice at all may be sent. The row with NAN keeps the default limits,
// which shows that the refusal comes from the amount itself and not from a configured limit.
TEST(AccountCheckStepsTest, EachRefusalSendsItsNotice) {
  const struct {
    const char *name;
    LimitSettings limits;
    bool allCustomers;
    bool allBranches;
    const char *branch;
    double priceNumber;
    // A pointer to member, so that a row can name its step before any AccountChecks exists.
    SendStep *CheckSteps::*step;
    SendVerdict verdict;
    const char *notice;
  } cases[] = {
      {"permitted", {}, true, true, "ABC", 10.45, &CheckSteps::permission, SendVerdict::kGo, ""},
      {"not my account",
       {},
       false,
       true,
       "ABC",
       10.45,
       &CheckSteps::permission,
       SendVerdict::kStop,
       "Account not permissioned"},
      {"another branch, no authority",
       {},
       true,
       false,
       "XYZ",
       10.45,
       &CheckSteps::branchAuthority,
       SendVerdict::kStop,
       "You are not authorized to send orders on this Branch. Order discarded."},
      {"the user's branch needs none",
       {},
       true,
       false,
       "ABC",
       10.45,
       &CheckSteps::branchAuthority,
       SendVerdict::kGo,
       ""},
      {"over the share limit",
       {.singleOrderLimit = 10, .disallowAboveLimit = true},
       true,
       true,
       "ABC",
       10.45,
       &CheckSteps::limits,
       SendVerdict::kStop,
       "QEL Quantity limit exceeded"},
      {"over the money limit",
       {.singleOrderDollarLimit = 100, .disallowAboveLimit = true},
       true,
       true,
       "ABC",
       10.45,
       &CheckSteps::limits,
       SendVerdict::kStop,
       "QEL Dollar limit exceeded"},
      {"money that is no number",
       {},
       true,
       true,
       "ABC",
       NAN,
       &CheckSteps::limits,
       SendVerdict::kStop,
       "QEL Dollar limit exceeded"},
      {"within the limits", {}, true, true, "ABC", 10.45, &CheckSteps::limits, SendVerdict::kGo, ""},
      {"not stopped", {}, true, true, "ABC", 10.45, &CheckSteps::stoppedAccount, SendVerdict::kGo, ""},
      {"credit without a session", {}, true, true, "ABC", 10.45, &CheckSteps::credit, SendVerdict::kGo, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each row keeps one row's notices out of the next, which the check for no
    // notices relies on.
    CheckStepsFixture f(c.limits);
    // Set after construction, since the fixture's constructor opens both permissions.
    f.commands.allCustomers = c.allCustomers;
    f.commands.allBranches = c.allBranches;
    SendContext context = f.StockOrder();
    context.request.branch = c.branch;
    context.request.priceNumber = c.priceNumber;
    // The parentheses are needed: unary * binds tighter than .*, so without them the dereference
    // would apply to the result of SendSteps().
    SendStep &step = *(f.checks.SendSteps().*c.step);
    EXPECT_EQ(step.Run(context), c.verdict);
    if (*c.notice) {
      // Looks for the text within the body, so the notice may carry more around it.
      EXPECT_NE(f.RouterNotice().find(c.notice), std::string::npos) << f.RouterNotice();
    } else {
      EXPECT_TRUE(f.host.router.Notices().empty());
    }
  }
}

TEST(AccountCheckStepsTest, AnOverriddenShareLimitSkipsTheMoneyLimit) {
  // Here disallowAboveLimit keeps its default, so going over the share limit asks the trader
  // instead of refusing outright. The low money limit is there to be skipped.
  CheckStepsFixture f({.singleOrderLimit = 10, .singleOrderDollarLimit = 100});
  f.host.boxAnswers = {plat::kIdOk};
  SendContext context = f.StockOrder();
  EXPECT_EQ(f.checks.SendSteps().limits->Run(context), SendVerdict::kGo);
  // One box, and its caption is the quantity limit's: the money limit was not asked about after
  // the override.
  ASSERT_EQ(f.host.boxes.size(), 1u);
  EXPECT_EQ(f.host.boxes[0].caption, "QEL Quantity Limit Error!");
  // A change is not weighed at all.
  SendContext change = f.StockOrder();
  change.request.modification = true;
  EXPECT_EQ(f.checks.SendSteps().limits->Run(change), SendVerdict::kGo);
  // The count is still 1, so the change passed without a question although the same limits apply.
  EXPECT_EQ(f.host.boxes.size(), 1u);
}

TEST(AccountCheckStepsTest, RegistrationNeverRefusesAndTheCreditFormIsKept) {
  CheckStepsFixture f;
  SendContext context = f.StockOrder();
  EXPECT_EQ(f.checks.SendSteps().registration->Run(context), SendVerdict::kGo);
  // The exact list shows that the account was registered once, with nothing beside it.
  EXPECT_EQ(f.commands.registered, std::vector<std::string>{"ACCT1"});
  // Neither side resolution nor credit: the step does not run the checks.
  SendContext none = f.StockOrder();
  none.credit.runSideResolution = false;
  none.credit.runCreditChecks = false;
  EXPECT_EQ(f.checks.SendSteps().credit->Run(none), SendVerdict::kGo);
  // The form still reads kNone, which shows that the step returned before the checks could write
  // to it.
  EXPECT_EQ(none.credit.check, CreditForm::Check::kNone);
  // The order from the start of the test keeps the fixture's credit flags, so this time the checks
  // do run and pick a form.
  EXPECT_EQ(f.checks.SendSteps().credit->Run(context), SendVerdict::kGo);
  EXPECT_EQ(context.credit.check, CreditForm::Check::kLocal) << "no session: the local form";
}

} // namespace
} // namespace qel
