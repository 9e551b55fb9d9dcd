/*
 * Runs the order checks against fakes and compares their answers with what the trader would see. A
 * test sets up the fake host, order commands and credit session, calls a check, then reads the
 * boxes, notices and engine orders they recorded. Those records pile up until cleared, so counts
 * taken after several calls are sums unless a test clears them in between. Limit and permission
 * tests call a check directly; credit tests build a context with Request and go through
 * RunCreditStep, which asks the engine while the session is connected and the positions' limits
 * when it is not.
 */
#include "app/orders/transmission/AccountChecks.h"

#include <gtest/gtest.h>

#include <string>

#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "app/positions/testing/PositionsFixture.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The checks keep references to the fakes, so a fake changed in the middle of a test affects the
// next call. Members are built in declaration order and destroyed in reverse, so checks stays
// last: it is built from the fakes above it and goes before them.
class AccountChecksTest : public ::testing::Test {
protected:
  // The one host answers as identity, links, notices and money, and commands as both the trader's
  // accounts and the credit sources. The session and positions are attached only in the body,
  // after checks is built, so the checks have to fetch them when asked and not in their
  // constructor.
  AccountChecksTest() : checks(host, host, host, host, commands, commands, LimitSettings{}) {
    commands.session = &session;
    commands.positions = &positions;
  }

  testkit::StationEnv env;
  FakeTransmissionHost host;
  FakeOrderCommandHost commands;
  FakeCreditLimitSession session;
  PositionsFixture held;
  // Bound to a member of held, so held must be declared above it.
  CustomerPositionCollection &positions = held.positions;
  AccountChecks checks;
};

// --- limits

TEST_F(AccountChecksTest, ShareLimitMeasuresOptionsInContractsAndSkipsCurrencies) {
  // With the default limit of 10,000, a quantity equal to the limit still passes and one share
  // more does not. Options reach it a hundred times sooner: 100 contracts count as 10,000 and
  // pass, 150 count as 15,000 and fail. The currency pair passes at 5,000,000, since no share
  // limit applies to it.
  struct Case {
    const char *symbol;
    int32_t quantity;
    bool within;
  } cases[] = {
      {"IBM", 10000, true},
      {"IBM", 10001, false},
      {"IBM_CALL_19JAN18_150", 100, true},
      {"IBM_CALL_19JAN18_150", 150, false},
      {"EUR/USD CURRENCY", 5'000'000, true},
  };
  for (const Case &c : cases) {
    host.boxes.clear();
    host.boxAnswers = {plat::kIdCancel};
    // Starts as true so that the check below proves the call itself clears it, both when the order
    // is within the limit and when the trader cancels.
    bool overridden = true;
    EXPECT_EQ(checks.CheckShareLimit(c.quantity, overridden, "BUY", c.symbol, "25", "NYSE", "", false), c.within)
        << c.symbol << " " << c.quantity;
    EXPECT_FALSE(overridden);
    // An order within the limit must pass without a question; a true answer alone would not show
    // that.
    EXPECT_EQ(host.boxes.size(), c.within ? 0u : 1u) << c.symbol;
  }
}

