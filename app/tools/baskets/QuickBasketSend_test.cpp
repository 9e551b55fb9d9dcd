/*
 * Runs basket sends against scripted fakes and checks the orders that leave, the boxes shown and
 * what stays on the basket. A test sets up quotes, the request and the queued box answers, makes a
 * basket and hands it to the sender, then reads what the station, the prompts and the ping links
 * recorded. The station, prompts and links live for a whole test, so a test that sends more than
 * once clears the records it compares again. The price modifier and the ping id arithmetic are
 * tested without a basket, by tables of cases.
 */
#include "app/tools/baskets/QuickBasketSend.h"

#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "app/tools/baskets/testing/FakeStreamingBasketOrder.h"
#include "app/tools/baskets/testing/FakeStreamingQuoteHost.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "platform/core/Clock.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// Stands in for the ping routes, strategy links and customer choices: it answers from lists a test
// can change and records calls as short strings, so a whole sequence can be compared in one
// expectation.
class QuickSendLinks : public QuickBasketSendLinks {
public:
  std::string PingRouteOrderId(const std::string &destination) override {
    pingAsked.push_back(destination);
    // An empty id is the interface's sign that none is left, so a test makes the ids run out
    // simply by queueing fewer than the basket has lines.
    if (pingIds.empty())
      return {};
    std::string id = pingIds.front();
    pingIds.pop_front();
    return id;
  }
  bool HasPingRoute(const std::string &name) override { return pingRoutes.count(name) != 0; }
  bool NewPingOrder(const std::string &pingRoute, NewOrderRequest &request, const std::string &id) override {
    pingSent.push_back(pingRoute + " " + id + " " + request.GetSymbol());
    return true;
  }
  bool HasStrategyTemplate(const std::string &name) override { return strategies.count(name) != 0; }
  // Differs from the branch NY that MakeBasket gives the basket, so a test can tell which of the
  // two branches ended up in an order or a strategy reference.
  std::string GetLogonBranch() override { return "LB"; }
  int NextStrategyLink() override { return nextLink++; }
  void AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                       const std::string &account) override {
    preassigned.push_back(std::to_string(link) + " " + name + " " + branch + " " + account);
  }
  void AddCustomerChoice(const std::string &account) override { customerChoices.push_back(account); }

  std::deque<std::string> pingIds;
  // Route names are kept without the prefix the request carries: a request for "Ping-P1" is looked
  // up here as "P1".
  std::set<std::string> pingRoutes{"P1"};
  std::set<std::string> strategies{"VWAP1"};
  // Starts at 7 and rises by one per call, so three lines with a strategy take links 7, 8 and 9.
  int nextLink = 7;
  std::vector<std::string> pingAsked{};
  std::vector<std::string> pingSent{};
  std::vector<std::string> preassigned{};
  std::vector<std::string> customerChoices{};
};

// Compares whole words split at white space, not substrings: looking for "3" does not succeed on
// "M-30", nor "M-100" on "M-1000". The checks that a word is absent rely on this as much as those
// that it is present.
bool QuickSendHasWord(const std::string &text, const std::string &word) {
  std::istringstream in(text);
  for (std::string each; in >> each;)
    if (each == word)
      return true;
  return false;
}

// A template of IBM, MSFT and ORCL bought at the bid for ACCT1, one unit.
class QuickBasketSendTest : public ::testing::Test {
protected:
  // One question to the credit check, with the batch turned into plain orders during the call so
  // that it can be compared after the send has returned.
  struct CreditCall {
    std::string account;
    std::vector<FakeBasketOrderStation::BatchOrder> orders;
    uint32_t flags = 0;
  };

  // Each stock's last price equals its bid and the cents are zero, so a modifier shows directly in
  // the expected text: a bid of 10 raised by 2 cents is "10.02". Tests change single fields of
  // this request, which by itself is a plain buy at the bid with no modifier, strategy or MaxShow.
  QuickBasketSendTest() : m_scoped(m_clock) {
    m_settings.values["FilesDirectory"] = m_dir.path();
    // The baskets get the same securities the station holds, so a later Quote reaches both.
    m_baskets.SetSecurities(&m_station.securities);
    m_template->m_name = "TECH.BSK";
    m_template->m_underlying = "QQQ";
    m_template->AddItem("IBM", 100);
    m_template->AddItem("MSFT", 50);
    m_template->AddItem("ORCL", 10);
    Quote("IBM", 10, 10, 10.1);
    Quote("MSFT", 20, 20, 20.1);
    Quote("ORCL", 30, 30, 30.1);
    m_station.customers["ACCT1"] = {.capacity = 'A', .selfLocate = false};
    m_request.side = "BUY";
    m_request.customer = "ACCT1";
    m_request.capacity = 'A';
    m_request.route = "DEFAULT";
    m_request.priceBase = "BID";
  }

