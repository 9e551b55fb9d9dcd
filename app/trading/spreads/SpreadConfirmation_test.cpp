/*
 * Checks the summary text against exact strings, starting from one call spread that each test uses
 * as it is or alters. Spaces and line breaks count as much as the words.
 */
#include "app/trading/spreads/SpreadConfirmation.h"

#include <gtest/gtest.h>

#include "app/trading/spreads/SpreadTicketModel.h"

namespace qel {

namespace {

// A debit spread of ten with a ratio of one on both sides, so each leg's quantity equals the
// multiplier.
SpreadTicketModel CallSpread() {
  SpreadTicketModel model;
  model.buys = {{.quantity = "1", .displaySymbol = "IBM CALL 19JAN18 150", .openClose = "O"}};
  model.sells = {{.quantity = "1", .displaySymbol = "IBM CALL 19JAN18 160", .openClose = "O"}};
  model.limitPrice = "1.20";
  model.debit = true;
  model.multiplier = 10;
  model.m_strAccount = "ACCT1";
  model.m_strBranch = "ABC";
  return model;
}

TEST(SpreadConfirmationTest, ACallSpreadReadsLineByLine) {
  EXPECT_EQ(BuildConfirmationText(CallSpread(), "ISEN"), "\nTrade 10 of Spread @ 1.20 Debit:\n"
                                                         "   Buy 10 IBM CALL 19JAN18 150 Open\n"
                                                         "   Sell 10 IBM CALL 19JAN18 160 Open\n"
                                                         "   Account: ACCT1\n"
                                                         "   Branch: ABC\n"
                                                         "   Route: ISEN\n");
}

TEST(SpreadConfirmationTest, HeadingSidesAndOpenCloseWords) {
  SpreadTicketModel model = CallSpread();
  model.multiplier = 1500;
  model.debit = false;
  model.buys[0].quantity = "2";
  model.buys[0].openClose = "C";
  // Leg quantities are ratio times multiplier, 100 x 1500 = 150000, and carry no thousands
  // separator, unlike the heading. Without an open or close word the line still ends in the space
  // before it.
  model.sells = {{.quantity = "100", .displaySymbol = "IBM", .openClose = "N/A", .shortMark = "T"},
                 {.quantity = "1", .displaySymbol = "IBM PUT 19JAN18 140", .openClose = "", .shortMark = "X"},
                 {.quantity = "1", .displaySymbol = "IBM PUT 19JAN18 130", .openClose = "O"}};
  const std::string text = BuildConfirmationText(model, "XISP");
  EXPECT_EQ(text.substr(0, text.find("   Account")), "\nTrade 1,500 of Spread @ 1.20:\n"
                                                     "   Buy 3000 IBM CALL 19JAN18 150 Close\n"
                                                     "   Sell Short 150000 IBM \n"
                                                     "   Sell Short exempt 1500 IBM PUT 19JAN18 140 \n"
                                                     "   Sell 1500 IBM PUT 19JAN18 130 Open\n");
  model.credit = true;
  // The fraction is cut, not rounded, and the negative count stands in parentheses.
  model.multiplier = -1234.9;
  // 35 characters reach just far enough into "Credit" to tell it from "Debit".
  EXPECT_EQ(BuildConfirmationText(model, "XISP").substr(0, 35), "\nTrade (1,234) of Spread @ 1.20 Cre");
}

} // namespace

} // namespace qel