TEST_F(AccountChecksTest, ConfirmedShareLimitOverridesAndRefusalEndsWithoutQuestion) {
  bool overridden = false;
  host.boxAnswers = {plat::kIdOk};
  EXPECT_TRUE(checks.CheckShareLimit(12000, overridden, "BUY", "IBM", "25.10", "NYSE", "", false));
  EXPECT_TRUE(overridden);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Your order for 12,000 shares exceeds your QEL share limit.\n(BUY 12,000 IBM at "
                                "25.10 to NYSE)\n\nDo you still want to send it?");
  EXPECT_EQ(host.boxes[0].caption, "QEL Quantity Limit Error!");
  // Cancel is the second button and the default, so pressing Enter by reflex does not send an
  // oversized order.
  EXPECT_EQ(host.boxes[0].kind & plat::kMbDefMask, plat::kMbDefButton2);

  LimitSettings strict;
  strict.disallowAboveLimit = true;
  AccountChecks refusing(host, host, host, host, commands, commands, strict);
  host.boxes.clear();
  // overridden is still true from the confirmed order above, so the next expectation also shows
  // that a refusal resets it.
  EXPECT_FALSE(refusing.CheckShareLimit(12000, overridden, "BUY", "IBM", "", "", "", false));
  EXPECT_FALSE(overridden);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_TRUE(host.boxes[0].text.ends_with("Your order will not be sent."));
  // A lone OK button: with overrides disallowed the box only informs and leaves nothing to
  // confirm.
  EXPECT_EQ(host.boxes[0].kind & plat::kMbTypeMask, plat::kMbOk);
  // Silent callers get the answer and no box.
  host.boxes.clear();
  // These checks do allow overrides, yet a silent call cannot ask for one, so over the limit it
  // simply gets false.
  EXPECT_FALSE(checks.CheckShareLimit(12000, overridden, "BUY", "IBM", "", "", "", true));
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(AccountChecksTest, DollarLimitsAndOptionAssignment) {
  // An option order of 5,100 dollars is measured against 5,000.
  host.boxAnswers = {plat::kIdCancel};
  // The 5,000 is the default 500,000 dollar limit divided by 100, the same scaling the share limit
  // uses for options. One contract at 51 with 100 shares is 5,100 and asks; at 49 it is 4,900 and
  // passes.
  EXPECT_FALSE(checks.CheckDollarLimits(5100, "BUY", 1, "IBM_CALL_19JAN18_50", "51", "", false, ""));
  EXPECT_EQ(host.boxes.back().text, "Your order for $5,100.00 exceeds your QEL dollar limit.\n(BUY 1 "
                                    "IBM_CALL_19JAN18_50 at 51)\n\nDo you still want to send it?");
  EXPECT_TRUE(checks.CheckDollarLimits(4900, "BUY", 1, "IBM_CALL_19JAN18_50", "49", "", false, ""));

  // Selling 10 contracts at strike 50 (multiplier 100) while holding 5:
  // the assignment of 50,000.00 is within a 500,000 limit but not 40,000.
  SecurityFacts &option = host.securities.Add("IBM_CALL_19JAN18_50", SecurityFactsKind::kOption);
  option.strike = 50;
  option.contractSize = 100;
  // Selling 10 against 5 held goes beyond the holding, which is what raises the assignment
  // question. The amount covers the whole order: 10 x 50 x 100 = 50,000, not just the 5 contracts
  // in excess, which would be 25,000.
  held.StartPosition("INH1", "IBM_CALL_19JAN18_50", 5, -500);
  commands.inHouse.insert("INH1");
  EXPECT_TRUE(checks.CheckDollarLimits(10, "SL", 10, "IBM_CALL_19JAN18_50", "1", "", false, "INH1"));
  LimitSettings low;
  low.assignmentDollarLimit = 40000;
  AccountChecks lowLimit(host, host, host, host, commands, commands, low);
  host.boxes.clear();
  host.boxAnswers = {plat::kIdCancel};
  // The order's own amount of 10 is far below the option dollar limit, so only the assignment
  // limit of 40,000 can refuse here.
  EXPECT_FALSE(lowLimit.CheckDollarLimits(10, "SL", 10, "IBM_CALL_19JAN18_50", "1", "", false, "INH1"));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_TRUE(host.boxes[0].text.starts_with(
      "If this option were to be exercised, you could be assigned a transaction of 50,000.00.  "));
  EXPECT_EQ(host.boxes[0].caption, "Assignment Money Value  Limit Error!");
  // Not in house: no assignment question.
  commands.inHouse.clear();
  host.boxes.clear();
  // Same order and same low limit as before; only the in-house entry is gone, so the pass is due
  // to that alone.
  EXPECT_TRUE(lowLimit.CheckDollarLimits(10, "SL", 10, "IBM_CALL_19JAN18_50", "1", "", false, "INH1"));
  EXPECT_TRUE(host.boxes.empty());
}

// --- permissions

TEST_F(AccountChecksTest, AccountsAndBranches) {
  commands.customers = {"ACC1"};
  commands.allocation = {"ALLOC1"};
  // Account names match without regard to case.
  EXPECT_TRUE(checks.IsMyCustomer("acc1"));
  EXPECT_TRUE(checks.IsMyCustomer("ACC1" + std::string(0, ' ')));
  EXPECT_FALSE(checks.IsMyCustomer(""));
  // Only the first 63 characters of an account count: the 67-character name below matches this
  // 63-character entry once its tail is cut off.
  commands.customers.insert(std::string(63, 'Z'));
  EXPECT_TRUE(checks.IsMyCustomer(std::string(63, 'z') + "TAIL"));
  // A known account may come from either list, while IsMyCustomer looks at the customers only, as
  // the next line shows.
  EXPECT_TRUE(checks.IsKnownAccount("alloc1"));
  EXPECT_FALSE(checks.IsMyCustomer("ALLOC1"));

  // An order without an account has nothing to be refused for and passes.
  EXPECT_TRUE(checks.CheckPermissionToTrade("", false, false));
  EXPECT_FALSE(checks.CheckPermissionToTrade("OTHER", true, true));
  commands.allAllocation = true;
  // It takes both the caller's flag and the trader's right to all allocation accounts. The call
  // before lacked the right, the call after lacks the flag, and both are refused.
  EXPECT_TRUE(checks.CheckPermissionToTrade("OTHER", true, true));
  EXPECT_FALSE(checks.CheckPermissionToTrade("OTHER", false, false));
  // The earlier refusal was silent, so the single box belongs to the last call.
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer "
                                "account OTHER.  Order not sent.");

  // An empty branch is accepted only once the trader may change to at least one branch.
  EXPECT_FALSE(checks.CanTradeBranch(""));
  commands.changeBranches = {"XY"};
  EXPECT_TRUE(checks.CanTradeBranch(""));
  EXPECT_TRUE(checks.CanTradeBranch("XY"));
  // Unlike accounts, branches are compared with their case.
  EXPECT_FALSE(checks.CanTradeBranch("xy"));
  commands.allBranches = true;
  EXPECT_TRUE(checks.CanTradeBranch("QQ"));

  EXPECT_TRUE(checks.IsMyOrder("ABC", "TRD1"));
  EXPECT_FALSE(checks.IsMyOrder("ABC", ""));
  // The right to all branches is still set here, yet it does not make another branch's order the
  // trader's own: branch and trader must both match.
  EXPECT_FALSE(checks.IsMyOrder("XYZ", "TRD1"));
}