  // Calling it again for a symbol replaces the earlier quote. Tests use this to take a bid away,
  // with 0 or not-a-number, while the other lines stay priced.
  QuotedSecurity &Quote(const std::string &symbol, double last, double bid, double ask) {
    QuotedSecurity &security = m_station.securities.Add(symbol);
    security.last = last;
    security.bid = bid;
    security.ask = ask;
    return security;
  }
  // One unit gives the template's own quantities: 100, 50 and 10. The basket starts as analysis
  // only, the state a send must clear when it books; NY and ST1 come back later in the strategy
  // references and in the S- word of the orders.
  Basket &MakeBasket() {
    Basket *basket = m_baskets.CreateFromTemplate(m_template, "NY", "ST1", 1);
    EXPECT_NE(basket, nullptr);
    basket->SetOriginatedHere(true);
    basket->SetAnalysisOnly(true);
    return *basket;
  }
  QuickBasketSendResult SendNew() { return m_send.Send(MakeBasket(), m_request); }
  // Gives the price text of the first recorded order for the symbol. The "(not sent)" answer lets
  // a table of expected prices also say that a line must be missing, without a separate check.
  std::string SentPrice(const std::string &symbol) const {
    for (const auto &each : m_station.sent)
      if (each.request.GetSymbol() == symbol)
        return NewOrderRequest(each.request).GetPriceText();
    return "(not sent)";
  }
  std::string SentExtra(const std::string &symbol) const {
    for (const auto &each : m_station.sent)
      if (each.request.GetSymbol() == symbol)
        return NewOrderRequest(each.request).FormatCustomerExtra("");
    return "(not sent)";
  }

  plat::FakeClock m_clock;
  // Declared after the clock it is given, so it is destroyed before it.
  plat::ScopedClock m_scoped;
  testkit::TempDir m_dir;
  FakeBasketServices m_services;
  MapBasketSettings m_settings;
  BasketCollection m_baskets{m_services, m_settings};
  FakeBasketOrderStation m_station;
  ScriptedBasketOrderPrompts m_prompts;
  QuickSendLinks m_links;
  std::shared_ptr<BasketTemplate> m_template = std::make_shared<BasketTemplate>();
  std::vector<CreditCall> m_creditCalls;
  std::map<std::string, BasketCreditVerdict> m_verdicts;
  QuickBasketSendRequest m_request;
  // Comes last because it is built on the station, prompts and links above it and its credit
  // function reads the verdicts and records calls: all of them exist before it and outlive it.
  QuickBasketSend m_send{
      StreamingBasketOrderRoles::Of(m_station), m_prompts,
      [this](const dov::CreditCheckBatch &batch, const std::string &account, uint32_t flags,
             BasketCreditCaller caller) {
        EXPECT_EQ(caller, BasketCreditCaller::Send);
        m_creditCalls.push_back({account, FakeBasketOrderStation::Orders(batch), flags});
        // An account without a scripted verdict passes, so only tests about refusals or
        // restrictions need to fill the map.
        const auto found = m_verdicts.find(account);
        return found == m_verdicts.end() ? BasketCreditVerdict{BasketCreditOutcome::Go, {}} : found->second;
      },
      m_links};
};

// Cents are hundredths of the price unit: 10 with 5 cents gives 10.05 or 9.95. MORE and LESS
// depend on the side, so SL with MORE lowers to 9.95 while BUY with MORE raises to 10.05; UP and
// DOWN do not. With 1 percent and 50 cents both given the result is 10.10, not 10.50, as the
// percent wins.
TEST(QuickBasketModifiedPrice, DirectionSideAndPercentBeforeCents) {
  struct Case {
    const char *side;
    const char *direction;
    double percent;
    double cents;
    double expected;
  };
  const Case cases[] = {
      {"BUY", "UP", 0, 2, 10.02},  {"BUY", "UP", 1, 0, 10.10},  {"BUY", "LESS", 0, 5, 9.95},
      {"SL", "MORE", 0, 5, 9.95},  {"SL", "LESS", 0, 5, 10.05}, {"BUY", "MORE", 0, 5, 10.05},
      {"SL", "DOWN", 0, 5, 9.95},  {"BUY", "DOWN", 1, 0, 9.90}, {"SSHRT", "MORE", 0, 5, 9.95},
      {"BUY", "UP", 1, 50, 10.10}, {"BUY", "", 1, 50, 10.00},   {"SSHRT EXEMPT", "UP", 0, 0, 10.00},
  };
  for (const Case &c : cases)
    EXPECT_NEAR(QuickBasketModifiedPrice(10, c.side, c.direction, c.percent, c.cents), c.expected, 1e-9)
        << c.side << " " << c.direction << " " << c.percent << "% " << c.cents << "c";
}

