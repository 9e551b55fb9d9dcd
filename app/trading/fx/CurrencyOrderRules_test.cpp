/*
 * Runs the currency order rules against tables of inputs and expected results. The cases follow an
 * order's path: a side's price and route are picked from two dealer quotes or the security's own
 * quote, the price and times are cut into display texts, the typed amount becomes a quantity in
 * the pair's non-dollar currency, and the finished entry is checked. Two builders supply a usable
 * quote and a valid entry, and a case changes just what it is about, so a failure points at one
 * rule.
 */
#include "app/trading/fx/CurrencyOrderRules.h"

#include <functional>
#include <gtest/gtest.h>

namespace qel {
namespace {

// The two times are in different forms: the bid's 93015 is HHMMSS and the offer's 93015123 is
// HHMMSSmmm. The time text of a chosen side therefore shows which of the two fields was read.
DealerQuote CurrencyRulesDealer(const char *name, double bid, double offer, const char *id) {
  DealerQuote quote;
  quote.name = name;
  quote.bid = bid;
  quote.offer = offer;
  quote.valueDate = 20260105;
  quote.bidTime = 93015;
  quote.offerTime = 93015123;
  quote.quoteId = id;
  return quote;
}

TEST(CurrencyOrderRules, DealerChoicePerModeAndSide) {
  struct Case {
    CurrencyDisplayMode mode;
    CurrencySide side;
    double aBid, aOffer, bBid, bOffer;
    const char *route;
    double price;
  };
  using M = CurrencyDisplayMode;
  using S = CurrencySide;
  // A sell takes the higher bid and a buy the lower offer: in the first row 1.2346 beats 1.2345
  // and the order goes to ANATFX. The last two rows give the other dealer the better price, which
  // shows that a mode fixed to one dealer ignores it.
  const Case cases[] = {
      {M::kBest, S::kSell, 1.2346, 1.2350, 1.2345, 1.2349, "ANATFX", 1.2346},
      {M::kBest, S::kSell, 1.2345, 1.2350, 1.2345, 1.2349, "ABMOFX", 1.2345}, // ties go to B
      {M::kBest, S::kBuy, 1.2346, 1.2348, 1.2345, 1.2349, "ANATFX", 1.2348},
      {M::kBest, S::kBuy, 1.2346, 1.2349, 1.2345, 1.2349, "ABMOFX", 1.2349},
      {M::kBest, S::kBuy, 1.2346, 0, 1.2345, 1.2349, "ABMOFX", 1.2349}, // a zero offer never wins
      {M::kBest, S::kBuy, 1.2346, 1.2352, 1.2345, 0, "ANATFX", 1.2352},
      {M::kDealerA, S::kSell, 1.2, 1.3, 1.4, 1.5, "ANATFX", 1.2},
      {M::kDealerB, S::kBuy, 1.2, 1.3, 1.4, 1.5, "ABMOFX", 1.5},
  };
  const CurrencyDealers dealers;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << static_cast<int>(c.side) << " " << c.price);
    const DealerQuote a = CurrencyRulesDealer("NATIXIS", c.aBid, c.aOffer, "QA");
    const DealerQuote b = CurrencyRulesDealer("BMO", c.bBid, c.bOffer, "QB");
    const CurrencySideQuote quote = ChooseCurrencySideQuote(c.side, c.mode, &a, &b, nullptr, dealers);
    EXPECT_EQ(quote.route, c.route);
    EXPECT_DOUBLE_EQ(quote.price, c.price);
    // The route is wrapped in a std::string because comparing two char pointers would compare
    // addresses. The quote id has to come from the same dealer as the route, since both go into
    // the order.
    EXPECT_EQ(quote.quoteId, std::string(c.route) == "ANATFX" ? "QA" : "QB");
    EXPECT_EQ(quote.valueDate, 20260105);
    // A sell deals on the bid, so it shows the bid's time, which has no milliseconds and ends in
    // 0; a buy shows the offer's time, ending in 123.
    EXPECT_EQ(quote.timeText, c.side == S::kSell ? "9:30:15:0" : "9:30:15:123");
  }
}