TEST_F(AccountChecksTest, StoppedAccountIsReportedOnce) {
  EXPECT_FALSE(checks.CheckAccountStopped("ACC1"));
  session.stopped.insert("ACC1");
  EXPECT_FALSE(checks.CheckAccountStopped(""));
  // True means stopped, so the sense is the reverse of the permission checks, where true lets the
  // order go.
  EXPECT_TRUE(checks.CheckAccountStopped("ACC1"));
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0].text, "Tarv6 (QEL) Credit Error - Account stopped: ACC1.  Message not sent.");
  EXPECT_EQ(host.notices[0].errorLevel, 1);
  ASSERT_EQ(host.boxes.size(), 1u);
  commands.session = nullptr;
  // Without a credit session nothing can report a stop, so the account counts as not stopped even
  // though the fake still lists it.
  EXPECT_FALSE(checks.CheckAccountStopped("ACC1"));
}

TEST_F(AccountChecksTest, CustomerRegistrationNeedsTheTradersAccountOrForce) {
  commands.customers = {"ACC1"};
  checks.AddCustomerToLists("  ACC1 ", false);
  checks.AddCustomerToLists("OTHER", false);
  checks.AddCustomerToLists("OTHER", true);
  checks.AddCustomerToLists("   ", true);
  // The blanks around ACC1 are trimmed before the lookup and the registration. OTHER appears once,
  // from the forced call only, and an account of blanks is dropped even when forced.
  EXPECT_EQ(commands.registered, (std::vector<std::string>{"ACC1", "OTHER"}));
}

