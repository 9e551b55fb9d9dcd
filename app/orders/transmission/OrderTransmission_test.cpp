/*
 * Exercises the send path, the message formatting, the new-order senders and the order-entry
 * helpers against a fake host whose router link records what it is given. The fixture wires an
 * OrderTransmission to that host and to real account checks, and a test then changes one host
 * answer, setting or request field before it sends. Results are read back from the recorded
 * orders, notices, message boxes and dialogs as well as from the return value. The fake clock
 * moves only when a test moves it, so the rate limit counts across the sends of one test. Several
 * tables compare complete messages, which makes them sensitive to the shared request defaults.
 */
#include "app/orders/transmission/OrderTransmission.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/ordertext/ZovevText.h"
#include "platform/core/Clock.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The expected texts and messages further down are built on these defaults: buy 100 at 10.5, DAY,
// account ACCT1, station STA1, branch ABC. The cases change single fields on top of them, so a new
// default here changes the expected bytes of many rows. The price is given as "10.5" on purpose,
// as the order text writes it as "10.50".
NewOrderRequest StockRequest(const std::string &symbol = "IBM", int32_t quantity = 100, const char *price = "10.5") {
  NewOrderRequest request;
  request.SetSideText("BUY");
  request.SetQuantity(quantity);
  request.SetSymbol(symbol);
  request.SetPriceText(price);
  request.SetCustomer("ACCT1");
  request.SetTimeInForce("DAY");
  request.SetStation("STA1");
  request.SetBranch("ABC");
  return request;
}

// The IBM January 2027 150 call or put, as the byte tables' option orders name it.
void IbmOption(NewOrderRequest &r, bool isCall) {
  // Symbol, maturity, side and strike together must match the keys IBM_CALL_17JAN27_150 and
  // IBM_PUT_17JAN27_150 that AddByteTableSecurities registers. The arguments 17, 1, 2027 are day,
  // month and year; the order text shows them as JAN27 and the message as 202701.
  r.SetSymbol("IBM");
  r.SetMaturity(17, 1, 2027);
  r.SetStrike(150);
  if (isCall)
    r.SetCall(1);
  else
    r.SetPut(1);
}

// Reset, the helpers and the members are public because table cases hold functions that receive a
// TransmissionTest reference, and protected members could not be reached through a base reference
// from the derived test classes.
class TransmissionTest : public ::testing::Test {
protected:
  TransmissionTest() { Reset(TransmissionSettings{}); }

public:
  // A fresh send path and host answers, with the account checks passing
  // every order (limits as given).
  void Reset(const TransmissionSettings &settings, const LimitSettings &limits = LimitSettings{}) {
    // The order is deliberate. The transmission and the checks are built over the host and the
    // commands, so they are destroyed before emplace replaces those objects, and they are built
    // again only once the new ones exist. Pointers or references a test took into the old host,
    // such as a SecurityFacts reference, are invalid after this.
    transmission.reset();
    checks.reset();
    host.emplace();
    commands.emplace();
    // Customer permission and branch authority let the order pass by default. A test that wants
    // one of these refusals switches the matching flag off after Reset.
    commands->allCustomers = true;
    commands->allBranches = true;
    SecurityFacts &ibm = host->securities.Add("IBM");
    // The quote is chosen so that the usual 10.45 buy raises no price filter question: with the
    // default 1.5 percent the bound is 10.50 x 1.015, about 10.66.
    ibm.bid = 10.40;
    ibm.ask = 10.50;
    ibm.last = 10.45;
    checks.emplace(*host, *host, *host, *host, *commands, *commands, limits);
    // The transmission asks the host for its check steps at each send, so a test can exchange or
    // clear a single step in host->checkSteps after Reset without building the transmission again.
    host->checkSteps = checks->SendSteps();
    transmission.emplace(RolesOf(*host), settings);
  }

  // The securities and the option customer the byte tables' orders name.
  void AddByteTableSecurities() {
    // The asks keep the tables' limit prices within the price filter, for example 2.35 against the
    // call's 2.40 and 10.50 against 10.6 for VOD-L. Without a quote the filter would ask instead
    // of letting the order go.
    SecurityFacts &call = host->securities.Add("IBM_CALL_17JAN27_150", SecurityFactsKind::kOption);
    call.bid = 2.30;
    call.ask = 2.40;
    host->securities.Add("IBM_PUT_17JAN27_150", SecurityFactsKind::kOption).ask = 1.10;
    host->securities.Add("MSFT").ask = 300;
    // Without this entry the option rules would refuse the option orders, as the customer must be
    // permissioned for options unless the sender is a desk.
    host->optionCustomers.insert("ACCT1");
    // The currency and the ISIN are facts of the security, not of the request, and the send path
    // adds them to the message as the O and IS items. The foreign listing rows depend on both.
    SecurityFacts &vod = host->securities.Add("VOD-L");
    vod.currency = "GBP";
    vod.isin = "GB00BH4HKS39";
    vod.ask = 10.6;
  }

  // A scratch station: the settings the send path writes back stay there.
  testkit::StationEnv env;
  // A reference into env, so env has to be declared first. Time stands still between sends unless
  // a test calls AdvanceMs or SetUtc.
  plat::FakeClock &clock = env.clock;
  // Members are destroyed in reverse order of declaration, so the transmission goes before the
  // checks, the commands and the host it was built on. Reset keeps to the same order by hand.
  std::optional<FakeTransmissionHost> host;
  std::optional<FakeOrderCommandHost> commands;
  std::optional<AccountChecks> checks;
  std::optional<OrderTransmission> transmission;
  // Replaces one check step when a test points a host->checkSteps entry at it. It either returns
  // its verdict or calls the run function, which lets a test look at the SendContext. Reset leaves
  // it alone but installs the real steps again, so its old verdict has no effect until a test
  // installs it once more.
  ScriptedSendStep scripted{"scripted"};
};

// A body that does not parse is recorded as a failure and printed, yet the message object is still
// returned, so the caller's own expectations run and add their detail.
std::unique_ptr<dov::CZovevFIX> ParseSent(const std::string &body) {
  auto message = std::make_unique<dov::CZovevFIX>(dov::CZovevFIX::kOrder);
  EXPECT_GT(message->Parse(body, false), 0) << body;
  return message;
}

// The order text and the separate fields are independent here. A test that changes args.symbol or
// args.priceText alone leaves the text as it was, which is enough when the step under test judges
// the field.
SendRequest StockArgs(const std::string &text) {
  SendRequest args;
  args.orderText = text;
  args.side = "BUY";
  args.quantity = 100;
  args.symbol = "IBM";
  args.priceText = "10.45";
  args.customer = "ACCT1";
  args.route = "NYSE";
  args.timeInForce = "DAY";
  args.branch = "ABC";
  // Sends made with these arguments count towards the rate limit of four in two seconds. A test
  // with more accepted sends than that must advance the clock or clear the flag.
  args.rateLimitFlag = 1;
  args.priceNumber = 10.45;
  args.creditCheck = true;
  // The credit and limit checks are both switched on, as for an ordinary new order; sideCheck and
  // modification keep the defaults of SendRequest.
  args.limitCheck = true;
  return args;
}

// Builds the text through NewOrderRequest, so it has the same layout as a real request's text. The
// empty argument does not blank the station, because the request names STA1 itself.
std::string StockText(const char *price = "10.45", const char *side = "BUY", const char *symbol = "IBM") {
  NewOrderRequest request = StockRequest(symbol, 100, price);
  request.SetSideText(side);
  return request.ToText("");
}

// --- symbolic routes

TEST_F(TransmissionTest, CmsRouteFollowsTheDefaultStockDestination) {
  // Only the route "CMS" is translated. It becomes the default destination X25, but stays "CMS"
  // when the default is CMS or DOT, and a plain route such as NYSE passes through whatever the
  // default is.
  const struct {
    const char *defaultDestination;
    const char *route;
    const char *expected;
  } cases[] = {{"X25", "CMS", "X25"}, {"CMS", "CMS", "CMS"}, {"DOT", "CMS", "CMS"}, {"X25", "NYSE", "NYSE"}};
  for (const auto &c : cases) {
    host->defaultStockDestination = c.defaultDestination;
    EXPECT_EQ(transmission->TranslateCmsRoute(c.route), c.expected) << c.defaultDestination << " " << c.route;
  }
}

TEST_F(TransmissionTest, BestRouteOfAStockByExchangeCodeAndAlias) {
  SecurityFacts &stock = host->securities.Add("XYZ");
  host->nasdaq.insert("QQQQ");
  host->securities.Add("QQQQ").askExchangeCode = 8;
  // Codes 3, 9 and 10 give no route, and an empty answer is what makes the send path refuse a BEST
  // order. Codes 4, 7 and 8 share one route, except that a symbol in the host's nasdaq set, like
  // QQQQ with code 8, gets SOES instead.
  const struct {
    int code;
    const char *expected;
  } codes[] = {{0, "AMEX"}, {1, "BSE"}, {2, "DATK"}, {3, ""}, {4, "TAL"}, {5, "CHX"},
               {6, "NYSE"}, {7, "TAL"}, {8, "TAL"},  {9, ""}, {10, ""},   {11, "PHLX"}};
  for (const auto &c : codes) {
    host->securities.securities["XYZ"].askExchangeCode = c.code;
    EXPECT_EQ(transmission->GetBestExchangeRoute("BUY", "XYZ"), c.expected) << c.code;
  }
  EXPECT_EQ(transmission->GetBestExchangeRoute("BUY", "QQQQ"), "SOES");
  // A sell looks at the bid; an alias of the exchange's name wins.
  host->securities.securities["XYZ"].bidExchangeCode = 6;
  // The exchange name serves the alias lookup: the key is "XX" followed by the name, and an alias
  // found there replaces the route worked out from code 6. A side that is neither a buy nor a sell
  // gives an empty route.
  host->securities.securities["XYZ"].bidExchangeName = "NYSE";
  EXPECT_EQ(transmission->GetBestExchangeRoute("SL", "XYZ"), "NYSE");
  host->aliases["XXNYSE"] = "NYSEDIRECT";
  EXPECT_EQ(transmission->GetBestExchangeRoute("SL", "XYZ"), "NYSEDIRECT");
  EXPECT_EQ(transmission->GetBestExchangeRoute("X", "XYZ"), "");
  (void)stock;
}

TEST_F(TransmissionTest, StingyRouteByLiquidityAndFallbacks) {
  // With 10.00 bid and 10.05 asked, a buy at 10.00 rests below the ask, while a buy at 10.05 or at
  // the market trades at once. The two groups get different routes, DATK and CMS, as long as no
  // liquidity routes are set up.
  SecurityFacts &stock = host->securities.Add("XYZ");
  stock.bid = 10.00;
  stock.ask = 10.05;
  EXPECT_EQ(transmission->GetStingyRoute("BUY", "XYZ", "10.00", "DAY"), "DATK");
  EXPECT_EQ(transmission->GetStingyRoute("BUY", "XYZ", "10.05", "DAY"), "CMS");
  EXPECT_EQ(transmission->GetStingyRoute("BUY", "XYZ", "MKT", "DAY"), "CMS");
  // Once the host has entries for them, LIQADD serves the resting orders and LIQREM those that
  // trade at once. The sell at 10.10 lies above the 10.00 bid, so it counts as resting. A GTC
  // order does not use these entries and goes to CMS.
  host->liquidityRoutes = {{"LIQADD", "ADDQ"}, {"LIQREM", "REMQ"}};
  EXPECT_EQ(transmission->GetStingyRoute("BUY", "XYZ", "10.00", "DAY"), "ADDQ");
  EXPECT_EQ(transmission->GetStingyRoute("BUY", "XYZ", "10.05", "DAY"), "REMQ");
  EXPECT_EQ(transmission->GetStingyRoute("SL", "XYZ", "10.10", "DAY"), "ADDQ");
  EXPECT_EQ(transmission->GetStingyRoute("BUY", "XYZ", "10.00", "GTC"), "CMS");
  // For a symbol in the nasdaq set the order for the open goes to DATK, although the LIQADD entry
  // is still in place.
  host->nasdaq.insert("XYZ");
  EXPECT_EQ(transmission->GetStingyRoute("BUY", "XYZ", "10.00", "OPG"), "DATK");

  // A currency pair has no stingy route: the answer is empty and the user is told why in a box.
  host->securities.Add("EUR/USD", SecurityFactsKind::kCurrency);
  EXPECT_EQ(transmission->GetStingyRoute("BUY", "EUR/USD", "1.1", "DAY"), "");
  EXPECT_EQ(host->boxes.back().text, "Stingy route only available for Stocks and Options.");
}

