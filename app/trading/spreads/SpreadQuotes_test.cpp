/*
 * Drives the quote refresh, the hedge quantity and the price shortcuts against a fake quote
 * source, with no window. The fixture loads one stock and three options with their deltas; a test
 * then fills the model's Buys and Sells rows, calls one entry point and reads the results back
 * from the same model. Money paid is negative and money received positive in the figures, while
 * the texts carry a magnitude with "Db" or "Cr". Calls within a test share the model and the fake,
 * so what an earlier step wrote is still there for the next one.
 */
#include "app/trading/spreads/SpreadQuotes.h"

#include <gtest/gtest.h>

#include "app/trading/spreads/SpreadTicketModel.h"
#include "app/trading/spreads/testing/FakeSpreadTicketViews.h"

namespace qel {

namespace {

constexpr const char *kCall150 = "IBM_CALL_19JAN18_150";
constexpr const char *kCall160 = "IBM_CALL_19JAN18_160";
constexpr const char *kPut140 = "IBM_PUT_19JAN18_140";

// The two symbols must agree as they do in the window, so "IBM_CALL_19JAN18_150" gets the display
// text "IBM CALL 19JAN18 150". A stock symbol has no underscore and stays the same in both.
SpreadTicketLeg Row(const std::string &quoteSymbol, const std::string &quantity) {
  std::string display = quoteSymbol;
  std::replace(display.begin(), display.end(), '_', ' ');
  return {.quantity = quantity, .displaySymbol = display, .openClose = "O", .quoteSymbol = quoteSymbol};
}

SpreadLegQuote Option(double bid, double ask, double strike, double contractSize = 100) {
  return {.bid = bid, .ask = ask, .contractSize = contractSize, .strike = strike};
}

SpreadLegQuote Stock(double bid, double ask, double last) {
  return {.isStock = true, .bid = bid, .ask = ask, .last = last};
}

// Both directions move toward the lower signed cent: -1.509 loses its last digit and shows 1.50,
// while 1.501 is raised to 1.51. A debit of less than a cent leaves no digits to show and gives "_
// Db". Zero carries no side word, and its text differs between the two boxes: "0.00" against "0".
TEST(SpreadMidpointTest, ADebitRoundsDownAndACreditUpToTheCent) {
  struct Case {
    double mid;
    const char *text;
  };
  const Case cases[] = {
      {-1.509, "1.50 Db"}, {1.501, "1.51 Cr"},   {0, "0.00"},       {-1234.5, "1234.50 Db"},     {2.0, "2.00 Cr"},
      {-0.55, "0.55 Db"},  {-0.0049999, "_ Db"}, {-1.5, "1.50 Db"}, {123456.78, "123456.78 Cr"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mid);
    EXPECT_EQ(FormatSpreadMidpoint(c.mid), c.text);
  }
  EXPECT_EQ(FormatSpreadPriceWord(-1.1), "1.10 Db");
  EXPECT_EQ(FormatSpreadPriceWord(0.9), "0.90 Cr");
  EXPECT_EQ(FormatSpreadPriceWord(0), "0");
}

class SpreadQuotesTest : public ::testing::Test {
protected:
  SpreadQuotesTest() {
    m_model.m_strUnderlying = "IBM";
    // The option mids that follow from these are 1.10, 0.55 and 0.25. The stock's last equals the
    // middle of its bid and ask, so expected values hold whichever of the two is used.
    m_quotes.legs = {{"IBM", Stock(149.9, 150.1, 150)},
                     {kCall150, Option(1.0, 1.2, 150)},
                     {kCall160, Option(0.5, 0.6, 160)},
                     {kPut140, Option(0.2, 0.3, 140)}};
    m_quotes.deltas = {{kCall150, {.recordUsable = true, .delta = 0.5}},
                       {kCall160, {.recordUsable = true, .delta = 0.3}},
                       {kPut140, {.recordUsable = true, .delta = -0.2}}};
  }
  SpreadTicketModel m_model;
  FakeSpreadQuotes m_quotes;
};

TEST_F(SpreadQuotesTest, ACallSpreadGivesItsFiguresTextsAndCaption) {
  m_model.buys = {Row(kCall150, "1")};
  m_model.sells = {Row(kCall160, "1")};
  RefreshSpreadQuotes(m_model, m_quotes, "XISP");
  EXPECT_DOUBLE_EQ(m_model.m_dMid, -0.55);
  EXPECT_DOUBLE_EQ(m_model.m_dMarket, -0.7);
  EXPECT_DOUBLE_EQ(m_model.m_dLow, -0.7);
  EXPECT_DOUBLE_EQ(m_model.m_dHigh, -0.4);
  EXPECT_EQ(m_model.buys[0].mid, "1.10");
  EXPECT_EQ(m_model.sells[0].mid, "0.55");
  EXPECT_EQ(m_model.midpointText, "0.55 Db");
  EXPECT_EQ(m_model.m_strMarket, "0.70 Db");
  EXPECT_EQ(m_model.caption, "IBM Spread - 0.40 Db x 0.70 Db  Mid=0.55 Db  Delta=0.20");
  // A buy is priced at the ask, a sale at the bid.
  ASSERT_EQ(m_quotes.asked.size(), 2u);
  EXPECT_DOUBLE_EQ(m_quotes.asked[0].optionPrice, 1.2);
  EXPECT_DOUBLE_EQ(m_quotes.asked[1].optionPrice, 0.5);
  EXPECT_DOUBLE_EQ(m_quotes.asked[0].underlyingPrice, 150);

  // One leg found among the combined orders is enough for the caption's extra words; the other leg
  // has no entry here.
  m_model.m_mapCombinedOrders[kCall150] = {.branch = "ABC", .sequence = 7, .sideLetter = 'B'};
  RefreshSpreadQuotes(m_model, m_quotes, "XISP");
  EXPECT_TRUE(m_model.caption.ends_with("Delta=0.20 - COMBINING CUSTOMER ORDERS"));
}

TEST_F(SpreadQuotesTest, OneLegIsNoSpreadUnlessAQualifiedContingentCross) {
  m_model.buys = {Row(kCall150, "1")};
  // Marker values: they prove that a refresh of a single leg resets the caption but leaves the
  // figures and the Midpoint text untouched.
  m_model.m_dMid = 9;
  m_model.midpointText = "kept";
  RefreshSpreadQuotes(m_model, m_quotes, "XISP");
  EXPECT_EQ(m_model.caption, "Option Spread Order");
  EXPECT_EQ(m_model.m_dMid, 9);
  EXPECT_EQ(m_model.midpointText, "kept");

  m_model.cross = true;
  RefreshSpreadQuotes(m_model, m_quotes, "XAUTOM");
  EXPECT_EQ(m_model.caption, "Option Spread Order") << "only a destination of exactly AUTOM";
  RefreshSpreadQuotes(m_model, m_quotes, "AUTOM");
  EXPECT_DOUBLE_EQ(m_model.m_dMid, -1.1);
  EXPECT_EQ(m_model.caption, "IBM Spread - 1 Db x 1.20 Db  Mid=1.10 Db  Delta=0.50");
}

TEST_F(SpreadQuotesTest, NetDeltaCountsStockLegsInContractsAndFallsBackToTheMoney) {
  struct Case {
    const char *what;
    std::vector<SpreadTicketLeg> buys, sells;
    std::map<std::string, SpreadModelDelta> deltas;
    const char *delta;
  };
  // With 100 shares to a contract the first row nets 0.4 - 40/100 = 0. In the second, two bought
  // puts give 2 x -0.2 and the sold call takes off 0.3, so -0.70. In the third the stock stands at
  // 150, which puts neither strike in the money, so both legs count 0.
  const Case cases[] = {
      {"a call hedged by 40 shares",
       {Row(kCall150, "1")},
       {Row("IBM", "40")},
       {{kCall150, {.recordUsable = true, .delta = 0.4}}},
       "0.00"},
      {"a bought put is short", {Row(kPut140, "2")}, {Row(kCall160, "1")}, {}, "-0.70"},
      {"no model answer: in the money counts 1",
       {Row(kCall150, "1")},
       {Row(kCall160, "1")},
       {{kCall150, {.recordUsable = true, .delta = 0}}, {kCall160, {.recordUsable = true, .delta = 0}}},
       "0.00"},
      {"an unusable record shows ERR",
       {Row(kCall150, "1")},
       {Row(kCall160, "1")},
       {{kCall160, {.recordUsable = false, .delta = 0}}},
       "ERR"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    m_model.buys = c.buys;
    m_model.sells = c.sells;
    // Deltas are merged into the fixture's map and stay for the cases after, so the order of the
    // rows matters. The put case, which brings none, still reads the fixture's -0.2 and 0.3.
    for (const auto &[symbol, delta] : c.deltas)
      m_quotes.deltas[symbol] = delta;
    RefreshSpreadQuotes(m_model, m_quotes, "XISP");
    EXPECT_TRUE(m_model.caption.ends_with(std::string("Delta=") + c.delta)) << m_model.caption;
  }
}

TEST_F(SpreadQuotesTest, WithoutAnOptionLegShareQuantitiesStandAsTheyAre) {
  m_quotes.legs["MSFT"] = Stock(20, 20.2, 20.1);
  m_model.buys = {Row("IBM", "100")};
  m_model.sells = {Row("MSFT", "50")};
  RefreshSpreadQuotes(m_model, m_quotes, "XISP");
  // The sale brings 1005 and the purchase costs 15000, so the mid is -13995; with no option leg
  // nothing is divided by 100.
  EXPECT_DOUBLE_EQ(m_model.m_dMid, 50 * 20.1 - 100 * 150);
}

TEST_F(SpreadQuotesTest, RowsWithoutASecurityOrARatioAreSkipped) {
  // Three rows pass the two-leg minimum even though one alone can be priced. The unknown symbol
  // and the ratio "x1" add nothing, which leaves the bought call's -1.10.
  m_model.buys = {Row(kCall150, "1"), Row("NOPE_CALL_19JAN18_1", "1")};
  m_model.sells = {Row(kCall160, "x1")};
  RefreshSpreadQuotes(m_model, m_quotes, "XISP");
  EXPECT_DOUBLE_EQ(m_model.m_dMid, -1.1);
  EXPECT_EQ(m_model.buys[1].mid, "");
}

TEST_F(SpreadQuotesTest, HedgeQuantityOnlyForACrossToAnAutomDestination) {
  m_model.buys = {Row(kCall150, "2")};
  m_model.sells = {Row(kPut140, "1"), Row("IBM", "100")};
  m_quotes.deltas[kCall150] = {.recordUsable = true, .delta = 0.4};
  m_quotes.deltas[kPut140] = {.recordUsable = true, .delta = -0.3};
  EXPECT_EQ(ComputeHedgeQuantity(m_model, m_quotes, "XAUTOM"), 0) << "not a cross";
  m_model.cross = true;
  EXPECT_EQ(ComputeHedgeQuantity(m_model, m_quotes, "XISP"), 0);
  // The bought calls give 2 x 0.4 and the sold put 1 x 0.3, since selling a negative delta adds.
  // That 1.1 times 100 shares is 110; the stock row of 100 takes no part.
  EXPECT_EQ(ComputeHedgeQuantity(m_model, m_quotes, "XAUTOM"), 110);
  m_quotes.legs[kPut140].contractSize = 10;
  UpdateHedgeQuantity(m_model, m_quotes, "AUTOM");
  EXPECT_EQ(m_model.hedgeQuantity, 11) << "the last option leg's contract size";
  // With stock rows alone there is no option delta to hedge, so the answer is 0 even for a
  // qualifying cross.
  m_model.buys.clear();
  m_model.sells = {Row("IBM", "100")};
  EXPECT_EQ(ComputeHedgeQuantity(m_model, m_quotes, "AUTOM"), 0);
}

TEST_F(SpreadQuotesTest, PriceShortcutsCopyTheFiguresIntoTheLimit) {
  UseMidAsLimit(m_model);
  EXPECT_EQ(m_model.limitPrice, "") << "an empty Midpoint changes nothing";
  // The side word decides the two flags and is cut from the number, so a limit box receives "0.55"
  // and a flag set earlier for the other side is cleared.
  m_model.midpointText = "0.55 Db";
  m_model.credit = true;
  UseMidAsLimit(m_model);
  EXPECT_EQ(m_model.limitPrice, "0.55");
  EXPECT_TRUE(m_model.debit);
  EXPECT_FALSE(m_model.credit);
  m_model.m_strMarket = "1.10 Cr";
  UseMarketAsLimit(m_model);
  EXPECT_EQ(m_model.limitPrice, "1.10");
  EXPECT_TRUE(m_model.credit);
  EXPECT_FALSE(m_model.debit);

  struct Case {
    const char *limit;
    bool kept;
  };
  // A limit that is zero or no number has no side, so the credit mark is dropped. A negative
  // number still counts as a price and keeps it.
  for (const Case &c : {Case{"1.25", true}, Case{"MKT", false}, Case{"0", false}, Case{"0.00", false},
                        Case{"abc", false}, Case{"-1", true}}) {
    SCOPED_TRACE(c.limit);
    m_model.limitPrice = c.limit;
    m_model.credit = true;
    OnLimitPriceChanged(m_model);
    EXPECT_EQ(m_model.credit, c.kept);
  }
}

} // namespace

} // namespace qel