// --- the credit step

// The credit step's view of an order; the order text is the context's own
// (read back through Text()).
SendContext Request(const std::string &text, const char *side = "BUY", int32_t quantity = 100) {
  // Builds a new limit order that a test then alters. priceText and priceNumber are separate
  // fields, so changing one leaves the other at 25; tests that depend on the price must set the
  // one their path reads.
  SendContext c;
  // Designated initializers must follow the declaration order of the struct's members, and members
  // not named here keep their defaults.
  c.request = {.orderText = text,
               .side = side,
               .quantity = quantity,
               .symbol = "IBM",
               .priceText = "25",
               .customer = "ACC1",
               .route = "NYSE",
               .timeInForce = "DAY",
               .branch = "ABC",
               .priceNumber = 25};
  c.destination = "NYSE";
  c.credit = {.side = side, .runCreditChecks = true};
  return c;
}

TEST_F(AccountChecksTest, ServerCodesDecideAndOnlyPassesAndWarningsLeave) {
  host.securities.Add("IBM").last = 25;
  // Code 1 passes quietly, -1 and -2 pass with a notice, and other codes refuse with a notice and
  // a box. For -10 both conditions must hold: the side is SSHRT and the text carries the A-LOC1
  // part. Dropping either one, as the last two rows do, refuses the order.
  struct Case {
    int code;
    const char *side;
    const char *text;
    bool passes;
    size_t notices;
  } cases[] = {
      {1, "BUY", "\nBUY\n", true, 0},
      {-1, "BUY", "\nBUY\n", true, 1},
      {-2, "BUY", "\nBUY\n", true, 1},
      {-3, "BUY", "\nBUY\n", false, 1},
      {0, "BUY", "\nBUY\n", false, 1},
      {7, "BUY", "\nBUY\n", false, 1},
      // The failed sell-long rule is forgiven for a located short sale only.
      {-10, "SSHRT", "\nSSHRT\n100 IBM 25 A-LOC1\n", true, 1},
      {-10, "SSHRT", "\nSSHRT\n100 IBM 25\n", false, 1},
      {-10, "SL", "\nSL\n100 IBM 25 A-LOC1\n", false, 1},
  };
  for (const Case &c : cases) {
    host.notices.clear();
    host.boxes.clear();
    session.code = c.code;
    session.verdictText = "verdict";
    std::string text = c.text;
    SendContext request = Request(text, c.side);
    EXPECT_EQ(checks.RunCreditStep(request), c.passes) << c.code << " " << c.text;
    EXPECT_EQ(host.notices.size(), c.notices) << c.code;
    EXPECT_EQ(host.boxes.size(), c.passes ? 0u : 1u) << c.code;
  }
  // The expectations after the loop read what the last row left behind, the refused SL order. A
  // row added at the end changes them, and one that writes no notice would leave back() with an
  // empty list.
  EXPECT_TRUE(host.notices.back().text.starts_with("Tarv6 (QEL) Credit Check -  Error: verdict.  SL 100 IBM order "
                                                   "price 25 (Tarv6 25) for ACC1 to NYSE."))
      << host.notices.back().text;
  // The engine saw the order with its flags: new (0x80) limit order (0x4000).
  const auto &order = session.checks.back();
  // The engine takes the side as a character code: SL goes out as '2'.
  EXPECT_EQ(order.side, '2');
  EXPECT_EQ(order.flags & 0x4080u, 0x4080u);
  // The step also passes on the security's last price, set to 25 at the top.
  EXPECT_DOUBLE_EQ(session.lastPrices.at("IBM"), 25);
}

