/*
 * Exercises the option ladder's logic through plain function calls on values, with no window or
 * station behind them. The row tests hand quotes and own orders to BuildLadderRows and compare the
 * bid and offer lists it leaves in two vectors. Those vectors are input as well as output: the
 * rows left by one call decide how ties are ordered in the next. The remaining tests cover
 * position status, the strike and expiration index, hot key layout, window keys and saved window
 * settings, and need no order among themselves.
 */
#include "app/trading/OptionLadder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

// Six distinct small values, so an expected colour shows its level at once: level 0 is 10 and
// level 5 is 15.
const LadderLevelColours kOptionLadderTestColours = {10, 11, 12, 13, 14, 15};

OptionLadderRow OptionLadderTestRow(const char *name, double price, int size, uint32_t level) {
  return {.m_strName = name, .m_dPrice = price, .m_nSize = size, .m_crLevel = level};
}

// Bids run from the highest price down and offers from the lowest up; at one price the larger size
// comes first, so ISE with 20 precedes CBOE with 10. The colour moves on with the price and not
// with the row: both 1.25 bids take 10 and the 1.20 bid takes 11.
TEST(OptionLadder, RowsMergeByNameSortStablyAndColourEachPriceLevel) {
  std::vector<OptionLadderRow> bids;
  std::vector<OptionLadderRow> offers;
  BuildLadderRows(bids, offers,
                  {{"CBOE", 1.25, 10, 1.30, 5},
                   {"ISE", 1.25, 20, 1.35, 5},
                   {"AMEX", 1.20, 5, 1.35, 5},
                   // Bid 0 with size 0 has no bid row; offer 0 with a size keeps one.
                   {"PHLX", 0, 0, 0, 7}},
                  {}, kOptionLadderTestColours);
  EXPECT_EQ(bids, (std::vector<OptionLadderRow>{OptionLadderTestRow("ISE", 1.25, 20, 10),
                                                OptionLadderTestRow("CBOE", 1.25, 10, 10),
                                                OptionLadderTestRow("AMEX", 1.20, 5, 11)}));
  // The zero offer sorts first but uses up no colour level: PHLX takes 10, CBOE at 1.30 takes 10
  // as well, and 1.35 moves on to 11. ISE and AMEX tie in price and size and stay in the order
  // they were given.
  EXPECT_EQ(offers, (std::vector<OptionLadderRow>{
                        OptionLadderTestRow("PHLX", 0, 7, 10), OptionLadderTestRow("CBOE", 1.30, 5, 10),
                        OptionLadderTestRow("ISE", 1.35, 5, 11), OptionLadderTestRow("AMEX", 1.35, 5, 11)}));

  // The next quote: rows equal in price and size keep their order; a centre
  // that no longer quotes goes.
  BuildLadderRows(bids, offers, {{"AMEX", 1.35, 5, 1.40, 5}, {"ISE", 1.35, 5, 1.40, 5}}, {}, kOptionLadderTestColours);
  // The new quotes list AMEX first, yet ISE leads because it stood above AMEX in the bids of the
  // first call. Clearing the vectors between calls would lose that order.
  EXPECT_EQ(bids, (std::vector<OptionLadderRow>{OptionLadderTestRow("ISE", 1.35, 5, 10),
                                                OptionLadderTestRow("AMEX", 1.35, 5, 10)}));
}

TEST(OptionLadder, ASeventhPriceLevelTakesTheFirstColourAgain) {
  std::vector<LadderQuote> centres;
  // Seven different prices from 2.0 down to 1.4 meet six colours, so the row at index 5 takes the
  // last one and the row at index 6 starts over at 10.
  for (int i = 0; i < 7; ++i)
    centres.push_back({.name = "X" + std::to_string(i), .bid = 2.0 - i * 0.1, .bidSize = 1});
  std::vector<OptionLadderRow> bids;
  std::vector<OptionLadderRow> offers;
  BuildLadderRows(bids, offers, centres, {}, kOptionLadderTestColours);
  // ASSERT ends the test on a wrong count, which keeps the indexing below inside the vector.
  ASSERT_EQ(bids.size(), 7u);
  EXPECT_EQ(bids[5].m_crLevel, 15u);
  EXPECT_EQ(bids[6].m_crLevel, 10u);
}