TEST_F(TransmissionTest, PrimaryRouteMapsOnlyNasdaq) {
  // AAPL and XYZ have the same primary exchange name and differ only in the nasdaq set, which
  // decides between SOES and TAL. Other names are returned as they stand, and an unknown symbol
  // gives an empty route for the caller to refuse.
  host->securities.Add("AAPL").primaryExchangeName = "NSDQ";
  host->securities.Add("XYZ").primaryExchangeName = "NSDQ";
  host->securities.Add("GE").primaryExchangeName = "NYSE";
  host->nasdaq.insert("AAPL");
  EXPECT_EQ(transmission->GetPrimaryExchangeRoute("BUY", "AAPL"), "SOES");
  EXPECT_EQ(transmission->GetPrimaryExchangeRoute("BUY", "XYZ"), "TAL");
  EXPECT_EQ(transmission->GetPrimaryExchangeRoute("SL", "GE"), "NYSE");
  EXPECT_EQ(transmission->GetPrimaryExchangeRoute("SL", "UNKNOWN"), "");
}

// --- the send path

TEST_F(TransmissionTest, RefusedChecksLetOnlyTheirNoticeOut) {
  // One refusal per row. The setup function runs after the fixture was reset and the arguments
  // were built, so it may call Reset again with other settings without losing changes to the
  // arguments, which do not belong to the fixture.
  struct Case {
    const char *name;
    std::function<void(TransmissionTest &, SendRequest &)> setup;
    const char *box;    // the box the user sees ("" for none)
    const char *notice; // the check notice to the router ("" for none)
  };
  const std::vector<Case> cases = {
      {"recent symbols only",
       [](TransmissionTest &t, SendRequest &) {
         // With trading restricted, IBM is refused although it has a quote and a permissioned
         // customer, because nothing in this setup puts it among the allowed symbols.
         TransmissionSettings s;
         s.restrictStockTrading = true;
         t.Reset(s);
       },
       "You are not allowed to trade this symbol.  Order discarded", "Restricted Stock"},
      {"prohibited pattern",
       [](TransmissionTest &t, SendRequest &) {
         TransmissionSettings s;
         // The entry is a pattern: "IB*" covers IBM without naming it.
         s.prohibitedSymbols = {"IB*"};
         t.Reset(s);
       },
       "You are not allowed to trade this symbol.  Order discarded", "Restricted Stock"},
      {"router's prohibited class share",
       [](TransmissionTest &t, SendRequest &a) {
         // The router's list names only the root BRK, yet the class share "BRK A" has to be
         // refused. The order text still says IBM, so the refusal comes from the symbol field.
         t.host->routerProhibited = {"BRK"};
         t.host->securities.Add("BRK A").ask = 10.45;
         a.symbol = "BRK A";
       },
       "You are not allowed to trade this symbol.  Order discarded", "Restricted Stock"},
      {"GTC master", [](TransmissionTest &, SendRequest &a) { a.route = "NYSEMASTER", a.timeInForce = "GTC"; },
       "GTC not allowed for Master orders.  Order discarded", ""},
      {"customer permission", [](TransmissionTest &t, SendRequest &) { t.commands->allCustomers = false; }, "",
       "Account not permissioned"},
      {"branch authority",
       [](TransmissionTest &t, SendRequest &a) {
         // Both changes belong together: the order is for a branch other than the station's ABC,
         // and the authority for all branches is withdrawn. The same sentence goes to the box and
         // to the router notice.
         a.branch = "XYZ";
         t.commands->allBranches = false;
       },
       "You are not authorized to send orders on this Branch. Order discarded.",
       "You are not authorized to send orders on this Branch. Order discarded."},
      {"restriction rule", [](TransmissionTest &t, SendRequest &) { t.host->restrictedSymbols.insert("IBM"); },
       "You are not permissioned to send orders for this Branch, Customer, and/or Symbol. Order discarded.",
       "You are not permissioned to send orders for this Branch, Customer, and/or Symbol. Order discarded."},
      {"execution-only branch", [](TransmissionTest &t, SendRequest &) { t.host->executionOnly.insert("ABC"); },
       "Order entry not allowed for Execution-only Branches.", ""},
      {"share limit",
       [](TransmissionTest &t, SendRequest &) {
         // The limit of 10 shares is below the 100 ordered. With disallowAboveLimit the check
         // refuses without asking, so only the notice is expected.
         t.Reset(TransmissionSettings{}, {.singleOrderLimit = 10, .disallowAboveLimit = true});
       },
       "", "QEL Quantity limit exceeded"},
      {"money limit",
       [](TransmissionTest &t, SendRequest &) {
         // 100 shares at 10.45 make 1045, well above the limit of 100. The row after this one uses
         // NAN as the price number and must end in the same notice, even though no money limit is
         // set: comparisons with NaN are false, so a plain "greater than" test would let it pass.
         t.Reset(TransmissionSettings{}, {.singleOrderDollarLimit = 100, .disallowAboveLimit = true});
       },
       "", "QEL Dollar limit exceeded"},
      {"money that is not a number", [](TransmissionTest &, SendRequest &a) { a.priceNumber = NAN; }, "",
       "QEL Dollar limit exceeded"},
      {"foreign suffix without routes",
       [](TransmissionTest &t, SendRequest &a) {
         // The symbol has a quote, so the refusal is due to the suffix alone: the host has no
         // routes for L. The box text ends with the desk's number from the default settings and
         // changes with them.
         t.host->securities.Add("VOD-L").ask = 10.45;
         a.symbol = "VOD-L";
       },
       "New route needed to handle foreign suffix 'L'. Order discarded. Call KTW @ (212) 555-0100", ""},
      {"foreign suffix with routes",
       [](TransmissionTest &t, SendRequest &a) {
         t.host->securities.Add("VOD-L").ask = 10.45;
         // Routes for the suffix exist now, but the request still goes to NYSE, which is not among
         // them. The box names ARCA and TAL and leaves out LSE.
         t.host->suffixRoutes["L"] = {"TAL", "ARCA", "LSE"};
         a.symbol = "VOD-L";
       },
       "Symbols with the foreign suffix 'L' may only be sent to: ARCA,TAL.  Order discarded.", ""},
      {"stopped account",
       [](TransmissionTest &t, SendRequest &) {
         // A step that stops without a message of its own leaves neither a box nor a notice, since
         // the send loop adds none.
         t.scripted.verdict = SendVerdict::kStop;
         t.host->checkSteps.stoppedAccount = &t.scripted;
       },
       "", ""},
      {"average daily volume",
       [](TransmissionTest &t, SendRequest &a) {
         // Ten percent of 900 is 90, so the order for 100 is just too large. The case sets the
         // branch to QVR as well as the volume.
         t.host->securities.securities["IBM"].averageDailyVolume = 900;
         a.branch = "QVR";
       },
       "Order quantity 100 is greater than 10 percent of ADV (900 shares).  Order discarded.", ""},
      {"credit step",
       [](TransmissionTest &t, SendRequest &) {
         t.scripted.verdict = SendVerdict::kStop;
         t.host->checkSteps.credit = &t.scripted;
       },
       "", ""},
      {"an unset check", [](TransmissionTest &t, SendRequest &) { t.host->checkSteps.credit = nullptr; }, "", ""},
      {"a check that throws",
       [](TransmissionTest &t, SendRequest &) {
         // The exception does not reach the caller of SendMessageToRouter. RunStep catches and
         // logs it and answers kStop, so the order is refused like any other.
         t.scripted.run = [](SendContext &) -> SendVerdict { throw std::runtime_error("account table gone"); };
         t.host->checkSteps.stoppedAccount = &t.scripted;
       },
       "", ""},
      {"no route", [](TransmissionTest &, SendRequest &a) { a.route = ""; }, "Error resolving route.  Order NOT SENT.",
       ""},
      {"BEST without a quote exchange", [](TransmissionTest &, SendRequest &a) { a.route = "BEST"; },
       "Error resolving BEST route.  Order NOT SENT.", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh host for each row keeps the boxes, notices and settings of one case out of the next.
    Reset(TransmissionSettings{});
    SendRequest args = StockArgs(StockText());
    c.setup(*this, args);
    EXPECT_EQ(transmission->SendMessageToRouter(args), 0);
    EXPECT_TRUE(host->router.Orders().empty());
    // The two empty strings do not mean the same: an empty box text skips the box check, while an
    // empty notice text requires that no notice at all was sent.
    if (*c.box) {
      ASSERT_FALSE(host->boxes.empty());
      EXPECT_EQ(host->boxes.back().text, c.box);
      EXPECT_EQ(host->boxes.back().caption, "QEL");
    }
    const auto notices = host->router.Notices();
    if (*c.notice) {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_NE(notices[0].body.find(c.notice), std::string::npos) << notices[0].body;
      // Check notices carry error level 4 inside their body and travel as type 'X'. They are
      // recorded apart from the orders, so Orders() can be empty while Notices() holds one.
      EXPECT_NE(notices[0].body.find("ErrLvl=\"4\""), std::string::npos) << notices[0].body;
      EXPECT_EQ(notices[0].type, 'X');
    } else {
      EXPECT_TRUE(notices.empty());
    }
    // A refused order, even one that sent a notice to the router, must not count as the last
    // message sent.
    EXPECT_EQ(transmission->GetLastSendTime(), 0);
  }
}

TEST_F(TransmissionTest, UnsetRegistrationIsSkipped) {
  // Registration is the one table row that is not required, so a null step is skipped and the
  // order still leaves. The second send, with the real steps back in place, registers ACCT1 and so
  // shows that the empty list above came from the missing step.
  host->checkSteps.registration = nullptr;
  EXPECT_EQ(transmission->SendMessageToRouter(StockArgs(StockText())), 1);
  EXPECT_TRUE(commands->registered.empty());
  host->checkSteps = checks->SendSteps();
  EXPECT_EQ(transmission->SendMessageToRouter(StockArgs(StockText())), 1);
  EXPECT_EQ(commands->registered, std::vector<std::string>{"ACCT1"});
}

// A capacity the router does not know never leaves: the order is refused
// with a box and a log line, and nothing is sent.
TEST_F(TransmissionTest, AnUnknownCapacityIsNotSentOn) {
  // The capacity is the letter after the time in force, here P. The same text with Q in its place
  // is used below, so the two sends differ in that letter alone.
  const std::string good = "DOV\nABC !SEQ!\n\nBUY\n100 IBM 10.45\nDAY P\n\nACCT1.TR1 S-STA1\n";
  EXPECT_EQ(transmission->SendMessageToRouter(StockArgs(good)), 1);
  ASSERT_EQ(host->router.Orders().size(), 1u);
  EXPECT_STREQ(ParseSent(host->router.Orders()[0].body)->GetFieldText(dov::tag::kRule80A), "P");

  std::string bad = good;
  bad.replace(bad.find("DAY P"), 5, "DAY Q");
  // Moves past the two-second rate window, so a refusal here can only come from the capacity.
  clock.AdvanceMs(5000);
  EXPECT_EQ(transmission->SendMessageToRouter(StockArgs(bad)), 0);
  EXPECT_EQ(host->router.Orders().size(), 1u);
  ASSERT_FALSE(host->boxes.empty());
  EXPECT_EQ(host->boxes.back().text, "The order's capacity 'Q' is not a known order capacity.  Order NOT SENT.");

  // A dialect order rewritten for another branch is judged as written.
  SendRequest rewritten =
      StockArgs("<DOVFIX 11=\"a15-XYZ-12\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.45\" 47=\"Q\"/>");
  // The branch differs from the station's ABC, so the dialect text is rewritten on its way out.
  // The unknown capacity has to be noticed on that path too, not only when an order text is turned
  // into the dialect.
  rewritten.branch = "XYZ";
  clock.AdvanceMs(5000);
  host->boxes.clear();
  EXPECT_EQ(transmission->SendMessageToRouter(rewritten), 0);
  EXPECT_EQ(host->router.Orders().size(), 1u);
  ASSERT_FALSE(host->boxes.empty());
  EXPECT_EQ(host->boxes.back().text, "The order's capacity 'Q' is not a known order capacity.  Order NOT SENT.");
}

TEST_F(TransmissionTest, OptionRulesAndTheDesk) {
  // Gives the option an ask equal to the order's price of 1, so that the price filter has a quote
  // and the desk's send at the end can go through.
  SecurityFacts &option = host->securities.Add("IBM_CALL_19JAN18_150", SecurityFactsKind::kOption);
  option.underlying = "IBM";
  option.ask = 1.0;
  SendRequest args = StockArgs(StockText("1"));
  args.symbol = "IBM_CALL_19JAN18_150";
  args.priceText = "1";
  // The rules are met one at a time: first the station's entitlement, then the customer's
  // permission. After both refusals the host holds a single notice, so the first refusal shows a
  // box only and the second also reports at level 4.
  host->optionEntitled = false;
  EXPECT_EQ(transmission->SendMessageToRouter(args), 0);
  EXPECT_EQ(host->boxes.back().text, "You must be permissioned for and subscribed to trade options.  Order NOT SENT");
  host->optionEntitled = true;
  EXPECT_EQ(transmission->SendMessageToRouter(args), 0);
  EXPECT_EQ(host->boxes.back().text, "Customer account 'ACCT1' is not permissioned to trade options.  Order NOT SENT");
  ASSERT_EQ(host->notices.size(), 1u);
  EXPECT_EQ(host->notices[0].errorLevel, 4);
  // The in-house desks skip the option rules.
  host->desk = true;
  // Nothing but the desk flag has changed, and ACCT1 is still not an option customer.
  EXPECT_EQ(transmission->SendMessageToRouter(args), 1);
}

TEST_F(TransmissionTest, OtcRestrictedStockIsRefusedOrAskedAtTheDesk) {
  // Away from a desk the order is refused with a level 1 notice that quotes the disclosure status.
  host->securities.securities["IBM"].otcRestricted = true;
  host->securities.securities["IBM"].disclosureStatus = "OTC Pink Limited Information";
  EXPECT_EQ(transmission->SendMessageToRouter(StockArgs(StockText())), 0);
  ASSERT_EQ(host->notices.size(), 1u);
  EXPECT_EQ(host->notices[0].text,
            "OTC Market restriction.  Disclosure status: OTC Pink Limited Information\r\nOrder NOT SENT.");
  EXPECT_EQ(host->notices[0].errorLevel, 1);
  host->desk = true;
  // At the desk the user decides. Answering No refuses the order and adds no notice, so the count
  // stays at one; Yes sends the order and adds a notice saying that the desk sent it.
  host->boxAnswers = {plat::kIdNo};
  EXPECT_EQ(transmission->SendMessageToRouter(StockArgs(StockText())), 0);
  EXPECT_EQ(host->notices.size(), 1u);
  host->boxAnswers = {plat::kIdYes};
  EXPECT_EQ(transmission->SendMessageToRouter(StockArgs(StockText())), 1);
  EXPECT_EQ(host->notices.back().text,
            "OTC Market restriction.  Disclosure status: OTC Pink Limited Information\r\nSent by Dov Desk.");
  // The restriction dialog was shown on each of the three attempts, the refusal away from the desk
  // included.
  EXPECT_EQ(host->dialogs.otcShown.size(), 3u);
}

TEST_F(TransmissionTest, GtcAfterTheCloseIsRefusedEvenForAChange) {
  plat::SystemTime evening{};
  evening.wYear = 2026;
  evening.wMonth = 1;
  evening.wDay = 5;
  // New York is five hours behind UTC in January, so this is exactly 16:00 there. The minute of
  // the close therefore already counts as after hours.
  evening.wHour = 21; // 16:00 in New York
  clock.SetUtc(evening);
  SendRequest args = StockArgs(StockText());
  args.timeInForce = "GTC";
  // Marking the request as a change shows that the rule is not limited to new orders. The DAY
  // order sent afterwards at the same time passes, so it is the time in force that matters and not
  // the hour alone.
  args.modification = true;
  EXPECT_EQ(transmission->SendMessageToRouter(args), 0);
  EXPECT_EQ(host->boxes.back().text, "GTCs may not be entered or modified after market hours.");
  EXPECT_TRUE(host->boxes.back().kind & plat::kMbSystemModal);
  args.timeInForce = "DAY";
  args.modification = false;
  EXPECT_EQ(transmission->SendMessageToRouter(args), 1);
}

TEST_F(TransmissionTest, PriceFilterAsksAndReports) {
  // With an ask of 10.00 and the default 1.5 percent the bound is 10.15. 10.20 lies above it and
  // 10.10 below. The filter works from args.priceText, which is why the later steps change only
  // that field and leave the order text alone.
  host->securities.securities["IBM"].ask = 10.00;
  SendRequest args = StockArgs(StockText("10.2"));
  args.priceText = "10.20";
  // 10.20 > 10.00 x 1.015: the limit text holds only the percent part.
  EXPECT_EQ(transmission->SendMessageToRouter(args), 0);
  ASSERT_EQ(host->dialogs.priceFilterTexts.size(), 1u);
  EXPECT_EQ(host->dialogs.priceFilterTexts[0], "BUY 100 IBM at 10.20 exceeds price filter of '1.50%' .");
  EXPECT_NE(host->router.Notices().back().body.find("QEL Price Filter Exceeded, order declined"), std::string::npos);
  // The dialog now accepts. The router gets a notice either way, with "declined" or "accepted" in
  // its text.
  host->dialogs.priceFilterAnswer = 1;
  EXPECT_EQ(transmission->SendMessageToRouter(args), 1);
  EXPECT_NE(host->router.Notices().back().body.find("QEL Price Filter Exceeded, order accepted"), std::string::npos);
  // Within the filter: no dialog.
  args.priceText = "10.10";
  EXPECT_EQ(transmission->SendMessageToRouter(args), 1);
  EXPECT_EQ(host->dialogs.priceFilterTexts.size(), 2u);
  // Market orders and crosses are not filtered.
  args.priceText = "MKT";
  EXPECT_EQ(transmission->SendMessageToRouter(args), 1);
  args.priceText = "10.20";
  args.side = "CROSS";
  // This is the fourth accepted send on a clock that has not moved, which is as many as the rate
  // limit allows. Another accepted send in this test would first need AdvanceMs.
  EXPECT_EQ(transmission->SendMessageToRouter(args), 1);
  EXPECT_EQ(host->dialogs.priceFilterTexts.size(), 2u);
}

TEST_F(TransmissionTest, MissingQuoteCanOnlyBeDeclinedWhenAboveFilterIsDisallowed) {
  TransmissionSettings settings;
  // Set before the transmission is built. With this setting the dialog hides its OK button, so a
  // user cannot accept an order that the filter objects to.
  settings.disallowAbovePriceFilter = true;
  Reset(settings);
  // Replaces the facts by blank ones that keep only the symbol, so the security is still known but
  // has no quote to compare with.
  host->securities.securities["IBM"] = SecurityFacts{};
  host->securities.securities["IBM"].symbol = "IBM";
  // The fake dialog answers as if the order had been accepted, and the result must still be 0: the
  // refusal does not rest on the hidden button alone.
  host->dialogs.priceFilterAnswer = 1;
  EXPECT_EQ(transmission->SendMessageToRouter(StockArgs(StockText())), 0);
  EXPECT_TRUE(host->dialogs.priceFilterOkHidden);
  EXPECT_EQ(host->dialogs.priceFilterTexts.back(),
            "BUY 100 IBM at 10.45 QEL price filter couldn't be checked because we don't have a quote");
  EXPECT_NE(host->router.Notices().back().body.find("QEL Price Filter Missing Quote, order declined"),
            std::string::npos);
}

TEST_F(TransmissionTest, RateLimitCountsOnlyFlaggedSendsOnTheMonotonicTick) {
  SendRequest counted = StockArgs(StockText());
  // Four flagged sends fill the window. The next one, without the flag, is neither refused nor
  // counted, and the fifth flagged send is refused.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(transmission->SendMessageToRouter(counted), 1);
  SendRequest uncounted = counted;
  uncounted.rateLimitFlag = 0;
  EXPECT_EQ(transmission->SendMessageToRouter(uncounted), 1);
  EXPECT_EQ(transmission->SendMessageToRouter(counted), 0);
  EXPECT_EQ(host->boxes.back().caption, "Message Rate Exceeded");
  EXPECT_EQ(host->notices.back().text, "You can't send more than 4 orders every 2 seconds.  Order discarded.");
  // A step of the wall clock does not open the window...
  clock.SetUtc(clock.UtcNow() + 36'000'000'000LL);
  EXPECT_EQ(transmission->SendMessageToRouter(counted), 0);
  // ...the tick does.
  clock.AdvanceMs(2001);
  EXPECT_EQ(transmission->SendMessageToRouter(counted), 1);
  EXPECT_EQ(transmission->GetSendTimeCount(), 1u);
}

TEST_F(TransmissionTest, SendErrorKeepsTheSendStateAndRunsTheSessionDuty) {
  EXPECT_EQ(transmission->SendMessageToRouter(StockArgs(StockText())), 1);
  const int64_t sentAt = transmission->GetLastSendTime();
  EXPECT_NE(sentAt, 0);
  clock.AdvanceMs(500);
  // A result other than success from the link refuses the order with a box and runs the session's
  // timer duty once. The time and the count still describe the first send, so a failed attempt
  // does not use up the rate limit.
  host->router.result = 2;
  EXPECT_EQ(transmission->SendMessageToRouter(StockArgs(StockText())), 0);
  EXPECT_EQ(host->boxes.back().text, "Error Sending This Order to the Router.  Order Discarded");
  EXPECT_EQ(host->router.timerDuties, 1);
  EXPECT_EQ(transmission->GetLastSendTime(), sentAt);
  EXPECT_EQ(transmission->GetSendTimeCount(), 1u);
  // With no router link at all the send also returns 0.
  host->hasRouter = false;
  EXPECT_EQ(transmission->SendMessageToRouter(StockArgs(StockText())), 0);
}

TEST_F(TransmissionTest, ModificationSkipsLimitsAndSideResolutionButNotCredit) {
  // Over the share limit: the check asks, and the trader lets it go.
  Reset(TransmissionSettings{}, {.singleOrderLimit = 50});
  // Counts the boxes by their caption, so boxes from other checks do not disturb the result.
  auto limitCalls = [&] {
    int asked = 0;
    for (const auto &box : host->boxes)
      asked += box.caption == "QEL Quantity Limit Error!";
    return asked;
  };
  // Two OK answers are ready although one question is expected. If the limit check wrongly asked
  // for the change as well, the test would fail on the count and not for want of an answer.
  host->boxAnswers = {plat::kIdOk, plat::kIdOk};
  std::vector<std::pair<bool, bool>> steps;
  // Notes the credit flags that SendMessageToRouter worked out from the request, then lets the
  // order go on.
  scripted.run = [&](SendContext &context) {
    steps.emplace_back(context.credit.runSideResolution, context.credit.runCreditChecks);
    return SendVerdict::kGo;
  };
  host->checkSteps.credit = &scripted;
  SendRequest args = StockArgs(StockText());
  args.modification = true;
  transmission->SendMessageToRouter(args);
  args.modification = false;
  args.creditCheck = false;
  args.sideCheck = true;
  transmission->SendMessageToRouter(args);
  EXPECT_EQ(limitCalls(), 1);
  // The change has creditCheck set: no side resolution, but credit checks, hence {false, true}.
  // The new order has only sideCheck: side resolution without credit checks, hence {true, false}.
  // The single limit question belongs to the second send.
  EXPECT_EQ(steps, (std::vector<std::pair<bool, bool>>{{false, true}, {true, false}}));
}

TEST_F(TransmissionTest, Tarv6DownIsReportedWithTheOrder) {
  // The report is one line with the order's side, quantity, symbol, price, customer and route, so
  // whoever reads it can tell which order was not sent.
  host->tarv6Up = false;
  EXPECT_EQ(transmission->SendMessageToRouter(StockArgs(StockText())), 0);
  ASSERT_EQ(host->tarv6Reports.size(), 1u);
  EXPECT_EQ(host->tarv6Reports[0], "Tarv6 connection is down - BUY 100 IBM 10.45 for ACCT1 to NYSE NOT SENT.");
}

TEST_F(TransmissionTest, ForeignOrdinaryAsksAndRemembersTheAnswer) {
  // The symbol needs a quote, or the price filter would stop the order before the foreign stock
  // question is reached.
  host->securities.Add("ABCDF").ask = 10.45;
  SendRequest args = StockArgs(StockText("10.45", "BUY", "ABCDF"));
  args.symbol = "ABCDF";
  EXPECT_EQ(transmission->SendMessageToRouter(args), 0);
  EXPECT_EQ(host->dialogs.userInputTitles, std::vector<std::string>{"Foreign Stock"});
  // The first send above was declined by the dialog's default answer. Now the user agrees and
  // ticks not to be asked again, so the second send asks once more and the third does not: two
  // titles in all. The remembered answer stays within the test's own station environment.
  host->dialogs.userInput.result = 1;
  host->dialogs.userInput.dontAskAgain = true;
  EXPECT_EQ(transmission->SendMessageToRouter(args), 1);
  EXPECT_EQ(transmission->SendMessageToRouter(args), 1);
  EXPECT_EQ(host->dialogs.userInputTitles.size(), 2u);
}

TEST_F(TransmissionTest, SymbolicRouteFailureSendsTheRouteNotice) {
  // IBM has no primary exchange name yet, so PRIMARY cannot be resolved. The same sentence is
  // shown in a box and handed to the host as a level 2 notice.
  SendRequest args = StockArgs(StockText());
  args.route = "PRIMARY";
  EXPECT_EQ(transmission->SendMessageToRouter(args), 0);
  EXPECT_EQ(host->boxes.back().text, "Error resolving Primary route.  Order NOT SENT.");
  ASSERT_EQ(host->notices.size(), 1u);
  EXPECT_EQ(host->notices[0].text, "Error resolving Primary route.  Order NOT SENT.");
  EXPECT_EQ(host->notices[0].errorLevel, 2);
  host->securities.securities["IBM"].primaryExchangeName = "NYSE";
  EXPECT_EQ(transmission->SendMessageToRouter(args), 1);
  // The order leaves with the resolved exchange as its destination; the symbolic name does not
  // reach the router.
  EXPECT_EQ(host->router.Orders().back().destination, "NYSE");
}

// --- message text

TEST_F(TransmissionTest, DomesticDialectTextGoesAsGiven) {
  // The branch in the text is the station's own and the symbol has no foreign suffix, so nothing
  // has to be added and the text must come through byte for byte. Type 'X' marks the dialect.
  const std::string text = "<DOVFIX 11=\"a15-ABC-12\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.45\"/>";
  std::string message;
  char type = 0;
  ASSERT_TRUE(transmission->FormatMessageToRouter(text, "ABC", "IBM", "NYSE", host->securities.Find("IBM"), false,
                                                  message, type, nullptr, false));
  EXPECT_EQ(message, text);
  EXPECT_EQ(type, 'X');
}

TEST_F(TransmissionTest, StingyChildAndOtherBranchRewriteTheDialectText) {
  SecurityFacts &ibm = host->securities.securities["IBM"];
  // Sizes and volume are set so that each quote field of the rewritten message can be told from
  // the others.
  ibm.bidSize = 300;
  ibm.askSize = 400;
  ibm.totalVolume = 5000;
  const std::string text =
      "<DOVFIX 11=\"a15-XYZ-12\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.45\" 11000=\"ACCT1 Y-P1\"/>";
  std::string message;
  char type = 0;
  // Two reasons to rewrite meet here: the last argument asks for the stingy additions, and the
  // branch XYZ is not the station's. The first brings the bid, the ask, the bid size and the
  // volume into the message, and the second adds the HB item with the station's branch ABC.
  ASSERT_TRUE(transmission->FormatMessageToRouter(text, "XYZ", "IBM", "NYSE", host->securities.Find("IBM"), false,
                                                  message, type, nullptr, true));
  auto sent = ParseSent(message);
  EXPECT_STREQ(sent->GetFieldText(dov::tag::kTag10072), "1");
  EXPECT_STREQ(sent->GetFieldText(132), "10.40");
  EXPECT_STREQ(sent->GetFieldText(133), "10.50");
  EXPECT_STREQ(sent->GetFieldText(134), "300");
  EXPECT_STREQ(sent->GetFieldText(387), "5000");
  EXPECT_EQ(sent->GetCustomerExtraItem("HB"), "ABC");
  EXPECT_EQ(type, 'X');
}

TEST_F(TransmissionTest, TextOrderOfASuffixedSymbolGetsItsCurrency) {
  SecurityFacts &vod = host->securities.Add("VOD-L");
  // The security's currency and ISIN appear as the O and IS items because the symbol has a suffix.
  // The text order also becomes a message of type D with the text "Pending", and the branch is not
  // left behind as a field of its own.
  vod.currency = "USD";
  vod.isin = "GB00BH4HKS39";
  std::string message;
  char type = 0;
  ASSERT_TRUE(transmission->FormatMessageToRouter(StockText("10.45", "BUY", "VOD-L"), "ABC", "VOD-L", "LSE",
                                                  host->securities.Find("VOD-L"), false, message, type, nullptr,
                                                  false));
  auto sent = ParseSent(message);
  EXPECT_EQ(sent->GetCustomerExtraItem("O"), "USD");
  EXPECT_EQ(sent->GetCustomerExtraItem("IS"), "GB00BH4HKS39");
  EXPECT_STREQ(sent->GetFieldText(dov::tag::kMsgType), "D");
  EXPECT_STREQ(sent->GetFieldText(dov::tag::kText), "Pending");
  EXPECT_FALSE(sent->HasField(dov::tag::kBranch));

  SecurityFacts &pair = host->securities.Add("EUR/USD", SecurityFactsKind::kCurrency);
  // The pair has a currency set too, but no O item is expected. The slash in its symbol must not
  // be taken for a foreign suffix.
  pair.currency = "EUR";
  ASSERT_TRUE(transmission->FormatMessageToRouter(StockText("1.1", "BUY", "EUR/USD"), "ABC", "EUR/USD", "FX",
                                                  host->securities.Find("EUR/USD"), false, message, type, nullptr,
                                                  false));
  EXPECT_EQ(ParseSent(message)->GetCustomerExtraItem("O"), "");
}

// The on-close word survives every way a text order is turned into the
// dialect: as it stands, and rewritten for another branch, a currency or a
// locate.
TEST_F(TransmissionTest, OnCloseOrderKeepsItsTypeOnEveryTextPath) {
  // These two facts trigger rewrites: the currency brings the O item for VOD-L, and 1000 shares to
  // borrow bring the A item for the IBM short sale. The HB rows need no such setup, as their
  // branch XYZ is enough.
  host->securities.Add("VOD-L").currency = "GBP";
  host->easyToBorrow["IBM"] = 1000;
  const struct {
    const char *side;
    const char *symbol;
    const char *branch;
    const char *price;
    const char *ordType;
    const char *rewriteItem; // the item the rewrite adds, or none
  } cases[] = {{"SL", "IBM", "ABC", "MKT CLO", "5", nullptr},
               {"SL", "IBM", "XYZ", "MKT CLO", "5", "HB"},
               {"SL", "VOD-L", "ABC", "MKT CLO", "5", "O"},
               {"SSHRT", "IBM", "ABC", "MKT CLO", "5", "A"},
               {"BUY", "IBM", "XYZ", "25 CLO", "B", "HB"}};
  // A market order on close must arrive as type 5 and a limit on close as type B, with the price
  // text still holding "CLO". A rewrite that read the order and wrote it again without the
  // on-close word would turn it into a plain market or limit order.
  for (const auto &c : cases) {
    std::string message;
    char type = 0;
    ASSERT_TRUE(transmission->FormatMessageToRouter(StockText(c.price, c.side, c.symbol), c.branch, c.symbol, "MASTER",
                                                    host->securities.Find(c.symbol), false, message, type, nullptr,
                                                    false))
        << c.side << " " << c.symbol << " " << c.branch;
    auto sent = ParseSent(message);
    EXPECT_STREQ(sent->GetFieldText(dov::tag::kOrdType), c.ordType) << message;
    EXPECT_STREQ(sent->GetFieldText(dov::tag::kPriceText), c.price) << message;
    // Shows that the rewrite under test really took place; the first row has none and goes without
    // this check.
    if (c.rewriteItem)
      EXPECT_NE(sent->GetCustomerExtraItem(c.rewriteItem), "") << message;
  }
}

TEST_F(TransmissionTest, ChangeOfATextOrderIsPassedOnUnchanged) {
  std::string message;
  char type = 0;
  const std::string text = StockText();
  // With the modification flag the order text is not turned into the dialect, so it comes back
  // unchanged and the type letter is 'O' where a dialect message has 'X'.
  ASSERT_TRUE(transmission->FormatMessageToRouter(text, "ABC", "IBM", "NYSE", host->securities.Find("IBM"), true,
                                                  message, type, nullptr, false));
  EXPECT_EQ(message, text);
  EXPECT_EQ(type, 'O');
  // An empty symbol without security facts is refused with a box, and the function returns false.
  EXPECT_FALSE(
      transmission->FormatMessageToRouter(text, "ABC", "", "NYSE", std::nullopt, false, message, type, nullptr, false));
  EXPECT_EQ(host->boxes.back().text, "Symbol not specified not specified");
}

TEST_F(TransmissionTest, ShortSaleLocateOnlyWhenEnoughIsLeftAndNoneIsGiven) {
  // 1000 shares can be borrowed and 950 are already sent short, which leaves 50, too few for an
  // order of 100.
  host->easyToBorrow["IBM"] = 1000;
  host->shortSent["IBM"] = 950;
  std::string message;
  char type = 0;
  // Formats one order text and returns its locate item, empty when there is none. The message and
  // type variables are reused from call to call.
  auto locate = [&](const std::string &text) {
    EXPECT_TRUE(transmission->FormatMessageToRouter(text, "ABC", "IBM", "NYSE", host->securities.Find("IBM"), false,
                                                    message, type, nullptr, false));
    return ParseSent(message)->GetCustomerExtraItem("A");
  };
  EXPECT_EQ(locate(StockText("10.45", "SSHRT")), "");
  // Now exactly 100 are left, which is just enough. The test checks only the length of the locate
  // code, since its characters are not fixed.
  host->shortSent["IBM"] = 900;
  const std::string code = locate(StockText("10.45", "SSHRT"));
  EXPECT_EQ(code.size(), 4u);
  NewOrderRequest located = StockRequest();
  located.SetSideText("SSHRT");
  // A locate given by the request is kept as it is, although the send path could supply one. A buy
  // gets none in either case.
  located.SetLocate("SELFLOC");
  EXPECT_EQ(locate(located.ToText("")), "SELFLOC");
  EXPECT_EQ(locate(StockText("10.45", "BUY")), "");
}

// The account line of a request's text names the account, the trader and
// the basket once, in their own parts, so that the router gives the order
// back with its trader and its basket id.
TEST(RequestTextTest, TheAccountLineNamesTheTraderAndTheBasketOnce) {
  // With a basket the line runs account.trader.basket; without one it ends after the trader, with
  // no trailing dot. The location field is then expected to be empty.
  const struct {
    const char *trader;
    const char *basket;
    const char *line;
    const char *subId;
    const char *location;
  } cases[] = {
      {"TR1", "AB", "ACCT1.TR1.AB S-STA1", "TR1", "AB"},
      {"TR1", "", "ACCT1.TR1 S-STA1", "TR1", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.trader) + "." + c.basket);
    NewOrderRequest request = StockRequest();
    request.SetTrader(c.trader);
    request.SetBasketID(c.basket);
    const std::string text = request.ToText("");
    // The line breaks on both sides make this a match of the complete line, so a repeated trader
    // or an extra item would be noticed.
    EXPECT_NE(text.find(std::string("\n") + c.line + "\n"), std::string::npos) << text;
    // As the router's dialect carries it.
    request.SetDeliverTo("DOV");
    dov::CZovevFIX message(dov::CZovevFIX::kOrder);
    ASSERT_EQ(dov::ParseZovevText(message, request.ToText("")), 0) << text;
    const auto field = [&message](int32_t tag) {
      // GetFieldText may give a null pointer for a field that is not there, and a std::string must
      // not be built from null.
      const char *value = message.GetFieldText(tag);
      return std::string(value ? value : "");
    };
    EXPECT_EQ(field(dov::tag::kOnBehalfOfCompID), "ACCT1");
    EXPECT_EQ(field(dov::tag::kOnBehalfOfSubID), c.subId);
    EXPECT_EQ(field(dov::tag::kOnBehalfOfLocation), c.location);
  }
}

TEST_F(TransmissionTest, AnItemThatWouldBeCutRefusesTheOrder) {
  SecurityFacts &vod = host->securities.Add("VOD-L");
  vod.currency = "GBP";
  // Fills the item field so far that the currency item for VOD-L no longer fits. The order must
  // then be refused as a whole, as a shortened item list could lose an instruction without notice.
  const std::string extra(250, 'Q');
  const std::string text =
      "<DOVFIX 11=\"a15-ABC-12\" 54=\"1\" 38=\"100\" 55=\"VOD-L\" 40=\"2\" 44=\"10.45\" 11000=\"X-" + extra + "\"/>";
  std::string message;
  char type = 0;
  EXPECT_FALSE(transmission->FormatMessageToRouter(text, "ABC", "VOD-L", "LSE", host->securities.Find("VOD-L"), false,
                                                   message, type, nullptr, false));
  EXPECT_EQ(host->boxes.back().text, "Cannot create order text.  Order discarded.");
}

// --- new orders

TEST_F(TransmissionTest, IncompleteRequestsAreRefusedBeforeAnyRoute) {
  // One field is missing per row and each has its own message. A quantity of -1 stands for "not
  // given", and the price is unset by a null pointer.
  const struct {
    std::function<void(NewOrderRequest &)> change;
    const char *text;
  } cases[] = {
      {[](NewOrderRequest &r) { r.SetSideText(""); }, "Instruction not specified.  Order discarded."},
      {[](NewOrderRequest &r) { r.SetQuantity(-1); }, "Quantity not specified.  Order discarded."},
      {[](NewOrderRequest &r) { r.SetSymbol(""); }, "Symbol not specified.  Order discarded."},
      {[](NewOrderRequest &r) { r.SetPriceText(nullptr); }, "Price not specified.  Order discarded."},
      {[](NewOrderRequest &r) { r.SetCustomer(""); }, "Customer not specified.  Order discarded."},
  };
  for (const auto &c : cases) {
    NewOrderRequest request = StockRequest();
    c.change(request);
    EXPECT_FALSE(transmission->SendNewOrder(
        &request, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
    EXPECT_EQ(host->boxes.back().text, c.text);
  }
  EXPECT_FALSE(transmission->SendNewOrder(
      nullptr, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  EXPECT_EQ(host->boxes.back().text, "Invalid New Order.  Order discarded.");
  // None of the refused requests, the null one included, got as far as the router link.
  EXPECT_TRUE(host->router.sent.empty());
  // Zero is a given quantity and is accepted, so the quantity check has to refuse negative values
  // only.
  NewOrderRequest zero = StockRequest("IBM", 0);
  EXPECT_TRUE(transmission->SendNewOrder(
      &zero, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
}

TEST_F(TransmissionTest, NewOrderRouteWhenNoneIsGiven) {
  // Without a route the nasdaq set decides. AAPL goes to the improvement queue from the settings,
  // INET by default, and IBM goes to NYSE.
  host->nasdaq.insert("AAPL");
  host->securities.Add("AAPL").ask = 10.45;
  NewOrderRequest nasdaq = StockRequest("AAPL");
  ASSERT_TRUE(
      transmission->SendNewOrder(&nasdaq, {.route = "", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  EXPECT_EQ(host->router.Orders().back().destination, "INET");
  NewOrderRequest listed = StockRequest();
  ASSERT_TRUE(
      transmission->SendNewOrder(&listed, {.route = "", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  EXPECT_EQ(host->router.Orders().back().destination, "NYSE");
  // The route that was chosen is written back into the caller's request, so a caller who reuses
  // the request finds it set.
  EXPECT_EQ(listed.GetRoute(), "NYSE");
}

// A request that names no station leaves with the sending station's, which
// the send path's identity gives; one that names its own keeps it.
TEST_F(TransmissionTest, NewOrderCarriesTheSendersStationWhenItNamesNone) {
  host->station = "ST7";
  NewOrderRequest bare = StockRequest();
  // An empty station is filled in from the identity, both in the message's S item and in the
  // request itself. The second request names ST1 and keeps it, although the station is ST7.
  bare.SetStation("");
  ASSERT_TRUE(transmission->SendNewOrder(
      &bare, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  EXPECT_EQ(ParseSent(host->router.Orders().back().body)->GetCustomerExtraItem("S"), "ST7");
  EXPECT_EQ(bare.GetStation(), "ST7");
  NewOrderRequest own = StockRequest();
  own.SetStation("ST1");
  ASSERT_TRUE(
      transmission->SendNewOrder(&own, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  EXPECT_EQ(ParseSent(host->router.Orders().back().body)->GetCustomerExtraItem("S"), "ST1");
}

// What the router receives for a new order, byte for byte, for the orders
// the entry windows build: stocks and options, buys and short sales, every
// order type and time in force, with and without the optional items. The
// ClOrdID's day code and the TransactTime are the day's and are left out of
// the comparison.
TEST_F(TransmissionTest, NewOrdersReachTheRouterByteForByte) {
  AddByteTableSecurities();
  const auto option = IbmOption;
  // Each row applies one change to StockRequest and gives the complete message. The price shows up
  // twice: as a number with six decimals, "10.500000", and as the text "10.50". The route is NYSE
  // unless a row names another.
  const struct {
    const char *what;
    std::function<void(NewOrderRequest &)> change;
    const char *expected;
    const char *route = "NYSE";
  } cases[] = {
      {"limit day buy", [](NewOrderRequest &) {},
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" 59=\"0\" "
       "115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"market", [](NewOrderRequest &r) { r.SetPriceText("MKT"); },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"1\" 10006=\"MKT\" 59=\"0\" 115=\"ACCT1\" "
       "35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"market on close", [](NewOrderRequest &r) { r.SetPriceText("MKT CLO"); },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"5\" 10006=\"MKT CLO\" 59=\"0\" 115=\"ACCT1\" "
       "35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"limit on close", [](NewOrderRequest &r) { r.SetPriceText("10.5 CLO"); },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"B\" 44=\"10.500000\" 10006=\"10.50 CLO\" "
       "59=\"0\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"stop", [](NewOrderRequest &r) { r.SetPriceText("10 STP"); },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"3\" 99=\"10.000000\" 10006=\"10 STP\" 59=\"0\" "
       "115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"stop limit", [](NewOrderRequest &r) { r.SetPriceText("10 STP 9.95"); },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"4\" 44=\"9.950000\" 99=\"10.000000\" 10006=\"10 "
       "STP 9.95\" 59=\"0\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"market or better", [](NewOrderRequest &r) { r.SetPriceText("10.5 OB"); },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"7\" 44=\"10.500000\" 10006=\"10.50 OB\" "
       "59=\"0\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"good till cancelled", [](NewOrderRequest &r) { r.SetTimeInForce("GTC"); },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" 59=\"1\" "
       "115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"at the open", [](NewOrderRequest &r) { r.SetTimeInForce("OPG"); },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" 59=\"2\" "
       "115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"immediate or cancel", [](NewOrderRequest &r) { r.SetTimeInForce("OC"); },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" 59=\"3\" "
       "115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"fill or kill", [](NewOrderRequest &r) { r.SetTimeInForce("FOK"); },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" 59=\"4\" "
       "115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"sale", [](NewOrderRequest &r) { r.SetSideText("SL"); },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"2\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" 59=\"0\" "
       "115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"short sale", [](NewOrderRequest &r) { r.SetSideText("SSHRT"); },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"5\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" 59=\"0\" "
       "115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"short sale with its locate",
       [](NewOrderRequest &r) {
         // The given locate appears as A-SELFLOC among the items; the plain short sale before it
         // has no such item because the host has nothing to borrow in this test.
         r.SetSideText("SSHRT");
         r.SetLocate("SELFLOC");
       },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"5\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" 59=\"0\" "
       "115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 A-SELFLOC S-STA1\"/>"},
      {"instructions and items",
       [](NewOrderRequest &r) {
         // Many optional parts at once, to fix their order and their places in the message. Trader
         // and basket have fields of their own, and with a trader named the item list no longer
         // starts with the account.
         r.SetSymbol("MSFT");
         r.SetQuantity(1500);
         r.SetAllOrNone(1);
         r.SetNotHeld(1);
         r.SetCapacity('P');
         r.SetTrader("TR1");
         r.SetBasketID("BK");
         r.SetMinQuantity("500");
         r.SetCmta(123);
         r.SetMark3(1);
         r.SetPrimaryExchange("N");
         r.SetBoothID("77");
         r.SetExecBroker("GUX");
       },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 207=\"N\" 217=\"B-77\" 18=\"G1\" 54=\"1\" 38=\"1500\" 55=\"MSFT\" 40=\"2\" "
       "44=\"10.500000\" 10006=\"10.50\" 59=\"0\" 47=\"P\" 76=\"GUX\" 110=\"500\" 115=\"ACCT1\" 116=\"TR1\" "
       "7468=\"BK\" 10029=\"123\" 10031=\"1\" 35=\"D\" 58=\"Pending\" 11000=\"3 CMTA 123 MQ-500 S-STA1\"/>"},
      {"another branch's order", [](NewOrderRequest &r) { r.SetBranch("XYZ"); },
       "<DOVFIX 11=\"*-XYZ-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" 59=\"0\" "
       "115=\"ACCT1\" 116=\"TRD1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 HB-ABC S-STA1\"/>"},
      {"a foreign listing with its currency and ISIN", [](NewOrderRequest &r) { r.SetSymbol("VOD-L"); },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"VOD-L\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" 59=\"0\" "
       "15=\"GBP\" 115=\"ACCT1\" 116=\"TRD1\" 35=\"D\" 58=\"Pending\" 11000=\"O-GBP IS-GB00BH4HKS39 ACCT1 S-STA1\"/>",
       "AWY"},
      {"call to open",
       [&](NewOrderRequest &r) {
         // Sets up the call and a price below its ask of 2.40. The flag for a customer's order
         // shows in the message as 204="0"; the put further down, a firm's order, has 204="1".
         option(r, true);
         r.SetPriceText("2.35");
         r.SetOpenClose('O');
         r.SetCustomer("ACCT1");
         r.SetFlag(kReqCustomer, 1);
       },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 77=\"O\" 204=\"0\" 201=\"1\" 167=\"OPT\" 54=\"1\" 38=\"100\" 55=\"IBM\" "
       "200=\"202701\" 202=\"150.000000\" 40=\"2\" 44=\"2.350000\" 10006=\"2.35\" 59=\"0\" 115=\"ACCT1\" 35=\"D\" "
       "58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>"},
      {"put to close, covered, market",
       [&](NewOrderRequest &r) {
         // A covered sale of the put at the market: 77="C" for the close, 203="0" for covered and
         // 201="0" for the put. No price field 44 is written, as there is no limit.
         option(r, false);
         r.SetSideText("SL");
         r.SetPriceText("MKT");
         r.SetOpenClose('C');
         r.SetCovered(1);
         r.SetFlag(kReqFirm, 1);
       },
       "<DOVFIX 11=\"*-ABC-!SEQ!\" 77=\"C\" 204=\"1\" 203=\"0\" 201=\"0\" 167=\"OPT\" 54=\"2\" 38=\"100\" 55=\"IBM\" "
       "200=\"202701\" 202=\"150.000000\" 40=\"1\" 10006=\"MKT\" 59=\"0\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" "
       "11000=\"ACCT1 S-STA1\"/>"},
  };
  for (const auto &c : cases) {
    NewOrderRequest request = StockRequest();
    c.change(request);
    // Compared after the send, so a refused order is reported with its box text and is not
    // mistaken for a match with the previous row's message.
    const size_t before = host->router.Orders().size();
    // The rate flag is 0 because the table sends far more than four orders while the clock stands
    // still.
    EXPECT_TRUE(transmission->SendNewOrder(
        &request, {.route = c.route, .rateLimitFlag = 0, .creditCheck = true, .limitCheck = true}))
        << c.what;
    if (host->router.Orders().size() != before + 1) {
      ADD_FAILURE() << c.what << ": no order reached the router; "
                    << (host->boxes.empty() ? std::string() : host->boxes.back().text);
      continue;
    }
    std::string body = host->router.Orders().back().body;
    // The day's parts: the ClOrdID's day code and the TransactTime.
    for (const char *head : {"11=\"", "60=\""}) {
      const size_t at = body.find(head);
      if (at == std::string::npos)
        continue;
      // Both heads are four characters long, so the value starts at the found position plus 4. For
      // field 11 the cut ends at the first hyphen, for field 60 at the closing quote: a day code
      // in 11="a15-ABC-!SEQ!" becomes 11="*-ABC-!SEQ!". A field that is not there is left out of
      // the masking.
      const size_t start = at + 4;
      const size_t end = body.find(head[0] == '1' ? '-' : '"', start);
      ASSERT_NE(end, std::string::npos) << body;
      body.replace(start, end - start, "*");
    }
    EXPECT_EQ(body, c.expected) << c.what;
  }
}

// The request's order text and the router's bytes of each order kind, as
// the send path wrote them before their writers were made cheaper: a stock,
// an option, a currency pair and a bond's CUSIP; market, limit, stop and stop
// limit; day, good till cancelled and immediate or cancel; with and without
// the customer's account, a display size and a route. The ClOrdID's day code
// is left out of the comparison; an order the send path refuses has no
// bytes.
TEST_F(TransmissionTest, EachOrderKindsTextAndMessageAreTheBytesWrittenBefore) {
  AddByteTableSecurities();
  // The tables below also need quotes for a currency pair and a bond; the asks 1.1 and 99.5 suit
  // the limit prices 1.0975 and 99.515625.
  host->securities.Add("EUR/USD").ask = 1.1;
  host->securities.Add("912828XG0").ask = 99.5;
  // Each row fixes two stages: the order text the request yields, and everything handed to the
  // link for it. The message column is the destination, a blank, the body and a line break for
  // each item sent; "refused: " alone means that the send failed without sending anything.
  const struct {
    const char *what;
    std::function<void(NewOrderRequest &)> change;
    const char *route;
    const char *text;
    const char *message;
  } cases[] = {
      {"stock, limit, day, the customer's account", [](NewOrderRequest &) {}, "NYSE",
       "ABC !SEQ!\n\nBUY\n100 IBM 10.50\nDAY\n\nACCT1. ACCT1 S-STA1\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" "
       "59=\"0\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>\n"},
      {"stock, market, good till cancelled sale",
       [](NewOrderRequest &r) {
         // A good till cancelled stock order has DNI after GTC in its text, while the message has
         // no instruction field for it. The option rows with GTC show the text without DNI.
         r.SetSideText("SL");
         r.SetPriceText("MKT");
         r.SetTimeInForce("GTC");
       },
       "NYSE", "ABC !SEQ!\n\nSL\n100 IBM MKT\nGTC DNI\n\nACCT1. ACCT1 S-STA1\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"2\" 38=\"100\" 55=\"IBM\" 40=\"1\" 10006=\"MKT\" 59=\"1\" "
       "115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>\n"},
      {"stock, stop, immediate or cancel",
       [](NewOrderRequest &r) {
         // A stop order has its price in field 99 and no field 44; the text form "10 STP" is kept
         // next to it. The time in force OC becomes 59="3".
         r.SetPriceText("10 STP");
         r.SetTimeInForce("OC");
       },
       "NYSE", "ABC !SEQ!\n\nBUY\n100 IBM 10 STP\nOC\n\nACCT1. ACCT1 S-STA1\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"3\" 99=\"10.000000\" 10006=\"10 "
       "STP\" 59=\"3\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>\n"},
      {"stock, stop limit, good till cancelled short sale",
       [](NewOrderRequest &r) {
         // The first number of the price text is the stop and the second the limit, so 10.25 goes
         // to field 99 and 10.2 to field 44. In the text the limit is padded to 10.20.
         r.SetSideText("SSHRT");
         r.SetPriceText("10.25 STP 10.2");
         r.SetTimeInForce("GTC");
       },
       "NYSE", "ABC !SEQ!\n\nSSHRT\n100 IBM 10.25 STP 10.20\nGTC DNI\n\nACCT1. ACCT1 S-STA1\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"5\" 38=\"100\" 55=\"IBM\" 40=\"4\" 44=\"10.200000\" 99=\"10.250000\" "
       "10006=\"10.25 STP 10.20\" 59=\"1\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>\n"},
      {"stock, limit of many places, a display size",
       [](NewOrderRequest &r) {
         // A price with six decimals must not be rounded to cents. The display size appears as the
         // M item and again as field 111.
         r.SetPriceText("10.123456");
         r.SetOrderTextField8("200");
       },
       "NYSE", "ABC !SEQ!\n\nBUY\n100 IBM 10.123456\nDAY\n\nACCT1. ACCT1 M-200 S-STA1\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.123456\" 10006=\"10.123456\" "
       "59=\"0\" 111=\"200\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 M-200 S-STA1\"/>\n"},
      {"stock, no route given", [](NewOrderRequest &) {}, "",
       "ABC !SEQ!\n\nBUY\n100 IBM 10.50\nDAY\n\nACCT1. ACCT1 S-STA1\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" "
       "59=\"0\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>\n"},
      {"stock, the request's own route and a display size",
       [](NewOrderRequest &r) {
         // The request and the send arguments name the same route here, and the destination in the
         // message column is ARCA and not the NYSE of the other rows.
         r.SetRoute("ARCA");
         r.SetOrderTextField8("100");
       },
       "ARCA", "ABC !SEQ!\n\nBUY\n100 IBM 10.50\nDAY\n\nACCT1. ACCT1 M-100 S-STA1\n",
       "ARCA <DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" "
       "59=\"0\" 111=\"100\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 M-100 S-STA1\"/>\n"},
      {"stock, another customer, a trader, a basket, no station",
       [](NewOrderRequest &r) {
         // The account line joins customer, trader and basket with dots, and the item list holds
         // only the station. The request names none, so STA1 comes from the host.
         r.SetCustomer("CUST9");
         r.SetTrader("TR1");
         r.SetBasketID("BK");
         r.SetStation("");
       },
       "NYSE", "ABC !SEQ!\n\nBUY\n100 IBM 10.50\nDAY\n\nCUST9.TR1.BK S-STA1\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" "
       "59=\"0\" 115=\"CUST9\" 116=\"TR1\" 7468=\"BK\" 35=\"D\" 58=\"Pending\" 11000=\"S-STA1\"/>\n"},
      {"stock, no customer", [](NewOrderRequest &r) { r.SetCustomer(""); }, "NYSE",
       "ABC !SEQ!\n\nBUY\n100 IBM 10.50\nDAY\n\n S-STA1\n", "refused: "},
      {"stock, every instruction and item",
       [](NewOrderRequest &r) {
         // Sets nearly all optional parts, so the row shows where each goes. The start time 93000
         // is padded to six digits, 093000, and the booth message is led in by two slashes, both
         // in the text and in the message.
         r.SetSymbol("MSFT");
         r.SetQuantity(1500);
         r.SetAllOrNone(1);
         r.SetNotHeld(1);
         r.SetDoNotIncrease(1);
         r.SetTryToStop(1);
         r.SetNextDaySettlement(1);
         r.SetSellerDays(5);
         r.SetCapacity('P');
         r.SetMinQuantity("500");
         r.SetCmta(123);
         r.SetMark3(1);
         r.SetPrimaryExchange("N");
         r.SetBoothID("77");
         r.SetRoutingID("RT1");
         r.SetExecBroker("GUX");
         r.SetBoothMessage("CALL THE BOOTH");
         r.SetStartTime(93000);
         r.SetEndTime(160000);
       },
       "NYSE",
       "ABC !SEQ!\nN RT1 B-77\n\nBUY\n1500 MSFT 10.50\nAON NH DAY DNI ND SELLER 5 TTS P\n//CALL THE BOOTH\n"
       "\nACCT1. 3 ACCT1 CMTA 123 E-160000 F-093000 MQ-500 S-STA1\nGU GUX\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 207=\"N\" 217=\"RT1\" 5152=\"B-77\" 18=\"EG1\" 63=\"2\" 54=\"1\" "
       "38=\"1500\" 55=\"MSFT\" 40=\"2\" 44=\"10.500000\" 10006=\"10.50\" 287=\"5\" 59=\"0\" 10026=\"//CALL "
       "THE BOOTH\" 76=\"GUX\" 168=\"093000\" 110=\"500\" 115=\"ACCT1\" 10029=\"123\" 10031=\"1\" 35=\"D\" "
       "58=\"Pending\" 11000=\"3 ACCT1 CMTA 123 E-160000 F-093000 MQ-500 S-STA1\"/>\n"},
      {"option, call to open, limit, day",
       [](NewOrderRequest &r) {
         // Options get a third line part the stocks lack: OPEN and CUST in the text, fields 77 and
         // 204 in the message.
         IbmOption(r, true);
         r.SetPriceText("2.35");
         r.SetOpenClose('O');
         r.SetFlag(kReqCustomer, 1);
       },
       "NYSE", "ABC !SEQ!\n\nBUY CALL\n100 IBM JAN27 150 2.35\nDAY\nOPEN CUST\n\nACCT1. ACCT1 S-STA1\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 77=\"O\" 204=\"0\" 201=\"1\" 167=\"OPT\" 54=\"1\" 38=\"100\" 55=\"IBM\" "
       "200=\"202701\" 202=\"150.000000\" 40=\"2\" 44=\"2.350000\" 10006=\"2.35\" 59=\"0\" 115=\"ACCT1\" "
       "35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>\n"},
      {"option, put to close, market, good till cancelled, covered",
       [](NewOrderRequest &r) {
         // The text writes the closing, firm and covered marks in one line. The message splits
         // them into fields 77, 204 and 203.
         IbmOption(r, false);
         r.SetSideText("SL");
         r.SetPriceText("MKT");
         r.SetTimeInForce("GTC");
         r.SetOpenClose('C');
         r.SetCovered(1);
         r.SetFlag(kReqFirm, 1);
       },
       "NYSE", "ABC !SEQ!\n\nSL PUT\n100 IBM JAN27 150 MKT\nGTC\nCLOSE FIRM CVRD\n\nACCT1. ACCT1 S-STA1\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 77=\"C\" 204=\"1\" 203=\"0\" 201=\"0\" 167=\"OPT\" 54=\"2\" 38=\"100\" "
       "55=\"IBM\" 200=\"202701\" 202=\"150.000000\" 40=\"1\" 10006=\"MKT\" 59=\"1\" 115=\"ACCT1\" 35=\"D\" "
       "58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>\n"},
      {"option, call, stop limit, immediate or cancel, a display size",
       [](NewOrderRequest &r) {
         // No open or close mark and no customer or firm flag is given, so fields 77 and 204 are
         // absent and the text has no line for them.
         IbmOption(r, true);
         r.SetPriceText("2.5 STP 2.45");
         r.SetTimeInForce("OC");
         r.SetOrderTextField8("10");
       },
       "NYSE", "ABC !SEQ!\n\nBUY CALL\n100 IBM JAN27 150 2.50 STP 2.45\nOC\n\nACCT1. ACCT1 M-10 S-STA1\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 201=\"1\" 167=\"OPT\" 54=\"1\" 38=\"100\" 55=\"IBM\" 200=\"202701\" "
       "202=\"150.000000\" 40=\"4\" 44=\"2.450000\" 99=\"2.500000\" 10006=\"2.50 STP 2.45\" 59=\"3\" 111=\"10\" "
       "115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 M-10 S-STA1\"/>\n"},
      {"option, put, stop, no route given",
       [](NewOrderRequest &r) {
         // Without a route the put goes to NYSE, as the IBM stock does.
         IbmOption(r, false);
         r.SetPriceText("1 STP");
       },
       "", "ABC !SEQ!\n\nBUY PUT\n100 IBM JAN27 150 1 STP\nDAY\n\nACCT1. ACCT1 S-STA1\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 201=\"0\" 167=\"OPT\" 54=\"1\" 38=\"100\" 55=\"IBM\" 200=\"202701\" "
       "202=\"150.000000\" 40=\"3\" 99=\"1.000000\" 10006=\"1 STP\" 59=\"0\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" "
       "11000=\"ACCT1 S-STA1\"/>\n"},
      {"currency pair, limit, day",
       [](NewOrderRequest &r) {
         // The word CURRENCY belongs to the symbol and must reach the router with it. The price
         // text keeps four decimals, 1.0975, while the number field has six.
         r.SetSymbol("EUR/USD CURRENCY");
         r.SetQuantity(250000);
         r.SetPriceText("1.0975");
       },
       "FX", "ABC !SEQ!\n\nBUY\n250000 EUR/USD CURRENCY 1.0975\nDAY\n\nACCT1. ACCT1 S-STA1\n",
       "FX <DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"250000\" 55=\"EUR/USD CURRENCY\" 40=\"2\" 44=\"1.097500\" "
       "10006=\"1.0975\" 59=\"0\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>\n"},
      {"currency pair, market, immediate or cancel sale",
       [](NewOrderRequest &r) {
         // The same pair as a market sale: no field 44 is written, and the quantity of 250000
         // appears without separators.
         r.SetSymbol("EUR/USD CURRENCY");
         r.SetQuantity(250000);
         r.SetSideText("SL");
         r.SetPriceText("MKT");
         r.SetTimeInForce("OC");
       },
       "FX", "ABC !SEQ!\n\nSL\n250000 EUR/USD CURRENCY MKT\nOC\n\nACCT1. ACCT1 S-STA1\n",
       "FX <DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"2\" 38=\"250000\" 55=\"EUR/USD CURRENCY\" 40=\"1\" 10006=\"MKT\" "
       "59=\"3\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>\n"},
      {"bond, limit, day",
       [](NewOrderRequest &r) {
         // 99.515625 is 99 and 33/64, which needs all six decimals. Rounding it anywhere on the
         // way would change the bond's price.
         r.SetSymbol("912828XG0");
         r.SetQuantity(50);
         r.SetPriceText("99.515625");
       },
       "NYSE", "ABC !SEQ!\n\nBUY\n50 912828XG0 99.515625\nDAY\n\nACCT1. ACCT1 S-STA1\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"1\" 38=\"50\" 55=\"912828XG0\" 40=\"2\" 44=\"99.515625\" "
       "10006=\"99.515625\" "
       "59=\"0\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" 11000=\"ACCT1 S-STA1\"/>\n"},
      {"bond, stop limit, good till cancelled sale, a display size",
       [](NewOrderRequest &r) {
         // The price text writes "98.50" for the limit but leaves the whole number 99 without
         // decimals, as it does for "10 STP".
         r.SetSymbol("912828XG0");
         r.SetSideText("SL");
         r.SetPriceText("99 STP 98.5");
         r.SetTimeInForce("GTC");
         r.SetOrderTextField8("10");
       },
       "NYSE", "ABC !SEQ!\n\nSL\n100 912828XG0 99 STP 98.50\nGTC DNI\n\nACCT1. ACCT1 M-10 S-STA1\n",
       "NYSE <DOVFIX 11=\"*-ABC-!SEQ!\" 54=\"2\" 38=\"100\" 55=\"912828XG0\" 40=\"4\" 44=\"98.500000\" "
       "99=\"99.000000\" 10006=\"99 STP 98.50\" 59=\"1\" 111=\"10\" 115=\"ACCT1\" 35=\"D\" 58=\"Pending\" "
       "11000=\"ACCT1 M-10 S-STA1\"/>\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The message column covers everything the link was given for the row, so what earlier rows
    // sent has to be removed first.
    host->router.sent.clear();
    host->boxes.clear();
    NewOrderRequest request = StockRequest();
    c.change(request);
    // The text is taken from a copy before the send, because SendNewOrder writes the route and the
    // station back into the request it is given.
    const std::string text = NewOrderRequest(request).ToText(host->station);
    // Everything handed to the link: the order, or the notice of a refusal.
    std::string body;
    if (!transmission->SendNewOrder(&request,
                                    {.route = c.route, .rateLimitFlag = 0, .creditCheck = true, .limitCheck = true}))
      body = "refused: ";
    for (const auto &sent : host->router.sent) {
      std::string one = sent.destination + " " + sent.body;
      // The blank in front keeps the search from stopping at field 111. It is the fifth character
      // of the pattern, so the masked part starts at the found position plus 5 and runs to the
      // first hyphen. A body without the field, such as a notice, is left as it is.
      const size_t at = one.find(" 11=\"");
      const size_t end = at == std::string::npos ? at : one.find('-', at + 5);
      if (end != std::string::npos)
        one.replace(at + 5, end - at - 5, "*");
      body += one + "\n";
    }
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(body, c.message);
  }
}

// Every kind of request the order bar and the senders build reaches the
// router as the text round trip makes it: each leg's bytes at the link are
// those of the leg's order text read into the dialect and written again
// (FormatMessageToRouter given the text alone), whatever way the sender took.
TEST_F(TransmissionTest, EveryRequestKindReachesTheRouterAsItsTextReadBack) {
  AddByteTableSecurities();
  host->securities.Add("AAPL").ask = 10.45;
  host->nasdaq.insert("AAPL");
  // The round lot matters for the rows that split an order over several routes.
  host->securities.securities["IBM"].roundLot = 100;
  // A spray destination stands for a list of routes, so this one name produces two legs, just as
  // "NYSE;ARCA" would.
  host->destinations["Spray-2"] = "NYSE;ARCA";
  host->securities.Add("BRK B").ask = 10.5;
  // Adds a limit of 2.35 to the shared option setup, since the stock's default of 10.5 would be
  // far above the call's ask.
  auto option = [](NewOrderRequest &r, bool isCall) {
    IbmOption(r, isCall);
    r.SetPriceText("2.35");
  };
  // There is no expected text in this table. The reference is computed for each leg further down,
  // so a new kind of request needs only a row here.
  const struct {
    const char *what;
    std::function<void(NewOrderRequest &)> change;
    const char *route = "NYSE";
  } cases[] = {
      {"limit day buy", [](NewOrderRequest &) {}},
      {"limit of many places", [](NewOrderRequest &r) { r.SetPriceText("10.123456"); }},
      {"market", [](NewOrderRequest &r) { r.SetPriceText("MKT"); }},
      {"market on close", [](NewOrderRequest &r) { r.SetPriceText("MKT CLO"); }},
      {"limit on close", [](NewOrderRequest &r) { r.SetPriceText("10.5 CLO"); }},
      {"stop", [](NewOrderRequest &r) { r.SetPriceText("10 STP"); }},
      {"stop limit", [](NewOrderRequest &r) { r.SetPriceText("10 STP 9.95"); }},
      {"market or better", [](NewOrderRequest &r) { r.SetPriceText("10.5 OB"); }},
      {"good till cancelled", [](NewOrderRequest &r) { r.SetTimeInForce("GTC"); }},
      {"good till cancelled sale", [](NewOrderRequest &r) { r.SetTimeInForce("GTC"), r.SetSideText("SL"); }},
      {"at the open", [](NewOrderRequest &r) { r.SetTimeInForce("OPG"); }},
      {"immediate or cancel", [](NewOrderRequest &r) { r.SetTimeInForce("OC"); }},
      {"fill or kill", [](NewOrderRequest &r) { r.SetTimeInForce("FOK"); }},
      {"sale", [](NewOrderRequest &r) { r.SetSideText("SL"); }},
      {"short sale", [](NewOrderRequest &r) { r.SetSideText("SSHRT"); }},
      {"short sale exempt", [](NewOrderRequest &r) { r.SetSideText("SSHRT EXEMPT"); }},
      {"short sale with its locate",
       [](NewOrderRequest &r) {
         r.SetSideText("SSHRT");
         r.SetLocate("SELFLOC");
       }},
      {"instructions and items",
       [](NewOrderRequest &r) {
         // Sets many instructions in one request, as a part lost on only one of the two ways to
         // the message would show as a difference in the bytes.
         r.SetSymbol("MSFT");
         r.SetQuantity(1500);
         r.SetAllOrNone(1);
         r.SetNotHeld(1);
         r.SetDoNotIncrease(1);
         r.SetTryToStop(1);
         r.SetCashSettlement(1);
         r.SetSellerDays(5);
         r.SetCapacity('P');
         r.SetTrader("TR1");
         r.SetBasketID("BK");
         r.SetMinQuantity("500");
         r.SetCmta(123);
         r.SetMark3(1);
         r.SetPrimaryExchange("N");
         r.SetBoothID("77");
         r.SetRoutingID("RT1");
         r.SetExecBroker("GUX");
         r.SetBoothMessage("CALL THE BOOTH");
       }},
      {"without a trader", [](NewOrderRequest &r) { r.SetTrader(""); }},
      {"another customer, no station", [](NewOrderRequest &r) { r.SetCustomer("CUST9"), r.SetStation(""); }},
      {"a list order", [](NewOrderRequest &r) { r.SetOrderTextField16("LST7"); }},
      {"a child order with the quote", [](NewOrderRequest &r) { r.SetChildOrderText("VWAP-1"); }},
      {"an OTC stock to the improvement queue", [](NewOrderRequest &r) { r.SetSymbol("AAPL"); }, ""},
      // Their texts are written again with the items they lack.
      {"another branch's order", [](NewOrderRequest &r) { r.SetBranch("XYZ"); }},
      {"a foreign listing with its currency and ISIN", [](NewOrderRequest &r) { r.SetSymbol("VOD-L"); }, "AWY"},
      {"call to open",
       [&](NewOrderRequest &r) {
         // An opening customer order; the last option row leaves out both marks, so the messages
         // with and without them are compared.
         option(r, true);
         r.SetOpenClose('O');
         r.SetFlag(kReqCustomer, 1);
       }},
      {"put to close, covered, market",
       [&](NewOrderRequest &r) {
         option(r, false);
         r.SetSideText("SL");
         r.SetPriceText("MKT");
         r.SetOpenClose('C');
         r.SetCovered(1);
         r.SetFlag(kReqFirm, 1);
       }},
      {"an option without open or close", [&](NewOrderRequest &r) { option(r, true); }},
      {"multi-route legs", [](NewOrderRequest &r) { r.SetQuantity(1050); }, "NYSE;DATK;ARCA"},
      {"spray legs", [](NewOrderRequest &r) { r.SetQuantity(700); }, "Spray-2"},
      {"a symbol the text splits", [](NewOrderRequest &r) { r.SetSymbol("BRK B"); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    host->router.sent.clear();
    host->boxes.clear();
    NewOrderRequest request = StockRequest();
    c.change(request);
    // Kept because the send changes the request. The reference legs below must start from what the
    // caller handed in.
    const NewOrderRequest given = request;
    const bool sent = transmission->SendNewOrder(
        &request, {.route = c.route, .rateLimitFlag = 0, .creditCheck = true, .limitCheck = true});
    const auto orders = host->router.Orders();
    ASSERT_TRUE(sent) << (host->boxes.empty() ? std::string() : host->boxes.back().text);
    ASSERT_FALSE(orders.empty());
    // A request with one route gives one order here; the multi-route and spray rows give one for
    // each leg.
    for (const auto &order : orders) {
      // The leg's request as the sender wrote it, and its text read back.
      NewOrderRequest leg = given;
      // Quantity and route differ from leg to leg, so they are taken from the order that was sent
      // and put into the copy. That the quantities are divided correctly is not shown here; the
      // multi-route and split tests do that.
      leg.SetQuantity(std::stoi(ParseSent(order.body)->GetFieldText(dov::tag::kOrderQty)));
      leg.SetRoute(order.destination.substr(0, 11));
      std::string text = leg.ToText(host->station);
      // A list order's text cannot express the list, so the reference is built the way such a
      // message looks: branch and sequence removed, type E and the list id set. The result
      // replaces the order text before it is formatted.
      if (!given.GetOrderTextField16().empty()) {
        dov::CZovevFIX list(dov::CZovevFIX::kOrder);
        ASSERT_EQ(dov::ParseZovevText(list, text), 0);
        list.RemoveField(dov::tag::kBranch);
        list.RemoveField(dov::tag::kSequence);
        list.SetField(dov::tag::kMsgType, "E");
        list.SetField(dov::tag::kListID, given.GetOrderTextField16());
        ASSERT_GT(list.Format(text, false), 0);
      }
      std::string reference;
      char type = 0;
      const std::string key = leg.GetSecurityKey(nullptr);
      // Goes through the text alone, which is the slower but plain way to the message. If the
      // sender took a shorter way, its bytes and its type letter must be the same.
      ASSERT_TRUE(transmission->FormatMessageToRouter(text, given.GetBranch(), key, order.destination,
                                                      host->securities.Find(key), false, reference, type, nullptr,
                                                      false));
      EXPECT_EQ(order.body, reference);
      EXPECT_EQ(order.type, type);
    }
  }
}

TEST_F(TransmissionTest, ListOrderLeavesAsAListMessage) {
  NewOrderRequest request = StockRequest();
  // The list id travels in this request field. Setting it changes the message type from D to E and
  // fills the ListID field.
  request.SetOrderTextField16("LST7");
  ASSERT_TRUE(transmission->SendNewOrder(
      &request, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  auto sent = ParseSent(host->router.Orders().back().body);
  EXPECT_STREQ(sent->GetFieldText(dov::tag::kMsgType), "E");
  EXPECT_STREQ(sent->GetFieldText(dov::tag::kListID), "LST7");
}

TEST_F(TransmissionTest, QvrBranchCarriesItsAnswers) {
  // Station and request are both on branch QVR, so no HB rewrite mixes with what is tested here.
  // The two answers given with the send arguments end up in their own fields, and the source also
  // as the MS item.
  host->branch = "QVR";
  NewOrderRequest request = StockRequest();
  request.SetBranch("QVR");
  ASSERT_TRUE(transmission->SendNewOrder(&request, {.route = "NYSE",
                                                    .rateLimitFlag = 1,
                                                    .creditCheck = true,
                                                    .limitCheck = true,
                                                    .infoTime = "093000",
                                                    .infoSource = "Chat"}));
  auto sent = ParseSent(host->router.Orders().back().body);
  EXPECT_STREQ(sent->GetFieldText(dov::tag::kExtraItemMT), "093000");
  EXPECT_STREQ(sent->GetFieldText(dov::tag::kExtraItemMS), "Chat");
  EXPECT_EQ(sent->GetCustomerExtraItem("MS"), "Chat");
}

TEST_F(TransmissionTest, ChildOrderIsSideCheckedWithoutCredit) {
  bool sideResolution = false;
  // Looks at the flag as it stands when the credit step's turn comes, after SendMessageToRouter
  // has worked it out.
  scripted.run = [&](SendContext &context) {
    sideResolution = context.credit.runSideResolution;
    return SendVerdict::kGo;
  };
  host->checkSteps.credit = &scripted;
  NewOrderRequest request = StockRequest();
  // The child order text is what counts: credit checks are off in the arguments, so side
  // resolution can be on only because the sender asked for the side check of a child order.
  request.SetChildOrderText("VWAP-1");
  ASSERT_TRUE(transmission->SendNewOrder(
      &request, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = false, .limitCheck = true}));
  EXPECT_TRUE(sideResolution);
}

TEST_F(TransmissionTest, MultiRouteRequestGoesToEveryRoute) {
  // BOGUS is dropped before the split, so 1050 is divided over three routes. Ten round lots give
  // 4, 3 and 3, and the odd 50 go with the last route: 400, 300, 350.
  host->securities.securities["IBM"].roundLot = 100;
  NewOrderRequest request = StockRequest("IBM", 1050);
  ASSERT_TRUE(transmission->SendNewOrder(
      &request, {.route = "NYSE;DATK;BOGUS;ARCA", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  std::vector<std::pair<std::string, std::string>> children;
  for (const auto &sent : host->router.Orders())
    children.emplace_back(sent.destination, ParseSent(sent.body)->GetFieldText(dov::tag::kOrderQty));
  EXPECT_EQ(children,
            (std::vector<std::pair<std::string, std::string>>{{"NYSE", "400"}, {"DATK", "300"}, {"ARCA", "350"}}));
  // Children are not counted against the send rate.
  EXPECT_EQ(transmission->GetSendTimeCount(), 0u);
}

TEST_F(TransmissionTest, MultiRouteStopsAtTheFirstRefusedChild) {
  int calls = 0;
  // Lets the first leg pass and stops the second. One order has left by then and is not taken
  // back, and the third leg is not tried, though the sender returns false.
  scripted.run = [&](SendContext &) { return ++calls == 2 ? SendVerdict::kStop : SendVerdict::kGo; };
  host->checkSteps.stoppedAccount = &scripted;
  NewOrderRequest request = StockRequest("IBM", 200);
  EXPECT_FALSE(transmission->SendNewMultiOrder(request, "NYSE;DATK;ARCA", true, true));
  EXPECT_EQ(host->router.Orders().size(), 1u);
  host->router.sent.clear();
  // Neither name is a known route, so nothing is left to send to, and the user gets a box under
  // its own caption.
  EXPECT_FALSE(transmission->SendNewMultiOrder(request, "X1;X2", true, true));
  EXPECT_EQ(host->boxes.back().text, "No valid routes to send to.");
  EXPECT_EQ(host->boxes.back().caption, "Spray Order Failed");
  // Over several routes a quantity of zero is refused, while SendNewOrder accepts it for a single
  // route.
  NewOrderRequest none = StockRequest("IBM", 0);
  EXPECT_FALSE(transmission->SendNewMultiOrder(none, "NYSE;DATK", true, true));
  EXPECT_TRUE(host->router.sent.empty());
}

TEST(MultiRouteSplitTest, RoundLotsAsEvenlyAsPossible) {
  // 1000 over three routes is ten lots: 4, 3, 3. 250 over five routes is two lots for the first
  // two, and the odd 50 go to the first route that is still empty and not to the last. The result
  // has one entry for each route, zeros included.
  const struct {
    int32_t quantity;
    size_t routes;
    std::vector<int32_t> expected;
  } cases[] = {
      {1000, 3, {400, 300, 300}},
      {1050, 3, {400, 300, 350}},
      {250, 5, {100, 100, 50, 0, 0}},
      {50, 2, {50, 0}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(SplitMultiRouteQuantity(c.quantity, 100, c.routes), c.expected) << c.quantity;
  // A security may have no round lot. Zero must not lead to a division by zero, and the quantity
  // is still shared out evenly.
  EXPECT_EQ(SplitMultiRouteQuantity(300, 0, 3), (std::vector<int32_t>{100, 100, 100}));
}

// --- order-entry helpers

TEST(OrderHelpersTest, DefaultsAndEntryCodes) {
  FakeTransmissionHost host;
  TransmissionSettings settings;
  settings.defaultCustomer = "CUST";
  settings.defaultFxCustomer = "FXC";
  // The overrides are pairs of symbol and value, joined by a comma and parted by a bar. A symbol
  // listed here wins over the general defaults, for an option as well.
  settings.defaultCustomerOverrides = "IBM,SPECIAL|MSFT,OTHER";
  settings.defaultRouteOverrides = "IBM,NYSE";
  OrderTransmission transmission(RolesOf(host), settings);
  EXPECT_EQ(transmission.GetDefaultCustomerForSymbol("IBM", true), "SPECIAL");
  // No option customer is set, so the option falls back to the general default. The currency pair
  // has a default of its own and gets FXC.
  EXPECT_EQ(transmission.GetDefaultCustomerForSymbol("GE", true), "CUST");
  EXPECT_EQ(transmission.GetDefaultCustomerForSymbol("EUR/USD", false), "FXC");
  EXPECT_EQ(transmission.GetDefaultCustomerForSymbol("GE", false), "CUST");
  EXPECT_EQ(transmission.GetDefaultRouteOverride("IBM"), "NYSE");
  EXPECT_EQ(transmission.GetDefaultRouteOverride("GE"), "");
  // The default entry list "M,MaxShow,N|" supplies this: the display name is looked up and the
  // code in front of it returned. An unknown name gives an empty code.
  EXPECT_EQ(transmission.GetCustomerExtraEntryCode("MaxShow"), "M");
  EXPECT_EQ(transmission.GetCustomerExtraEntryCode("Unknown"), "");
}

TEST(OrderHelpersTest, NormalizeInstructionTextMovesThreeToTheEnd) {
  // The "3" is moved behind the other codes, or added when the flag asks for it. A list without it
  // keeps a blank at the end, "A B ", while an empty list stays empty.
  const struct {
    const char *text;
    bool add;
    const char *expected;
  } cases[] = {
      {"3 A B", false, "A B 3"}, {"A B", false, "A B "}, {"A B", true, "A B 3"}, {"", true, "3"}, {"", false, ""}};
  for (const auto &c : cases) {
    std::string text = c.text;
    EXPECT_EQ(NormalizeInstructionText(text, c.add), c.expected);
    // The function changes its argument and returns the same text, so both are checked.
    EXPECT_EQ(text, c.expected);
  }
}

TEST(OrderHelpersTest, BoothRoutingAsksOnlyWhatTheTableLacks) {
  FakeTransmissionHost host;
  // The table knows both the routing code and the exchange of BOOTH1, so the user is asked only
  // for the message. The exchange "nyse" is handed back as the short word "NY".
  host.booths["BOOTH1"] = {"RC1", "nyse"};
  host.dialogs.boothMessage = {{1}, "CALL ME"};
  OrderTransmission transmission(RolesOf(host), TransmissionSettings{});
  std::string exchange, message;
  EXPECT_EQ(transmission.AskBoothRouting("BOOTH1", true, exchange, message), "RC1");
  EXPECT_EQ(exchange, "NY");
  EXPECT_EQ(message, "CALL ME");
  EXPECT_EQ(host.dialogs.routingCodeRuns, 0);
  // OTHER is not in the table, so the routing code has to come from the dialog. The answer "#X" is
  // not accepted: the result is empty, and the booth message dialog is not opened a second time.
  host.dialogs.routingCode = {{1}, "#X", "AMEX"};
  EXPECT_EQ(transmission.AskBoothRouting("OTHER", false, exchange, message), "");
  EXPECT_EQ(host.dialogs.boothMessageRuns, 1);
}

class NamedStrategy : public PreassignedStrategy {
public:
  // The name has to appear in the announcement to the router, next to the number the strategy is
  // filed under.
  std::string GetName() const override { return "VWAP Day"; }
};

TEST(OrderHelpersTest, PreassignedStrategyIsAnnounced) {
  FakeTransmissionHost host;
  OrderTransmission transmission(RolesOf(host), TransmissionSettings{});
  // A null strategy is not announced. The same number is used again right after it with a real
  // strategy, so the earlier call must not block it.
  transmission.AddPreassignedStrategyReference(7, nullptr, "ABC", "ACCT1");
  EXPECT_TRUE(host.router.sent.empty());
  transmission.AddPreassignedStrategyReference(7, std::make_shared<NamedStrategy>(), "ABC", "ACCT1");
  ASSERT_EQ(host.router.sent.size(), 1u);
  EXPECT_NE(host.router.sent[0].body.find("AddPreassignedStrategyReference('7' - 'VWAP Day', Branch 'ABC'"),
            std::string::npos);
  // Taking a strategy removes it, so the second call for the same number finds nothing.
  EXPECT_NE(transmission.TakePreassignedStrategy(7), nullptr);
  EXPECT_EQ(transmission.TakePreassignedStrategy(7), nullptr);
}

} // namespace
} // namespace qel
