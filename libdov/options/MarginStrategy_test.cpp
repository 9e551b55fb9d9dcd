/*
 * Checks strategy names, each part of the margin cost and the exact text of Dump against figures
 * worked out by hand. The fixture holds one positions object and the legs made by Option, and
 * tests pass their addresses to strategies, which do not own them. Stock sets price and share
 * count, then ComputeMarginCost fills the parts that the expectations read. Tests that log or
 * check printed text first create a ScopedTraceLines.
 */
#include "libdov/options/MarginStrategy.h"

#include <gtest/gtest.h>

#include "libdov/log/testing/ScopedTraceLines.h"

namespace dov {
namespace {

using Leg = OptionStrategyLeg;

TEST(MarginStrategyNameTest, KindsAndByNameTexts) {
  EXPECT_EQ("CoveredPut", MarginStrategyName(kCoveredPut));
  EXPECT_EQ("Condor", MarginStrategyName(kCondor));
  EXPECT_EQ("ShortIronCondorCalendar", MarginStrategyName(kShortIronCondorCalendar));
  EXPECT_EQ("LongButterflyCalendar", MarginStrategyName(kLongButterflyCalendar));
  // No bits, two bits, and single bits above the last kind: 0x1000000 is the first one past
  // kShortIronCondorCalendar.
  for (uint32_t kind : {0u, 0x3u, 0x400001u, 0x1000000u, 0x80000000u})
    EXPECT_EQ("??", MarginStrategyName(kind)) << kind;
  EXPECT_EQ(&MarginStrategyName(kSingle), &MarginStrategyName(kSingle));
  EXPECT_EQ(&MarginStrategyName(0x3), &MarginStrategyName(0x5));

  struct Case {
    const char *text;
    uint32_t kind;
  };
  // By-name texts are not the printed names: "LongCondor" selects kCondor, while "Condor" selects
  // nothing. "Singles" checks that a matching start is not enough.
  const Case cases[] = {
      {"Single", kSingle},
      {"SINGLE", kSingle},
      {"longcondor", kCondor},
      {"LongCondor", kCondor},
      {"Condor", 0},
      {"Strangle", 0},
      {"LongButterflyCalendar", 0},
      {"", 0},
      {"Singles", 0},
      {"CoveredCall", kCoveredCall},
  };
  for (const Case &c : cases) {
    // A null positions pointer is enough here because the constructor only stores it.
    const MarginStrategy s(c.text, nullptr);
    EXPECT_EQ(c.kind, s.m_nKind) << c.text;
    EXPECT_EQ(0, s.m_nStockAlloc);
    EXPECT_EQ(-1, s.m_nNumber);
  }
}

class MarginStrategyTest : public ::testing::Test {
protected:
  // Returns a reference that stays valid as more legs are added, since the vector holds pointers
  // and the options themselves do not move.
  Leg &Option(int32_t putCall, float strike, int32_t quantity, float price, float deliverable = 1,
              int32_t expiry = 250117) {
    legs.push_back(
        std::make_unique<Leg>("IBM", strike, expiry, putCall, quantity, price, deliverable, 100.0f, &positions));
    // Ranks count from 1 in order of creation; Dump prints them as "#1", "#2".
    legs.back()->m_nRank = static_cast<int32_t>(legs.size());
    return *legs.back();
  }
  void Stock(int32_t quantity, double price) {
    positions.m_nStockQty = quantity;
    positions.m_dStockPrice = price;
    positions.m_dStockReqPerShare = 0;
  }

