/*
 * Checks a pair's spread, currency rates, quote tiers and money comparison on fake quotes. The
 * fixture's pair serves the tests that follow one pair through several changes; the table tests
 * build a new pair for each case, because status and bound currency securities outlast a
 * calculation. Currency quotes are put into the fake host under the symbols SetLegFxPair asks for,
 * so a test reaches them by calculating the spread or by binding a pair itself. The expected
 * numbers are worked out by hand from those quotes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/testing/FakePairServices.h"

namespace qel {
namespace {

// Stands for a broken quote. It is unequal to 0, so a plain test for zero would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Two stock legs priced by their bids, 100 and 98, joined by "minus".
class ArbFiguresTest : public ::testing::Test {
protected:
  // The spread is 100 - 98 = 2, equal to the required one, so comparison 4 holds exactly at its
  // bound.
  ArbFiguresTest() {
    pair.m_key = "B12_STA1_AAAB";
    pair.m_item1.SetSymbol("IBM");
    pair.m_item2.SetSymbol("MSFT");
    pair.m_item1.m_side = '1';
    pair.m_item2.m_side = '2';
    pair.m_item1.m_security = &ibm;
    pair.m_item2.m_security = &msft;
    pair.m_bidAskLastSymbol1 = 1;
    pair.m_bidAskLastSymbol2 = 1;
    pair.m_minusDividedBy = 1;
    pair.m_comparison = 4;
    pair.m_requiredSpread = 2;
    ibm.bid = 100;
    msft.bid = 98;
  }

  // A currency security of the leg's pair at the tier (5, 6 or 7), T+3.
  FakePairSecurity &FxQuote(const std::string &pairText, int tier, double bid, double ask) {
    // The symbol must match what SetLegFxPair builds for a leg without spot. For a symbol already
    // bound this fills the same security, so a quote can arrive after the binding.
    FakePairSecurity &security = host.AddSecurity(pairText + "_Tarv" + std::to_string(tier) + "_TT+3", kKindCurrency);
    security.bid = bid;
    security.ask = ask;
    security.mid = (bid + ask) / 2;
    return security;
  }

  // The owner, the pair and the securities lean on the host, so it is declared first and destroyed
  // last.
  FakePairHost host;
  FakeArbOwner owner{host};
  Arb pair{&owner};
  FakePairSecurity &ibm = host.AddSecurity("IBM");
  FakePairSecurity &msft = host.AddSecurity("MSFT");
};

TEST_F(ArbFiguresTest, TheSpreadJoinsTheLegTermsByTheOperator) {
  struct Case {
    const char *name;
    std::function<void(Arb &, FakePairSecurity &, FakePairSecurity &)> change;
    double spread;
    int32_t status;
    uint8_t noQuote;
  };
  // The cases for no price type and no second symbol return before the quotes are judged, so they
  // expect the 1 that m_noQuote has in a new Arb. The unknown operator is met later, after the
  // quotes were found, and expects 0.
  const std::vector<Case> cases = {
      {"minus", [](Arb &, auto &, auto &) {}, 2, kArbBeingMonitored, 0},
      {"divided by", [](Arb &p, auto &, auto &) { p.m_minusDividedBy = 2; }, 100.0 / 98, kArbBeingMonitored, 0},
      {"plus", [](Arb &p, auto &, auto &) { p.m_minusDividedBy = 3; }, 198, kArbBeingMonitored, 0},
      {"times", [](Arb &p, auto &, auto &) { p.m_minusDividedBy = 4; }, 9800, kArbBeingMonitored, 0},
      {"multipliers and cash",
       [](Arb &p, auto &, auto &) {
         // The terms are 100 * 2 - 1.5 = 198.5 and 98 * 0.5 + 1 = 50.
         p.m_multiplier1 = 2;
         p.m_cashComponentSymbol1 = -1.5;
         p.m_multiplier2 = 0.5;
         p.m_cashComponentSymbol2 = 1;
       },
       198.5 - 50, kArbBeingMonitored, 0},
      {"divided by a zero term keeps the first",
       [](Arb &p, auto &, auto &) {
         p.m_minusDividedBy = 2;
         // 98 - 98 makes the second term 0 although its quote is good, so the division is what is
         // tested here.
         p.m_cashComponentSymbol2 = -98;
       },
       100, kArbBeingMonitored, 0},
      {"the second leg ignored",
       [](Arb &p, auto &, auto &m) {
         // Operator 5 has to make every defect of the second leg harmless: no symbol, a price type
         // outside 1..3 and no bid.
         p.m_minusDividedBy = 5;
         p.m_item2.SetSymbol("");
         p.m_bidAskLastSymbol2 = 9;
         m.bid = 0;
       },
       100, kArbBeingMonitored, 0},
      {"asks and lasts",
       [](Arb &p, auto &i, auto &m) {
         p.m_bidAskLastSymbol1 = 2;
         p.m_bidAskLastSymbol2 = 3;
         i.ask = 100.5;
         m.last = 97.5;
       },
       3, kArbBeingMonitored, 0},
      {"no price type", [](Arb &p, auto &, auto &) { p.m_bidAskLastSymbol2 = 0; }, 0, kArbNotDefined, 1},
      {"no operator", [](Arb &p, auto &, auto &) { p.m_minusDividedBy = 6; }, 0, kArbNotDefined, 0},
      {"no comparison", [](Arb &p, auto &, auto &) { p.m_comparison = 0; }, 2, kArbNotDefined, 0},
      {"no second symbol", [](Arb &p, auto &, auto &) { p.m_item2.SetSymbol(""); }, 0, kArbNotDefined, 1},
      {"a missing quote", [](Arb &, auto &, auto &m) { m.bid = 0; }, 0, kArbBeingMonitored, 1},
      {"a quote that is not a number", [](Arb &, auto &i, auto &) { i.bid = kNaN; }, 0, kArbBeingMonitored, 1},
      {"no first quote while always bidding",
       [](Arb &p, auto &i, auto &) {
         // A percentage of 1 is above the bound of 0.01, so the missing first price counts as 0
         // and the spread is 0 - 98.
         p.m_alwaysBidOfferMaxPct = 1;
         i.bid = 0;
       },
       -98, kArbBeingMonitored, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // New objects for each case, since an emptied symbol or a changed operator would otherwise
    // last into the next one.
    Arb p(&owner);
    FakePairSecurity i("IBM");
    FakePairSecurity m("MSFT");
    p.m_item1.SetSymbol("IBM");
    p.m_item2.SetSymbol("MSFT");
    p.m_item1.m_security = &i;
    p.m_item2.m_security = &m;
    p.m_bidAskLastSymbol1 = 1;
    p.m_bidAskLastSymbol2 = 1;
    p.m_minusDividedBy = 1;
    p.m_comparison = 4;
    i.bid = 100;
    m.bid = 98;
    c.change(p, i, m);
    p.CalculateSpread();
    EXPECT_DOUBLE_EQ(p.m_currentSpread, c.spread);
    EXPECT_EQ(p.m_status, c.status);
    EXPECT_EQ(p.m_noQuote, c.noQuote);
  }
}

// For comparison 3 a spread of 2.00011 leaves 0.00011 of room, enough, and 2.00009 leaves 0.00009,
// too little. For 4 a spread of 1.9999 is short by 0.0001, far more than counts as equal. The
// codes 0 and 5 are no comparisons, so even 100 is out of the money.
TEST_F(ArbFiguresTest, InTheMoneyByTheComparison) {
  struct Case {
    int32_t comparison;
    double spread;
    bool inTheMoney;
  };
  // Required spread 2: "<" and ">" need more than 0.0001 of room, "<=" and
  // ">=" take anything within 0.0000001 as equal.
  const std::vector<Case> cases = {
      {4, 2, true},          {3, 2, false},      {3, 2.00011, true}, {3, 2.00009, false},
      {4, 1.99999999, true}, {4, 1.9999, false}, {1, 1.9998, true},  {1, 1.99995, false},
      {2, 2.00000001, true}, {2, 2.001, false},  {0, 100, false},    {5, 100, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.comparison << " " << c.spread);
    pair.m_comparison = c.comparison;
    // Set by hand, so the comparison is tested apart from the calculation; the lines after the
    // loop run both together.
    pair.m_currentSpread = c.spread;
    pair.CheckInTheMoney(false);
    EXPECT_EQ(pair.m_inTheMoney, c.inTheMoney ? 1 : 0);
  }
  pair.m_comparison = 4;
  pair.CalculateSpread();
  pair.CheckInTheMoney(false);
  EXPECT_DOUBLE_EQ(pair.m_currentSpread, 2);
  EXPECT_EQ(pair.m_inTheMoney, 1);
}

// An inverted bid comes from the quote's ask and the other way round, hence 1/160 for the yen's
// bid. The modifier of 0.5 must not show for rate type 0 or 5, as both return before it is added.
TEST_F(ArbFiguresTest, AForeignLegIsConvertedIntoTheBaseCurrency) {
  struct Case {
    const char *name;
    std::string currency;
    std::string forced;
    int32_t rateType;
    double modifier;
    std::string pairText;
    double rate;
  };
  // EUR is quoted in dollars (EUR/USD 1.10 / 1.12), JPY against the dollar
  // (USD/JPY 150 / 160).
  const std::vector<Case> cases = {
      {"dollar-based bid", "EUR", "", 1, 0, "EUR/USD", 1.10},
      {"dollar-based ask with modifier", "EUR", "", 2, 0.01, "EUR/USD", 1.13},
      {"dollar-based midpoint", "EUR", "", 4, 0, "EUR/USD", 1.11},
      {"inverse bid", "JPY", "", 1, 0, "USD/JPY", 1 / 160.0},
      {"inverse ask", "JPY", "", 2, 0, "USD/JPY", 1 / 150.0},
      {"inverse midpoint", "JPY", "", 4, 0, "USD/JPY", (1 / 150.0 + 1 / 160.0) / 2},
      {"no rate type", "JPY", "", 0, 0.5, "USD/JPY", 1},
      {"fixed", "JPY", "", 5, 0.5, "USD/JPY", 0.0075},
      {"pence are pounds", "GBX", "", 1, 0, "GBP/USD", 1.25},
      {"evaluated in a forced currency", "USD", "EUR", 1, 0, "EUR/USD", 1.10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Arb p(&owner);
    p.m_key = "B12_STA1_AAAC";
    FakePairSecurity i("IBM");
    FakePairSecurity m("MSFT");
    p.m_item1.SetSymbol("IBM");
    p.m_item2.SetSymbol("MSFT");
    p.m_item1.m_security = &i;
    p.m_item2.m_security = &m;
    p.m_bidAskLastSymbol1 = 1;
    p.m_bidAskLastSymbol2 = 1;
    p.m_minusDividedBy = 1;
    p.m_comparison = 4;
    i.bid = 100;
    m.bid = 98;
    i.currency = c.currency;
    p.m_item1.m_forcedCurrency = c.forced;
    p.m_fxTypeSymbol1 = c.rateType;
    // Set in every case, but read for rate type 5 alone.
    p.m_fxRateSymbol1 = 0.0075;
    p.m_fxRateModifierSymbol1 = c.modifier;
    FxQuote("EUR/USD", 5, 1.10, 1.12);
    FxQuote("USD/JPY", 5, 150, 160);
    // Tier 5 has no pound quote, so the rate of 1.25 is found by going on to tier 6.
    FxQuote("GBP/USD", 6, 1.25, 1.27);
    p.CalculateSpread();
    EXPECT_EQ(p.m_item1.m_fxPair, c.pairText);
    EXPECT_EQ(p.m_status, kArbBeingMonitored);
    // A forced currency divides the term by the rate instead.
    const double term1 = c.forced.empty() ? 100 * c.rate : 100 / c.rate;
    // With the forced currency the expected spread is 100 / 1.10 - 98, about -7.09; with the EUR
    // bid it is 110 - 98 = 12.
    EXPECT_NEAR(p.m_currentSpread, term1 - 98, 1e-9);
  }
}

TEST_F(ArbFiguresTest, TheCurrencySecuritiesFollowThePairAndItsSettlement) {
  ibm.currency = "GBX";
  pair.m_fxTypeSymbol1 = 1;
  FxQuote("GBP/USD", 5, 1.25, 1.26);
  pair.CalculateSpread();
  // Three tiers in order, then tier 6 once more for the hedge, each asked under the pair's key.
  // The second leg is already in the base currency and asks for nothing.
  const std::vector<FakePairHost::SecurityAsk> asked = {{"GBP/USD_Tarv5_TT+3", "B12_STA1_AAAB", kKindCurrency},
                                                        {"GBP/USD_Tarv6_TT+3", "B12_STA1_AAAB", kKindCurrency},
                                                        {"GBP/USD_Tarv7_TT+3", "B12_STA1_AAAB", kKindCurrency},
                                                        {"GBP/USD_Tarv6_TT+3", "B12_STA1_AAAB", kKindCurrency}};
  EXPECT_EQ(host.securityAsks, asked);
  // The leg buys and has no forced currency, so UpdateFxSide gives '1'.
  EXPECT_EQ(pair.m_item1.m_fxSide, '1');
  EXPECT_EQ(pair.m_item1.m_fxPairSecurity, pair.m_item1.m_fxSecurity1);
  EXPECT_EQ(pair.m_item1.GetFxSymbol(), "GBP/USD_Tarv5_TT+3");

  // The same pair and settlement bind nothing again; spot binds the spot
  // securities; an empty pair unbinds them.
  host.securityAsks.clear();
  // GBX/USD is read as GBP/USD, and 0 is the settlement already bound, so the call returns before
  // asking the host.
  pair.SetLegFxPair(pair.m_item1, "GBX/USD", 0);
  EXPECT_TRUE(host.securityAsks.empty());
  pair.SetLegFxPair(pair.m_item1, "GBP/USD", 1);
  EXPECT_EQ(host.securityAsks.front().symbol, "GBP/USD_Tarv5");
  pair.SetLegFxPair(pair.m_item1, "", 1);
  EXPECT_EQ(pair.m_item1.m_fxSecurity1, nullptr);
  EXPECT_EQ(pair.m_item1.GetFxSecurity(), nullptr);
}

TEST_F(ArbFiguresTest, AForeignLegWithoutARateIsNotFullyDefined) {
  ibm.currency = "EUR";
  pair.m_fxTypeSymbol1 = 1;
  // This call binds the securities. The pair text then stays set, so the later calls read the same
  // securities and see the quotes that arrive in them.
  pair.CalculateSpread(); // the EUR/USD securities have no quote yet
  EXPECT_EQ(pair.m_status, kArbNotDefined);
  EXPECT_EQ(pair.m_currentSpread, 0);

  // The ask is good, but rate type 1 reads the bid, and a bid that is not a number counts as 0.
  FakePairSecurity &eur = FxQuote("EUR/USD", 5, kNaN, 1.12);
  pair.CalculateSpread();
  EXPECT_EQ(pair.m_status, kArbNotDefined);
  eur.bid = 1.10;
  pair.CalculateSpread();
  EXPECT_EQ(pair.m_status, kArbBeingMonitored);
  EXPECT_NEAR(pair.m_currentSpread, 110 - 98, 1e-9);
}

TEST_F(ArbFiguresTest, ACrossCurrencyLegTakesTheDollarToBaseStepFromTheDocument) {
  // The blanks around the text must be cut, or no currency would equal the base.
  host.sharedText = " CAD ";
  ibm.currency = "EUR";
  // The second leg is in the base currency, so its 98 goes into the spread unconverted.
  msft.currency = "CAD";
  pair.m_fxTypeSymbol1 = 1;
  FxQuote("EUR/USD", 5, 1.10, 1.12);
  EXPECT_EQ(pair.GetBaseCurrency(), "CAD");
  EXPECT_TRUE(pair.HasCrossCurrencyLeg());

  // The leg's own step to the dollar is known, but the missing second step makes the product 0,
  // which leaves the pair not defined.
  pair.CalculateSpread(); // no dollar-to-CAD rate known yet
  EXPECT_EQ(pair.m_status, kArbNotDefined);

  host.conversionRates[{"USD", "CAD"}] = 1.35;
  pair.CalculateSpread();
  EXPECT_EQ(pair.m_status, kArbBeingMonitored);
  // 1.10 * 1.35 = 1.485, so the first term is 148.5 and the spread 50.5.
  EXPECT_NEAR(pair.m_currentSpread, 100 * 1.10 * 1.35 - 98, 1e-9);
  EXPECT_NEAR(pair.GetFxRate(pair.m_item1, 1, false, "", ""), 1.10 * 1.35, 1e-12);
  // A fixed rate is the user's whole conversion, taken once.
  pair.m_fxRateSymbol1 = 1.5;
  EXPECT_EQ(pair.GetFxRate(pair.m_item1, 5, true, "", ""), 1.5);

  // A leg in the base currency or in dollars does not cross. With blank shared text the base is
  // the dollar, and then not even the EUR leg does.
  ibm.currency = "CAD";
  EXPECT_FALSE(pair.HasCrossCurrencyLeg());
  ibm.currency = "USD";
  EXPECT_FALSE(pair.HasCrossCurrencyLeg());
  host.sharedText = "";
  ibm.currency = "EUR";
  EXPECT_EQ(pair.GetBaseCurrency(), "USD");
  EXPECT_FALSE(pair.HasCrossCurrencyLeg());
}

TEST_F(ArbFiguresTest, AnAutoHedgedLegNeedsBothCurrencyQuotes) {
  pair.m_item2.m_autoFx = 1;
  pair.m_fxTypeSymbol2 = 2;
  // Bound by hand, as a dollar leg under a dollar base gets no pair from CalculateSpread. Its rate
  // is 1.0 too, so the hedge's quote check is the only thing the currency quotes affect here.
  pair.SetLegFxPair(pair.m_item2, "USD/CAD", 0);
  // Only tier 7 is quoted, and its ask of 0 counts as missing, so a bid alone is not enough.
  FakePairSecurity &cad = FxQuote("USD/CAD", 7, 1.35, 0);
  pair.CalculateSpread();
  EXPECT_EQ(pair.m_noFxQuote, 1);
  cad.ask = 1.36;
  pair.CalculateSpread();
  EXPECT_EQ(pair.m_noFxQuote, 0);
  // A rate taken from the last trade needs no two-sided quote.
  cad.ask = 0;
  pair.m_fxTypeSymbol2 = 3;
  pair.CalculateSpread();
  EXPECT_EQ(pair.m_noFxQuote, 0);
}

TEST_F(ArbFiguresTest, TheQuoteTierOfAHedgeAmount) {
  pair.SetLegFxPair(pair.m_item1, "EUR/USD", 0);
  pair.m_item1.m_forcedCurrency = "EUR";
  pair.m_item1.m_fxSide = '1';
  // EUR is quoted in dollars per unit, so the amount is compared as it stands, and the bound
  // itself belongs to tier 6.
  EXPECT_EQ(pair.m_item1.GetFxQuoteTier(1100000), 6);
  EXPECT_EQ(pair.m_item1.GetFxQuoteTier(1099999), 5);

  // Not dollar-based: the amount in dollars is the amount over the bid.
  pair.SetLegFxPair(pair.m_item1, "USD/JPY", 0);
  pair.m_item1.m_forcedCurrency = "JPY";
  FxQuote("USD/JPY", 5, 150, 151);
  // 165000000 / 150 is exactly 1100000; one yen less falls under the bound.
  EXPECT_EQ(pair.m_item1.GetFxQuoteTier(165000000), 6);
  EXPECT_EQ(pair.m_item1.GetFxQuoteTier(164999999), 5);
  pair.m_item1.m_fxSide = '2'; // a sale divides by the ask
  // 165000000 / 151 is about 1092715, below the bound, so the same amount changes its tier with
  // the side.
  EXPECT_EQ(pair.m_item1.GetFxQuoteTier(165000000), 5);

  // A leg without a host cannot ask how its currency is quoted and stays at tier 5 whatever the
  // amount.
  ArbItem alone;
  EXPECT_EQ(alone.GetFxQuoteTier(5e9), 5);
}

TEST_F(ArbFiguresTest, ThePairModeReadsTheOptionFeedsRecord) {
  host.fxPairMode = 2;
  pair.SetLegFxPair(pair.m_item1, "EUR/USD", 1);
  EXPECT_EQ(pair.m_item1.GetFxQuote(), nullptr);
  // The record belongs to the pair security, which is the tier 5 one. The leg was bound with spot,
  // so the symbol has no settlement suffix.
  auto &record = host.fxRecords["EUR/USD_Tarv5"];
  record.bid = 1.1;
  record.ask = 1.2;
  record.last = 1.15;
  record.settlementDate = 20240105;
  pair.m_item1.m_fxQuote = nullptr;
  EXPECT_EQ(pair.m_item1.GetFxBid(false), 1.1);
  EXPECT_EQ(pair.m_item1.GetFxAsk(true), 1.2);
  // The middle of 1.1 and 1.2 is computed from the record's two sides.
  EXPECT_DOUBLE_EQ(pair.m_item1.GetFxMid(), 1.15);
  EXPECT_EQ(pair.m_item1.GetFxLast(), 1.15);
  EXPECT_EQ(pair.m_item1.GetFxSettlementDate(), 20240105);
  EXPECT_EQ(pair.m_item1.GetFxSecurity(), pair.m_item1.m_fxPairSecurity);
  const int lookups = host.fxRecordLookups;
  (void)pair.m_item1.GetFxBid(false);
  // An unchanged count shows that the second read used the record kept in the leg.
  EXPECT_EQ(host.fxRecordLookups, lookups); // cached

  // Another pair drops the cached record of the old one.
  pair.SetLegFxPair(pair.m_item1, "USD/JPY", 1);
  // USD/JPY has no record, so anything but 0 would come from the EUR/USD record.
  EXPECT_EQ(pair.m_item1.GetFxBid(false), 0);
}

TEST_F(ArbFiguresTest, TheTierSecuritiesAnswerTheirFirstQuote) {
  pair.SetLegFxPair(pair.m_item1, "EUR/USD", 0);
  FakePairSecurity &tier6 = FxQuote("EUR/USD", 6, 1.101, 1.121);
  FakePairSecurity &tier7 = FxQuote("EUR/USD", 7, 1.102, 1.122);
  tier7.settlement = 20240108;
  // Tier 6 is also the hedge's security: asked first unless skipped.
  EXPECT_EQ(pair.m_item1.GetFxBid(false), 1.101);
  // Tier 5 is unquoted, so the walk over the tiers arrives at tier 6 as well, and both ways agree.
  EXPECT_EQ(pair.m_item1.GetFxBid(true), 1.101);
  tier6.bid = 0;
  // The hedge's security and tier 6 are one object, so a bid of 0 removes both and tier 7 answers.
  EXPECT_EQ(pair.m_item1.GetFxBid(false), 1.102);
  // With tier 5 quoted the two ways part: the hedge's security gives its ask of 1.5, the walk over
  // the tiers stops at 1.120.
  FxQuote("EUR/USD", 5, 1.100, 1.120);
  tier6.ask = 1.5;
  EXPECT_EQ(pair.m_item1.GetFxAsk(false), 1.5);
  EXPECT_EQ(pair.m_item1.GetFxAsk(true), 1.120);
  EXPECT_EQ(pair.m_item1.GetFxSettlementDate(), 20240108);
  tier7.settlement = 2.5; // no whole number: no date
  EXPECT_EQ(pair.m_item1.GetFxSettlementDate(), 0);
}

TEST_F(ArbFiguresTest, ExecutedSpreadFromTheLegsAverages) {
  EXPECT_EQ(pair.FormatExecutedSpread(), "N/A");
  EXPECT_EQ(pair.FormatPairPL(), "N/A");
  // Only the first leg has traded, at 10050 / 100 = 100.5. That is no spread yet, but already a
  // profit or loss to show.
  pair.m_item1.m_executedQuantity = 100;
  pair.m_item1.m_executedMoney = 10050;
  EXPECT_EQ(pair.CalculateExecutedSpread(), 0);
  EXPECT_EQ(pair.FormatExecutedSpread(), "N/A");
  EXPECT_NE(pair.FormatPairPL(), "N/A");

  // Earlier and current executions are averaged together: (4900 + 5000) / 200 = 49.5, so the
  // spread is 51.
  pair.m_item2.m_executedQuantityTotal = 100;
  pair.m_item2.m_executedMoneyTotal = 4900;
  pair.m_item2.m_executedQuantity = 100;
  pair.m_item2.m_executedMoney = 5000;
  EXPECT_DOUBLE_EQ(pair.CalculateExecutedSpread(), 100.5 - 49.5);
  EXPECT_EQ(pair.FormatExecutedSpread(), "51");

  // An option leg's money is per contract of 100.
  pair.m_item1.m_contractSize = 100;
  // 1005000 / 100 / 100 is again 100.5, so the spread must not change with the contract size.
  pair.m_item1.m_executedMoney = 10050 * 100;
  EXPECT_DOUBLE_EQ(pair.CalculateExecutedSpread(), 51);
  // An operator outside 1..5 gives 0 here, without touching the pair's status.
  pair.m_minusDividedBy = 7;
  EXPECT_EQ(pair.CalculateExecutedSpread(), 0);
}

TEST_F(ArbFiguresTest, WorkingSpreadCountsWorkingOrdersAtTheirPrices) {
  // Start values no price would have, so the test sees that both are written even when there is no
  // spread.
  double price1 = -1;
  double price2 = -1;
  owner.legPrice1 = 101;
  owner.legPrice2 = 97;
  // Nothing executed and nothing working: no average, no spread (never 0/0).
  EXPECT_EQ(pair.CalculateWorkingSpread(price1, price2), 0);
  EXPECT_EQ(price1, 101);
  EXPECT_EQ(price2, 97);

  pair.m_item1.m_executedQuantity = 100;
  pair.m_item1.m_executedMoney = 10000;
  pair.m_item1.m_workingQuantity = 100;
  pair.m_item2.m_workingQuantity = 200;
  // The first leg averages (10000 + 100 * 101) / 200 = 100.5. The second has working shares alone,
  // so its average is their price, 97.
  EXPECT_DOUBLE_EQ(pair.CalculateWorkingSpread(price1, price2), 100.5 - 97);

  // Market legs are priced at their last trade.
  pair.m_item2.m_priceType = 1;
  // The broken last trade becomes a price of 0, which makes the second term 0 and so leaves no
  // spread. With a last of 96 the result is 4.5.
  msft.last = kNaN;
  EXPECT_EQ(pair.CalculateWorkingSpread(price1, price2), 0);
  EXPECT_EQ(price2, 0);
  msft.last = 96;
  EXPECT_DOUBLE_EQ(pair.CalculateWorkingSpread(price1, price2), 100.5 - 96);
}

} // namespace
} // namespace qel