// What the credit step hands the engine and writes for the trader, for each
// kind of price, time in force and security, as it did before the notice's
// price text was written only when a notice is written: the order's dollar
// price, flags and tier, the tier asked by the price's leading number, and a
// warning's notice text. Euro prices are checked at their stored rate of 1.5.
TEST_F(AccountChecksTest, EachPriceKindReachesTheEngineAndTheNoticeAsBefore) {
  host.securities.Add("IBM").last = 25;
  SecurityFacts &bmw = host.securities.Add("BMW-GY");
  bmw.currency = "EUR";
  bmw.last = 80;
  commands.ratios["EUR"] = 1.5;
  commands.tiered = true;
  // The dollar price is converted but the tier is asked by the price as typed: BMW-GY at 80 gives
  // 80 x 1.5 = 120 dollars and a tier value of 0.80. The limit flag 0x4000 depends on more than a
  // number in the price, since 25.5 OB and the orders to MAN and AWY go without it. XYZ is not
  // among the securities and is still checked, at its price unconverted.
  struct Case {
    const char *symbol;
    const char *price;
    const char *tif;
    const char *route;
    int code;
    // Compared exactly, so the expected doubles are written with up to 17 significant digits,
    // enough to name one particular value.
    double priceInDollars;
    uint32_t flags;
    double tierValue;
    // The first price is the trader's text unchanged, the second the dollar price, where a
    // fraction gets at least two decimals: 25.5 reads 25.50, 25.125 stays as it is and 10 has
    // none. Empty where the code is 1, since no notice is written then.
    const char *notice;
  } cases[] = {
      {"IBM", "25", "DAY", "NYSE", -1, 25, 0x4080, 0.25,
       "Tarv6 (QEL) Credit Check - : verdict.  BUY 100 IBM order price 25 (Tarv6 25) for ACC1 to NYSE."},
      {"IBM", "10.123456", "DAY", "NYSE", -1, 10.123455999999999, 0x4080, 0.10123455999999999,
       "Tarv6 (QEL) Credit Check - : verdict.  BUY 100 IBM order price 10.123456 (Tarv6 10.123456) for ACC1 to NYSE."},
      {"IBM", "25.5 STP", "GTC", "NYSE", -1, 25.5, 0x4180, 0.255,
       "Tarv6 (QEL) Credit Check - : verdict.  BUY 100 IBM order price 25.5 STP (Tarv6 25.50) for ACC1 to NYSE."},
      {"IBM", "10 STP 9.95", "OC", "NYSE", -1, 10, 0x4180, 0.10000000000000001,
       "Tarv6 (QEL) Credit Check - : verdict.  BUY 100 IBM order price 10 STP 9.95 (Tarv6 10) for ACC1 to NYSE."},
      {"IBM", "MKT", "DAY", "NYSE", -1, 0, 0xc0, 0,
       "Tarv6 (QEL) Credit Check - : verdict.  BUY 100 IBM order price MKT (Tarv6 0) for ACC1 to NYSE."},
      {"IBM", "MKT", "OPG", "NYSE", -1, 0, 0xa80, 0,
       "Tarv6 (QEL) Credit Check - : verdict.  BUY 100 IBM order price MKT (Tarv6 0) for ACC1 to NYSE."},
      {"IBM", "MKT CLO", "DAY", "NYSE", -1, 0, 0x1480, 0,
       "Tarv6 (QEL) Credit Check - : verdict.  BUY 100 IBM order price MKT CLO (Tarv6 0) for ACC1 to NYSE."},
      {"IBM", "24 CLO", "DAY", "NYSE", 1, 24, 0x1080, 0.23999999999999999, ""},
      {"IBM", "25.5 OB", "DAY", "NYSE", 1, 25.5, 0x80, 0.255, ""},
      {"IBM", "25.125", "DAY", "MAN", -2, 25.125, 0x80, 0.25124999999999997,
       "Tarv6 (QEL) Credit Check - : verdict.  BUY 100 IBM order price 25.125 (Tarv6 25.125) for ACC1 to MAN."},
      {"IBM", "", "DAY", "NYSE", -1, 0, 0x80, 0,
       "Tarv6 (QEL) Credit Check - : verdict.  BUY 100 IBM order price  (Tarv6 0) for ACC1 to NYSE."},
      {"IBM", "25", "DAY", "AWY", -3, 25, 0x80, 0.25,
       "Tarv6 (QEL) Credit Check -  Error: verdict.  BUY 100 IBM order price 25 (Tarv6 25) for ACC1 to AWY."},
      {"BMW-GY", "80", "DAY", "NYSE", -1, 120, 0x4080, 0.80000000000000004,
       "Tarv6 (QEL) Credit Check - : verdict.  BUY 100 BMW-GY order price 80 (Tarv6 120) for ACC1 to NYSE."},
      {"BMW-GY", "80.25 STP", "GTC", "NYSE", 1, 120.375, 0x4180, 0.80249999999999999, ""},
      {"XYZ", "12.5", "DAY", "NYSE", -1, 12.5, 0x4080, 0.125,
       "Tarv6 (QEL) Credit Check - : verdict.  BUY 100 XYZ order price 12.5 (Tarv6 12.50) for ACC1 to NYSE."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " " + c.price + " " + c.tif + " " + c.route);
    host.notices.clear();
    commands.tierPrices.clear();
    session.code = c.code;
    session.verdictText = "verdict";
    std::string text = "\nBUY\n";
    SendContext request = Request(text);
    request.request.symbol = c.symbol;
    request.request.priceText = c.price;
    request.request.timeInForce = c.tif;
    // Only the request's route changes; destination stays NYSE from Request. The notice for MAN
    // therefore shows that its text follows the request's route.
    request.request.route = c.route;
    // Prefix mode reads the leading number and ignores the rest: "10 STP 9.95" gives 10. "MKT" and
    // the empty text have none, so the price number becomes 0.
    const dov::NumberOr<double> number = dov::ReadPrice(c.price, "price", dov::ReadMode::kPrefix);
    request.request.priceNumber = number ? *number : 0;
    // The answer is ignored here because the rows include a refusing code; passing and refusing
    // are covered by the test above.
    checks.RunCreditStep(request);
    ASSERT_FALSE(session.checks.empty());
    const auto &order = session.checks.back();
    EXPECT_EQ(order.priceInDollars, c.priceInDollars);
    EXPECT_EQ(order.flags, c.flags);
    EXPECT_EQ(order.tierValue, c.tierValue);
    EXPECT_EQ(order.tierNumber, 2);
    // One order asks for its tier exactly once.
    EXPECT_EQ(commands.tierPrices.size(), 1u);
    EXPECT_EQ(host.notices.empty() ? std::string() : host.notices.back().text, c.notice);
  }
}

