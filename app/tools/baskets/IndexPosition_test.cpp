/*
 * Pins the figures of the index position with fixed inputs and results worked out by hand. The
 * list parser and the decomposition unit are checked with tables of cases, each case traced by its
 * name. The calculation tests share a fixture that holds an input and a map of templates, so a
 * test fills in holdings or baskets and then calls Calculate. The last test reads live positions
 * through a positions fixture and checks which accounts and amounts reach the input. Accounts ACC1
 * and ACC9 run through the parser and calculation tests as the customers of the list.
 */
#include "app/tools/baskets/IndexPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/positions/testing/PositionsFixture.h"
#include "app/tools/baskets/BasketTemplate.h"

namespace qel {
namespace {

// Groups DESK1 (ACC1, ACC9) and EMPTY (no members).
std::optional<std::vector<std::string>> IndexPositionTestGroups(const std::string &group) {
  // ACC9 is in the group so that a list naming it as well can show that a member is not added
  // twice.
  if (group == "DESK1")
    return std::vector<std::string>{"ACC1", "ACC9"};
  // A known group with no members is a different answer from an unknown one, yet both must bring
  // nothing into the list.
  if (group == "EMPTY")
    return std::vector<std::string>{};
  return std::nullopt;
}

// Text and customers are compared separately because they can differ: "ACC2  ACC3" keeps both
// names in the text, while only ACC2 is read as a customer. In the first case the group token
// goes, ACC9 stays where it was and only ACC1 is appended, which gives "ACC9 ACC1".
TEST(CustomerListParse, GroupsAreReplacedByTheirMembersAndTheWalkEndsAtTwoBlanks) {
  // One character over the limit of 31, so the customer read is shorter than the token kept in the
  // text.
  const std::string long32(32, 'L');
  struct Case {
    const char *name;
    std::string text;
    std::string kept;
    std::set<std::string> customers;
  };
  const Case cases[] = {
      {"a group and one of its members", "GROUP-DESK1 ACC9", "ACC9 ACC1", {"ACC1", "ACC9"}},
      {"the member named before the group", "ACC9 GROUP-DESK1", "ACC9 ACC1", {"ACC1", "ACC9"}},
      {"the same group twice", "GROUP-DESK1 GROUP-DESK1", "ACC1 ACC9", {"ACC1", "ACC9"}},
      {"blanks around", "   ACC2 ", "ACC2", {"ACC2"}},
      {"two blanks end the list", "ACC2  ACC3", "ACC2  ACC3", {"ACC2"}},
      {"an unknown group", "GROUP-NOPE ACC2", "ACC2", {"ACC2"}},
      {"a group without members", "GROUP-EMPTY", "", {}},
      {"the prefix alone", "GROUP-", "", {}},
      {"letter case of the prefix counts", "group-DESK1", "group-DESK1", {"group-DESK1"}},
      {"an account ending like a group stays",
       "XGROUP-DESK1 GROUP-DESK1",
       "XGROUP-DESK1 ACC1 ACC9",
       {"XGROUP-DESK1", "ACC1", "ACC9"}},
      {"a token is cut to 31 characters", long32, long32, {std::string(31, 'L')}},
      {"empty", "", "", {}},
      {"only blanks", "    ", "", {}},
      {"tabs and line ends around", "\tACC2\r\n", "ACC2", {"ACC2"}},
      // The long token is cut to 31 characters to be read, so it is not a
      // group and stays whole; the line ends kept in it keep it from
      // becoming "GROUP-DESK1" once the unknown group after it has gone.
      {"a long group token of line ends stays whole",
       "GROUP-DESK1" + std::string(30, '\n') + " GROUP-NOPE",
       "GROUP-DESK1" + std::string(30, '\n'),
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseCustomerList(c.text, &IndexPositionTestGroups),
              (CustomerListParse{.text = c.kept, .customers = c.customers}));
  }
  // Without a group look-up a group brings nothing.
  EXPECT_EQ(ParseCustomerList("GROUP-DESK1 ACC2", {}), (CustomerListParse{.text = "ACC2", .customers = {"ACC2"}}));
}

// A template of two lines (100 A, 200 B) for the ETF symbol.
std::shared_ptr<BasketTemplate> IndexPositionTestEtf(const std::string &symbol, int32_t weighting, double delta,
                                                     double baseShares) {
  // DELTA and BASESHARES are both set whatever the weighting, so a test can tell which of the two
  // the calculation reads.
  auto made = std::make_shared<BasketTemplate>();
  made->m_name = symbol + ".BSK";
  made->m_underlying = symbol;
  made->m_weighting = weighting;
  made->m_delta = delta;
  made->m_baseShares = baseShares;
  made->AddItem("A", 100);
  made->AddItem("B", 200);
  return made;
}

// A wrong unit would scale all the component shares of an ETF holding, so each weighting is tried
// with its own field, with that field at 0 and, for DELTA, with a value that is no number.
TEST(IndexPositionFigures, DecompositionUnitFollowsTheTemplateType) {
  struct Case {
    const char *name;
    int32_t weighting;
    double delta;
    double baseShares;
    double unit;
  };
  // The two fields differ in each row, so reading the wrong one changes the result: a price
  // weighted template must give 7, not 400.
  const Case cases[] = {
      {"cap weighted: DELTA", kCapWeighted, 50000, 7, 50000},
      {"equal dollar weighted: DELTA", kEqualDollarWeighted, 400, 7, 400},
      {"price weighted: BASESHARES", kPriceWeighted, 400, 7, 7},
      {"cap weighted with DELTA 0", kCapWeighted, 0, 7, 1},
      {"price weighted with BASESHARES 0", kPriceWeighted, 400, 0, 1},
      {"an unknown type", 9, 400, 7, 1},
      {"a portfolio", kWeightingNone, 400, 7, 1},
      {"a DELTA that is no number", kCapWeighted, std::nan(""), 7, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(IndexDecompositionUnit(*IndexPositionTestEtf("ETF", c.weighting, c.delta, c.baseShares)), c.unit);
  }
}

// Holds the input as a member so that a test states only what matters to it, and answers template
// look-ups from its own map.
class IndexPositionCalc : public ::testing::Test {
protected:
  IndexPositionFigures Calculate(bool decompose) {
    return CalculateIndexPosition(input, decompose, [this](const std::string &symbol) {
      // A symbol that is not in the map gives null, the same answer as an underlying without a
      // template; IBM, SPX and QQQ take this path.
      const auto found = templates.find(symbol);
      return found == templates.end() ? nullptr : found->second;
    });
  }

  IndexPositionInput input{.customers = {"ACC1", "ACC9"}};
  // The DELTA of 50000 is the divisor in the decomposition test; BASESHARES stays 0 because a cap
  // weighted template does not use it.
  std::map<std::string, std::shared_ptr<const BasketTemplate>> templates{
      {"ETF", IndexPositionTestEtf("ETF", kCapWeighted, 50000, 0)}};
};

// Runs the same holdings twice, whole and broken down, so that the ETF row is seen to be replaced
// while the ETF shares stay the same.
TEST_F(IndexPositionCalc, AnEtfHoldingBreaksDownIntoItsComponentsOnlyWhenAsked) {
  input.holdings["ACC1"] = {{.symbol = "ETF", .shares = 1000, .profitLoss = 30},
                            {.symbol = "IBM", .shares = -300, .profitLoss = 5},
                            {.symbol = "NOSEC", .shares = 50, .profitLoss = 0, .hasSecurity = false}};
  input.holdings["ACC9"] = {{.symbol = "IBM", .shares = 100, .profitLoss = -2}};

  const IndexPositionFigures whole = Calculate(false);
  // IBM nets over the accounts: -300 of ACC1 and 100 of ACC9 make -200.
  EXPECT_EQ(whole.positions, (std::map<std::string, double>{{"ETF", 1000}, {"IBM", -200}}));
  EXPECT_EQ(whole.etfs, (std::map<std::string, double>{{"ETF", 1000}}));
  EXPECT_TRUE(whole.components.empty());

  // 1000 shares over DELTA 50000: 0.02 of the lines, 2 A and 4 B.
  const IndexPositionFigures broken = Calculate(true);
  // A, B and IBM. The size is asserted first because at() throws on a symbol that is not there.
  ASSERT_EQ(broken.positions.size(), 3u);
  EXPECT_DOUBLE_EQ(broken.positions.at("A"), 2);
  EXPECT_DOUBLE_EQ(broken.positions.at("B"), 4);
  EXPECT_DOUBLE_EQ(broken.positions.at("IBM"), -200);
  EXPECT_EQ(broken.positions.count("ETF"), 0u) << "no row for the ETF itself";
  EXPECT_EQ(broken.etfs, whole.etfs);
  ASSERT_EQ(broken.components.size(), 2u);
  EXPECT_DOUBLE_EQ(broken.components.at("B"), 4);

  // The ETF's own summary row carries the customers' shares of it.
  ASSERT_EQ(whole.summary.size(), 1u);
  // With no baskets the total delta is the equity alone, 1000 + 0, and the P/L is the 30 of the
  // ETF holding; IBM has no row, being neither an ETF nor a basket's underlying.
  EXPECT_EQ(whole.summary.at("ETF"),
            (IndexSummaryRow{
                .key = "ETF", .underlying = "ETF", .equity = 1000, .basket = 0, .totalDelta = 1000, .profitLoss = 30}));
}

// The expected delta is shares times delta times the executed part: 10000 * 0.5 * 40 % = 2000,
// negative for the sell sides S and H.
TEST_F(IndexPositionCalc, ExecutedBasketsAddSignedDeltasOfTheirUnderlying) {
  struct Case {
    const char *name;
    IndexPositionBasket basket;
    double delta; // of SPX, 0 when no row
    bool row;
  };
  const IndexPositionBasket buy{.customer = "ACC1",
                                .underlying = "SPX",
                                .side = 'B',
                                .shares = 10000,
                                .delta = 0.5,
                                .percentDone = 40,
                                .profitLoss = 12};
  // Changes a copy of the buy, so each case differs from it in one field and a failure points at
  // that field.
  const auto with = [&buy](auto change) {
    IndexPositionBasket changed = buy;
    change(changed);
    return changed;
  };
  const Case cases[] = {
      {"a buy 40 % executed", buy, 2000, true},
      {"buy minus", with([](auto &b) { b.side = '-'; }), 2000, true},
      {"a sell", with([](auto &b) { b.side = 'S'; }), -2000, true},
      {"a short sale", with([](auto &b) { b.side = 'H'; }), -2000, true},
      {"nothing executed", with([](auto &b) { b.percentDone = 0; }), 0, true},
      {"another customer's", with([](auto &b) { b.customer = "ACC7"; }), 0, false},
      {"without customer", with([](auto &b) { b.customer.clear(); }), 0, false},
      {"without underlying", with([](auto &b) { b.underlying.clear(); }), 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    input.baskets = {c.basket};
    const IndexPositionFigures figures = Calculate(false);
    // A basket with nothing executed still makes a row, with delta 0. Baskets of other customers,
    // or without a customer or underlying, make none.
    ASSERT_EQ(figures.summary.count("SPX"), c.row ? 1u : 0u);
    if (!c.row)
      continue;
    const IndexSummaryRow &row = figures.summary.at("SPX");
    EXPECT_DOUBLE_EQ(row.basket, c.delta);
    EXPECT_DOUBLE_EQ(row.totalDelta, c.delta);
    EXPECT_DOUBLE_EQ(row.equity, 0) << "the customers hold no SPX";
    // The basket's P/L is taken over as it stands, so it is 12 for the sells and for the basket
    // with nothing executed too.
    EXPECT_DOUBLE_EQ(row.profitLoss, 12);
  }
}

// Equity is 300 - 100 = 200, the basket part 100 * 1 * 50 % = 50 and the total 250. The P/L adds
// both holdings and the basket: 10 - 1 + 4 = 13.
TEST_F(IndexPositionCalc, EquityOfAnUnderlyingSumsEveryCustomerHoldingIt) {
  input.baskets = {{.customer = "ACC9",
                    .underlying = "QQQ",
                    .side = 'B',
                    .shares = 100,
                    .delta = 1,
                    .percentDone = 50,
                    .profitLoss = 4}};
  input.holdings["ACC1"] = {{.symbol = "QQQ", .shares = 300, .profitLoss = 10}};
  // A holding without a security still counts toward its underlying's equity.
  input.holdings["ACC9"] = {{.symbol = "QQQ", .shares = -100, .profitLoss = -1, .hasSecurity = false}};
  const IndexPositionFigures figures = Calculate(false);
  EXPECT_EQ(figures.summary.at("QQQ"),
            (IndexSummaryRow{
                .key = "QQQ", .underlying = "QQQ", .equity = 200, .basket = 50, .totalDelta = 250, .profitLoss = 13}));
  // Only the 300 of ACC1 count here, since the holding of ACC9 has no security; the summary above
  // nets both.
  EXPECT_EQ(figures.positions, (std::map<std::string, double>{{"QQQ", 300}}));
}

// The three accounts cover one that passes, one that is not the trader's and one without
// positions. The null basket collection stands for a station that has no baskets yet.
TEST(IndexPositionGather, ReadsOnlyTheTradersOwnAccountsThatHavePositions) {
  PositionsFixture fixture;
  fixture.Security("IBM").mark = 12;
  fixture.Security("SPY").mark = 400;
  // The last argument is signed money: negative for what was paid, positive for what a short sale
  // brought in.
  fixture.StartPosition("ACC1", "IBM", 100, -1000);
  fixture.StartPosition("ACC1", "SPY", -5, 2100);
  fixture.StartPosition("OTHER", "IBM", 7, -70);
  const IndexPositionInput input = GatherIndexPositionInput(
      fixture.positions, {"ACC1", "OTHER", "NONE"}, [](const std::string &account) { return account != "OTHER"; },
      nullptr);
  // The customers stay complete even where an account yields no holdings, since the recalculation
  // also matches baskets against them.
  EXPECT_EQ(input.customers, (std::set<std::string>{"ACC1", "NONE", "OTHER"}));
  ASSERT_EQ(input.holdings.size(), 1u) << "OTHER is not the trader's, NONE has no positions";
  // IBM: 100 at a mark of 12 against 1000 paid; SPY: short 5 at 400
  // against 2100 received.
  EXPECT_EQ(input.holdings.at("ACC1"), (std::vector<IndexPositionHolding>{
                                           {.symbol = "IBM", .shares = 100, .profitLoss = 200, .hasSecurity = true},
                                           {.symbol = "SPY", .shares = -5, .profitLoss = 100, .hasSecurity = true},
                                       }));
  EXPECT_TRUE(input.baskets.empty());
}

} // namespace
} // namespace qel