// The id asked about is itself the first one used, so n lines need the id's number plus n - 1 to
// stay within the range. Four letters reach 26^4 - 1 = 456975: FZZZY is 456974, which leaves room
// for two lines but not three, and FAAAA is 0, which leaves room for exactly 456976.
TEST(PingIdsSuffice, TheLastIdOfTheBasketMustExist) {
  struct Case {
    const char *id;
    int64_t lines;
    bool expected;
  };
  // The long ids probe the 64-bit limit: 26^13 still fits in a signed 64-bit number and 26^14 does
  // not, so fourteen letters are refused even when all are A. The largest possible line count must
  // also give false rather than overflow when added to the id. A count of zero, lower case, digits
  // and an id without letters after the first are refused too.
  const Case cases[] = {
      {"FZZZZ", 12, false},
      {"FAAAA", 12, true},
      {"FZZZY", 2, true},
      {"FZZZY", 3, false},
      {"FZZZZ", 1, true},
      {"FAAAA", 456976, true},
      {"FAAAA", 456977, false},
      {"F", 1, false},
      {"", 1, false},
      {"FaAAA", 1, false},
      {"F12", 1, false},
      {"FAAAA", 0, false},
      {"FZZZZZZZZZZZZZ", 1, true},
      {"FAAAAAAAAAAAAAA", 1, false},
      {"FZZZZZZZZZZZZZ", std::numeric_limits<int64_t>::max(), false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(PingIdsSuffice(c.id, c.lines), c.expected) << c.id << " " << c.lines;
}

// Covers the full path with all optional choices set at once, then sends the same basket a second
// time to show what a send does when nothing is left.
TEST_F(QuickBasketSendTest, SendsEachLineWithTheWindowsChoicesAndBooksTheBasket) {
  m_request.direction = "UP";
  m_request.cents = 2;
  // MaxShow stays on this opening order because the quick window allows it; the order bar's test
  // below expects the opposite.
  m_request.timeInForce = "OPG";
  m_request.maxShow = "100";
  m_request.strategy = "VWAP1";
  // This setting decides the capacity letter: capacity A becomes U here, while the account test
  // below, which leaves it alone, expects Y for the same A.
  m_station.settings.indexArb = true;
  Basket &basket = MakeBasket();
  const QuickBasketSendResult result = m_send.Send(basket, m_request);
  EXPECT_TRUE(result.completed);
  EXPECT_TRUE(result.booked);
  EXPECT_TRUE(result.resetPriceBase);
  EXPECT_TRUE(m_prompts.shown.empty()) << "every line priced: no box";

  ASSERT_EQ(m_station.SentSymbols(), (std::vector<std::string>{"IBM", "MSFT", "ORCL"}));
  EXPECT_EQ(SentPrice("IBM"), "10.02");
  EXPECT_EQ(SentPrice("MSFT"), "20.02");
  for (const auto &each : m_station.sent) {
    NewOrderRequest request = each.request;
    // The requested route DEFAULT goes out as BSKT.
    EXPECT_EQ(each.route, "BSKT");
    EXPECT_EQ(request.GetSideText(), "BUY");
    EXPECT_EQ(request.GetCustomer(), "ACCT1");
    EXPECT_EQ(request.GetTimeInForce(), "OPG");
    EXPECT_EQ(request.Fields().capacity, 'U') << "capacity A as a program trade";
    const std::string extra = request.FormatCustomerExtra("");
    EXPECT_TRUE(extra.starts_with("ACCT1.TR1.AA ")) << extra;
    for (const char *word : {"S-ST1", "U-QQQ", "M-100"})
      EXPECT_TRUE(QuickSendHasWord(extra, word)) << word << " in " << extra;
    EXPECT_FALSE(QuickSendHasWord(extra, "A-SELFLOC")) << extra;
  }
  // The order carries the link with the logon branch (LB), whereas the reference kept for the
  // router's answer carries the basket's branch (NY).
  EXPECT_TRUE(QuickSendHasWord(SentExtra("IBM"), "Q-7-LB")) << SentExtra("IBM");
  EXPECT_TRUE(QuickSendHasWord(SentExtra("ORCL"), "Q-9-LB")) << "each order its own link";
  EXPECT_EQ(m_links.preassigned,
            (std::vector<std::string>{"7 VWAP1 NY ACCT1", "8 VWAP1 NY ACCT1", "9 VWAP1 NY ACCT1"}));
  EXPECT_EQ(m_links.customerChoices, std::vector<std::string>{"ACCT1"});

  EXPECT_EQ(basket.FindItem("IBM")->GetSentQuantity(), 100);
  EXPECT_EQ(basket.FindItem("ORCL")->GetBenchmarkPrice(), 30) << "the last price as benchmark";
  EXPECT_EQ(basket.GetCumulativePercentSent(), 100);
  EXPECT_FALSE(basket.IsAnalysisOnly());
  EXPECT_EQ(basket.GetRefCount(), 2) << "the collection's and the sent basket's";
  EXPECT_EQ(m_station.announced, std::vector<std::string>{"AA"});

  // A fully sent basket sends nothing more, yet is booked and announced.
  m_station.sent.clear();
  // With this set the window keeps its price base, so the second result differs from the first in
  // resetPriceBase although both sends complete.
  m_station.settings.dontResetBasketPrice = 1;
  const QuickBasketSendResult again = m_send.Send(basket, m_request);
  EXPECT_TRUE(again.completed);
  EXPECT_FALSE(again.resetPriceBase);
  EXPECT_TRUE(m_station.sent.empty());
  EXPECT_EQ(m_station.announced, (std::vector<std::string>{"AA", "AA"}));
}

// The self-locate word needs a short sale marked as located for an account whose record has
// selfLocate set; the buy in the previous test goes without it.
TEST_F(QuickBasketSendTest, MaxShowLocatedAndRefusedRequests) {
  m_station.customers["ACCT1"].selfLocate = true;
  m_request.side = "SSHRT";
  m_request.located = true;
  m_request.maxShow = "100";
  m_request.priceBase = "MKT CLO";
  ASSERT_TRUE(SendNew().completed);
  const std::string extra = SentExtra("IBM");
  EXPECT_TRUE(QuickSendHasWord(extra, "A-SELFLOC")) << extra;
  EXPECT_FALSE(QuickSendHasWord(extra, "M-100")) << "no MaxShow on a market-on-close order";

  // Values that would reach the router on every line are refused whole.
  struct Case {
    const char *field;
    QuickBasketSendRequest request;
  };
  // Every copy starts from the request that has just gone through, so the one changed field is the
  // sole reason for its refusal.
  QuickBasketSendRequest badSide = m_request, badShow = m_request, noBase = m_request, noCustomer = m_request,
                         badInstructions = m_request;
  badSide.side = "BUY\nX";
  badShow.maxShow = "10 <x>";
  noBase.priceBase = "";
  noCustomer.customer = "";
  // The space would turn one instruction into two, adding an S- word beside the one that names the
  // station.
  badInstructions.instructions = "3 S-OTHER";
  for (const Case &c : {Case{"side", badSide}, Case{"maxShow", badShow}, Case{"base", noBase},
                        Case{"customer", noCustomer}, Case{"instructions", badInstructions}}) {
    m_station.sent.clear();
    m_creditCalls.clear();
    const QuickBasketSendResult result = m_send.Send(MakeBasket(), c.request);
    EXPECT_FALSE(result.completed) << c.field;
    EXPECT_FALSE(result.booked) << c.field;
    EXPECT_TRUE(m_station.sent.empty()) << c.field;
    // An empty list shows that the request is refused before the credit check is asked, not merely
    // before the orders leave.
    EXPECT_TRUE(m_creditCalls.empty()) << c.field;
  }
}

TEST_F(QuickBasketSendTest, TheOrderBarsSendCarriesItsCoverAndNoMaxShowOnTheOpening) {
  // A second sender on the same station, prompts and links, differing in its window. Its own
  // credit function passes everything and records nothing in m_creditCalls.
  QuickBasketSend bar(
      StreamingBasketOrderRoles::Of(m_station), m_prompts,
      [](const dov::CreditCheckBatch &, const std::string &, uint32_t, BasketCreditCaller) {
        return BasketCreditVerdict{BasketCreditOutcome::Go, {}};
      },
      m_links, BasketOrderBarSendWindow());
  m_request.instructions = "3";
  m_request.maxShow = "100";
  m_request.priceBase = "MKT OPEN";
  m_request.timeInForce = "OPG";
  ASSERT_TRUE(bar.Send(MakeBasket(), m_request).completed);
  ASSERT_EQ(m_station.SentSymbols(), (std::vector<std::string>{"IBM", "MSFT", "ORCL"}));
  const std::string extra = SentExtra("IBM");
  EXPECT_TRUE(extra.starts_with("ACCT1.TR1.AA ")) << extra;
  EXPECT_TRUE(QuickSendHasWord(extra, "3")) << "the cover mark: " << extra;
  EXPECT_FALSE(QuickSendHasWord(extra, "M-100")) << "no MaxShow on an opening order: " << extra;
  EXPECT_EQ(SentPrice("IBM"), "MKT");
  EXPECT_EQ(NewOrderRequest(m_station.sent.front().request).GetTimeInForce(), "OPG");
  EXPECT_TRUE(m_links.customerChoices.empty()) << "the bar leaves the customer choices alone";

  // A line without a bid asks under the bar's own title.
  Quote("MSFT", 20, 0, 20.1);
  m_request.priceBase = "BID";
  m_request.timeInForce = "DAY";
  // Choice 3 cancels the send, which is enough here because the test only needs the title of the
  // box.
  m_prompts.alerts.push_back(ScriptedBasketOrderPrompts::Choice(3));
  EXPECT_FALSE(bar.Send(MakeBasket(), m_request).completed);
  ASSERT_FALSE(m_prompts.shown.empty());
  EXPECT_TRUE(m_prompts.shown.back().starts_with("alert Basket Order Bar Alert: ")) << m_prompts.shown.back();
}

// Lines are grouped by the account they go to, and each group is checked on its own in line order.
// Nothing may leave until the last group has passed, which is why IBM stays unsent although ACCT2
// was approved.
TEST_F(QuickBasketSendTest, EveryAccountIsCheckedAndAnyRefusalStopsTheBasket) {
  // The default customer sends each symbol under its own default account.
  m_station.defaultCustomer = "HOUSE";
  m_station.symbolCustomers = {{"IBM", "ACCT2"}, {"MSFT", "ACCT3"}};
  m_station.customers["ACCT2"] = {.capacity = 'P', .selfLocate = false};
  m_station.customers["ACCT3"] = {.capacity = 'A', .selfLocate = false};
  m_request.customer = "HOUSE";
  // Adding a symbol already there keeps its quote and here only changes the currency: MSFT's last
  // price of 20 at a rate of 0.5 is checked as 10.
  m_station.securities.Add("MSFT").currency = "CAD";
  m_station.rates["CAD"] = 0.5;

  m_verdicts["ACCT3"] = {BasketCreditOutcome::Stop, {}};
  const QuickBasketSendResult refused = SendNew();
  EXPECT_FALSE(refused.completed);
  EXPECT_FALSE(refused.booked);
  EXPECT_TRUE(m_station.sent.empty()) << "one account refused: no line leaves";
  ASSERT_EQ(m_creditCalls.size(), 2u) << "ACCT2 passed, ACCT3 refused";
  EXPECT_EQ(m_creditCalls[0].account, "ACCT2");
  EXPECT_EQ(m_creditCalls[0].orders,
            (std::vector<FakeBasketOrderStation::BatchOrder>{{"BUY", 100, "IBM", 10, "ACCT2"}}));
  EXPECT_EQ(m_creditCalls[1].orders,
            (std::vector<FakeBasketOrderStation::BatchOrder>{{"BUY", 50, "MSFT", 10, "ACCT3"}}))
      << "checked at the last price in US dollars";

  m_verdicts.clear();
  m_creditCalls.clear();
  ASSERT_TRUE(SendNew().completed);
  ASSERT_EQ(m_creditCalls.size(), 3u);
  EXPECT_EQ(m_creditCalls[2].account, "HOUSE") << "ORCL has no account of its own";
  for (const auto &each : m_station.sent) {
    NewOrderRequest request = each.request;
    const std::string account = request.GetSymbol() == "IBM"    ? "ACCT2"
                                : request.GetSymbol() == "MSFT" ? "ACCT3"
                                                                : "HOUSE";
    EXPECT_EQ(request.GetCustomer(), account);
    // ACCT2's record says principal (C); the others are agency (Y).
    EXPECT_EQ(request.Fields().capacity, request.GetSymbol() == "IBM" ? 'C' : 'Y') << request.GetSymbol();
  }
}

// The two conditions are separate bits that add up: the MASTERX route gives 4, the MKT base gives
// 0x40, and both together 0x44. A base that names a price, such as BID or LAST, sets neither. One
// account means one call for all three lines.
TEST_F(QuickBasketSendTest, ServerFlagsForParentOrderLinesAndMarketAwayFromTheDesk) {
  struct Case {
    const char *route;
    const char *base;
    uint32_t flags;
  };
  const Case cases[] = {
      {"MASTERX", "BID", 4}, {"MASTERX", "MKT", 4 | 0x40}, {"DEFAULT", "MKT", 0x40}, {"DEFAULT", "LAST", 0}};
  for (const Case &c : cases) {
    m_creditCalls.clear();
    m_request.route = c.route;
    m_request.priceBase = c.base;
    ASSERT_TRUE(SendNew().completed) << c.route << " " << c.base;
    ASSERT_EQ(m_creditCalls.size(), 1u);
    EXPECT_EQ(m_creditCalls[0].flags, c.flags) << c.route << " " << c.base;
  }
}

// The verdict covers the whole account, but the station decides symbol by symbol what would
// establish a position. The send still counts as completed with the MSFT line left out.
TEST_F(QuickBasketSendTest, LiquidatingOnlyLeavesOutTheEstablishingLines) {
  m_verdicts["ACCT1"] = {BasketCreditOutcome::GoWithoutEstablishing, "GROUP - G1"};
  m_station.establishing = {"MSFT"};
  ASSERT_TRUE(SendNew().completed);
  EXPECT_EQ(m_station.SentSymbols(), (std::vector<std::string>{"IBM", "ORCL"}));
}

// With the connection down the send stops with a report and does not even ask the credit check.
// The house desk goes on, but its orders still have to pass that check.
TEST_F(QuickBasketSendTest, CreditServerDownStopsAllButTheHouseDesk) {
  m_station.tarv6Up = false;
  EXPECT_FALSE(SendNew().completed);
  EXPECT_EQ(m_station.tarv6Reports, std::vector<std::string>{"Tarv6 connection is down.  Basket NOT SENT."});
  EXPECT_TRUE(m_creditCalls.empty());
  EXPECT_TRUE(m_station.sent.empty());

  m_station.houseDesk = true;
  EXPECT_TRUE(SendNew().completed);
  EXPECT_EQ(m_creditCalls.size(), 1u) << "the check runs (locally) all the same";
  EXPECT_EQ(m_station.sent.size(), 3u);
}

// A zero bid and a bid that is not a number both count as missing. The test must be made on the
// bare quote: 0 raised by 2 cents would be 0.02 and pass for a real price.
TEST_F(QuickBasketSendTest, MissingPricesAreAskedForNeverTakenFromZero) {
  Quote("MSFT", 20, 0, 20.1);
  Quote("ORCL", 30, std::numeric_limits<double>::quiet_NaN(), 30.1);
  m_request.direction = "UP";
  m_request.cents = 2;

  struct Case {
    const char *name;
    std::vector<MissingPricesResult> alerts;
    std::vector<LimitEntryResult> limits;
    bool completed;
    std::vector<std::string> prices; // IBM, MSFT, ORCL
  };
  using P = ScriptedBasketOrderPrompts;
  MissingPricesResult closed;
  // A box closed without a choice is no answer, so the alert comes up again and takes the next
  // scripted one, here choice 2, which sends the unpriced lines at the market.
  closed.result = 2;
  // Choice 1 asks line by line. Text that is no price ("abc") and a price of zero are asked again,
  // MKT is accepted, and a skipped line is left out while the send still completes. A typed price
  // is final: 19.5 goes out as 19.50, not 19.52, though the modifier adds 2 cents to IBM's bid.
  const Case cases[] = {
      {"cancel", {P::Choice(3)}, {}, false, {"(not sent)", "(not sent)", "(not sent)"}},
      {"closed then market", {closed, P::Choice(2)}, {}, true, {"10.02", "MKT", "MKT"}},
      {"prompt", {P::Choice(1)}, {P::Typed("abc"), P::Typed("19.5"), P::Typed("MKT")}, true, {"10.02", "19.50", "MKT"}},
      {"skip and zero",
       {P::Choice(1)},
       {P::Skip(), P::Typed("0"), P::Typed("30.25")},
       true,
       {"10.02", "(not sent)", "30.25"}},
  };
  for (const Case &c : cases) {
    m_station.sent.clear();
    m_prompts.shown.clear();
    // Replacing the queues drops answers a previous case did not use, so they cannot shift the
    // answers of the next one.
    m_prompts.alerts.assign(c.alerts.begin(), c.alerts.end());
    m_prompts.limits.assign(c.limits.begin(), c.limits.end());
    EXPECT_EQ(SendNew().completed, c.completed) << c.name;
    ASSERT_FALSE(m_prompts.shown.empty()) << c.name;
    EXPECT_EQ(m_prompts.shown[0],
              "alert Quick Basket Alert: There are 2 symbols for which I don't have prices...(MSFT, ORCL)")
        << c.name << ": a bid of 0 stays 0 whatever the modifier";
    EXPECT_EQ((std::vector<std::string>{SentPrice("IBM"), SentPrice("MSFT"), SentPrice("ORCL")}), c.prices) << c.name;
  }
  EXPECT_EQ(m_prompts.shown.back(), "limit: Enter the current Bid for ORCL");
}

TEST_F(QuickBasketSendTest, TheAlertNamesEveryLineWithoutAQuoteAlsoOnesWithNothingLeft) {
  Quote("MSFT", 0, 0, 0);
  Basket &basket = MakeBasket();
  // Marks all 50 shares as sent already. The line is still named in the alert, yet even with the
  // market chosen for unpriced lines it produces no order.
  basket.FindItem("MSFT")->SetFileFigures(50, 50, 0, 0, 0, 0);
  m_prompts.alerts.push_back(ScriptedBasketOrderPrompts::Choice(2));
  ASSERT_TRUE(m_send.Send(basket, m_request).completed);
  EXPECT_EQ(
      m_prompts.shown,
      std::vector<std::string>{"alert Quick Basket Alert: There are 1 symbols for which I don't have prices...(MSFT)"});
  EXPECT_EQ((std::vector<std::string>{SentPrice("IBM"), SentPrice("MSFT"), SentPrice("ORCL")}),
            (std::vector<std::string>{"10", "(not sent)", "30"}));
}

TEST_F(QuickBasketSendTest, ModifiedBelowZeroIsMissingAndMarketBasesNeedNoQuote) {
  // 0.03 lowered by 5 cents is -0.02, so the line counts as having no price even though its quote
  // is good.
  Quote("IBM", 0.03, 0.03, 0.04);
  m_request.direction = "DOWN";
  m_request.cents = 5;
  m_prompts.alerts.push_back(ScriptedBasketOrderPrompts::Choice(3));
  EXPECT_FALSE(SendNew().completed);
  EXPECT_EQ(
      m_prompts.shown,
      std::vector<std::string>{"alert Quick Basket Alert: There are 1 symbols for which I don't have prices...(IBM)"});

  // Now no stock has any quote. A market base takes nothing from the quote, so no box opens, and
  // the DOWN modifier still in the request has no effect on the text sent.
  for (const char *symbol : {"IBM", "MSFT", "ORCL"})
    Quote(symbol, 0, 0, 0);
  m_prompts.shown.clear();
  m_request.priceBase = "MKT CLO";
  ASSERT_TRUE(SendNew().completed);
  EXPECT_TRUE(m_prompts.shown.empty());
  EXPECT_EQ(SentPrice("MSFT"), "MKT CLO");
}

// ORCL is the one line without a benchmark, so it is the one asked for. The typed 31 stays on the
// line, where a send at the bid would have put the last price of 30.
TEST_F(QuickBasketSendTest, BenchmarkBaseUsesAndKeepsTheLinesBenchmark) {
  m_request.priceBase = "BENCH";
  Basket &basket = MakeBasket();
  basket.FindItem("IBM")->SetBenchmarkPrice(11);
  basket.FindItem("MSFT")->SetBenchmarkPrice(21);
  m_prompts.alerts.push_back(ScriptedBasketOrderPrompts::Choice(1));
  m_prompts.limits.push_back(ScriptedBasketOrderPrompts::Typed("31"));
  ASSERT_TRUE(m_send.Send(basket, m_request).completed);
  EXPECT_EQ(m_prompts.shown.back(), "limit: Enter the current Benchmark for ORCL");
  EXPECT_EQ(SentPrice("IBM"), "11");
  EXPECT_EQ(SentPrice("ORCL"), "31");
  EXPECT_EQ(basket.FindItem("ORCL")->GetBenchmarkPrice(), 31) << "the typed benchmark is kept";
}

TEST_F(QuickBasketSendTest, PingRoutes) {
  m_request.route = "Ping-P1";
  // Too few ids: refused before any order goes out.
  m_links.pingIds = {"FZZZZ"};
  Basket &short1 = MakeBasket();
  QuickBasketSendResult result = m_send.Send(short1, m_request);
  EXPECT_FALSE(result.completed);
  EXPECT_FALSE(result.booked);
  EXPECT_TRUE(m_links.pingSent.empty());
  EXPECT_EQ(m_prompts.shown, std::vector<std::string>{
                                 "error: Not enough Ping IDs to send this basket.  You cannot send this basket to a "
                                 "Ping route."});
  // Nothing was booked, so the send took no reference and the caller discards the basket itself.
  short1.SetAnalysisOnly(true);
  short1.Release();

  // Three ids suffice for three lines because the one taken to check the supply is then used for
  // the first order.
  m_links.pingIds = {"FAAAA", "FAAAB", "FAAAC"};
  ASSERT_TRUE(SendNew().completed);
  EXPECT_EQ(m_links.pingSent, (std::vector<std::string>{"P1 FAAAA IBM", "P1 FAAAB MSFT", "P1 FAAAC ORCL"}));
  EXPECT_TRUE(m_station.sent.empty()) << "ping orders go through the ping route only";

  // The ids run out on the second line: the first order stays out and the
  // basket is booked with it.
  m_links.pingSent.clear();
  m_prompts.shown.clear();
  // FAAAD is only number 3 of its range, so the check beforehand passes; the shortage shows when
  // the second line asks and gets an empty id. By then IBM is out, so the result is booked but not
  // completed, and the caller must keep the basket.
  m_links.pingIds = {"FAAAD"};
  Basket &partly = MakeBasket();
  result = m_send.Send(partly, m_request);
  EXPECT_FALSE(result.completed);
  EXPECT_TRUE(result.booked);
  EXPECT_EQ(m_links.pingSent, std::vector<std::string>{"P1 FAAAD IBM"});
  EXPECT_EQ(m_prompts.shown,
            std::vector<std::string>{"error: Could not get Ping ID. No more orders will be sent on this basket."});
  EXPECT_EQ(partly.FindItem("IBM")->GetSentQuantity(), 100);
  EXPECT_FALSE(partly.IsAnalysisOnly());
  EXPECT_EQ(partly.GetRefCount(), 2);

  // An unknown ping route sends nothing, line by line.
  m_links.pingSent.clear();
  m_links.pingRoutes.clear();
  // Ids are in good supply, so the missing route alone keeps the orders back, and the send still
  // runs to its end.
  m_links.pingIds = {"FAAAE", "FAAAF", "FAAAG"};
  EXPECT_TRUE(SendNew().completed);
  EXPECT_TRUE(m_links.pingSent.empty());
}

// The scripted callback runs while the missing-price box is open and starts a second send with a
// basket of its own. That one must come back refused without touching the first, which then
// finishes with MSFT at the market and leaves the sender free again.
TEST_F(QuickBasketSendTest, SecondSendWhileABoxIsOpenIsRefused) {
  Quote("MSFT", 20, 0, 20.1);
  m_prompts.alerts.push_back(ScriptedBasketOrderPrompts::Choice(2));
  QuickBasketSendResult inner;
  m_prompts.whileShown = [this, &inner] {
    EXPECT_TRUE(m_send.IsBusy());
    inner = SendNew();
  };
  EXPECT_TRUE(SendNew().completed);
  EXPECT_FALSE(inner.completed);
  EXPECT_FALSE(m_send.IsBusy());
  EXPECT_EQ(m_station.sent.size(), 3u) << "one basket's orders only";
}

// The answers are taken one per line in order, so the refusal falls on MSFT; it drops that order
// alone and does not stop the lines after it.
TEST_F(QuickBasketSendTest, EachOrderConfirmedWhenAsked) {
  m_station.settings.confirmEachOrder = true;
  m_prompts.transmits = {true, false, true};
  ASSERT_TRUE(SendNew().completed);
  EXPECT_EQ(m_station.SentSymbols(), (std::vector<std::string>{"IBM", "ORCL"}));
}

} // namespace
} // namespace qel