TEST_F(AccountChecksTest, ThrowingEngineRefusesAndSilentServerNeverFallsBack) {
  std::string text = "\nBUY\n";
  session.throws = true;
  SendContext request = Request(text);
  // An exception from the engine does not escape the step: the order is refused and the trader
  // gets one box.
  EXPECT_FALSE(checks.RunCreditStep(request));
  EXPECT_EQ(host.boxes.size(), 1u);
  // Not connected: the local form answers, within the account's limits.
  session.throws = false;
  session.connected = false;
  held.CreditLimit("ACC1", 1000000, -1000000);
  // A refusing code, set as a trap: had the engine been asked, the order would not pass. It passes
  // on the local limits instead, at 100 x 25 = 2,500 against 1,000,000.
  session.code = -3;
  host.boxes.clear();
  SendContext local = Request(text);
  EXPECT_TRUE(checks.RunCreditStep(local));
  EXPECT_TRUE(host.boxes.empty());
  // The one recorded check is the call that threw; the local answer added none.
  EXPECT_EQ(session.checks.size(), 1u);
}

TEST_F(AccountChecksTest, LocalLimitWarnsRefusesAndLetsLiquidationGo) {
  session.connected = false;
  held.CreditLimit("ACC1", 1000, -100000);
  held.StartPosition("ACC1", "IBM", 20, -200);
  commands.customers = {"ACC1"};
  std::string text = "\nBUY\n";
  SendContext warn = Request(text, "BUY", 98);
  // The local check counts money by priceNumber, so this order is worth 98 x 10 = 980, close to
  // the limit of 1,000 but within it. By the text price of 25 it would be 2,450 and be refused.
  warn.request.priceNumber = 10;
  EXPECT_TRUE(checks.RunCreditStep(warn));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_TRUE(host.boxes[0].text.starts_with("You are approaching your credit limit in account ACC1.\r\n\r\n"));
  // Nearing the limit brings a box but no notice, and the order still leaves.
  EXPECT_TRUE(host.notices.empty());

  host.boxes.clear();
  SendContext exceed = Request(text, "BUY", 200);
  exceed.request.priceNumber = 10;
  // 200 x 10 = 2,000 is over the limit of 1,000, and buying adds to the position, so the order is
  // refused. The notice below still quotes the price text, 25.
  EXPECT_FALSE(checks.RunCreditStep(exceed));
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0].text, "QEL Credit limit error: ACC1.  BUY 200 IBM 25 to NYSE.  Trade is Establishing.");

  // Selling what the account holds is sent, with the notice only.
  host.boxes.clear();
  host.notices.clear();
  SendContext liquidate = Request(text, "SL", 10);
  // 10 x 1,000 = 10,000 is well over the limit, but the account holds 20 and the sale only reduces
  // that, so the limit does not stop it.
  liquidate.request.priceNumber = 1000;
  EXPECT_TRUE(checks.RunCreditStep(liquidate));
  EXPECT_TRUE(host.boxes.empty());
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_NE(host.notices[0].text.find("Trade is Liquidating."), std::string::npos);
}