  StockAndOptionPositions positions;
  // Declared after positions, so the legs, which were given its address, are destroyed before it.
  std::vector<std::unique_ptr<Leg>> legs;
};

TEST_F(MarginStrategyTest, MarketValuesOfTheLegs) {
  Stock(0, 50);
  // C++ does not fix the order of the two Option calls within one argument list, so the ranks may
  // fall either way; nothing here reads them.
  MarginStrategy s(kLongSpread, &positions, 0, &Option(Leg::kCall, 55, -2, 0), -2, &Option(Leg::kCall, 50, 3, 0.01f),
                   3);
  s.ComputeMarginCost();
  EXPECT_FLOAT_EQ(3 * 0.02 * 100, s.m_fLongMkt); // a long leg is worth at least 0.02
  EXPECT_FLOAT_EQ(0, s.m_fShortMkt);             // a short leg priced 0 adds nothing

  MarginStrategy priced(kLongSpread, &positions, 0, &Option(Leg::kCall, 55, -2, 1.5f), -2,
                        &Option(Leg::kCall, 50, 3, 4), 3);
  priced.ComputeMarginCost();
  EXPECT_FLOAT_EQ(1200, priced.m_fLongMkt);
  EXPECT_FLOAT_EQ(-300, priced.m_fShortMkt);
  // (55 - 50) / 100: the bias ignores the number of contracts and shares, so it adds only 0.05 to
  // a market value of 900.
  EXPECT_FLOAT_EQ(0.05f, priced.m_fBias);
  EXPECT_FLOAT_EQ(-300 + 1200 + 0.05f, priced.m_fMarginCost);
}

TEST_F(MarginStrategyTest, StockPart) {
  struct Case {
    int32_t shares;
    double price;
    uint8_t regT, fullValue;
    float stk;
  };
  // Without flags the charge per share is 10 for long stock at 40, and 2.5, 5 and 6 for short
  // stock at 2, 10 and 20. Reg T takes half the price, full value all of it, and the last case has
  // both flags set to show that full value wins.
  const Case cases[] = {
      {100, 40, 0, 0, 1000}, {-100, 2, 0, 0, 250},   {-100, 10, 0, 0, 500}, {-100, 20, 0, 0, 600},
      {100, 40, 1, 0, 2000}, {-100, 20, 1, 0, 1000}, {100, 40, 0, 1, 4000}, {100, 40, 1, 1, 4000},
  };
  for (const Case &c : cases) {
    Stock(c.shares, c.price);
    positions.m_bRegT = c.regT;
    positions.m_bFullValue = c.fullValue;
    // A Single with stock but no leg: the premium step returns at once, so the total is the stock
    // part alone.
    MarginStrategy s(kSingle, &positions, c.shares);
    s.ComputeMarginCost();
    EXPECT_FLOAT_EQ(c.stk, s.m_fStk) << c.shares << " at " << c.price << " regT " << int(c.regT);
    EXPECT_FLOAT_EQ(c.stk, s.m_fMarginCost);
    EXPECT_FLOAT_EQ(0, s.m_fPremium);
  }
}

TEST_F(MarginStrategyTest, SingleOptions) {
  Stock(0, 45);
  // Naked short call: f = 9 - 5 = 4, g = 4.5.
  Leg &shortCall = Option(Leg::kCall, 50, -1, 1);
  MarginStrategy call("Single", &positions);
  // Legs may also be set straight into the fields. This goes round the constructor's check, so the
  // quantity has to be non-zero and have the sign of the position.
  call.m_pLeg[0] = &shortCall;
  call.m_nAllocQty[0] = -1;
  call.ComputeMarginCost();
  EXPECT_FLOAT_EQ(450, call.m_fMarginCost);
  // 100 x 4.5 for the requirement plus 100 x 1, which cancels the market value of -100 and leaves
  // 450.
  EXPECT_FLOAT_EQ(550, call.m_fPremium);

  // Short put 2 contracts at 40, S 45: f = 9 - 5 = 4, g = 4; 0.2 S wins.
  Leg &shortPut = Option(Leg::kPut, 40, -2, 0.5f);
  MarginStrategy put(kSingle, &positions, 0, &shortPut, -2);
  put.ComputeMarginCost();
  // Two contracts at 4 a share; the price of 0.5 appears in both the premium and the market value
  // and drops out.
  EXPECT_FLOAT_EQ(800, put.m_fMarginCost);

  // Deep out of the money: g = 0.1 K.
  Leg &farPut = Option(Leg::kPut, 20, -1, 0.05f);
  MarginStrategy far(kSingle, &positions, 0, &farPut, -1);
  far.ComputeMarginCost();
  // f would be 9 - 25 = -16 and is raised to 0, so 0.1 x 20 = 2 a share decides.
  EXPECT_FLOAT_EQ(200, far.m_fMarginCost);

  // A long option costs its market value.
  MarginStrategy longCall(kSingle, &positions, 0, &Option(Leg::kCall, 50, 2, 1.5f), 2);
  longCall.ComputeMarginCost();
  // 2 x 1.5 x 100, with no requirement on top.
  EXPECT_FLOAT_EQ(300, longCall.m_fMarginCost);
  EXPECT_FLOAT_EQ(0, longCall.m_fPremium);

  // Recomputing on a reused record starts from cleared parts.
  call.m_pLeg[0] = &shortPut;
  call.m_nAllocQty[0] = -2;
  call.ComputeMarginCost();
  EXPECT_FLOAT_EQ(800, call.m_fMarginCost);
}

TEST_F(MarginStrategyTest, KindParts) {
  Stock(100, 52);
  // Positions hold 4 contracts while most strategies below use 2: the cost follows the allocated
  // quantity, not the size of the position.
  Leg &p45 = Option(Leg::kPut, 45, 4, 0.5f);
  Leg &p50 = Option(Leg::kPut, 50, -4, 1.5f);
  Leg &p55 = Option(Leg::kPut, 55, 4, 4);
  Leg &c50 = Option(Leg::kCall, 50, -4, 3);
  Leg &c55 = Option(Leg::kCall, 55, 4, 1);
  Leg &c60 = Option(Leg::kCall, 60, 4, 0.25f);
  Leg &c65 = Option(Leg::kCall, 65, 4, 0.1f);
  // Set by hand, so the straddle and strangle figures do not depend on how a leg's own requirement
  // is worked out.
  p50.m_fSingleMargin = 1000; // r = 10 per share
  c50.m_fSingleMargin = 1200; // r = 12 per share

  struct Case {
    const char *name;
    MarginStrategy strategy;
    float premium;
    float stk;
  };
  const float n2 = 2 * 100; // two contracts of 100 shares
  // The strategies are built in place or copied into the table, which is fine because none of them
  // has been attached to its legs by address.
  Case cases[] = {
      {"straddle, call's requirement larger", MarginStrategy(kShortStraddle, &positions, 0, &p50, -2, &c50, -2),
       2 * (12 + 1.5f) * 100, 0},
      {"strangle", MarginStrategy(kStrangle, &positions, 0, &p50, -2, &c50, -2), 2 * 12 * 100, 0},
      {"short call spread", MarginStrategy(kShortSpread, &positions, 0, &c50, -2, &c55, 2), 5 * n2, 0},
      {"conversion", MarginStrategy(kConversion, &positions, 200, &p50, 2, &c50, -2), (52 - 50) * n2, 50 * 0.1f * n2},
      {"reverse conversion", MarginStrategy(kReverseConversion, &positions, -200, &p50, -2, &c50, 2), (50 - 52) * n2,
       50 * 0.1f * n2},
      // min(0.25 x 55, (52 - 45) + 4.5 - 0) = 11.5
      {"collar", MarginStrategy(kCollar, &positions, 200, &c55, -2, &p45, 2), 0, 11.5f * n2},
      {"short call butterfly", MarginStrategy(kShortButterfly, &positions, 0, &c55, -2, &c60, 4, &c65, -2), 5 * n2, 0},
      {"short put butterfly", MarginStrategy(kShortButterfly, &positions, 0, &p45, -2, &p50, 4, &p55, -2), 5 * n2, 0},
      {"iron butterfly", MarginStrategy(kIronButterfly, &positions, 0, &p45, 2, &p50, -2, &c50, -2, &c55, 2), 5 * n2,
       0},
      {"short iron butterfly", MarginStrategy(kShortIronButterfly, &positions, 0, &p45, 2, &p50, -2, &c50, -2, &c55, 2),
       5 * n2, 0},
      // Put spread 5 wide, call spread 10 wide: the wider one.
      {"short iron condor", MarginStrategy(kShortIronCondor, &positions, 0, &p45, 2, &p50, -2, &c55, -2, &c65, 2),
       10 * n2, 0},
      {"short box", MarginStrategy(kShortBox, &positions, 0, &p45, 2, &c50, -2, &c55, 2, &p55, -2), 10 * n2, 0},
      {"long box", MarginStrategy(kLongBox, &positions, 0, &c50, 2, &p50, -2, &p55, 2, &c55, -2), 0, 0},
      // min(0.25 x 52, 52 - 45 + 4.5) = 11.5
      {"offset put", MarginStrategy(kOffsetPut, &positions, 200, &p45, 2), 0, 11.5f * n2},
      // min(0.3 x 52, 55 - 52 + 5.5) = 8.5
      {"offset call", MarginStrategy(kOffsetCall, &positions, -200, &c55, 2), 0, 8.5f * n2},
      {"covered call", MarginStrategy(kCoveredCall, &positions, 200, &c55, -2), 0, 200 * 13},
  };
  for (Case &c : cases) {
    c.strategy.ComputeMarginCost();
    EXPECT_FLOAT_EQ(c.premium, c.strategy.m_fPremium) << c.name;
    EXPECT_FLOAT_EQ(c.stk, c.strategy.m_fStk) << c.name;
    const float total =
        c.strategy.m_fShortMkt + c.strategy.m_fLongMkt + c.strategy.m_fStk + c.strategy.m_fPremium + c.strategy.m_fBias;
    // An exact comparison, which holds because the parts are added in the same order as in
    // ComputeMarginCost.
    EXPECT_EQ(total, c.strategy.m_fMarginCost) << c.name;
  }

  // The straddle's other branch: the put's requirement larger.
  p50.m_fSingleMargin = 1500;
  MarginStrategy straddle(kShortStraddle, &positions, 0, &p50, -2, &c50, -2);
  straddle.ComputeMarginCost();
  // With 15 against 12 the put's requirement is taken, and the call's price of 3 is the one added.
  EXPECT_FLOAT_EQ(2 * (15 + 3) * 100, straddle.m_fPremium);
}

TEST_F(MarginStrategyTest, AdjustedDeliverablesAndStockValueModes) {
  Stock(100, 52);
  // The adjusted strike is the strike divided by the deliverable, 45 / 0.5 = 90, which is why the
  // width below is 10 and not 5.
  Leg &p45 = Option(Leg::kPut, 45, 2, 0.5f, 0.5f);  // adjusted strike 90
  Leg &p50 = Option(Leg::kPut, 50, -2, 1.5f, 0.5f); // 100
  Leg &c55 = Option(Leg::kCall, 55, -2, 1, 0.5f);   // 110
  Leg &c60 = Option(Leg::kCall, 60, 2, 1, 0.5f);    // 120
  MarginStrategy butterfly(kShortIronButterflyCalendar, &positions, 0, &p45, 2, &p50, -2, &c55, -2, &c60, 2);
  butterfly.ComputeMarginCost();
  // The two factors of 0.5 are the deliverables of the first two legs; the result is 500.
  EXPECT_FLOAT_EQ(2 * 10 * 0.5f * 0.5f * 100, butterfly.m_fPremium);

  // The stock of an offset is valued at the deliverable: X = 52 x 0.5.
  positions.m_bRegT = 1;
  // Two contracts deliver 0.5 x 100 shares each, which matches the 100 shares allocated.
  MarginStrategy offset(kOffsetPut, &positions, 100, &p45, 2);
  offset.ComputeMarginCost();
  // Half of 26 on 200 units gives 2600, in place of the offset's own minimum.
  EXPECT_FLOAT_EQ(26 * 0.5f * 100 * 2, offset.m_fStk);
  positions.m_bFullValue = 1;
  offset.ComputeMarginCost();
  // The Reg T flag is still on, so this also shows that full value goes first. 5200 equals 100
  // shares at 52.
  EXPECT_FLOAT_EQ(26 * 100 * 2, offset.m_fStk);
}

TEST_F(MarginStrategyTest, LegsOfNoContractsAreLeftOut) {
  // Created before the strategy, because the message is logged from inside the constructor.
  ScopedTraceLines trace;
  Stock(0, 50);
  Leg &a = Option(Leg::kCall, 50, -2, 1);
  Leg &b = Option(Leg::kCall, 55, 2, 1);
  MarginStrategy s(kLongSpread, &positions, 0, &a, -2, &b, 0);
  EXPECT_EQ(&a, s.m_pLeg[0]);
  EXPECT_EQ(nullptr, s.m_pLeg[1]);
  EXPECT_EQ(0, s.m_nAllocQty[1]);
  EXPECT_TRUE(trace.Has("has 0 contracts, skipped"));
  s.AttachToLegs();
  ASSERT_EQ(1u, a.m_Strategies.size());
  EXPECT_EQ(&s, a.m_Strategies[0]);
  // Attaching skips the empty slot, so the dropped leg never learns of the strategy.
  EXPECT_TRUE(b.m_Strategies.empty());
}

TEST_F(MarginStrategyTest, Reset) {
  Stock(100, 50);
  MarginStrategy s(kCoveredCall, &positions, 100, &Option(Leg::kCall, 55, -1, 1), -1);
  s.m_nNumber = 4;
  s.m_fCommitted = 1;
  s.m_nCommittedQty[0] = -1;
  s.m_nCommittedStock = 100;
  s.m_strNote = "kept";
  s.ComputeMarginCost();
  // Every field was given a non-default value first, so the checks below tell a cleared field from
  // an untouched one; only the positions pointer and the note survive.
  s.Reset();
  EXPECT_EQ(0u, s.m_nKind);
  EXPECT_EQ(0, s.m_nStockAlloc);
  EXPECT_EQ(0, s.m_fMarginCost);
  EXPECT_EQ(nullptr, s.m_pLeg[0]);
  EXPECT_EQ(0, s.m_nAllocQty[0]);
  EXPECT_EQ(0, s.m_fCommitted);
  EXPECT_EQ(0, s.m_nCommittedQty[0]);
  EXPECT_EQ(0, s.m_nCommittedStock);
  EXPECT_EQ(-1, s.m_nNumber);
  EXPECT_EQ(0, s.m_fStk + s.m_fLongMkt + s.m_fShortMkt + s.m_fPremium + s.m_fBias);
  EXPECT_EQ(&positions, s.m_pPositions);
  EXPECT_EQ("kept", s.m_strNote);
}

TEST_F(MarginStrategyTest, Dump) {
  ScopedTraceLines trace; // trace level 3
  Stock(100, 45.5);
  Leg &call = Option(Leg::kCall, 50, -1, 1.25f);
  MarginStrategy s(kCoveredCall, &positions, 100, &call, -1);
  s.m_nNumber = 1;
  s.ComputeMarginCost(); // -125 + 1137.5
  const std::string head = "CoveredCall #1       Stock_Alloc = 100        Stk Price = 45.50\tMargin_Cost = 1012.50";
  const std::string legLine = "\t\tAllocated_Qty = -1   \t#1  \tIBM CALL 17JAN25\t50.00\tMktPrice: 1.25\n";
  EXPECT_EQ(head + "\n" + legLine + "\n", s.Dump());

  s.m_fCommitted = 0.5f;
  s.m_nCommittedStock = 50;
  s.m_strNote = "x"; // one character: not printed
  // 506.25 is half of 1012.50. The committed part appears because the rate is not 0, although no
  // leg has committed contracts.
  EXPECT_EQ(head + "\n\t\tCommitted = 50.000% [, Stk=50]\tActual Margin Cost: $ 506.25\n" + legLine + "\n", s.Dump());

  s.m_fCommitted = 0;
  // With a rate of 0, a committed first leg is enough to print the bracket, without the percentage
  // and with an actual cost of 0.00.
  s.m_nCommittedQty[0] = -1;
  s.m_strNote = "note";
  EXPECT_EQ(head + "\n\t\t[-1, Stk=50]\tActual Margin Cost: $ 0.00\n\t\tnote\n" + legLine + "\n", s.Dump());

  // The breakdown needs a level above 7, so 8 is the lowest that shows it. The committed fields
  // are cleared so that their line disappears.
  SetBugOutTraceLevel(8);
  s.m_nCommittedQty[0] = 0;
  s.m_nCommittedStock = 0;
  s.m_strNote.clear();
  EXPECT_EQ(head + "\t[shortMkt: -125.00  Stk: 1137.50]\n" + legLine + "\n", s.Dump());

  Leg &put = Option(Leg::kPut, 40, -2, 0.5f);
  // 400 over 100 shares prints as 4.0000 per contract line. It does not affect the cost, since a
  // Single works out its requirement from the stock price and strike.
  put.m_fSingleMargin = 400;
  MarginStrategy single(kSingle, &positions, 0, &put, -2);
  single.m_nNumber = 12;
  single.ComputeMarginCost();
  // The put is the second leg created, hence "#2". Its requirement is max(9.1 - 5.5, 4) = 4 a
  // share, so the premium is 800 + 100.
  EXPECT_EQ("Single #12           Stock_Alloc = 0          Stk Price = 45.50\tMargin_Cost = 800.00"
            "\t[shortMkt: -100.00  Premium: 900.00]  Margin Per Contract: 4.0000\n"
            "\t\tAllocated_Qty = -2   \t#2  \tIBM PUT  17JAN25\t40.00\tMktPrice: 0.50\n\n",
            single.Dump());
}

TEST_F(MarginStrategyTest, ActualMarginCostIsGroupedByThousands) {
  ScopedTraceLines trace;
  MarginStrategy s(kSingle, &positions, 0);
  // A rate of 1 makes the actual cost equal to m_fMarginCost, which is set directly below without
  // computing it.
  s.m_fCommitted = 1;
  struct Case {
    float cost;
    const char *text;
  };
  // The values are exact in float, so the printed cents are too. They cover three digits, one and
  // two commas, and a sign before both four and three digits.
  const Case cases[] = {
      {999.5f, "999.50"}, {1000, "1,000.00"}, {1234567.5f, "1,234,567.50"}, {-1234.5f, "-1,234.50"}, {-100, "-100.00"},
  };
  for (const Case &c : cases) {
    s.m_fMarginCost = c.cost;
    const std::string dump = s.Dump();
    // The "$ " before and the line break after the number pin both ends, so a stray comma or extra
    // digit would fail the search.
    EXPECT_NE(std::string::npos, dump.find(std::string("Actual Margin Cost: $ ") + c.text + "\n")) << dump;
  }
}

} // namespace
} // namespace dov
