/*
 * Sends orders through the fixture's credit check and compares the returned code, where 1 lets the
 * order pass and a negative number names the rule that answered. Account and position figures are
 * built as numbered server values, and they have to be in place before the order is checked. The
 * check leaves its figures and texts in the fixture's result and message, which the tests read
 * straight afterwards. A table covers rules that a single order can trigger; the later tests deal
 * with repeated orders, a moving clock, changed quotes or the parser of concentration entries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/testing/CreditEngineFixture.h"

namespace dov {
namespace {

using namespace dov::testing;
namespace cf = creditflag;

class CreditOrderRulesTest : public CreditEngineFixture {};

// One order and the answer expected for it. Rows are brace lists in field order, so a new field
// belongs at the end with a default, as tick and decimals have; otherwise the existing rows would
// shift.
struct RuleCase {
  const char *name;
  std::string account;  // server values of the account
  std::string position; // server values of the symbol's position
  const char *symbol;
  const char *destination;
  int32_t quantity;
  char side;
  double price;
  uint32_t flags;
  int code;
  // Expected result.value, usually the figure that broke the rule; compared only when code is not
  // 1.
  int64_t value;
  // Expected result.limit, compared under the same condition. Rows about prices give it times
  // 10000, so an ask of 20.00 appears as 200000.
  int64_t limit;
  float tick = 0;
  int decimals = 0;
};

// Most rows carry no tick, so the tick check is switched off for them. The tick rows pass 0 as
// flags to keep it on.
const uint32_t kPlain = cf::kNoTickCheck;
const uint32_t kNew = cf::kNewOrder | cf::kNoTickCheck;
const uint32_t kLimit = cf::kLimitOrder | cf::kNoTickCheck;

// One order per case, each against an account of its own.
TEST_F(CreditOrderRulesTest, EachRuleRefusesWithItsCodeValueAndLimit) {
  // Server value 17 is the last price of the symbol. The price bands are taken from it: a last
  // price of 10 gives 85000 to 115000, so a sale at 11.51 and a purchase at 8.49 both fall just
  // outside.
  const std::string last10 = NumberValue(17, 10);
  const std::string last100 = NumberValue(17, 100);
  // The figures can be worked out by hand. Buying 500 against a position of -300 covers 300 and
  // establishes 200, over the limit of 100. Eleven option contracts count as 1100 against 1000. A
  // sale of 100 at 10 with a last price of 50 is valued at 5000, not 1000. The price 0.29 is on
  // the 0.01 grid although 0.29 * 100 comes out slightly below 29 in binary, so plain truncation
  // would refuse it. The largest 32-bit quantity at 1e12 exceeds 64 bits, and its value is held at
  // the int64_t maximum instead of wrapping.
  const RuleCase cases[] = {
      {"stopped even without checks", WordValue(119, 0x800), "", "IBM", "", 10, '1', 10, cf::kNoChecks, -20, 0, 0},
      {"checks off", "", "", "IBM", "", 10, '6', 10, cf::kNoChecks, 1, 0, 0},
      {"short exempt", "", "", "IBM", "", 10, '6', 10, kPlain, -43, 0, 0},
      {"establishing quantity", Int64Value(107, 100), Int64Value(2, -300), "IBM", "", 500, '1', 10, kPlain, -6, 200,
       100},
      {"reducing sale is never too large", Int64Value(107, 50) + Int64Value(109, 10), Int64Value(2, 500), "IBM", "",
       100, '2', 10, kPlain, 1, 0, 0},
      {"no size limits", Int64Value(107, 100), "", "IBM", "", 500, '1', 10, cf::kReducedChecks | kPlain, 1, 0, 0},
      {"sale valued at the last price", Int64Value(109, 4000), NumberValue(17, 50), "IBM", "", 100, '2', 10, kPlain, -7,
       5000, 4000},
      {"sale far from the last price keeps its own", Int64Value(109, 4000), NumberValue(17, 50), "IBM", "", 100, '2', 1,
       kPlain, 1, 0, 0},
      {"engine default money", "", "", "IBM", "", 100000, '1', 10, kPlain, -7, 1000000, 500000},
      {"option contracts", Int64Value(107, 1000), "", "IBM 2026 CALL 150", "", 11, '1', 5, kPlain, -6, 1100, 1000},
      {"market money", RawWordValue(139, 1000), last10, "IBM", "", 200, '1', 0, cf::kMarketOrder | kPlain, -29, 2000,
       1000},
      {"no price at all", "", "", "NOPRICE", "", 10, '1', 0, kPlain, -17, 0, 0},
      {"not a number", "", "", "IBM", "", 10, '1', std::nan(""), kPlain, -17, 0, 0},
      {"layering", SignedWordValue(141, 3), SignedWordValue(34, 4) + SignedWordValue(35, 2), "IBM", "", 10, '1', 10,
       kNew, -31, 2, 3},
      {"layering spares the other side", SignedWordValue(141, 3), SignedWordValue(34, 4) + SignedWordValue(35, 2),
       "IBM", "", 10, '2', 10, kNew, 1, 0, 0},
      {"layering against one sell", SignedWordValue(141, 1), SignedWordValue(35, 1), "IBM", "", 10, '1', 10, kNew, -31,
       0, 1},
      {"layering by exchange", SignedWordValue(142, 2), ExchangeCounts("ARCA", 0, 0) + ExchangeCounts("BATS", 3, 2),
       "IBM", "", 10, '1', 10, kNew, -31, 1, 2},
      {"orders per side", SignedWordValue(143, 0), "", "IBM", "", 10, '1', 10, kNew, -33, 1, 0},
      {"orders per side only for new orders", SignedWordValue(143, 0), "", "IBM", "", 10, '1', 10, kPlain, 1, 0, 0},
      {"orders per exchange", RawWordValue(144, 1), ExchangeCounts("BATS", 1, 0), "IBM", "BBATS", 10, '1', 10, kNew,
       -44, 2, 1},
      {"orders per exchange, other class", RawWordValue(144, 1), ExchangeCounts("BATS", 1, 0), "IBM", "ARCA", 10, '1',
       10, kNew, 1, 0, 0},
      {"cash account short sale", WordValue(119, 0x400), "", "IBM", "", 10, '5', 10, kPlain, -10, 10, 0},
      {"cash account sale going short", WordValue(119, 0x400), Int64Value(2, 5), "IBM", "", 10, '2', 10, kPlain, -41,
       10, 0},
      {"closing-only series", "", "", "IBM 2026 PUT 150", "", 1, '1', 5, kPlain, -46, 0, 0},
      {"max sell quantity", RawWordValue(29, 0), "", "IBM", "", 60, '2', 10, kPlain, 1, 0, 0},
      {"liquidation only", WordValue(119, 0x10), "", "IBM", "", 10, '1', 10, kPlain, -22, 0, 0},
      {"margin excluding open orders", Int64Value(108, 900) + NumberValue(103, 1000), "", "IBM", "", 10, '1', 10,
       kPlain, -19, 1000, 900},
      {"margin including open orders", Int64Value(106, 1000) + NumberValue(102, 500), "", "IBM", "", 100, '1', 10,
       kPlain, -18, 1500, 1000},
      {"specific symbol limit", "", SignedWordValue(33, 1), "IBM", "", 150, '1', 10, kPlain, -30, 1500, 1000},
      {"symbol limit including open orders", Int64Value(110, 500), "", "IBM", "", 100, '1', 10, kPlain, -3, 1000, 500},
      {"symbol limit excluding open orders", Int64Value(111, 100), NumberValue(9, 200), "IBM", "", 1, '1', 10, kPlain,
       -4, 200, 100},
      {"value limit of a non-US listing", RawWordValue(131, 100) + RawWordValue(132, 500), "", "ABC-T", "", 100, '1',
       10, kPlain, -25, 100, 500},
      {"OTCBB money", RawWordValue(145, 1000), NumberValue(11, -300), "IBM", "", 100, '1', 10, cf::kOtcbb | kPlain, -37,
       1300, 1000},
      {"daily loss", Int64Value(112, 10000) + NumberValue(104, -12000), "", "IBM", "", 10, '1', 10, kPlain, -5, -12000,
       10000},
      {"margin limits not set", Int64Value(106, -1) + Int64Value(108, -1), "", "IBM", "", 10, '1', 10, kPlain, -21, 0,
       0},
      {"wash sale against the account's own ask", WordValue(119, 0x4000), WordValue(39, 200000), "IBM", "", 10, '1', 20,
       kPlain, -32, 1, 200000},
      {"wash sale below the ask", WordValue(119, 0x4000), WordValue(39, 200000), "IBM", "", 10, '1', 19.99, kPlain, 1,
       0, 0},
      {"wash sale to a midpoint route", WordValue(119, 0x4000), WordValue(39, 200000), "IBM", "NYSEMPL", 10, '1', 20,
       kPlain, 1, 0, 0},
      {"wash sale of a market order", WordValue(119, 0x4000), WordValue(39, 200000), "IBM", "", 10, '1', 0,
       cf::kMarketOrder | kPlain, -32, 1, 200000},
      {"passive band above", WordValue(119, 0x80000), last10, "IBM", "", 10, '2', 11.51, kLimit, -40, 100000, 115000},
      {"passive band below", WordValue(119, 0x80000), last10, "IBM", "", 10, '1', 8.49, kLimit, -40, 100000, 85000},
      {"aggressive band buy", "", last100, "IBM", "", 10, '1', 115.01, kLimit, -39, 1000000, 1150000},
      {"aggressive band sell", "", last100, "IBM", "", 10, '2', 84.99, kLimit, -39, 1000000, 850000},
      {"aggressive band spares stops", "", last100, "IBM", "", 10, '1', 115.01, kLimit | cf::kStopOrder, 1, 0, 0},
      {"tick off the grid", "", "", "IBM", "", 10, '1', 10.015, 0, -45, 2, 1, 0.01f, 2},
      {"tick on the grid", "", "", "IBM", "", 10, '1', 10.02, 0, 1, 0, 0, 0.01f, 2},
      {"tick on the grid below a binary fraction", "", "", "IBM", "", 10, '1', 0.29, 0, 1, 0, 0, 0.01f, 2},
      {"net exposure", WordValue(119, 0x40) + Int64Value(120, 1000), "", "IBM", "", 10, '1', 10, kPlain, -16, -5000,
       1000},
      {"concentration", WordValue(119, 0x40) + Int64Value(120, 1000) + TextValue(128, "|MSFT[2]=5|IBM[-6]=100"), "",
       "IBM", "", 10, '1', 10, kPlain | cf::kNoNetExposure, -15, -5000, 1000},
      {"risk reducing only", WordValue(119, 0x100000), "", "IBM", "", 10, '1', 10, kPlain, -42, -5000, 0},
      {"money overflow is over the limit", Int64Value(107, 1'000'000'000'000) + Int64Value(109, 1000), "", "IBM", "",
       std::numeric_limits<int32_t>::max(), '1', 1e12, kPlain, -7, std::numeric_limits<int64_t>::max(), 1000},
  };
  int n = 0;
  for (const RuleCase &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh account name per row keeps order counts, odd-lot times and margin warnings of one
    // row from changing the answer of the next.
    const std::string account = "C" + std::to_string(n++);
    CreditCheckAccount *a = Profile(account, c.account);
    // An empty text means that the row sends no position at all, which differs from sending one
    // with a quantity of zero.
    if (!c.position.empty())
      Position(a, c.symbol, c.position);
    // The quotes and exposure figures are the same for each row. NOPRICE is left out of the prices
    // on purpose, as its row expects the refusal for a missing price.
    quotes->closing_only = {"IBM 2026 PUT 150"};
    quotes->prices = {{"IBM", 10}, {"IBM 2026 CALL 150", 1}};
    // A loss of 5000 sits in one bucket, but it matters only to rows whose account values switch
    // on an exposure rule; the others pass or fail on their own figures.
    exposure.contribution = {{-3, -5000}};
    exposure.scenario = {{-6, -5000}, {-10, 0}};
    exposure.adds_to_bucket = true;
    EXPECT_EQ(c.code,
              Check(account, c.symbol, c.destination, c.quantity, c.side, c.price, c.flags, c.tick, c.decimals));
    // An accepted order has no figures to compare, so the zeros in those rows are only fillers.
    if (c.code != 1) {
      EXPECT_EQ(c.value, result.value);
      EXPECT_EQ(c.limit, result.limit);
      // Position 0 means that the reason has to begin with the name of the code; finding the name
      // further along would fail.
      EXPECT_EQ(0u, result.reason.find(CCreditLimitCheck::GetCheckResultName(c.code))) << result.reason;
    }
  }
}

TEST_F(CreditOrderRulesTest, ExposureAndConcentrationTexts) {
  // Bucket numbers are steps of 0.30 in the text, so -3 is shown as -0.90 and 3 as 0.90. Both
  // losses are larger than the limit of 1000 and both are listed.
  exposure.contribution = {{-3, -5000}, {3, -2500}};
  Profile("ACC1", WordValue(119, 0x40) + Int64Value(120, 1000));
  EXPECT_EQ(-16, Check("ACC1", "IBM", "", 10, '1', 10));
  EXPECT_EQ("NetMkExp [-0.90]=-5000 | [0.90]=-2500", result.detail);
  EXPECT_NE(std::string::npos, message.find("(See P/L; Market Exposure Screen for Details) -> NetMkExp [-0.90]"));

  // An inverse fund whose only losing bucket is above 0, bought as a
  // protective put, passes.
  exposure.contribution = {{3, -5000}};
  CreditCheckAccount *b = Profile("ACC2", WordValue(119, 0x40) + Int64Value(120, 1000));
  Position(b, "SQQQ 2026 PUT 10", NumberValue(17, 1));
  EXPECT_EQ(1, Check("ACC2", "SQQQ 2026 PUT 10", "", 1, '1', 1));

  // Without contributions the net exposure rule has nothing to refuse, which lets the
  // concentration rule answer with -15. The table reaches the same point with kNoNetExposure.
  exposure.contribution.clear();
  exposure.adds_to_bucket = true;
  exposure.scenario = {{-6, -5000}};
  // The IBM entry names bucket -6, the bucket in which the scenario above loses 5000. The result
  // carries the whole text back, including the MSFT entry.
  const std::string text = "|MSFT[2]=5|IBM[-6]=100";
  Profile("ACC3", WordValue(119, 0x40) + Int64Value(120, 1000) + TextValue(128, text));
  EXPECT_EQ(-15, Check("ACC3", "IBM", "", 10, '1', 10));
  EXPECT_EQ(text, result.symbol);
  // The same loss passes once the order no longer adds to the bucket: concentration stops orders
  // that make it worse, not the position already held.
  exposure.adds_to_bucket = false;
  EXPECT_EQ(1, Check("ACC3", "IBM", "", 10, '1', 10));
}

TEST_F(CreditOrderRulesTest, ConcentrationEntriesAreReadStrictly) {
  // An entry needs the leading bar, the complete symbol, a bucket that fits an int, and a number
  // after "]=". Searching for IBM must not stop at "|IB[2]", and 99999999999 is too large for a
  // bucket, so that entry counts as not found.
  const std::tuple<const char *, const char *, bool, int, int64_t> cases[] = {
      {"|IBM[-6]=100", "IBM", true, -6, 100}, {"|IB[2]=1|IBM[3]=-7", "IBM", true, 3, -7},
      {"|IBM[x]=100", "IBM", false, 0, 0},    {"|IBM[3]100", "IBM", false, 0, 0},
      {"|IBM[3]=", "IBM", false, 0, 0},       {"|IBM[99999999999]=1", "IBM", false, 0, 0},
      {"IBM[3]=1", "IBM", false, 0, 0},       {"|IBM[3]=1", "", false, 0, 0},
  };
  for (const auto &[text, symbol, found, bucket, amount] : cases) {
    int b = 0;
    int64_t a = 0;
    EXPECT_EQ(found, FindConcentrationEntry(text, symbol, b, a)) << text;
    // The outputs are compared only for a found entry; what a failed search leaves in them is not
    // part of the test.
    if (found) {
      EXPECT_EQ(bucket, b) << text;
      EXPECT_EQ(amount, a) << text;
    }
  }
}

TEST_F(CreditOrderRulesTest, TheWarningPercentIsTheEnginesOwn) {
  // Limit 1000, requirement 850: 85 % warns at the default 80, not at 90.
  CreditCheckAccount *a = Profile("ACC1", Int64Value(108, 1000) + NumberValue(103, 850));
  EXPECT_EQ(80, engine->GetWarningLimitPercentOverride());
  // The percentage has to be set before the check, which compares 85 with the engine's value at
  // that time.
  engine->SetWarningLimitPercentOverride(90);
  EXPECT_EQ(1, Check("ACC1", "IBM", "", 1, '1', 10));
  // The percentage is recorded even though the order passed without a warning.
  EXPECT_EQ(85, a->GetLastWarningPercentExclOpen());
  engine->SetWarningLimitPercentOverride(50); // below the floor: 80
  EXPECT_EQ(80, engine->GetWarningLimitPercentOverride());
  // Values above the range are brought back to 100, so the setting stays between 80 and 100.
  engine->SetWarningLimitPercentOverride(101);
  EXPECT_EQ(100, engine->GetWarningLimitPercentOverride());
}

TEST_F(CreditOrderRulesTest, MarginWarningsRepeatOnlyWhenTheFigureMoves) {
  // Limit 1000 (warning base 800): requirement 850 is at 85 %, 960 at 96 %.
  CreditCheckAccount *a = Profile("ACC1", Int64Value(108, 1000) + NumberValue(103, 850));
  EXPECT_EQ(-2, Check("ACC1", "IBM", "", 1, '1', 10));
  EXPECT_EQ(85, a->GetLastWarningPercentExclOpen());
  // The figure is still 85 %, so the warning is not given again and the same order passes.
  EXPECT_EQ(1, Check("ACC1", "IBM", "", 1, '1', 10));
  ApplyTo(*a->GetServerAccount(), AccountValues(NumberValue(103, 960)));
  // At 96 % the second identical order warns as well, unlike at 85 %, so a high utilisation is not
  // silenced after the first time.
  EXPECT_EQ(-2, Check("ACC1", "IBM", "", 1, '1', 10));
  EXPECT_EQ(-2, Check("ACC1", "IBM", "", 1, '1', 10));
  EXPECT_NE(std::string::npos, message.find("is at 96% Margin Utilization"));
  // The start value is the window's, not the check's: the figure stays at 96 %.
  ApplyTo(*a->GetServerAccount(), AccountValues(NumberValue(105, 1000)));
  env.clock.AdvanceMs(1000); // out of the second's count of repeated orders
  EXPECT_EQ(-2, Check("ACC1", "IBM", "", 1, '1', 10));
  EXPECT_EQ(96, a->GetLastWarningPercentExclOpen());
  // The equity adjustment raises the limit the figure is taken against.
  ApplyTo(*a->GetServerAccount(), AccountValues(Int64Value(130, 1000)));
  // With 1000 added to the limit, 960 of 2000 is 48 %, well below the 80 % at which warnings
  // start.
  EXPECT_EQ(1, Check("ACC1", "IBM", "", 1, '1', 10));
}

TEST_F(CreditOrderRulesTest, OddLotsArePacedPerSide) {
  // This account flag turns the pacing on. Each side keeps its own time, so the sale passes in the
  // same instant in which the purchase is refused.
  Profile("ACC1", WordValue(119, 0x10000));
  EXPECT_EQ(1, Check("ACC1", "IBM", "", 10, '1', 10));
  env.clock.AdvanceMs(10'000);
  EXPECT_EQ(-35, Check("ACC1", "IBM", "", 10, '1', 10));
  EXPECT_EQ(1, Check("ACC1", "IBM", "", 10, '2', 10));
  env.clock.AdvanceMs(21'000); // 31 s after the first
  EXPECT_EQ(1, Check("ACC1", "IBM", "", 10, '1', 10));
  env.clock.AdvanceMs(60'000); // exactly the next gap: still too soon
  // The gap grows after the second accepted odd lot: 31 seconds were enough before, while now 60
  // seconds have to be exceeded, not just reached.
  EXPECT_EQ(-35, Check("ACC1", "IBM", "", 10, '1', 10));
  EXPECT_EQ(1, Check("ACC1", "IBM", "", 100, '1', 10)); // a round lot
}

TEST_F(CreditOrderRulesTest, IntervalCountsAndMoney) {
  // Count limit 1 and money 100000 per key and second.
  Profile("ACC1", Int64Value(115, 100000) + Int64Value(116, 1));
  EXPECT_EQ(1, Check("ACC1", "IBM", "ARCA", 10, '1', 10));
  // The key and price repeat within the second, making this the second order against a limit of
  // one.
  EXPECT_EQ(-8, Check("ACC1", "IBM", "ARCA", 10, '1', 10));
  EXPECT_EQ(2, result.value);
  // Reduced checks skip the interval count, so an order that was just refused can pass.
  EXPECT_EQ(1, Check("ACC1", "IBM", "ARCA", 10, '1', 10, cf::kReducedChecks | kPlain));
  // A lower buy price does not repeat: the count starts again.
  EXPECT_EQ(1, Check("ACC1", "IBM", "ARCA", 10, '1', 9));
  // The lower price restarts the count but not the money. This order alone is 12500 * 8 = 100000,
  // exactly the limit and still allowed by itself; the amounts already counted in this second take
  // it over.
  EXPECT_EQ(-9, Check("ACC1", "IBM", "ARCA", 12500, '1', 8));
  EXPECT_EQ(100000, result.limit);
  // A full second later both the count and the money start from zero for this key.
  env.clock.AdvanceMs(1000);
  EXPECT_EQ(1, Check("ACC1", "IBM", "ARCA", 10, '1', 10));

  // Total: 20 times the money limit across keys in one second.
  Profile("ACC2", Int64Value(115, 1000) + Int64Value(116, 5));
  // Each symbol is a key of its own and uses its 1000 in full, since reaching a limit is allowed.
  // Only the account total grows, to 20000 after twenty orders.
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(1, Check("ACC2", "S" + std::to_string(i), "", 100, '1', 10)) << i;
  // The new key would pass by itself, but 20000 + 1000 is over the total of 20 * 1000.
  EXPECT_EQ(-34, Check("ACC2", "S20", "", 100, '1', 10));
  EXPECT_EQ(21000, result.value);
  EXPECT_EQ(20000, result.limit);

  // Money limit without a count limit: the engine's defaults per key (five
  // orders), its own limit in total.
  Profile("ACC3", Int64Value(115, 1'000'000));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(1, Check("ACC3", "IBM", "", 1, '1', 10)) << i;
  EXPECT_EQ(-8, Check("ACC3", "IBM", "", 1, '1', 10));
  EXPECT_EQ(6, result.value);
  EXPECT_EQ(5, result.limit);
}

TEST_F(CreditOrderRulesTest, IpoSymbolsRefuseMarketOrders) {
  Profile("ACC1");
  quotes->ipo = {"NEWCO"};
  // The price of 0 makes this a market order; the same symbol is accepted below with a price of
  // 20.
  EXPECT_EQ(-36, Check("ACC1", "NEWCO", "", 10, '1', 0));
  EXPECT_EQ(1, Check("ACC1", "NEWCO", "", 10, '1', 20));
}

TEST_F(CreditOrderRulesTest, PreMarketMoneyPerSymbolAndSide) {
  quotes->market_open = false;
  CreditCheckAccount *a = Profile("ACC1", SignedWordValue(146, 5000));
  // Value 13 is the money already used on the buy side: 4500 + 100 * 10 = 5500 breaks the limit of
  // 5000, while a sale of the same size is counted apart and passes.
  Position(a, "IBM", NumberValue(13, 4500));
  EXPECT_EQ(-38, Check("ACC1", "IBM", "", 100, '1', 10));
  EXPECT_EQ(5500, result.value);
  EXPECT_EQ(1, Check("ACC1", "IBM", "", 100, '2', 10));
}

} // namespace
} // namespace dov
