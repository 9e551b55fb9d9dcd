/*
 * Checks a Basket, its side words and its fill adjustments against figures worked out by hand. The
 * fixture takes its basket from a fake owner, with fakes for the services, securities and orders
 * around it. A typical test quotes symbols, adds lines, subscribes them, feeds orders through
 * AddOrder and then reads the lines or the totals. Money figures are read after Recalculate and
 * index figures after CalculateIndexValues, which the tests run in that order. The basket keeps
 * hold of the order objects it is given, so a test can change an order and pass it again as an
 * update.
 */
#include "app/tools/baskets/Basket.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

TEST(BasketSides, WordsAndCodes) {
  struct Case {
    const char *word;
    char code;
  };
  // The table is read in both directions, so a word and its code must map one to one: "SL PLUS"
  // has to give '+', and '+' has to give exactly "SL PLUS" back.
  const Case cases[] = {{"BUY", 'B'},   {"BUY MINUS", '-'}, {"SL", 'S'},
                        {"SSHRT", 'H'}, {"SL PLUS", '+'},   {"SSHRT EXEMPT", 'X'}};
  for (const Case &c : cases) {
    EXPECT_EQ(ParseBasketSideWord(c.word), c.code) << c.word;
    EXPECT_EQ(FormatBasketSideWord(c.code), c.word) << c.code;
  }
  // Lower case is accepted on the way in, while the round trip above requires capitals on the way
  // out.
  EXPECT_EQ(ParseBasketSideWord("sshrt exempt"), 'X');
  // The whole word has to match: a known word with a letter behind it gives 0, the same answer as
  // an empty word.
  EXPECT_EQ(ParseBasketSideWord("BUYX"), 0);
  EXPECT_EQ(ParseBasketSideWord(""), 0);
  EXPECT_EQ(FormatBasketSideWord('Q'), "");
  // Code 0 must give a text of length 0. A one-character string holding a NUL would compare
  // unequal to "".
  EXPECT_EQ(MakeOneCharText(0), "");
  EXPECT_EQ(MakeOneCharText('+'), "+");
}