TEST(CurrencyOrderRules, MissingDealersFallBackToTheSecurityExceptInModeA) {
  const CurrencyDealers dealers;
  const CurrencySecurityQuote security{1.1, 1.2, 20260106, "093015 NY"};
  const CurrencySideQuote best =
      ChooseCurrencySideQuote(CurrencySide::kBuy, CurrencyDisplayMode::kBest, nullptr, nullptr, &security, dealers);
  // With neither dealer quoting, the buy takes the security's offer of 1.2 and its date, goes to
  // the second dealer's route and has no quote id. Of the security's time text the part before the
  // blank is kept.
  EXPECT_EQ(best, (CurrencySideQuote{1.2, "ABMOFX", 20260106, "093015", ""}));
  const CurrencySideQuote onlyA =
      ChooseCurrencySideQuote(CurrencySide::kSell, CurrencyDisplayMode::kDealerA, nullptr, nullptr, &security, dealers);
  // This mode does not borrow the security's price: price and date stay 0 while the route is still
  // the dealer's. A zero price is what the order check refuses with "Specify a price."
  EXPECT_EQ(onlyA, (CurrencySideQuote{0, "ANATFX", 0, "", ""}));
  // Dealers and routes are settings.
  const CurrencyDealers renamed{"DEALERX", "RX", "DEALERY", "RY"};
  // The list holds just DEALERX, so the other dealer has no quote to offer and the renamed route
  // RX must come back.
  const std::vector<DealerQuote> quotes = {CurrencyRulesDealer("DEALERX", 1.3, 1.4, "X1")};
  EXPECT_EQ(ChooseCurrencySideQuote(CurrencySide::kSell, CurrencyDisplayMode::kBest, FindDealerQuote(quotes, "DEALERX"),
                                    FindDealerQuote(quotes, "DEALERY"), nullptr, renamed)
                .route,
            "RX");
}

TEST(CurrencyOrderRules, TierAndQuoteSymbol) {
  // The tier changes at 1100000; one unit less is still tier 5. With the second argument true the
  // amount is first divided by the mid, so 1100000 / 1.1 = 1000000 falls back to tier 5.
  EXPECT_EQ(CurrencyQuoteTier(1099999, false, 1.1), 5);
  EXPECT_EQ(CurrencyQuoteTier(1100000, false, 1.1), 6);
  EXPECT_EQ(CurrencyQuoteTier(1100000, true, 1.1), 5); // 1000000 EUR
  EXPECT_EQ(CurrencyQuoteTier(1100000, true, 0), 6);   // no mid: 1
  EXPECT_EQ(CurrencyQuoteSymbol("EUR/USD", 5, false), "EUR/USD_Q5");
  EXPECT_EQ(CurrencyQuoteSymbol("USD/JPY", 6, true), "USD/JPY_Q6_TT+3");
}

TEST(CurrencyOrderRules, PricePartsTimesAndDates) {
  // The price is cut by character position, four, two and one, and not at the decimal point:
  // 110.123 gives "110." with its point, then 12, then 3. A short price such as 0.9 is padded with
  // zeros to fill the places.
  EXPECT_EQ(SplitCurrencyPrice(1.2345), (CurrencyPriceParts{"1.23", "45", "0"}));
  EXPECT_EQ(SplitCurrencyPrice(110.123), (CurrencyPriceParts{"110.", "12", "3"}));
  EXPECT_EQ(SplitCurrencyPrice(0.9), (CurrencyPriceParts{"0.90", "00", "0"}));
  EXPECT_EQ(SplitCurrencyPrice(0), (CurrencyPriceParts{"0", "0", "0"}));
  EXPECT_EQ(SplitCurrencyPrice(-1), (CurrencyPriceParts{"0", "0", "0"}));
  EXPECT_EQ(FormatDealerTime(0), "");
  // 235959 is the last time of day HHMMSS can hold. 240000 would be hour 24, so it is read with
  // milliseconds: 0 hours, 2 minutes, 40 seconds and 000.
  EXPECT_EQ(FormatDealerTime(235959), "23:59:59:0");
  EXPECT_EQ(FormatDealerTime(240000), "0:2:40:0"); // HHMMSSmmm from here on
  EXPECT_EQ(FormatDealerTime(143005250), "14:30:5:250");
  EXPECT_EQ(FormatValueDateText(20260105), "1/5/2026");
  EXPECT_EQ(FormatValueDateText(0), "");
}

