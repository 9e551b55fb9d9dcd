/*
 * Runs the route rules through tables of inputs and expected results. The shown-quantity cases
 * vary destination, symbol, prices and lot to reach each kind of outcome: raised, cut to the lot,
 * or left alone. The side cases send a code through its group to its colour, so both functions are
 * checked together.
 */
#include "app/trading/windows/StockTicketRoutes.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {

TEST(StockTicketRoutes, AdjustMaxShowForRoute) {
  struct Case {
    const char *name;
    const char *destination;
    MaxShowSecurity security;
    int32_t quantity, adjusted;
  };
  // Last 0.5 lies in the middle band, so 100 is raised to 500 while 700 stays.
  const MaxShowSecurity tsx{.symbol = "ABX-T", .ask = 0, .bid = 0, .last = 0.5, .lotSize = 100};
  // Six letters without a blank bring the price steps into play, and an ask of 0.4 meets the first
  // one.
  const MaxShowSecurity tal{.symbol = "ABCDEF", .ask = 0.4, .bid = 0.45, .last = 0, .lotSize = 100};
  // In the lot 100 case, 150 is no multiple and drops to 100, which already meets the minimum.
  // XTSE2 has no lot, so its 150 goes straight to 1000.
  const Case cases[] = {
      {"TSX, last 0.50", "TSX", tsx, 100, 500},
      {"TSE, lot 100, last 2", "TSE", {.symbol = "A-T", .ask = 0, .bid = 0, .last = 2, .lotSize = 100}, 150, 100},
      {"TSE2 below a dime", "XTSE2", {.symbol = "A-T", .ask = 0, .bid = 0, .last = 0.05, .lotSize = 0}, 150, 1000},
      {"TSX, more than the minimum", "TSX", tsx, 700, 700},
      {"TAL, six letters, ask 0.40", "TAL", tal, 100, 5000},
      {"TAL, bid decides", "TAL", {.symbol = "ABCDEF", .ask = 50, .bid = 5, .last = 0, .lotSize = 0}, 100, 500},
      {"TAL, 2000", "TAL", {.symbol = "ABCDEF", .ask = 2000, .bid = 2000, .last = 0, .lotSize = 0}, 3, 5},
      {"TAL, past every step", "TAL", {.symbol = "ABCDEF", .ask = 3000, .bid = 3000, .last = 0, .lotSize = 0}, 3, 3},
      {"TAL, no quantity", "TAL", tal, 0, 0},
      {"TAL, short symbol", "TAL", {.symbol = "ABCD", .ask = 0.4, .bid = 0.4, .last = 0, .lotSize = 0}, 100, 100},
      {"TAL, symbol with a blank",
       "TAL",
       {.symbol = "ABC DEF", .ask = 0.4, .bid = 0, .last = 0, .lotSize = 0},
       100,
       100},
      {"other destination", "NYSE", tal, 100, 100},
  };
  for (const Case &c : cases)
    EXPECT_EQ(AdjustMaxShowForRoute(c.destination, &c.security, c.quantity), c.adjusted) << c.name;
  // Without a security the quantity must come back before a price is read.
  EXPECT_EQ(AdjustMaxShowForRoute("TSX", nullptr, 100), 100);
}

TEST(StockTicketRoutes, SideGroupsAndTheirColours) {
  struct Case {
    const char *codes;
    StockTicketSideGroup group;
    plat::ColorRef colour;
  };
  const Case cases[] = {
      {"13", StockTicketSideGroup::kBuy, plat::Rgb(128, 192, 255)},
      {"2456", StockTicketSideGroup::kSell, plat::Rgb(255, 192, 203)},
      {"89HIJK", StockTicketSideGroup::kCross, plat::Rgb(170, 170, 255)},
      {"7AZ", StockTicketSideGroup::kNone, plat::Rgb(224, 224, 224)},
  };
  for (const Case &c : cases) {
    // Each character of the string is a side code of its own.
    for (const char *code = c.codes; *code; ++code) {
      EXPECT_EQ(SideGroupOf(*code), c.group) << *code;
      EXPECT_EQ(SideGroupColour(SideGroupOf(*code)), c.colour) << *code;
    }
  }
  EXPECT_EQ(SideGroupOf(0), StockTicketSideGroup::kNone);
}

} // namespace qel