TEST(OptionLadder, OnlyTheAccountsWorkingOptionOrdersAreListedAndMarketOrdersLead) {
  const LadderOwnOrder buy{.name = "ABC-1", .instrument = 'C', .buy = true, .priceText = "1.10", .leaves = 3};
  struct Case {
    const char *name;
    LadderOwnOrder order;
    bool shown;
  };
  // Changes a copy of the order that is shown, so each hidden case differs from it in a single
  // field and a failure points at one rule.
  auto with = [&buy](auto change) {
    LadderOwnOrder order = buy;
    change(order);
    return order;
  };
  const std::vector<Case> cases = {
      {"plain", buy, true},
      {"stock", with([](LadderOwnOrder &o) { o.instrument = 'S'; }), false},
      {"done", with([](LadderOwnOrder &o) { o.leaves = 0; }), false},
      {"child", with([](LadderOwnOrder &o) { o.hasMaster = true; }), false},
      {"stop", with([](LadderOwnOrder &o) { o.priceText = "1.10 STP 1.05"; }), false},
      {"market on close", with([](LadderOwnOrder &o) { o.priceText = "MKT CLO"; }), false},
      {"street", with([](LadderOwnOrder &o) { o.route = "XMAN"; }), false},
      {"booth", with([](LadderOwnOrder &o) { o.boothId = "B1"; }), false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsLadderOrderShown(c.order), c.shown) << c.name;

  std::vector<OptionLadderRow> bids;
  std::vector<OptionLadderRow> offers;
  // ABC-4 has a master and is filtered out, which leaves ABC-2, CBOE and ABC-1 as bids and ABC-3
  // and CBOE as offers. The call and the put order appear in the same ladder.
  BuildLadderRows(bids, offers, {{"CBOE", 1.25, 10, 1.30, 5}},
                  {buy,
                   with([](LadderOwnOrder &o) { o.name = "ABC-2", o.priceText = "MKT"; }),
                   {.name = "ABC-3", .instrument = 'P', .buy = false, .priceText = "MKT", .leaves = 2},
                   with([](LadderOwnOrder &o) { o.name = "ABC-4", o.hasMaster = true; })},
                  kOptionLadderTestColours);
  ASSERT_EQ(bids.size(), 3u);
  EXPECT_EQ(bids[0].m_strName, "ABC-2");
  // A market order carries an extreme price in place of a real one, so it leads under the normal
  // sort: hugely positive among the descending bids, hugely negative among the ascending offers.
  EXPECT_EQ(bids[0].m_dPrice, 999999999);
  EXPECT_TRUE(bids[0].IsOwnOrder());
  EXPECT_EQ(bids[2].m_strName, "ABC-1");
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(offers[0].m_strName, "ABC-3");
  EXPECT_EQ(offers[0].m_dPrice, -999999999);
}

TEST(OptionLadder, PositionStatusTextAndColours) {
  // The sign chooses the word and the colours, and the number is shown without it, so -3 reads
  // "Short 3". A flat position sets the buttonFace flag and names no colours.
  EXPECT_EQ(LadderPositionStatus(5), (LadderStatus{.text = "Long 5", .textColour = 0xFFFFFF, .backColour = 0xFF0000}));
  EXPECT_EQ(LadderPositionStatus(-3),
            (LadderStatus{.text = "Short 3", .textColour = 0xFFFFFF, .backColour = 0x0000FF}));
  EXPECT_EQ(LadderPositionStatus(0), (LadderStatus{.text = "Flat", .buttonFace = true}));
}

// Sorting as text would put "100" before "95" and 16FEB18 before 19JAN18, so these symbols tell
// value and date order apart from text order.
TEST(OptionLadder, SeriesIndexListsStrikesByValueAndExpirationsByDate) {
  LadderSeriesIndex index;
  for (const char *symbol : {"ABC_CALL_19JAN18_100", "ABC_CALL_19JAN18_95", "ABC_PUT_19JAN18_97.5",
                             "ABC_CALL_16FEB18_100", "ABC_CALL_15DEC17_100"})
    EXPECT_TRUE(index.Add(symbol)) << symbol;
  // Each symbol breaks one part: no expiration and strike, no strike, a one-digit year, an unknown
  // month, a word other than CALL or PUT, a strike too large for a double, and an empty
  // underlying.
  for (const char *symbol : {"ABC", "ABC_CALL_19JAN18", "ABC_CALL_19JAN1_100", "ABC_CALL_19XYZ18_100",
                             "ABC_STRADDLE_19JAN18_100", "ABC_CALL_19JAN18_1e999", "_CALL_19JAN18_100"})
    EXPECT_FALSE(index.Add(symbol)) << symbol;
  // 97.5 comes from a put and the others from calls: the two kinds share one strike list.
  EXPECT_EQ(index.StrikesOf("ABC", "19JAN18"), (std::vector<std::string>{"95", "97.5", "100"}));
  EXPECT_EQ(index.ExpirationsOf("ABC", "100"), (std::vector<std::string>{"15DEC17", "19JAN18", "16FEB18"}));
  EXPECT_EQ(index.AllStrikes("ABC"), (std::vector<std::string>{"95", "97.5", "100"}));
  EXPECT_EQ(index.AllExpirations("ABC").front(), "15DEC17");
  EXPECT_TRUE(index.StrikesOf("XYZ", "19JAN18").empty());

  // The two forms convert into each other, and text that does not fit, such as an unknown month or
  // a missing comma, gives an empty string.
  EXPECT_EQ(SymbolDateToExpirationDisplay("19JAN18"), "JAN 19, 2018");
  EXPECT_EQ(ExpirationDisplayToSymbolDate("JAN 19, 2018"), "19JAN18");
  EXPECT_EQ(SymbolDateToExpirationDisplay("19JXN18"), "");
  EXPECT_EQ(ExpirationDisplayToSymbolDate("JAN 19 2018"), "");
}

TEST(OptionLadder, HotKeyButtonsShareTheListsWidthInNumberOrder) {
  // Buttons 1 and 3 of "ALTA;Buy10;1|CTRL1;S5;3" side by side at the left.
  EXPECT_EQ(
      LayoutLadderHotKeyButtons({3, 1}, 150, 150),
      (std::vector<LadderButtonPlace>{{.number = 1, .x = 2, .width = 154}, {.number = 3, .x = 158, .width = 154}}));
  // Buttons start at x 2 with a gap of 2 between them, so the third stands at 2 + 2 * (68 + 2) =
  // 142.
  EXPECT_EQ(LayoutLadderHotKeyButtons({1, 2, 3}, 100, 100).back(),
            (LadderButtonPlace{.number = 3, .x = 142, .width = 68}));
  EXPECT_TRUE(LayoutLadderHotKeyButtons({}, 150, 150).empty());
}

TEST(OptionLadder, WindowKeysTakeTheLowestFreeOneWithinTheLimit) {
  std::vector<std::string> open;
  for (int i = 0; i < 50; ++i) {
    const std::optional<std::string> key = NextLadderWindowKey("", open, 50);
    ASSERT_TRUE(key);
    open.push_back(*key);
  }
  EXPECT_EQ(open.back(), "Window49");
  EXPECT_EQ(NextLadderWindowKey("", open, 50), std::nullopt);
  // Keys were handed out in rising order, so index 2 holds "Window2". The freed key is then reused
  // before any higher number.
  open.erase(open.begin() + 2);
  EXPECT_EQ(NextLadderWindowKey("", open, 50), "Window2");
  // A given key is tried once.
  EXPECT_EQ(NextLadderWindowKey("Window0", open, 50), std::nullopt);
  // A requested key that is free is granted; one that is open gives nothing, even while another
  // key is free.
  EXPECT_EQ(NextLadderWindowKey("Window2", open, 50), "Window2");

  struct Case {
    const char *text;
    int max;
  };
  // Values from 1 to 50 are taken as they are. Anything else gives 50 and is not moved to the
  // nearest limit: "0" gives 50, not 1.
  for (const Case &c :
       {Case{"50", 50}, Case{"3", 3}, Case{"51", 50}, Case{"0", 50}, Case{"-1", 50}, Case{"x", 50}, Case{"", 50}})
    EXPECT_EQ(ReadLadderMaxWindows(c.text), c.max) << c.text;
}

TEST(OptionLadder, RestoreListSkipsOpenRepeatedAndUnreadableEntries) {
  // The second argument holds the keys already open. Entries that are empty, repeated, or hold a
  // blank or path characters are dropped one by one, and the rest keep their order.
  EXPECT_EQ(ParseLadderRestoreList("Window0|Window2", {"Window2"}), std::vector<std::string>{"Window0"});
  EXPECT_EQ(ParseLadderRestoreList("Window0||Window0|Win dow|../x|Window3", {}),
            (std::vector<std::string>{"Window0", "Window3"}));
  EXPECT_TRUE(ParseLadderRestoreList("", {}).empty());
  EXPECT_EQ(JoinLadderRestoreList({"Window0", "Window2"}), "Window0|Window2");
}

TEST(OptionLadder, WindowSectionKeepsOnlyWhatHangsTogether) {
  struct Case {
    const char *underlying;
    const char *base;
    const char *series;
    LadderWindowSeries read;
  };
  // A bad later field does not cost the earlier ones: when the series is incomplete or names
  // another base, only the series is cleared. A bad underlying clears all three, and a bad base
  // takes the series with it even if the two agree.
  const std::vector<Case> cases = {
      {"ABC", "ABC", "ABC_CALL_19JAN18_150", {"ABC", "ABC", "ABC_CALL_19JAN18_150"}},
      {"ABC", "ABCX", "ABC_CALL_19JAN18_150", {"ABC", "ABCX", ""}},
      {"ABC", "ABC", "ABC_CALL_19JAN18", {"ABC", "ABC", ""}},
      {"ABC", "", "ABC_CALL_19JAN18_150", {"ABC", "", ""}},
      {"A B", "ABC", "ABC_CALL_19JAN18_150", {"", "", ""}},
      {"ABC", "AB C", "AB C_CALL_19JAN18_150", {"ABC", "", ""}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ReadLadderWindowSeries(c.underlying, c.base, c.series), c.read) << c.underlying << "/" << c.base;
}

} // namespace
} // namespace qel