TEST(FillAdjustmentParse, FieldsDefaultsAndRefusals) {
  dov::ScopedTraceLines trace;
  struct Case {
    const char *text;
    FillAdjustment expected;
  };
  // The text holds amount, operation, name and currency, split at semicolons. The name is cut to
  // seven characters ("commission" becomes "commiss") and the currency to three ("EURO " becomes
  // "EUR"). A missing currency comes from the second argument, GBP here. A refused row loses all
  // its fields, not just the bad one: "2;X;x;EUR" does not keep its 2 or its EUR.
  const Case cases[] = {
      {"2;A;fee;EUR", {2, 'A', "fee", "EUR"}},
      {"-1.5;S;commission;EURO ", {-1.5, 'S', "commiss", "EUR"}},
      {"2;M", {2, 'M', "", "GBP"}},
      {"2;D;;JPY ", {2, 'D', "", "JPY"}},
      {"1.5e+06;A;big;EUR", {1.5e6, 'A', "big", "EUR"}},
      // Kept at the defaults: no amount, an unknown operation, not a number.
      {"0;A;x;EUR", {0, 'N', "", "GBP"}},
      {"2;X;x;EUR", {0, 'N', "", "GBP"}},
      {"2", {0, 'N', "", "GBP"}},
      {"", {0, 'N', "", "GBP"}},
      {"1e999;A;;", {0, 'N', "", "GBP"}},
      {"abc;A;;EUR", {0, 'N', "", "GBP"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FillAdjustment::Parse(c.text, "GBP"), c.expected) << c.text;
  // The refusals above are not silent: at least one of them has to leave a line about the amount.
  EXPECT_TRUE(trace.Has("fill adjustment amount"));
  const FillAdjustment written{2.5, 'A', "fee", "EUR"};
  EXPECT_EQ(written.Format(), "2.5;A;fee;EUR");
  // Parsing with USD as the default while the text says EUR proves that the currency came from the
  // text.
  EXPECT_EQ(FillAdjustment::Parse(written.Format(), "USD"), written);
  // A large amount is written with an exponent, so Parse has to read that form too, or a written
  // adjustment could not be read back. The empty name survives the round trip as well.
  const FillAdjustment large{2.5e7, 'S', "", "JPY"};
  EXPECT_EQ(large.Format(), "2.5e+07;S;;JPY");
  EXPECT_EQ(FillAdjustment::Parse(large.Format(), "USD"), large);
}

// Gives each test a fresh basket with its own services, owner and securities. Members are built in
// the order they are declared, so m_basket has to stay below m_services and m_owner, which its
// initializer uses.
class BasketTest : public ::testing::Test {
protected:
  BasketTest() : m_basket(m_owner.Make(m_services)) {
    // EUR is the one currency with a rate. USD amounts count at face value without an entry here.
    m_services.rates = {{"EUR", 1.1}};
    m_basket.SetKey("NY20260105ST1_AB");
    m_basket.SetBasketId("AB");
  }

  // Sets up one quoted symbol. A price of 0 stands for a missing one, and a VWAP left at 0 makes
  // the figures against VWAP come out as 0. The reference returned lets a test fill in further
  // prices.
  QuotedSecurity &Quote(const std::string &symbol, double bid, double ask, double last, double vwap = 0,
                        const char *currency = "USD") {
    QuotedSecurity &security = m_securities.Add(symbol);
    security.bid = bid;
    security.ask = ask;
    security.last = last;
    security.vwap = vwap;
    security.currency = currency;
    return security;
  }

  plat::FakeClock m_clock;
  // Built from m_clock, so it has to be declared after it; destruction in reverse order then ends
  // the scope before the clock goes.
  plat::ScopedClock m_scopedClock{m_clock};
  FakeBasketServices m_services;
  FakeBasketOwner m_owner;
  QuotedSecurities m_securities;
  Basket &m_basket;
};

// Two lines in two currencies, one half filled, against figures worked out
// by hand. IBM (USD): target 100, bid 10, ask 11, last 10.5, VWAP 10.4,
// benchmark 10.2, one order of 100 with 60 filled at 10.6. SAP (EUR at
// 1.1): target 200, bid 50, no ask (the last, 51, stands in), no order.
TEST_F(BasketTest, MoneyAndIndexFiguresInTwoCurrencies) {
  Quote("IBM", 10, 11, 10.5, 10.4);
  Quote("SAP", 50, 0, 51, 0, "EUR");
  m_basket.AddItem("IBM", 100)->SetBenchmarkPrice(10.2);
  m_basket.AddItem("SAP", 200);
  // The two units matter twice below: fill adjustments are applied per unit, and the
  // price-weighted index divides by the units.
  m_basket.SetShares(2);
  m_basket.SetWeighting(kPriceWeighted);
  m_basket.AddFillAdjustment({2, 'A', "fee", "EUR"});
  m_basket.Subscribe(m_securities);
  // Left at its defaults, the fake order is a plain buy of 100 IBM, so a test sets just the fields
  // it cares about.
  FakeBasketOrder order;
  order.executed = 60;
  order.averagePrice = 10.6;
  m_basket.AddOrder(order, m_securities);
  m_basket.Recalculate();
  m_basket.CalculateIndexValues();

  // Filled shares count at their own price and the rest of the order at the ask: 60 x 10.6 + 40 x
  // 11 = 1076. Slippage is that less the benchmark, 1076 - 1020 = 56. The P/L is last value less
  // cost: 1050 - 1076 = -26 for the order, 630 - 636 = -6 for the filled part. Against VWAP it is
  // 1040 - 1076 = -36.
  const BasketLineFigures ibm{.committedCost = 1076,
                              .committedSlippage = 56,
                              .executedPL = -6,
                              .committedPL = -26,
                              .committedVsVwap = -36,
                              .committedValue = 1100,
                              .projectedCost = 1076,
                              .projectedSlippage = 56,
                              .projectedPL = -26,
                              .projectedVsVwap = -36,
                              .targetValue = 1100};
  const BasketLineFigures &got = m_basket.FindItem("IBM")->GetFigures();
  EXPECT_NEAR(got.committedCost, ibm.committedCost, 1e-9);
  EXPECT_NEAR(got.committedSlippage, ibm.committedSlippage, 1e-9);
  EXPECT_NEAR(got.executedPL, ibm.executedPL, 1e-9);
  EXPECT_NEAR(got.committedPL, ibm.committedPL, 1e-9);
  EXPECT_NEAR(got.committedVsVwap, ibm.committedVsVwap, 1e-9);
  EXPECT_NEAR(got.projectedPL, ibm.projectedPL, 1e-9);
  EXPECT_NEAR(got.projectedVsVwap, ibm.projectedVsVwap, 1e-9);
  EXPECT_NEAR(got.targetValue, ibm.targetValue, 1e-9);
  // No VWAP, no benchmark: those figures are 0 rather than the raw sums.
  const BasketLineFigures sap{.projectedCost = 10200, .targetValue = 10200};
  EXPECT_EQ(m_basket.FindItem("SAP")->GetFigures(), sap);

  const BasketTotals &t = m_basket.Totals();
  // Totals are in USD, so SAP enters at 1.1: the bid value is 1000 + 11000 = 12000, the ask value
  // 1100 + 11220 = 12320 and the last value 1050 + 11220 = 12270. An adjustment works on one unit:
  // 1076 / 2 = 538, plus 2.2 is 540.2, times 2 is 1080.4.
  const struct {
    const char *name;
    double got;
    double expected;
  } figures[] = {
      {"bid value", t.bidValue, 1000 + 50 * 200 * 1.1},
      {"ask value", t.askValue, 1100 + 51 * 200 * 1.1},
      {"last value", t.lastValue, 1050 + 51 * 200 * 1.1},
      {"benchmark committed", t.money.benchmarkCommitted, 1020},
      {"committed cost", t.money.committedCost, 1076},
      {"committed slippage", t.money.committedSlippage, 56},
      {"committed P/L", t.money.committedPL, -26},
      {"executed P/L", t.money.executedPL, -6},
      {"executed market value", t.money.executedMarketValue, 630},
      {"benchmark target", t.money.benchmarkTarget, 1020},
      {"projected cost", t.money.projectedCost, 1076 + 10200 * 1.1},
      {"projected P/L", t.money.projectedPL, -26},
      {"projected vs VWAP", t.money.projectedVsVwap, -36},
      // Per unit (2 units), plus 2 EUR, times the units again.
      {"adjusted committed cost", t.money.adjustedCommittedCost, 1076 + 2 * 2 * 1.1},
      {"adjusted projected cost", t.money.adjustedProjectedCost, 1076 + 10200 * 1.1 + 4.4},
      {"adjusted bid value", t.adjustedBidValue, 12000 + 4.4},
      {"executed money", t.executedMoney, 636},
      {"fraction done", t.fractionDone, 636.0 / 1076},
      {"target quantity", t.targetQuantity, 300},
      {"committed quantity", t.committedQuantity, 100},
      // Price-weighted: divisor and base shares 0 read as 1; 2 units.
      {"bid index", t.bidIndex, 12000 / 2.0},
      {"ask index", t.askIndex, 12320 / 2.0},
      {"last index", t.lastIndex, 12270 / 2.0},
      {"adjusted last index", t.adjustedLastIndex, (12270 + 4.4) / 2},
      {"index committed cost", t.index.committedCost, 1076 / 2.0},
      {"percent sent", m_basket.GetPercentSent(), 100.0 / 3},
      {"percent done", m_basket.GetPercentDone(), 636 / (1076 + 10200 * 1.1) * 100},
  };
  for (const auto &f : figures)
    EXPECT_NEAR(f.got, f.expected, 1e-6) << f.name;
  EXPECT_EQ(t.executed, 60);
  EXPECT_EQ(t.open, 40);
  // SAP has no ask, yet nothing counts as missing because the last price stood in for it.
  EXPECT_FALSE(t.missingQuote);
  EXPECT_EQ(m_basket.GetDivisor(), 1);
  EXPECT_EQ(m_basket.GetBaseShares(), 1);

  // Without a rate for EUR the SAP line adds nothing and the index says so.
  m_services.rates.clear();
  m_basket.Recalculate();
  m_basket.CalculateIndexValues();
  EXPECT_NEAR(m_basket.Totals().bidValue, 1000, 1e-9);
  EXPECT_TRUE(m_basket.Totals().missingQuote);
}

TEST_F(BasketTest, SellSideFiguresTurnTheSigns) {
  Quote("IBM", 10, 11, 10.5, 10.4);
  m_basket.AddItem("IBM", 100)->SetBenchmarkPrice(10.2);
  m_basket.Subscribe(m_securities);
  FakeBasketOrder order;
  // As the first order, this one sets the side of the basket, and the signs of the line's figures
  // follow that side.
  order.side = "SL";
  order.executed = 60;
  order.averagePrice = 10.6;
  m_basket.AddOrder(order, m_securities);
  m_basket.Recalculate();
  // Priced at the bid: 40 x 10 + 636.
  const BasketLineFigures &f = m_basket.FindItem("IBM")->GetFigures();
  EXPECT_NEAR(f.committedCost, 1036, 1e-9);
  // For a seller the money is proceeds, so each difference is taken the other way round: 1036
  // received against a benchmark of 1020 is a slippage of -16. The filled part earns 636 - 630 =
  // +6, where the same fill on a buy gave -6.
  EXPECT_NEAR(f.committedSlippage, 1020 - 1036, 1e-9);
  EXPECT_NEAR(f.committedPL, 1036 - 1050, 1e-9);
  EXPECT_NEAR(f.executedPL, 636 - 630, 1e-9);
  EXPECT_NEAR(f.committedVsVwap, 1036 - 1040, 1e-9);
}

// With no lines every quotient here has a zero denominator. The figures must come out as 0; a NaN
// would fail these comparisons, since it equals nothing.
TEST_F(BasketTest, EmptyBasketAndUnweightedIndex) {
  m_basket.SetWeighting(kPriceWeighted);
  m_basket.Recalculate();
  m_basket.CalculateIndexValues();
  const BasketTotals &t = m_basket.Totals();
  EXPECT_EQ(t.money, BasketMoneyTotals{});
  EXPECT_EQ(t.index, BasketMoneyTotals{});
  EXPECT_EQ(t.bidIndex, 0);
  EXPECT_EQ(t.lastValue, 0);
  EXPECT_EQ(m_basket.GetPercentSent(), 0);
  EXPECT_EQ(m_basket.GetPercentDone(), 0);

  // Weighting -1 and shares 0: the index is the sum itself.
  Quote("IBM", 10, 11, 10.5);
  m_basket.SetWeighting(kWeightingNone);
  m_basket.AddItem("IBM", 100);
  m_basket.Subscribe(m_securities);
  m_basket.Recalculate();
  m_basket.CalculateIndexValues();
  // 100 x 10.5 = 1050, with no division by units. The adjusted index is the same because no fill
  // adjustment was added.
  EXPECT_NEAR(m_basket.Totals().lastIndex, 1050, 1e-9);
  EXPECT_NEAR(m_basket.Totals().adjustedLastIndex, 1050, 1e-9);
}

TEST_F(BasketTest, QuoteFallBacksAndMissingQuotes) {
  Quote("LAST", 0, 0, 10);
  Quote("NONE", 0, 0, 0);
  Quote("NAN", std::numeric_limits<double>::quiet_NaN(), 12, 11);
  m_basket.AddItem("LAST", 1);
  m_basket.Subscribe(m_securities);
  m_basket.Recalculate();
  m_basket.CalculateIndexValues();
  // One share at the last price of 10, which stands in for both the bid and the ask.
  EXPECT_NEAR(m_basket.Totals().bidValue, 10, 1e-9);
  EXPECT_NEAR(m_basket.Totals().askValue, 10, 1e-9);
  EXPECT_FALSE(m_basket.Totals().missingQuote);

  m_basket.AddItem("NAN", 1);
  // Subscribing again after AddItem links the new line to its security; the lines already there
  // are not counted twice.
  m_basket.Subscribe(m_securities);
  m_basket.Recalculate();
  m_basket.CalculateIndexValues();
  // A bid that is no number is missing and falls back to the last price.
  EXPECT_NEAR(m_basket.Totals().bidValue, 21, 1e-9);
  EXPECT_FALSE(m_basket.Totals().missingQuote);

  m_basket.AddItem("NONE", 1);
  m_basket.Subscribe(m_securities);
  m_basket.CalculateIndexValues();
  // With bid, ask and last all 0 there is nothing to fall back on. One such line is enough to set
  // the flag for the whole basket.
  EXPECT_TRUE(m_basket.Totals().missingQuote);
}

TEST_F(BasketTest, FillAdjustmentsOnTheAdjustedValues) {
  Quote("IBM", 0, 11, 0);
  m_basket.AddItem("IBM", 100);
  m_basket.Subscribe(m_securities);
  m_basket.SetShares(4);
  m_basket.AddFillAdjustment({2, 'M', "", "USD"});
  dov::ScopedTraceLines trace;
  // A division by 0 is refused when it is added, so later calculations need no check for it, and
  // the list keeps its single entry.
  m_basket.AddFillAdjustment({0, 'D', "", "USD"});
  EXPECT_EQ(m_basket.GetFillAdjustments().size(), 1u);
  m_basket.Recalculate();
  // 100 x 11 = 1100, or 275 for each of 4 units; doubled that is 550, and times 4 it is 2200.
  EXPECT_NEAR(m_basket.Totals().adjustedAskValue, 2200, 1e-9);
  // No bid: the adjusted bid value stays 0 whatever the adjustments.
  EXPECT_EQ(m_basket.Totals().adjustedBidValue, 0);
  EXPECT_TRUE(trace.Has("fill adjustment 'D' of 0 skipped"));
}

TEST_F(BasketTest, OrdersDriveTheLines) {
  FakeBasketOrder buy;
  buy.quantity = 100;
  buy.executed = 30;
  buy.averagePrice = 10;
  // No line was added beforehand: the order makes the IBM line itself, sets the basket's side and
  // gives the line its target.
  m_basket.AddOrder(buy, m_securities);
  BasketItem &line = *m_basket.FindItem("IBM");
  EXPECT_EQ(m_basket.GetSideCode(), 'B');
  EXPECT_EQ(line.GetTargetQuantity(), 100);

  // The other side counts against the line.
  FakeBasketOrder sell;
  sell.side = "SSHRT";
  sell.quantity = 40;
  sell.executed = 10;
  sell.cancelled = 5;
  sell.averagePrice = 11;
  m_basket.AddOrder(sell, m_securities);
  EXPECT_EQ(line.GetOrderedQuantity(), 60);
  EXPECT_EQ(line.GetSentQuantity(), 60);
  EXPECT_EQ(line.GetExecutedQuantity(), 20);
  EXPECT_EQ(line.GetCancelledQuantity(), -5);
  EXPECT_EQ(line.GetRemainingQuantity(), 70 - 25);
  EXPECT_NEAR(line.GetExecutedMoney(), 300 - 110, 1e-9);
  // Ordered fell to 60, but the target stays at 100. Orders can raise a target and do not lower
  // it.
  EXPECT_EQ(line.GetTargetQuantity(), 100);

  // A child order changes nothing; the same order twice is attached once.
  FakeBasketOrder child;
  child.child = true;
  child.quantity = 500;
  // The child joins the line's order list, which is why three orders are attached, yet its 500
  // shares enter no sum.
  m_basket.AddOrder(child, m_securities);
  m_basket.AddOrder(buy, m_securities);
  EXPECT_EQ(line.GetSentQuantity(), 60);
  EXPECT_EQ(line.GetOrders().size(), 3u);
  // Every intake holds a reference.
  EXPECT_EQ(m_basket.GetRefCount(), 4);

  // Orders excluded from the target, or carrying "R-", never raise it.
  FakeBasketOrder excluded;
  excluded.quantity = 1000;
  excluded.excluded = true;
  FakeBasketOrder extraR = excluded;
  extraR.excluded = false;
  extraR.extraR = true;
  m_basket.AddOrder(excluded, m_securities);
  m_basket.AddOrder(extraR, m_securities);
  // Both still count as ordered: 60 + 1000 + 1000 = 2060. They are kept out of the target alone.
  EXPECT_EQ(line.GetOrderedQuantity(), 2060);
  EXPECT_EQ(line.GetTargetQuantity(), 100);

  // A larger plain order raises it.
  FakeBasketOrder more;
  more.quantity = 200;
  m_basket.AddOrder(more, m_securities);
  // Only the plain orders are weighed here: 100 - 40 + 200 = 260, which is above 100 and becomes
  // the new target.
  EXPECT_EQ(line.GetTargetQuantity(), 260);
}

// Each update of an attached order counts that order's share again; after a
// day of mixed updates (fills, a replace, a cancel, a bust, a side against
// the basket, a child order, prices that are no number, a late parent) the
// line's figures are those a count of every order gives.
TEST_F(BasketTest, UpdatesOfAttachedOrdersSumAsACountOfEveryOrder) {
  // Sized once and not grown afterwards, because the basket refers to these objects and a
  // reallocation would move them. Orders 0 and 1 stay plain buys; the rest each take one special
  // role.
  std::vector<FakeBasketOrder> orders(6);
  orders[2].side = "SL";
  orders[3].child = true;
  orders[4].excluded = true;
  orders[5].extraR = true;
  for (FakeBasketOrder &order : orders)
    m_basket.AddOrder(order, m_securities);
  BasketItem &line = *m_basket.FindItem("IBM");
  struct Change {
    size_t order;
    int32_t quantity, executed, cancelled;
    double averagePrice;
  };
  // Each row gives an order's full new state, not a difference. The bust takes order 1 from 50
  // filled back to 40, so shares have to be able to fall. Order 5 first reports a price that is no
  // number and later 60 at 10.7: a NaN let into a running sum would never leave it again.
  const Change changes[] = {
      {0, 100, 30, 0, 10.25}, {1, 100, 50, 0, 10.5}, {2, 100, 20, 0, 11},
      {0, 300, 30, 0, 10.25}, {3, 400, 100, 0, 9},   {1, 100, 40, 0, 10.5}, // a bust
      {4, 100, 100, 0, 10.1}, {2, 100, 20, 80, 11},  {5, 200, 10, 0, std::numeric_limits<double>::quiet_NaN()},
      {0, 300, 120, 0, 10.3}, {5, 200, 60, 0, 10.7}, {1, 100, 100, 0, 10.45},
  };
  for (const Change &c : changes) {
    FakeBasketOrder &order = orders[c.order];
    order.quantity = c.quantity;
    order.executed = c.executed;
    order.cancelled = c.cancelled;
    order.averagePrice = c.averagePrice;
    m_basket.AddOrder(order, m_securities);
    // Taken before RefreshFromOrders, which rewrites these figures; read afterwards they would be
    // compared with themselves.
    const int64_t sent = line.GetSentQuantity(), executed = line.GetExecutedQuantity();
    const int64_t cancelled = line.GetCancelledQuantity(), remaining = line.GetRemainingQuantity();
    const int64_t open = line.GetOpenQuantity(), ordered = line.GetOrderedQuantity();
    const double money = line.GetExecutedMoney(), target = line.GetTargetQuantity();
    // A count of every order finds nothing to change.
    EXPECT_FALSE(line.RefreshFromOrders(m_basket.GetSideLetter())) << c.order;
    EXPECT_EQ(line.GetSentQuantity(), sent);
    EXPECT_EQ(line.GetExecutedQuantity(), executed);
    EXPECT_EQ(line.GetCancelledQuantity(), cancelled);
    EXPECT_EQ(line.GetRemainingQuantity(), remaining);
    EXPECT_EQ(line.GetOpenQuantity(), open);
    // Compared exactly: the sum kept by updates and the sum of a full count must agree to the last
    // bit, or a refresh would report a change where there is none.
    EXPECT_EQ(line.GetExecutedMoney(), money);
    EXPECT_EQ(line.GetTargetQuantity(), target);
    EXPECT_EQ(line.GetOrderedQuantity(), ordered);
  }
  // By hand: buys 0, 1, 4, 5 less the sell 2; the child adds nothing.
  EXPECT_EQ(line.GetSentQuantity(), 300 + 100 - 100 + 100 + 200);
  EXPECT_EQ(line.GetExecutedQuantity(), 120 + 100 - 20 + 100 + 60);
  EXPECT_EQ(line.GetCancelledQuantity(), -80);
  EXPECT_DOUBLE_EQ(line.GetExecutedMoney(), 120 * 10.3 + 100 * 10.45 - 20 * 11 + 100 * 10.1 + 60 * 10.7);
  // The raise: orders 0 and 1 less the sell (the excluded and "R-" never).
  EXPECT_EQ(line.GetTargetQuantity(), 300);

  // An order that becomes a parent counts through its figures, and so every
  // order counts again from then on.
  orders[1].parent = BasketParentFigures{.executed = 100, .openIntraday = 50, .cancelled = 0, .available = 25};
  m_basket.AddOrder(orders[1], m_securities);
  // The parent contributes 100 executed + 50 open + 0 cancelled = 150 in place of its quantity of
  // 100.
  EXPECT_EQ(line.GetSentQuantity(), 300 + 150 - 100 + 100 + 200);
  EXPECT_EQ(line.GetRemainingQuantity(), (300 - 120) + 25 - 0 + 0 + (200 - 60));
  // Two orders change here, but neither is the one passed in. Both still show up below, because a
  // line with a parent counts all its orders at any update.
  orders[1].parent->available = 0;
  orders[0].executed = 150;
  m_basket.AddOrder(orders[5], m_securities);
  EXPECT_EQ(line.GetRemainingQuantity(), (300 - 150) + 0 + 0 + (200 - 60));
  EXPECT_FALSE(line.RefreshFromOrders(m_basket.GetSideLetter()));
}

TEST_F(BasketTest, ParentOrdersCountTheirChildren) {
  FakeBasketOrder parent;
  parent.quantity = 1000;
  parent.executed = 300;
  parent.cancelled = 100;
  parent.parent = BasketParentFigures{.executed = 300, .openIntraday = 200, .cancelled = 100, .available = 400};
  m_basket.AddOrder(parent, m_securities);
  const BasketItem &line = *m_basket.FindItem("IBM");
  // 300 executed + 200 open + 100 cancelled = 600. The remaining 400 of the parent's 1000 have not
  // been sent and show up as remaining.
  EXPECT_EQ(line.GetSentQuantity(), 600);
  EXPECT_EQ(line.GetRemainingQuantity(), 400);
  // Changed on the order itself, with no new AddOrder: UpdateSide counts again from the orders the
  // basket holds.
  parent.parent->available = 0;
  m_basket.UpdateSide();
  EXPECT_EQ(line.GetRemainingQuantity(), 0);
}

TEST_F(BasketTest, BackOutAndOriginatedTargets) {
  m_basket.AddItem("IBM", 100);
  m_basket.AddItem("MSFT", 50);
  FakeBasketOrder backout;
  // The fixture's basket is AB and this order carries ABB. That marks the whole basket as backed
  // out, so MSFT loses its target too, although no order names it.
  backout.basketId = "ABB";
  backout.side = "SL";
  m_basket.AddOrder(backout, m_securities);
  EXPECT_TRUE(m_basket.IsBackedOut());
  EXPECT_EQ(m_basket.FindItem("IBM")->GetTargetQuantity(), 0);
  EXPECT_EQ(m_basket.FindItem("MSFT")->GetTargetQuantity(), 0);
  FakeBasketOrder later;
  later.symbol = "AAPL";
  later.quantity = 70;
  m_basket.AddOrder(later, m_securities);
  EXPECT_EQ(m_basket.FindItem("AAPL")->GetTargetQuantity(), 0);
  // The back-out order made this a selling basket, so a buy of 70 counts against it as -70. It is
  // still counted even though it sets no target.
  EXPECT_EQ(m_basket.FindItem("AAPL")->GetSentQuantity(), -70);

  Basket &mine = m_owner.Make(m_services);
  // For a basket originated here the target is the one entered: an order of 150 leaves it at 100.
  mine.SetOriginatedHere(true);
  mine.AddItem("IBM", 100);
  FakeBasketOrder big;
  big.quantity = 150;
  mine.AddOrder(big, m_securities);
  EXPECT_EQ(mine.FindItem("IBM")->GetTargetQuantity(), 100);
}

TEST_F(BasketTest, FirstOrderSetsTimeLinkAndClearsAnalysis) {
  m_basket.SetAnalysisOnly(true);
  FakeBasketOrder order;
  // 9:30:15 is stored as 9:30:00, the seconds dropped.
  order.hhmmss = 93015;
  m_basket.AddOrder(order, m_securities);
  plat::SystemTime when;
  ASSERT_TRUE(plat::FileTimeToSystemTime(m_basket.GetBasketTime(), when));
  EXPECT_EQ(when.wHour, 9);
  EXPECT_EQ(when.wMinute, 30);
  EXPECT_EQ(when.wSecond, 0);
  EXPECT_EQ(m_basket.GetLinkValue(), 0); // not yet open
  EXPECT_FALSE(m_basket.IsAnalysisOnly());
  order.open = true;
  order.linked = 77;
  order.hhmmss = 101500;
  // The same order again, now open: the link is taken at this point, while the time stays that of
  // the first intake and not 10:15.
  m_basket.AddOrder(order, m_securities);
  EXPECT_EQ(m_basket.GetLinkValue(), 77);
  ASSERT_TRUE(plat::FileTimeToSystemTime(m_basket.GetBasketTime(), when));
  EXPECT_EQ(when.wHour, 9);

  // A date that is no date leaves the time unset.
  Basket &other = m_owner.Make(m_services);
  FakeBasketOrder odd;
  odd.month = 13;
  other.AddOrder(odd, m_securities);
  EXPECT_EQ(other.GetBasketTime(), 0);
}

TEST_F(BasketTest, ListenersAndChangeNotices) {
  Quote("IBM", 10, 11, 10.5);
  FakeBasketOrder order;
  // Without listeners nothing is worked out.
  m_basket.AddOrder(order, m_securities);
  // Counting the rate lookups shows whether the money figures were worked out at all.
  EXPECT_EQ(m_services.rateReads, 0);
  EXPECT_TRUE(m_services.posts.empty());

  m_basket.Advise(7, 1);
  m_basket.Advise(9, 2);
  m_basket.Advise(7, 3); // parameter replaced, order kept
  // Posting to window 9 will fail, which must neither stop the notice to window 7 nor remove 9
  // from the listeners.
  m_services.goneWindows = {9};
  dov::ScopedTraceLines trace;
  dov::SetBugOutTraceLevel(4);
  order.executed = 10;
  m_basket.AddOrder(order, m_securities);
  // The message parameter is unsigned; going through intptr_t gives -1 at full pointer width.
  const plat::WParam minusOne = static_cast<plat::WParam>(intptr_t{-1});
  EXPECT_EQ(m_services.posts, (std::vector<FakeBasketServices::Post>{{7, kMsgBasketChanged, minusOne, 3}}));
  EXPECT_TRUE(trace.Has("Basket::OnChange() PostMessage Failed. Key='NY20260105ST1_AB'"));
  EXPECT_EQ(m_basket.GetListenerCount(), 2u);
  // 100 x 10.5, without any call to Recalculate: once someone listens, AddOrder brings the totals
  // up to date itself.
  EXPECT_NEAR(m_basket.Totals().lastValue, 1050, 1e-9);

  m_basket.Unadvise(7);
  m_basket.Unadvise(9);
  m_services.posts.clear();
  order.executed = 20;
  m_basket.AddOrder(order, m_securities);
  EXPECT_TRUE(m_services.posts.empty());
}

TEST_F(BasketTest, LastReleaseHandsTheBasketBack) {
  struct Case {
    bool analysisOnly;
    bool preview;
    std::vector<std::string> calls;
  };
  // The bench file goes only for a basket that is for analysis or a preview. Removal comes last,
  // as the basket no longer exists after it.
  const Case cases[] = {
      {false, false, {"RollBack AC", "Remove AC"}},
      {true, false, {"RollBack AC", "DeleteBenchFile AC", "Remove AC"}},
      {false, true, {"RollBack AC", "DeleteBenchFile AC", "Remove AC"}},
  };
  for (const Case &c : cases) {
    m_owner.calls.clear();
    Basket &basket = m_owner.Make(m_services);
    basket.SetBasketId("AC");
    basket.SetAnalysisOnly(c.analysisOnly);
    basket.SetPreview(c.preview);
    basket.AddRef();
    basket.AddRef();
    basket.Release();
    EXPECT_TRUE(m_owner.calls.empty());
    const size_t held = m_owner.held.size();
    // The reference named basket must not be used after this line; the checks below look at the
    // owner alone.
    basket.Release();
    EXPECT_EQ(m_owner.calls, c.calls);
    EXPECT_EQ(m_owner.held.size(), held - 1);
  }
  // A basket its maker keeps is never handed anywhere.
  Basket kept(m_services, nullptr);
  // This basket lives on the stack and has no owner, so its count reaching 0 must not destroy it.
  // Saving needs the owner and reports an invalid parameter.
  kept.AddRef();
  kept.Release();
  EXPECT_EQ(kept.SaveBenchFile(), static_cast<int>(plat::kErrorInvalidParameter));
}

TEST_F(BasketTest, SendViewWalksLinesInSymbolOrder) {
  m_basket.AddItem("MSFT", 10);
  m_basket.AddItem("AAPL", 20);
  // A symbol already present and an empty symbol both give null and add no line, which leaves four
  // lines in all.
  EXPECT_EQ(m_basket.AddItem("AAPL", 30), nullptr);
  EXPECT_EQ(m_basket.AddItem("", 30), nullptr);
  m_basket.AddItem("IBM", 30);
  m_basket.AddItem(std::string(70, 'Z'), 1);
  BasketSendView &view = m_basket;
  ASSERT_EQ(view.GetItemCount(), 4u);
  EXPECT_EQ(view.GetItem(0)->GetSymbol(), "AAPL");
  EXPECT_EQ(view.GetItem(1)->GetSymbol(), "IBM");
  EXPECT_EQ(view.GetItem(2)->GetSymbol(), "MSFT");
  EXPECT_EQ(view.GetItem(3)->GetSymbol(), std::string(kBasketSymbolLength, 'Z'));
  EXPECT_EQ(view.GetItem(4), nullptr);
  // The view hands out the basket's own lines and not copies, so a change made through it shows in
  // the basket.
  view.GetItem(1)->AddSentQuantity(5);
  EXPECT_EQ(m_basket.FindItem("IBM")->GetSentQuantity(), 5);
  view.SetCumulativePercentSent(40);
  EXPECT_EQ(m_basket.GetCumulativePercentSent(), 40);
  m_basket.SetAnalysisOnly(true);
  view.ClearNotYetSent();
  EXPECT_FALSE(m_basket.IsAnalysisOnly());
  EXPECT_EQ(view.SaveBenchFile(), 0);
  EXPECT_EQ(m_owner.calls.back(), "SaveBenchFile AB");
}

TEST_F(BasketTest, BenchmarksByPriceKind) {
  QuotedSecurity &ibm = Quote("IBM", 10, 11, 10.5);
  ibm.previousClose = 9.5;
  ibm.mid = 10.5;
  m_basket.AddItem("IBM", 100);
  m_basket.AddItem("NOSEC", 100)->SetBenchmarkPrice(3);
  m_securities.refused = {"NOSEC"};
  m_basket.Subscribe(m_securities);
  EXPECT_TRUE(m_basket.HasBenchmarks());
  const std::pair<int, double> kinds[] = {{2, 10}, {3, 11}, {4, 10.5}, {5, 9.5}, {6, 10.5}, {7, 0}};
  for (const auto &[kind, price] : kinds) {
    m_basket.SetBenchmarks(kind);
    EXPECT_EQ(m_basket.FindItem("IBM")->GetBenchmarkPrice(), price) << kind;
    EXPECT_EQ(m_basket.FindItem("NOSEC")->GetBenchmarkPrice(), 3) << kind;
  }
}

} // namespace
} // namespace qel
