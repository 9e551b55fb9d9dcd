/*
 * Checks the dialog rules with tables of inputs and expected texts, one row per case, without any
 * window. Each loop names its row in a trace and uses EXPECT checks, so a failing row is
 * identified and the remaining rows still run. The figures are picked so that a wrong branch gives
 * a visibly different result.
 */
#include "app/tools/deskbook/BookDialogRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {

namespace {

TEST(BookDialogRules, ThePriceSpinSteps) {
  // The mid-point of 10.0 and 10.5 is 10.25, which differs from bid, ask and last, so the stepped
  // price shows which figure was used.
  const BookFillQuote cent{10.0, 10.5, 300, 400, 10.2, 0.01};
  BookFillQuote fine = cent;
  // A tick below 0.01 switches typed numbers to four decimals.
  fine.tick = 0.0001;
  struct Case {
    const char *text;
    bool buy;
    int delta;
    // Points at the local quotes above, which outlive the table.
    const BookFillQuote *quote;
    const char *stepped;
  } const cases[] = {
      {"MKT", true, 1, &cent, "10.50"},  // a buy steps to the ask
      {"MKT", false, 1, &cent, "10.25"}, // a sell to the mid-point
      {"10.25 STP CLO", true, -1, &cent, "10.26 STP CLO"},
      {"10.25 STP CLO", true, -1, &fine, "10.2501 STP CLO"},
      {"10.25", true, 1, &cent, "10.24"},
      {"BID", true, -1, &fine, "10.00"},          // a quote word: two decimals whatever the tick
      {"BID ASK LAST", true, -1, &cent, "10.20"}, // the later word wins
      {"MID BID", true, -1, &cent, "10.25"},
      {"0.00", true, 1, &cent, "0.00"}, // never below 0
      {"MKT CLO", true, 1, &cent, "10.50 CLO"},
      {"9 OB WOW", true, -1, &cent, "9.01 OB WOW"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BookFillPriceStep(c.text, c.buy, c.delta, *c.quote), c.stepped);
  }
  // The quote line has its own price format: the whole price 10.0 shows as "10", while 10.5 keeps
  // two decimals.
  EXPECT_EQ(BookFillQuoteLine(cent), "10-10.50  300x400");
}

TEST(BookDialogRules, TheBustChoiceMustMatchALiveFill) {
  // E.0 fits a request for 100 at 12.5 exactly but is flagged false, so getting E.1 for it proves
  // that the flag counts and that a larger fill will do.
  const std::vector<BookActionExecution> fills = {
      {"E.0", 12.5, 100, false}, {"E.1", 12.5, 1000, true}, {"E.2", 12.25, 200, true}};
  struct Case {
    const char *quantity, *price;
    const char *id;
    // The quantity expected back, which is 0 for each refusal.
    int32_t read;
    const char *refusal;
    int focus;
  } const cases[] = {
      {"1,000", "12.5000", "E.1", 1000, "", -1},
      {"200", "12.2500", "E.2", 200, "", -1},
      {"100", "12.5000", "E.1", 100, "", -1}, // the busted one is passed over for a larger live one
      {"100", "0.0000", "", 0, "Missing Price.", 0},
      {"100", "abc", "", 0, "Missing Price.", 0},
      {"(100)", "12.5", "", 0, "Missing Quantity.", 1},
      {"0", "12.5", "", 0, "Missing Quantity.", 1},
      {"99999999999", "12.5", "", 0, "Missing Quantity.", 1},
      {"1,201", "12.5", "", 0, "You have entered too many shares to bust.", 1},
      {"300", "12.25", "", 0, "You have no trade which matches 300 shares at a price of 12.25", -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.quantity) + " at " + c.price);
    // The total of 1200 is the sum of the two live fills, 1000 and 200, so 1,201 is the smallest
    // quantity refused as too many. 300 at 12.25 passes that test but exceeds the 200 of the only
    // fill at that price. 99999999999 does not fit in 32 bits, so it fails as unreadable before
    // the total is looked at.
    const BookBustChoice choice = CheckBookBustChoice(fills, 1200, c.quantity, c.price);
    EXPECT_EQ(choice.executionId, c.id);
    EXPECT_EQ(choice.quantity, c.read);
    EXPECT_EQ(choice.refusal, c.refusal);
    EXPECT_EQ(choice.focus, c.focus);
  }
}

TEST(BookDialogRules, RelatedOrderStatus) {
  struct Case {
    const char *what;
    // Rows name only the fields that matter and leave the others at their defaults; the names must
    // follow the order of declaration in the struct.
    RelatedOrderFacts facts;
    const char *text;
  } const cases[] = {
      {"rejected", {.rejected = true, .executed = 100}, "Rejected"},
      {"filled", {.executed = 100, .open = 0, .total = 100}, "Filled"},
      {"partial", {.executed = 50, .open = 50, .total = 100}, "Partially Filled"},
      {"partial, cancel asked", {.executed = 50, .open = 50, .pendingCancel = 50}, "Partially Filled & Pending Cancel"},
      {"partial, change asked",
       {.executed = 50, .open = 50, .pendingCancel = 50, .hasReplacing = true},
       "Partially Filled & Pending Change"},
      {"cancelled", {.cancelled = 100, .total = 100}, "Canceled"},
      {"open", {.open = 100, .total = 100, .acknowledgedOpen = true}, "Open"},
      {"not yet acknowledged", {.open = 100, .total = 100}, "Pending"},
      {"nothing open", {.total = 100}, "Unknown"},
      {"cancel asked", {.open = 100, .pendingCancel = 100, .total = 100}, "Pending Cancel"},
      {"price change asked",
       {.open = 100,
        .pendingCancel = 100,
        .total = 100,
        .hasReplacing = true,
        .priceText = "10",
        .replacingPriceText = "10.5"},
       "Pending Change Price  from 10 to 10.5"},
      {"quantity change asked",
       {.open = 100,
        .pendingCancel = 100,
        .total = 100,
        .hasReplacing = true,
        .priceText = "10",
        .replacingPriceText = "10"},
       "Pending Change Quantity"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The first row also has executed shares, which shows that a rejection is tested before fills.
    EXPECT_EQ(RelatedOrderStatusText(&c.facts), c.text);
  }
  EXPECT_EQ(RelatedOrderStatusText(nullptr), "");
}

} // namespace

} // namespace qel
