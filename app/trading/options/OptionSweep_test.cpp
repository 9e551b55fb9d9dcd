// Sweeps without a window: the legs a sweep plans, their shares and order,
// the totals and texts, and the option route tests.
#include "app/trading/options/OptionSweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/foundation/RouteTables.h"

namespace qel {
namespace {

// An ending counts only at the very end of the route: "XYZMASTER" is in the class and "MASTERX" is
// not, and the blank behind "ISP " is enough to leave it. "2" against "C2" shows that part of an
// ending does not do.
TEST(OptionSweepTest, AllOrNoneRoutesByTheirEnding) {
  const struct {
    const char *route;
    bool inClass;
  } cases[] = {
      {"ISP", true},         {"ISEN", true},  {"C2", true},       {"XYZMASTER", true}, {"NITEOP", true},
      {"BRANCHAUTOM", true}, {"ISE", false},  {"", false},        {"C3", false},       {"isp", false},
      {"ISP ", false},       {"ISPX", false}, {"MASTERX", false}, {"DEFAULT", false},  {"2", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(IsAllOrNoneRoute(c.route), c.inClass) << '"' << c.route << '"';
}

// The lookup has two steps, a letter to a destination and a destination to a route, and the table
// varies one step at a time. For "A" the fixed default "AMXOPT" leads to "AMEX-R"; with either
// switch the destination is "ORS" instead and the answer moves to "CBOE-R".
TEST(OptionSweepTest, RouteForAnExchangeLetter) {
  OptionRouteChoice choice;
  choice.defaultOptionDestination = "ORS";
  choice.namedDestination = [](const std::string &exchange) {
    return exchange == "ISE" ? std::string("ISEDIRECT") : std::string();
  };
  // The order matters: "ORSX" stands before the exact "ORS", so a destination of "ORS" has to give
  // "CBOE-R", the first one that begins with it, and not the better match "CBOE-2".
  choice.routes = {{"CBOE-R", "ORSX"}, {"ISE-R", "ISEDIRECT1"}, {"AMEX-R", "AMXOPT"}, {"CBOE-2", "ORS"}};
  const struct {
    const char *letter;
    bool reversed, preferDefault;
    const char *route;
  } cases[] = {
      {"I", false, false, "ISE-R"},   // the station's named destination
      {"A", false, false, "AMEX-R"},  // the letter's fixed default
      {"C", false, false, "CBOE-R"},  // the first route whose destination begins with it
      {"A", true, false, "CBOE-R"},   // a right click takes the default destination
      {"A", false, true, "CBOE-R"},   // and so does the preference
      {"Q", false, false, "DEFAULT"}, // NASOPT has no route
      {"?", false, false, "CBOE-R"},  // an unknown letter: the default destination
  };
  for (const auto &c : cases)
    EXPECT_EQ(GetRouteForExchange(choice, c.letter, c.reversed, c.preferDefault), c.route) << c.letter;
  // An empty destination begins every entry of the table, so a plain prefix search would return
  // "CBOE-R" here. The answer has to be "DEFAULT".
  choice.defaultOptionDestination.clear();
  EXPECT_EQ(GetRouteForExchange(choice, "A", true, false), "DEFAULT");
}

// Shared input for the planning tests. The letters come from GetExchangeLetter, so the
// expectations hold whatever letters the route tables give these exchanges.
class OptionSweepPlan : public ::testing::Test {
protected:
  SweepPlanInput Input(SweepSide side, double limit) const {
    SweepPlanInput input;
    input.side = side;
    input.limit = limit;
    // The place in this list is the rank plus one: ISE 1, CBOE 2, AMEX 3 and BOX 6.
    input.destinations = {"ISE", "CBOE", "AMEX", "PSE", "PHLX", "BOX"};
    // The made-up route carries its letter, so a test can tell from the leg's route which letter
    // was resolved. The exchange-to-letter lookup stays unset, which leaves the planner on its
    // default.
    input.routeForLetter = [](const std::string &letter) { return "R" + letter; };
    return input;
  }
  static std::vector<std::string> Letters(const std::vector<SweepLeg> &legs) {
    std::vector<std::string> out;
    for (const SweepLeg &leg : legs)
      out.push_back(leg.letter);
    return out;
  }
  static std::vector<int32_t> Quantities(const std::vector<SweepLeg> &legs) {
    std::vector<int32_t> out;
    for (const SweepLeg &leg : legs)
      out.push_back(leg.quantity);
    return out;
  }
  const std::string m_ise = GetExchangeLetter("ISE");
  const std::string m_cboe = GetExchangeLetter("CBOE");
  const std::string m_amex = GetExchangeLetter("AMEX");
  const std::string m_box = GetExchangeLetter("BOX");
};

// The quotes arrive out of order so that neither rank nor price order can come about by chance.
// The limit of 1.10 is inclusive: asks at exactly 1.10 are taken.
TEST_F(OptionSweepPlan, TakeOfferTakesAsksAtTheLimitByRankThenPrice) {
  const std::vector<SweepQuote> quotes = {
      {.exchange = "BOX", .bid = 1.0, .bidSize = 5, .ask = 1.10, .askSize = 4},
      {.exchange = "NOWHERE", .bid = 1.0, .bidSize = 5, .ask = 1.10, .askSize = 6},
      {.exchange = "CBOE", .bid = 1.0, .bidSize = 5, .ask = 1.10, .askSize = 3},
      {.exchange = "AMEX", .bid = 1.0, .bidSize = 5, .ask = 1.05, .askSize = 2},
      {.exchange = "ISE", .bid = 1.0, .bidSize = 5, .ask = 1.20, .askSize = 9},  // past the limit
      {.exchange = "PHLX", .bid = 1.0, .bidSize = 5, .ask = 1.10, .askSize = 0}, // no size
  };
  std::vector<SweepLeg> legs = PlanSweepLegs(quotes, Input(SweepSide::kTakeOffer, 1.10));
  OrderSweepLegs(legs, SweepSide::kTakeOffer);
  const std::string unknown = GetExchangeLetter("NOWHERE");
  // Price decides first and rank orders equal prices. AMEX at 1.05 leads although its rank 3 is
  // behind CBOE's 2; the three legs at 1.10 then follow by rank 2, 6 and 99. An exchange outside
  // the destinations still gets a leg, at the end.
  EXPECT_EQ(Letters(legs), (std::vector<std::string>{m_amex, m_cboe, m_box, unknown}));
  EXPECT_EQ(legs[0].rank, 3);
  EXPECT_EQ(legs[3].rank, 99);
  EXPECT_EQ(legs[1].route, "R" + m_cboe);
  EXPECT_DOUBLE_EQ(legs[0].price, 1.05);

  EXPECT_TRUE(PlanSweepLegs(quotes, Input(SweepSide::kNone, 1.10)).empty());
}

// CBOE at 1.00 goes before ISE at 0.97 although ISE ranks first, so price outweighs rank on this
// side too.
TEST_F(OptionSweepPlan, HitBidTakesBidsAtOrAboveTheLimitHighestFirst) {
  const std::vector<SweepQuote> quotes = {
      {.exchange = "ISE", .bid = 0.95, .bidSize = 5, .ask = 1.1, .askSize = 1},
      {.exchange = "CBOE", .bid = 1.00, .bidSize = 3, .ask = 1.1, .askSize = 1},
      {.exchange = "AMEX", .bid = 0.90, .bidSize = 8, .ask = 1.1, .askSize = 1}, // below the limit
      {.exchange = "ISE", .bid = 0.97, .bidSize = 7, .ask = 1.1, .askSize = 1},  // ISE again: replaces
  };
  std::vector<SweepLeg> legs = PlanSweepLegs(quotes, Input(SweepSide::kHitBid, 0.95));
  OrderSweepLegs(legs, SweepSide::kHitBid);
  EXPECT_EQ(Letters(legs), (std::vector<std::string>{m_cboe, m_ise}));
  // The second ISE quote takes the place of the first in size and price: 7 contracts at 0.97, not
  // 5 + 7 = 12.
  EXPECT_EQ(legs[1].quantity, 7);
  EXPECT_EQ(legs[1].displayedSize, 7);
  EXPECT_DOUBLE_EQ(legs[1].price, 0.97);
}

// The limit of 2 lets all four asks of 1 through, so what drops BOX is its letter and not its
// price.
TEST_F(OptionSweepPlan, HighFrequencyRoutesAndShares) {
  SweepPlanInput input = Input(SweepSide::kTakeOffer, 2);
  input.highFrequency = true;
  // Four entries, as many as kHighFrequencySweepMinRoutes. PHLXOHF has no quote below and adds no
  // leg.
  input.highFrequencyRoutes = {"AMEXOHF", "CBOEOHF", "ISEHF", "PHLXOHF"};
  const std::vector<SweepQuote> quotes = {
      {.exchange = "AMEX", .ask = 1, .askSize = 2},
      {.exchange = "CBOE", .ask = 1, .askSize = 10},
      {.exchange = "ISE", .ask = 1, .askSize = 10},
      {.exchange = "BOX", .ask = 1, .askSize = 10}, // no high-frequency route for its letter
  };
  std::vector<SweepLeg> legs = PlanSweepLegs(quotes, input);
  ASSERT_EQ(Letters(legs), (std::vector<std::string>{m_amex, m_cboe, m_ise}));
  EXPECT_EQ(legs[0].route, "AMEXOHF");
  // AMEX is third in the destinations, yet a high-frequency leg keeps the rank 99.
  EXPECT_EQ(legs[0].rank, 99);
  ShareSweepLegs(legs, 10);
  // Ten over three legs comes to 3 each. AMEX shows only 2, so 2 + 3 + 3 leaves 2 over, and CBOE
  // as the first leg with room takes them: 3 + 2 = 5.
  EXPECT_EQ(Quantities(legs), (std::vector<int32_t>{2, 5, 3}));

  // In the third case 10 / 4 = 2.5 is rounded up to 3, which makes 12 in all. In the last, 12 / 3
  // = 4 gives 1 + 4 + 4, and the missing 3 go to the third leg, since the first two have no room
  // left.
  const struct {
    const char *what;
    std::vector<int32_t> sizes;
    int32_t maxContracts;
    std::vector<int32_t> shares;
  } cases[] = {
      {"room nowhere: the rest stays unplaced", {1, 1, 1}, 10, {1, 1, 1}},
      {"even shares", {10, 10}, 10, {5, 5}},
      {"rounded up past the maximum, cut when sent", {10, 10, 10, 10}, 10, {3, 3, 3, 3}},
      {"the rest to the first leg with room", {1, 4, 9}, 12, {1, 4, 7}},
  };
  for (const auto &c : cases) {
    std::vector<SweepLeg> shared;
    for (int32_t size : c.sizes)
      shared.push_back({.route = "R", .letter = "A", .quantity = size, .displayedSize = size, .price = 1, .rank = 99});
    ShareSweepLegs(shared, c.maxContracts);
    EXPECT_EQ(Quantities(shared), c.shares) << c.what;
    // The shares may add up to more than the maximum, but what is sent may not: 3, 3, 3, 3 with a
    // maximum of 10 goes out as 3, 3, 3, 1.
    int32_t sent = 0;
    for (int32_t quantity : SweepChildQuantities(shared, c.maxContracts))
      sent += quantity;
    EXPECT_LE(sent, c.maxContracts) << c.what;
  }
}

TEST(OptionSweepTest, ChildQuantitiesAndConfirmTotals) {
  const std::vector<SweepLeg> legs = {
      {.quantity = 3, .displayedSize = 3}, {.quantity = 3, .displayedSize = 3}, {.quantity = 3, .displayedSize = 3}};
  // The third leg would get nothing, so the list ends after two entries instead of holding a zero.
  EXPECT_EQ(SweepChildQuantities(legs, 5), (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(SweepChildQuantities(legs, 100), (std::vector<int32_t>{3, 3, 3}));
  EXPECT_EQ(SweepConfirmTotal(legs, 5, false), 5);
  EXPECT_EQ(SweepConfirmTotal(legs, 100, false), 9);
  // With a balance order the whole maximum of 100 is confirmed, although the legs hold just 9.
  EXPECT_EQ(SweepConfirmTotal(legs, 100, true), 100);
}

// Prices reach these functions as finished text and appear unchanged, while the status line groups
// its numbers itself, 12000 as "12,000". The warning about a worse price stands in front of the
// same question and does not replace it.
TEST(OptionSweepTest, Texts) {
  EXPECT_EQ(SweepQuestionText(SweepSide::kTakeOffer, false, "1.1", 5, "IBM_CALL_18JAN19_150", "1.1"),
            "TAKE the OFFER for 5 IBM_CALL_18JAN19_150 at 1.1 or better?");
  EXPECT_EQ(SweepQuestionText(SweepSide::kHitBid, true, "1", 7, "IBM_PUT_18JAN19_150", "0.9"),
            "You have selected a price *WORSE* than the best price of 1.  ARE YOU SURE that you want to: "
            "\r\n\r\nHIT the BID for 7 IBM_PUT_18JAN19_150 at 0.9 or better?");
  EXPECT_EQ(SweepStateNoticeText(true, false, "1.25", 100), "HB/TO State-Bal:Y,Upd:N,Px:1.25,Qty:100");
  EXPECT_EQ(SweepStatusText(100, 40, 40, 0), "Targ:100  Comm:40  Exec:40  Open:0");
  EXPECT_EQ(SweepStatusText(12000, 0, 0, 0), "Targ:12,000  Comm:0  Exec:0  Open:0");
}

// The two 23:59 rows pin the border: 23:59:29 plus 30 seconds is the last second of the day, and
// one second later is refused. Negative delays are refused although the sum would still fall
// within the day. INT64_MAX / 2 minutes would overflow when turned into seconds, so it has to be
// refused before that happens.
TEST(OptionSweepTest, GoodForTimeNeverWrapsPastMidnight) {
  const struct {
    int64_t now, minutes, seconds;
    const char *text; // null: refused
  } cases[] = {
      {10 * 3600 + 15 * 60, 1, 30, "101630"},
      {0, 0, 0, "000000"},
      {23 * 3600 + 59 * 60 + 29, 0, 30, "235959"},
      {23 * 3600 + 59 * 60 + 30, 0, 30, nullptr},
      {23 * 3600, 61, 0, nullptr},
      {10 * 3600, -1, 0, nullptr},
      {10 * 3600, 0, -5, nullptr},
      {10 * 3600, INT64_MAX / 2, 0, nullptr},
  };
  for (const auto &c : cases) {
    const auto text = SweepGoodForTimeText(c.now, c.minutes, c.seconds);
    if (c.text)
      EXPECT_EQ(text.value_or("refused"), c.text) << c.now;
    else
      EXPECT_FALSE(text) << c.now << " " << c.minutes << " " << c.seconds;
  }
}

// Blanks around the number are accepted, but text that merely begins with a number, "5x" or "1.5",
// is refused whole and not read as 5 or 1. The twenty-digit entry does not fit an integer and must
// not wrap into the range.
TEST(OptionSweepTest, MaxContractsReadsOneTo9999Only) {
  EXPECT_EQ(ReadSweepMaxContracts("1"), 1);
  EXPECT_EQ(ReadSweepMaxContracts(" 9999 "), 9999);
  for (const char *bad : {"0", "10000", "-5", "", "abc", "5x", "1.5", "99999999999999999999"})
    EXPECT_FALSE(ReadSweepMaxContracts(bad)) << bad;
}

} // namespace
} // namespace qel