TEST(CurrencyOrderRules, SideQuantityCheckPriceAndExtraPerPair) {
  struct Case {
    const char *pair;
    CurrencySide button;
    bool flipped;
    double entered;
    double price;
    const char *side;
    std::optional<int32_t> quantity;
    double checkPrice;
    const char *currency;
  };
  // The order's quantity is in the pair's non-dollar currency: 1234500 dollars at 1.2345 are
  // 1000000 euros, 1000000 dollars at 110.5 are 110500000 yen, and an amount typed in that
  // currency passes unchanged. For USD/JPY the side turns over, since selling dollars is buying
  // yen, and the check price is 1 / 110.5, the dollars for one yen.
  const Case cases[] = {
      {"EUR/USD", CurrencySide::kSell, false, 1000000, 1.2345, "SL", 1000000, 1.2345, "EUR"},
      {"EUR/USD", CurrencySide::kBuy, true, 1234500, 1.2345, "BUY", 1000000, 1.2345, "USD"},
      {"USD/JPY", CurrencySide::kSell, false, 1000000, 110.5, "BUY", 110500000, 1 / 110.5, "USD"},
      {"USD/JPY", CurrencySide::kBuy, true, 5000000, 110.5, "SL", 5000000, 1 / 110.5, "JPY"},
      // The yen amount of 100 million dollars passes 32 bits.
      {"USD/JPY", CurrencySide::kSell, false, 100000000, 110.5, "BUY", std::nullopt, 1 / 110.5, "USD"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.pair) + " " + c.side);
    EXPECT_EQ(CurrencyButtonSideText(c.pair, c.button), c.side);
    EXPECT_EQ(CurrencyOrderQuantity(c.pair, c.flipped, c.entered, c.price), c.quantity);
    EXPECT_DOUBLE_EQ(CurrencyCheckPrice(c.pair, c.price), c.checkPrice);
    const std::string extra = CurrencyOrderExtra(20260105, c.entered, "ACCT1", c.pair, c.flipped, false);
    // The O- item names the currency the amount was typed in. It comes last while the final
    // argument is false, so the text after the last blank is enough; with true, Z-W follows it.
    EXPECT_EQ(extra.substr(extra.rfind(' ') + 1), std::string("O-") + c.currency);
  }
  EXPECT_EQ(CurrencyOrderExtra(20260105, 1000000, "ACCT1", "EUR/USD", false, true),
            "SD-20260105 FQ-1000000 CN-ACCT1 O-EUR Z-W");
  EXPECT_EQ(CurrencyOrderExtra(20260105, 1234.5, "ACCT1", "EUR/USD", true, false),
            "SD-20260105 FQ-1234.50 CN-ACCT1 O-USD");
}

// This entry has to pass the checks as it stands, which the first row of the table below confirms;
// otherwise a row could be refused for something other than its own change.
CurrencyOrderEntry CurrencyRulesGoodEntry() {
  CurrencyOrderEntry entry;
  entry.pair = "EUR/USD";
  entry.sideText = "SL";
  entry.quantityText = "1000000";
  entry.price = 1.2345;
  entry.account = "ACCT1";
  entry.routing = "DEFAULT";
  entry.valueDate = 20260105;
  return entry;
}

