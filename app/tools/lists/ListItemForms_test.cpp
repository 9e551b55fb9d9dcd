/*
 * Pins down the side letters and symbol forms with plain texts and no station or orders. Tables
 * cover the side mappings in both directions; the symbol tests parse whole option texts, then
 * broken ones over an earlier good symbol, to show which fields a failure may change.
 */
#include "app/tools/lists/ListItemForms.h"

#include <gtest/gtest.h>

namespace qel {

namespace {

TEST(ListItemFormsTest, SideLettersBothWays) {
  struct Case {
    const char *sideText;
    bool cover;
    // BUY appears with both cover values because it is the one text whose letter depends on the
    // flag. CROSS names no list side and gives zero.
    char side;
  } const kCases[] = {
      {"BUY", false, 'B'},   {"buy minus", false, 'B'},
      {"BUY", true, 'C'},    {"BUY TO COVER", false, 'C'},
      {"SL", false, 'S'},    {"SL PLUS", false, 'S'},
      {"SSHRT", false, 'H'}, {"SSHRT EXEMPT", false, 'X'},
      {"CROSS", false, 0},   {"", false, 0},
  };
  for (const Case &c : kCases)
    EXPECT_EQ(SideFromOrderText(c.sideText, c.cover), c.side) << c.sideText;
  EXPECT_EQ(SideToOrderText('B'), "BUY");
  EXPECT_EQ(SideToOrderText('C'), "BUY TO COVER");
  EXPECT_EQ(SideToOrderText('S'), "SL");
  EXPECT_EQ(SideToOrderText('H'), "SSHRT");
  EXPECT_EQ(SideToOrderText('X'), "SSHRT EXEMPT");
  EXPECT_EQ(SideToOrderText(0), "");
}

TEST(ListItemFormsTest, WhichOrdersASideMatches) {
  // The rows for zero and kNoListSide keep the two unset sides apart: zero takes any order, blank
  // takes none.
  struct Case {
    char side;
    const char *sideText;
    bool matches;
  } const kCases[] = {
      {'B', "BUY", true},          {'C', "BUY MINUS", true},   {'B', "SSHRT", false}, {'S', "SL PLUS", true},
      {'H', "SSHRT", true},        {'X', "BUY", false},        {0, "SSHRT", true},    {0, "BUY", true},
      {kNoListSide, "BUY", false}, {kNoListSide, "SL", false},
  };
  // The side is printed as a number, since zero and blank would be invisible as characters.
  for (const Case &c : kCases)
    EXPECT_EQ(SideMatchesOrder(c.side, c.sideText), c.matches) << int(c.side) << " " << c.sideText;
}

TEST(ListItemFormsTest, SymbolForms) {
  ListSymbolForms option;
  ASSERT_TRUE(SetListSymbol(option, "IBM_CALL_JAN15_120"));
  EXPECT_TRUE(option.isOption);
  EXPECT_EQ(option.expiryDay, 0);
  EXPECT_EQ(option.expiryMonth, 1);
  EXPECT_EQ(option.expiryYear, 15);
  EXPECT_DOUBLE_EQ(option.strike, 120);
  // The text has no fifth word, so it counts as opening.
  EXPECT_EQ(option.openClose, 'O');
  EXPECT_EQ(option.putCall, 'C');
  EXPECT_EQ(option.securitySymbol, "IBM_CALL_JAN15_120");
  EXPECT_EQ(option.displaySymbol, "IBM CALL JAN15 120");
  EXPECT_EQ(option.rootSymbol, "IBM");
  EXPECT_EQ(option.multiplier, 100);

  ListSymbolForms dated;
  // The seven-character expiry carries a day, and the fractional strike must stay in the security
  // symbol exactly as written.
  ASSERT_TRUE(SetListSymbol(dated, "IBM_PUT_17JAN15_120.5_CLOSE"));
  EXPECT_EQ(dated.expiryDay, 17);
  EXPECT_EQ(dated.putCall, 'P');
  EXPECT_EQ(dated.openClose, 'C');
  EXPECT_EQ(dated.securitySymbol, "IBM_PUT_17JAN15_120.5");
  EXPECT_EQ(dated.symbol, "IBM_PUT_17JAN15_120.5_CLOSE");

  ListSymbolForms stock;
  ASSERT_TRUE(SetListSymbol(stock, "MSFT"));
  EXPECT_EQ(stock.multiplier, 1);
  EXPECT_EQ(stock.rootSymbol, "MSFT");
  EXPECT_EQ(stock.securitySymbol, "MSFT");
  EXPECT_EQ(stock.displaySymbol, "MSFT");
}

TEST(ListItemFormsTest, ABrokenOptionTextKeepsTheEarlierForms) {
  // The texts fail at different points: three tokens, only two after the empty run, a letter O
  // inside the strike, and a day that is not a number.
  for (const char *text : {"IBM_CALL_JAN15", "IBM_CALL__", "IBM_CALL_JAN15_12O", "IBM_CALL_XXJAN15_120"}) {
    ListSymbolForms forms;
    ASSERT_TRUE(SetListSymbol(forms, "MSFT"));
    EXPECT_FALSE(SetListSymbol(forms, text)) << text;
    // The symbol alone takes the broken text, while the MSFT forms beside it survive.
    EXPECT_EQ(forms.symbol, text);
    EXPECT_EQ(forms.securitySymbol, "MSFT") << text;
    EXPECT_EQ(forms.multiplier, 1);
    EXPECT_FALSE(forms.isOption);
  }
}

TEST(ListItemFormsTest, OptionKeysWithoutTheOpenOrCloseWord) {
  EXPECT_EQ(ListSymbolWithoutOpenClose("IBM_CALL_17JAN15_120_OPEN"), "IBM_CALL_17JAN15_120");
  EXPECT_EQ(ListSymbolWithoutOpenClose("IBM_CALL_17JAN15_120_CLOSE"), "IBM_CALL_17JAN15_120");
  // The word is there, but a text that is no option symbol still gives no second key.
  EXPECT_EQ(ListSymbolWithoutOpenClose("IBM_OPEN"), "");
  EXPECT_EQ(ListSymbolWithoutOpenClose("IBM_CALL_17JAN15_120"), "");
}

} // namespace

} // namespace qel