TEST_F(AccountChecksTest, SideResolutionRewritesTheSideLineOfNewOrdersOnly) {
  // The engine's side code '5' stands for SSHRT, the side that must replace SL below.
  session.resolvedSide = '5';
  std::string text = "DOV\nABC !SEQ!\nSL\n500 IBM 25\nDAY A\n";
  SendContext request = Request(text, "SL", 500);
  request.credit.runSideResolution = true;
  // With the credit checks off, the answer comes from side resolution alone, and the engine must
  // record no check.
  request.credit.runCreditChecks = false;
  EXPECT_TRUE(checks.RunCreditStep(request));
  EXPECT_EQ(request.credit.side, "SSHRT");
  // The context's side and the order text have to change together, or the order would leave with a
  // side other than the resolved one. Only the side line differs; the lines around it stay as they
  // were.
  EXPECT_EQ(request.request.orderText, "DOV\nABC !SEQ!\nSSHRT\n500 IBM 25\nDAY A\n");
  EXPECT_TRUE(session.checks.empty());

  std::string changed = "DOV\nABC !SEQ!\nSL\n500 IBM 25\n";
  SendContext modification = Request(changed, "SL", 500);
  modification.credit.runSideResolution = true;
  // The session would still answer '5', so the unchanged SL is due to this flag alone.
  modification.request.modification = true;
  modification.credit.runCreditChecks = false;
  EXPECT_TRUE(checks.RunCreditStep(modification));
  EXPECT_EQ(modification.credit.side, "SL");
}

TEST_F(AccountChecksTest, UnknownRateUsesTheStoredRatio) {
  SecurityFacts &bmw = host.securities.Add("BMW-GY");
  bmw.currency = "EUR";
  bmw.last = 80;
  commands.ratios["EUR"] = 1.5;
  std::string text = "\nBUY\n";
  SendContext request = Request(text);
  request.request.symbol = "BMW-GY";
  // priceNumber keeps the 25 from Request, so the 120 below, 80 x 1.5, shows that the server check
  // does not use it.
  request.request.priceText = "80";
  EXPECT_TRUE(checks.RunCreditStep(request));
  EXPECT_DOUBLE_EQ(session.checks.back().priceInDollars, 120);
  // A known rate is stored for the next time.
  host.rates["EUR/USD"] = 1.25;
  EXPECT_TRUE(checks.RunCreditStep(request));
  // The known rate wins over the stored one and replaces it, 1.5 becoming 1.25, and the same order
  // is now worth 80 x 1.25 = 100 dollars.
  EXPECT_DOUBLE_EQ(commands.ratios["EUR"], 1.25);
  EXPECT_DOUBLE_EQ(session.checks.back().priceInDollars, 100);
}

} // namespace
} // namespace qel