TEST(CurrencyOrderRules, ChecksRefuseInOrder) {
  struct Case {
    std::function<void(CurrencyOrderEntry &)> change;
    const char *text;
    CurrencyOrderField focus;
  };
  using F = CurrencyOrderField;
  // The row with both pair and quantity bad shows that the pair is checked first. Others sit at an
  // edge: 2147483648 is one past the 32-bit maximum, 100000000 dollars at 110.5 are 11050000000
  // yen, one dollar at 1.2345 is about 0.81 euro and counts as no quantity, and an account of 20
  // letters passes where 21 do not.
  const Case cases[] = {
      {[](CurrencyOrderEntry &) {}, "", F::kNone},
      {[](CurrencyOrderEntry &e) { e.pair.clear(), e.quantityText = "0"; }, "Specify a currency pair.", F::kPair},
      {[](CurrencyOrderEntry &e) { e.sideText.clear(); }, "Specify an instruction.", F::kNone},
      {[](CurrencyOrderEntry &e) { e.quantityText = "0"; }, "Specify a quantity.", F::kQuantity},
      {[](CurrencyOrderEntry &e) { e.quantityText = "1e6"; }, "Specify a quantity.", F::kQuantity},
      {[](CurrencyOrderEntry &e) { e.quantityText = "2147483648"; }, "Quantity exceeds maximum allowed value.",
       F::kNone},
      {[](CurrencyOrderEntry &e) { e.pair = "USD/JPY", e.quantityText = "100000000", e.price = 110.5; },
       "Quantity exceeds maximum allowed value.", F::kNone},
      {[](CurrencyOrderEntry &e) { e.price = 0; }, "Specify a price.", F::kNone},
      {[](CurrencyOrderEntry &e) { e.flipped = true, e.quantityText = "1"; }, "Specify a quantity.", F::kQuantity},
      {[](CurrencyOrderEntry &e) { e.account.clear(); }, "Specify a customer.", F::kAccount},
      {[](CurrencyOrderEntry &e) { e.account = "ABCDEFGHIJKLMNOPQRST"; }, "", F::kNone},
      {[](CurrencyOrderEntry &e) { e.account = "ABCDEFGHIJKLMNOPQRSTU"; }, "Maximum Customer length exceeded.",
       F::kAccount},
      {[](CurrencyOrderEntry &e) { e.account = "ACCT.1"; },
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       F::kAccount},
      {[](CurrencyOrderEntry &e) { e.routing = " "; }, "Missing route.", F::kRoute},
      {[](CurrencyOrderEntry &e) { e.valueDate = 0; }, "Missing settlement date.", F::kNone},
      {[](CurrencyOrderEntry &e) { e.branchInUse = true, e.branch = "  "; }, "Specify Branch.", F::kBranch},
      {[](CurrencyOrderEntry &e) { e.branchInUse = true, e.branch = "ABCDE"; }, "Maximum Branch length exceeded.",
       F::kBranch},
      {[](CurrencyOrderEntry &e) { e.branchInUse = true, e.branch = "A-1"; },
       "Invalid Branch is entered.  Branch may only contain letters and numbers.", F::kBranch},
      {[](CurrencyOrderEntry &e) { e.offFloorOptionsOnly = true; },
       "This customer account is only authorized\nto send Options orders in the off-floor account.", F::kNone},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    CurrencyOrderEntry entry = CurrencyRulesGoodEntry();
    c.change(entry);
    const std::optional<CurrencyOrderRefusal> refusal = CheckCurrencyOrder(entry);
    if (std::string(c.text).empty()) {
      EXPECT_FALSE(refusal);
      continue;
    }
    // ASSERT rather than EXPECT, because the lines below dereference the optional.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, c.text);
    EXPECT_EQ(refusal->focus, c.focus);
  }
  CurrencyOrderEntry trimmed = CurrencyRulesGoodEntry();
  trimmed.branchInUse = true;
  trimmed.branch = " AB1 ";
  // The check takes the entry by reference and writes the trimmed branch back, so code that uses
  // the entry afterwards sees AB1.
  EXPECT_FALSE(CheckCurrencyOrder(trimmed));
  EXPECT_EQ(trimmed.branch, "AB1");
}

} // namespace
} // namespace qel
