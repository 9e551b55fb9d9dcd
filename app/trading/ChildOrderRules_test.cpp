/*
 * Pins down the rules of the single and multi child tickets by calling them with plain values and
 * comparing whole results, message texts included. The rules are free functions and small value
 * classes, so most tests need no setup; only the Send checks talk to something outside, and a
 * scripted station stands in for it. The tables start from an entry or plan that would pass and
 * change just what the case is about, so a failing row points at one rule. Expected texts are
 * spelled out to the last comma and line break, so a change of wording in the rules has to be made
 * here too.
 */
#include "app/trading/ChildOrderRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qel {
namespace {

// Scripted station for the Send checks. It echoes the price it is given, answers the word "ERR"
// with an empty string to stand for a price error, and records each question so that a test can
// see the exact words sent. Clearing the destination plays the case where no route was chosen.
class ChildOrderRulesStation final : public ChildOrderChecksStation {
public:
  std::string LivePrice(const std::string &price) override {
    asked.push_back(price);
    return price == "ERR" ? "" : price;
  }
  std::string ResolveChildDestination() override { return destination; }
  std::string destination = "NYSE";
  std::vector<std::string> asked;
};

// 300 shares of a parent with a balance of 700, at 25.10, child mode.
ChildOrderEntry ChildOrderRulesEntry() { return {.quantity = "300", .balance = 700, .price = "25.10"}; }

// The balance is 1000 - 200 - 100 = 700, and 100 - 200 stops at 0 instead of going negative. The
// bar after the last caption adds no fourth, empty button.
TEST(ChildOrderRules, BalanceAndCustomQuantities) {
  EXPECT_EQ(ChildOrderBalance(1000, 200, 100), 700);
  EXPECT_EQ(ChildOrderBalance(100, 200, 0), 0);
  EXPECT_EQ(ChildQuantityCaptions("500|1000|2500|"), (std::vector<std::string>{"500", "1000", "2500"}));
  EXPECT_EQ(ChildQuantityCaptions("5|6|7|8|  "), (std::vector<std::string>{"5", "6", "7"}));
  EXPECT_EQ(ChildQuantityCaptions(std::string(40, '9')).front().size(), 31u);
  EXPECT_EQ(ChildButtonQuantity("2500", 700), 700);
  EXPECT_EQ(ChildButtonQuantity("500", 700), 500);
  EXPECT_EQ(ChildButtonQuantity("2,500", 7000), 2500);
  EXPECT_EQ(ChildButtonQuantity("lots", 700), std::nullopt);
  // A number too large for 32 bits is refused like a word; it is not lowered to the balance the
  // way 2500 is.
  EXPECT_EQ(ChildButtonQuantity("99999999999", 700), std::nullopt);
}

// "OPTMASTER" shows that the master word is matched inside a name and not just as the whole name.
// "DEFAULT" depends on the second argument: it stays when the default leads to an ordinary route
// and goes when it leads to a master one.
TEST(ChildOrderRules, RoutesLeaveOutPingAndMasterOnes) {
  const std::vector<std::string> routes = {"DEFAULT", "NYSE", "Ping-ARCA", "OPTMASTER", "MASTER"};
  EXPECT_EQ(ChildRouteNames(routes, "NYSE"), (std::vector<std::string>{"DEFAULT", "NYSE"}));
  EXPECT_EQ(ChildRouteNames(routes, "XMASTER"), std::vector<std::string>{"NYSE"});
}

TEST(ChildOrderRules, SendChecksInTheirOrder) {
  using namespace child_order_text;
  using F = ChildOrderFocus;
  // One row of the table: the change is applied to a fresh passing entry and station, and the
  // refusal is compared as a whole, so text, focus and the kind of box must all match.
  struct Case {
    const char *name;
    std::function<void(ChildOrderEntry &, ChildOrderRulesStation &)> change;
    std::optional<ChildOrderRefusal> refusal;
  };
  // The rows follow the order in which the checks run, from quantity through price, booth and
  // route to the street brokers. A row has to leave the earlier checks satisfied, or an earlier
  // refusal would answer in its place.
  const std::vector<Case> cases = {
      {"ready", [](ChildOrderEntry &, ChildOrderRulesStation &) {}, std::nullopt},
      {"zero", [](ChildOrderEntry &e, ChildOrderRulesStation &) { e.quantity = "0"; },
       ChildOrderRefusal{kInvalidQuantity, F::kQuantity}},
      {"not a number", [](ChildOrderEntry &e, ChildOrderRulesStation &) { e.quantity = "3OO"; },
       ChildOrderRefusal{kInvalidQuantity, F::kQuantity}},
      {"701 of 700", [](ChildOrderEntry &e, ChildOrderRulesStation &) { e.quantity = "701"; },
       ChildOrderRefusal{kOverBalance, F::kQuantity}},
      {"no price", [](ChildOrderEntry &e, ChildOrderRulesStation &) { e.price = "  "; },
       ChildOrderRefusal{kMissingPrice, F::kPrice}},
      {"OB with MKT",
       [](ChildOrderEntry &e, ChildOrderRulesStation &) {
         e.price = "MKT";
         e.orBetter = true;
       },
       ChildOrderRefusal{kObWithMarket, F::kPrice}},
      {"price error", [](ChildOrderEntry &e, ChildOrderRulesStation &) { e.price = "ERR"; },
       ChildOrderRefusal{kPriceError, F::kPrice}},
      {"booth odd lot",
       [](ChildOrderEntry &e, ChildOrderRulesStation &) {
         // 50 is within the balance of 700, so the quantity checks let it through and the booth's
         // own odd lot rule is the one that answers.
         e.quantity = "50";
         e.booth = true;
       },
       ChildOrderRefusal{kBoothOddLot, F::kBooth}},
      {"booth and no route away",
       [](ChildOrderEntry &e, ChildOrderRulesStation &) {
         // The quantity stays at 300, a round lot, so the odd lot refusal does not hide this one.
         e.booth = true;
         e.noRouteAway = true;
       },
       ChildOrderRefusal{kBoothOrNoRouteAway, F::kBooth}},
      {"no route", [](ChildOrderEntry &, ChildOrderRulesStation &s) { s.destination = ""; },
       ChildOrderRefusal{kNoRoute, F::kRoute}},
      {"street, three-letter contra",
       [](ChildOrderEntry &e, ChildOrderRulesStation &) {
         // The clearing broker is filled in, so the length of the contra broker is the only thing
         // left to refuse. The third value of the expected refusal asks for the system-modal error
         // box.
         e.street = true;
         e.contraBroker = "RUZ";
         e.clearingBroker = "DOV";
       },
       ChildOrderRefusal{kContraBroker, F::kContra, true}},
      {"street, no clearing",
       [](ChildOrderEntry &e, ChildOrderRulesStation &) {
         e.street = true;
         // The blanks around the contra broker do not count towards its four characters: it
         // passes, and the empty clearing broker is refused next.
         e.contraBroker = " RUZA ";
       },
       ChildOrderRefusal{kClearingBroker, F::kClearing, true}},
  };
  for (const Case &c : cases) {
    ChildOrderEntry entry = ChildOrderRulesEntry();
    ChildOrderRulesStation station;
    c.change(entry, station);
    ChildOrderChecked checked;
    EXPECT_EQ(CheckChildOrder(entry, station, checked), c.refusal) << c.name;
  }
}

TEST(ChildOrderRules, PriceWordsAndDestinationOfAPassingChild) {
  ChildOrderRulesStation station;
  ChildOrderEntry entry = ChildOrderRulesEntry();
  entry.orBetter = true;
  entry.onClose = true;
  ChildOrderChecked checked;
  ASSERT_EQ(CheckChildOrder(entry, station, checked), std::nullopt);
  // The station sees the price with its words already joined on, "OB" before "CLO", and is asked
  // exactly once per check.
  EXPECT_EQ(station.asked, std::vector<std::string>{"25.10 OB CLO"});
  EXPECT_EQ(checked.quantity, 300);
  EXPECT_EQ(checked.destination, "NYSE");

  // The same station is used again and still answers its own destination, yet a street child comes
  // out with "MAN": the street decides the destination by itself.
  entry = ChildOrderRulesEntry();
  entry.street = true;
  entry.contraBroker = "RUZA";
  entry.clearingBroker = "DOV";
  ASSERT_EQ(CheckChildOrder(entry, station, checked), std::nullopt);
  EXPECT_EQ(checked.destination, "MAN");
}

TEST(ChildOrderRules, MaxShowInstructionQuestionAndSellerDays) {
  // A max show has to be below the quantity to mean anything: 500 is dropped for a child of 300
  // and kept for one of 501. The later rows use 501 too, so the price or the unreadable text is
  // what empties them.
  EXPECT_EQ(ChildMaxShow("500", "25.10", 300), "");
  EXPECT_EQ(ChildMaxShow("500", "25.10", 501), "500");
  EXPECT_EQ(ChildMaxShow("500", "MKT CLO", 501), "");
  EXPECT_EQ(ChildMaxShow("5x", "25.10", 501), "");
  EXPECT_EQ(ChildInstructionText("Durante dia", "fast"), "NT-Durante_dia/fast");
  // The slash belongs to the typed part. It appears even without a combo entry, and is left out
  // when nothing was typed.
  EXPECT_EQ(ChildInstructionText("", "fast go"), "NT-/fast_go");
  EXPECT_EQ(ChildInstructionText("Inmediato", ""), "NT-Inmediato");
  EXPECT_EQ(ChildInstructionText("", ""), "");
  EXPECT_EQ(ChildConfirmText("BUY", "300", "IBM", "25.10", false), "BUY 300 IBM @ 25.10\n\nContinue?");
  // Outside the parent's price the warning takes the place of the usual "Continue?"; it is not
  // added to it.
  EXPECT_EQ(ChildConfirmText("SL", "300", "IBM", "26", true),
            std::string("SL 300 IBM @ 26\n\n") + child_order_text::kOutsideParent);
  EXPECT_EQ(ReadChildSellerDays("5"), 5);
  EXPECT_EQ(ReadChildSellerDays(""), std::nullopt);
  EXPECT_EQ(ReadChildSellerDays("0"), std::nullopt);
  EXPECT_EQ(ReadChildSellerDays("1000"), std::nullopt);
}

TEST(ChildOrderRules, MultiPlanningPerRoundingModeWithMinimumAndMaximum) {
  using R = ChildRounding;
  struct Case {
    const char *name;
    ChildQuantityPlan plan;
    int32_t balance;
    int32_t quantity;
  };
  // Percent first, then lot, then limits. 50% of 1250 is 625, which gives 600 to the nearest 100
  // or downwards and 700 upwards; 60% is 750, and the half goes up to 800. 100% in lots of 1000
  // rounds up to 2000 and is cut back to the 1250 there are. With a lot of 250, 50% of 1300 is
  // 650, or 2.6 lots, so 750. A result below the minimum skips the parent with 0, while one above
  // the maximum is lowered to it.
  const std::vector<Case> cases = {
      {"50% lot 100 standard", {.percent = 50, .lot = 100}, 1250, 600},
      {"50% lot 100 up", {.percent = 50, .rounding = R::kUp, .lot = 100}, 1250, 700},
      {"50% lot 100 down", {.percent = 50, .rounding = R::kDown, .lot = 100}, 1250, 600},
      {"standard rounds half up", {.percent = 60, .lot = 100}, 1250, 800},
      {"100% lot 1000 up, lowered to the balance", {.percent = 100, .rounding = R::kUp, .lot = 1000}, 1250, 1250},
      {"one share standard", {.percent = 33, .lot = 1}, 1000, 330},
      {"one share up", {.percent = 33.33, .rounding = R::kUp, .lot = 1}, 100, 34},
      {"one share down", {.percent = 33.33, .rounding = R::kDown, .lot = 1}, 100, 33},
      {"custom lot 250", {.percent = 50, .lot = 250}, 1300, 750},
      {"below the minimum", {.percent = 30, .lot = 100, .minimum = 500}, 1000, 0},
      {"above the maximum", {.percent = 60, .lot = 100, .maximum = 400}, 1000, 400},
      {"shares over the balance", {.percentMode = false, .shares = 1000}, 300, 300},
      {"nothing left", {.percentMode = false, .shares = 1000}, 0, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(PlanChildQuantity(c.plan, c.balance), c.quantity) << c.name;
}

TEST(ChildOrderRules, MultiQuotePricesPromptsAndAdjustments) {
  const ChildQuote quote{.bid = 1.10, .ask = 1.20, .last = 1.15, .mid = 1.15};
  // 'K' reads the opposite side of the quote, so a sell gets the bid and a buy the ask; 'S' reads
  // the parent's own side.
  EXPECT_EQ(ChildQuotePrice('K', false, quote), 1.10);
  EXPECT_EQ(ChildQuotePrice('K', true, quote), 1.20);
  EXPECT_EQ(ChildQuotePrice('S', true, quote), 1.10);
  // A midpoint is on hand here, but with no bid it is not used and the answer is 0, which callers
  // read as a missing price.
  EXPECT_EQ(ChildQuotePrice('I', true, {.bid = 0, .ask = 1.20, .mid = 0.60}), 0);
  EXPECT_EQ(ChildMissingPricePrompt('K', false, "IBM"), "Bid for IBM");
  EXPECT_EQ(ChildMissingPricePrompt('S', false, "IBM"), "Ask for IBM");
  EXPECT_EQ(ChildMissingPricePrompt('I', true, "IBM"), "Midpoint for IBM");
  // "More" by 5 cents for a sell lowers the price; "Less" by 10% for a buy too.
  EXPECT_DOUBLE_EQ(AdjustChildPrice(25.00, 1, false, 5, 0), 24.95);
  EXPECT_DOUBLE_EQ(AdjustChildPrice(20.00, -1, true, 0, 10), 18.00);
  // Direction 0 leaves the price alone even though cents are given.
  EXPECT_DOUBLE_EQ(AdjustChildPrice(20.00, 0, true, 5, 0), 20.00);
}

TEST(ChildOrderRules, MultiListsAndMessages) {
  ChildNameList names = ChildNameList::Names();
  for (int i = 1; i <= 11; ++i)
    names.Add("M" + std::to_string(i));
  // Text and count part ways after the limit: the text stops at nine names and gets its dots once,
  // while the count goes on to 11 and the hidden "M11" is still found.
  EXPECT_EQ(names.Text(), "M1,M2,M3,M4,M5,M6,M7,M8,M9,...");
  EXPECT_EQ(names.Count(), 11);
  EXPECT_TRUE(names.Contains("M11"));
  ChildNameList symbols = ChildNameList::Symbols();
  for (int i = 1; i <= 20; ++i)
    symbols.Add("S" + std::to_string(i));
  EXPECT_TRUE(symbols.Text().starts_with("S1, S2, "));
  EXPECT_TRUE(symbols.Text().ends_with("S19,...")) << symbols.Text();
  EXPECT_EQ(ChildMissingPricesText(2, "IBM, XYZ"), "There are 2 symbols for which I don't have prices...(IBM, XYZ)");
  EXPECT_EQ(ChildBoothNotEligibleText(1, "M2,"),
            "Booth routing is selected, and there are 1 orders that are not eligible for Booth routing\r\n(M2,)\r\n\r\n"
            "Please select only booth-eligible orders, or deselect booth routing to continue.\r\nNo orders were sent.");
  // The line has a fixed order, buys before sells, whatever the order of the input. Letters are
  // looked up across the whole text, so "SSHRT" gives SELL for its S and SELL SHORT for its H.
  EXPECT_EQ(ChildSidesLine("SL BUY"), "BUY,SELL");
  EXPECT_EQ(ChildSidesLine("SSHRT"), "SELL,SELL SHORT");
  EXPECT_EQ(ChildSidesLine(""), "");
}

TEST(ChildOrderRules, MultiEligibilityRefusalsInTheirOrder) {
  struct Parent {
    const char *name;
    int32_t quantity;
    bool floor;
    bool exchange;
  };
  struct Case {
    const char *name;
    bool booth;
    bool noRouteAway;
    std::vector<Parent> parents;
    std::optional<std::string> refusal;
  };
  // An odd lot on a floor route does not stop a booth send as long as another parent qualifies; a
  // parent off the floor does, and is named. When no parent qualifies, the general text comes
  // instead of the list, which is why the same "M2" gives two different refusals.
  const std::vector<Case> cases = {
      {"odd lot on the floor and a round lot on another floor",
       true,
       false,
       {{"M1", 50, true, true}, {"M2", 200, true, true}},
       std::nullopt},
      {"one on an electronic route",
       true,
       false,
       {{"M1", 200, true, true}, {"M2", 200, false, false}},
       ChildBoothNotEligibleText(1, "M2,")},
      {"only the electronic one", true, false, {{"M2", 200, false, false}}, std::string(kChildNoBoothEligible)},
      {"no exchange route", false, true, {{"M1", 200, false, false}}, std::string(kChildNoRouteAwayEligible)},
      {"an exchange route", false, true, {{"M1", 200, false, true}}, std::nullopt},
  };
  for (const Case &c : cases) {
    // The lists build up inside the object, so each case needs its own.
    ChildEligibility eligibility(c.booth, c.noRouteAway);
    for (const Parent &p : c.parents)
      eligibility.Add(p.name, p.quantity, p.floor, p.exchange);
    EXPECT_EQ(eligibility.Refusal(), c.refusal) << c.name;
  }
}

TEST(ChildOrderRules, MultiConfirmationText) {
  // The maximum is left at 0 and so has no line. The list of names keeps its last comma, whereas
  // the booth list loses it: "M1," is shown as "M1".
  ChildConfirmParts parts{.sides = "BUYSL",
                          .percent = "50",
                          .minimum = 100,
                          .rounding = "Standard",
                          .lot = "100 Shares",
                          .names = "M1,M2,",
                          .kind = "LAST",
                          .orBetter = true,
                          .direction = 1,
                          .cents = 5,
                          .booth = true,
                          .boothNames = "M1,"};
  EXPECT_EQ(ChildMultiConfirmText(parts), "BUY,SELL\n\n50% of Remainder of Each\nMINIMUM 100 Shares\n"
                                          "(Standard Rounding To Nearest 100 Shares)\nfrom\nM1,M2,\n\n@\nLAST OR BETTER"
                                          " More aggressive by 5 Cents\n\nThe following order(s) will be sent to the "
                                          "booth:\nM1\n\nDo you wish to continue?");
  // Assigning a whole new value puts the fields not named here back to their defaults, so nothing
  // of the booth or the price adjustment carries over. In shares mode the rounding line is gone.
  parts = {.sides = "SL", .percentMode = false, .shares = "1000", .names = "M1,", .kind = "MKT"};
  EXPECT_EQ(ChildMultiConfirmText(parts), "SELL\n\n1000 Shares Each\nfrom\nM1,\n\n@\nMKT\n\nDo you wish to continue?");
  // A custom lot arrives as a bare number and the text adds "Shares" itself; the fixed lots
  // already carry the word.
  parts = {.sides = "BUY", .percent = "100", .rounding = "Up", .lot = "250", .customLot = true, .kind = "MKT"};
  EXPECT_NE(ChildMultiConfirmText(parts).find("(Up Rounding To Nearest 250 Shares)\n"), std::string::npos);
}

} // namespace
} // namespace qel
