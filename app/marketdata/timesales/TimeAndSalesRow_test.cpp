/*
 * Checks how time-and-sales rows are filled, shown as columns, exported, merged and kept in time
 * order, and which trades a filter drops. Each test builds its records by hand and mostly compares
 * whole strings or exact positions, so a changed label, separator or single space fails here. The
 * tests share no state, only the TradeRow helper. Several tables hold pointers to rows or filters
 * declared earlier in the same test, so those objects must live until the loop over the table
 * ends.
 */
#include "app/marketdata/timesales/TimeAndSalesRow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/timesales/ShownRows.h"
#include "app/marketdata/timesales/TradeFilter.h"

namespace qel {
namespace {

// The row is always eligible, gray and timed 10:15:02.007, so the cases differ only in what they
// pass. A tick left at 0 puts "+" before the price, 2 puts "<->" there.
TimeAndSalesRow TradeRow(double price, uint32_t size, char centre, char cond, const std::string &conditions = "",
                         uint8_t tick = 0, bool listed = true) {
  TimeAndSalesRow r;
  r.SetTrade({.time = 101502,
              .millisecond = 7,
              .price = price,
              .size = size,
              .marketCenter = centre,
              .saleCondition = cond,
              .tick = tick,
              .eligible = true,
              .listed = listed,
              .conditions = conditions},
             kTimeAndSalesGray);
  return r;
}

TEST(TimeAndSalesRowTest, TimesAreClampedAndMovedByTheClock) {
  EXPECT_EQ(103559u, ClampTimeOfDay(103575)) << "seconds 75 read as 59";
  // Minutes and seconds are cut separately and the hour stays: 10:99:99 becomes 10:59:59.
  EXPECT_EQ(105959u, ClampTimeOfDay(109999));
  EXPECT_TRUE(IsTimeOfDay(235959));
  EXPECT_FALSE(IsTimeOfDay(240000));
  EXPECT_FALSE(IsTimeOfDay(2560000)) << "an hour past a byte must be refused, not wrapped";
  // Six minutes back must borrow from the hour: 11:00:00 becomes 10:54:00, where subtracting from
  // the digits would give 109640.
  EXPECT_EQ(105400u, AddSecondsToTimeOfDay(110000, -360));
  // 00:01:00 lies less than 360 seconds after midnight, so the result stops at 0 and does not wrap
  // to the evening before.
  EXPECT_EQ(0u, AddSecondsToTimeOfDay(100, -360));
  TimeAndSalesRow r;
  // SetTime clamps as well: second 75 is stored as 59.
  r.SetTime(93075, 12);
  EXPECT_EQ(9, r.hour);
  EXPECT_EQ(30, r.minute);
  EXPECT_EQ(59, r.second);
}

TEST(TimeAndSalesRowTest, ColumnsOfTradeQuoteAndMarkerRows) {
  TimeAndSalesRow trade = TradeRow(10.5, 300, 'N', '@', "@F");
  TimeAndSalesRow cancelled = trade;
  cancelled.flags |= ROW_CANCELLED;
  TimeAndSalesRow corrected = cancelled;
  // With sizeB and priceA set, a cancelled row reads as corrected: the price becomes 12.345, third
  // decimal kept, while the size column still shows 300.
  corrected.sizeB = 1;
  corrected.priceA = 12.345;
  // Blanks and "@" name no condition, so the last column falls back to "Reg".
  TimeAndSalesRow regular = TradeRow(10, 100, 'Q', 0, " @@ ", 2);
  TimeAndSalesRow plain = TradeRow(0, 100, 'Q', 'O', "", 255, false);
  TimeAndSalesRow option = TradeRow(2.5, 10, 'C', 'I');
  // As an option row, letter 'I' reads "AUTO" and priceB fills the fourth column, which stays
  // empty for the other trades.
  option.flags |= ROW_OPTION;
  option.priceB = 150.25;

  TimeAndSalesRow quote;
  // Price1 and Size1 are the ask, Price2 and Size2 the bid. The columns put the bid first, hence
  // 10.10/10.20 and 7X5.
  quote.SetQuote(
      {.Condition = 'R', .MarketCenter = 'N', .Price1 = 10.2, .Price2 = 10.1, .Size1 = 5, .Size2 = 7, .Time = 93000},
      93000, true);
  TimeAndSalesRow bestBid;
  // Only the bid is known here: the missing ask shows as "-" in the price, 0 in the size and
  // nothing after the slash in the conditions.
  bestBid.SetBestQuote({.MarketCenter = 'Q', .Condition = 'O', .Price = 9.9, .Size = 3, .Time = 93001}, 93001, 'B',
                       false);
  TimeAndSalesRow marker;
  // A marker row needs no more than its flag and a time; adding ROW_QUOTE switches the message
  // from trades to quotes.
  marker.flags = ROW_MARKER;
  marker.SetTime(101502, 3);
  TimeAndSalesRow quoteMarker = marker;
  quoteMarker.flags |= ROW_QUOTE;

  struct Case {
    const TimeAndSalesRow *row;
    std::vector<std::string> columns;
  };
  const Case cases[] = {
      {&trade, {"10:15:02.007", "N", "+  10.50", "", "300", "Intermarket Sweep Order"}}, // "@" is not named
      {&cancelled, {"10:15:02.007", "N", "CXLED  +  10.50", "", "300", "Intermarket Sweep Order"}},
      {&corrected, {"10:15:02.007", "N", "CXL/COR  +  12.345", "", "300", "Intermarket Sweep Order"}},
      {&regular, {"10:15:02.007", "Q", "<->  10.00", "", "100", "Reg"}},
      {&plain, {"10:15:02.007", "Q", "-", "", "100", "Opening Prints"}},
      {&option, {"10:15:02.007", "C", "+  2.50", "150.25", "10", "AUTO"}},
      {&quote, {"09:30:00.000", "N", "10.10/10.20", "N", "7X5", "Reg (NASD Open For MC Q)/Reg (NASD Open For MC Q)"}},
      {&bestBid, {"09:30:01.000", "Q", "9.90/-", "", "3X0", "Opening/"}},
      {&marker, {"10:15:02.003", "", "Trade Query Resp Truncated", "", "", ""}},
      {&quoteMarker, {"10:15:02.003", "", "Quote Query Resp Truncated", "", "", ""}},
  };
  for (const Case &c : cases) {
    for (int column = 0; column < 6; ++column)
      EXPECT_EQ(c.columns[column], c.row->FormatColumn(column)) << ::testing::PrintToString(*c.row) << " " << column;
    // One past the last column must give empty text, not read on.
    EXPECT_EQ("", c.row->FormatColumn(6));
  }
  // No colour was passed for these rows, unlike in TradeRow: SetBestQuote and SetQuote choose it
  // themselves.
  EXPECT_EQ(kTimeAndSalesGreen, bestBid.color);
  EXPECT_EQ(kTimeAndSalesBlue, quote.color);
}

TEST(TimeAndSalesRowTest, ConditionNamesByTable) {
  // One letter has several names: the two flags make 'B' read "Avg Pr", "Bunched" or "OSEQ".
  EXPECT_STREQ("Avg Pr", GetTradeConditionName('B', true, false));
  EXPECT_STREQ("Bunched", GetTradeConditionName('B', false, false));
  EXPECT_STREQ("OSEQ", GetTradeConditionName('B', true, true));
  EXPECT_STREQ("REG", GetTradeConditionName(' ', false, true));
  // A letter without a name must give an empty string. A null pointer would fail, because
  // EXPECT_STREQ tells the two apart.
  EXPECT_STREQ("", GetTradeConditionName('J', true, false));
  EXPECT_STREQ("", GetTradeConditionName(0, false, false));
  EXPECT_STREQ("Depth Bid", GetQuoteConditionName('B', true));
  EXPECT_STREQ("Manual Bid", GetQuoteConditionName('B', false));
  EXPECT_STREQ("", GetQuoteConditionName('C', false));
  EXPECT_STREQ("PCX", GetOptionExchangeName('P'));
  EXPECT_STREQ("N/A", GetOptionExchangeName('K'));
}

TEST(TimeAndSalesRowTest, ExportLinesSplitThePriceAndEndInCrLf) {
  std::string out;
  // The price column is split in two, "+ " and "10.50". The empty field before 300 is the fourth
  // column, and the kind of row closes the line.
  AppendExportLine(TradeRow(10.5, 300, 'N', '@'), out);
  EXPECT_EQ("10:15:02.007\tN\t+ \t10.50\t\t300\tReg\tTrade\r\n", out);
  // AppendExportLine adds to the text it is given, so the text is emptied before each row.
  out.clear();
  TimeAndSalesRow quote;
  quote.SetQuote({.Condition = 'R', .MarketCenter = 'N', .Price1 = 10.2, .Price2 = 10.1, .Size1 = 5, .Size2 = 7}, 93000,
                 false);
  AppendExportLine(quote, out);
  EXPECT_EQ("09:30:00.000\tN\t10.10/10.20\tN\t7X5\tReg, two sided open/Reg, two sided open\tMC Quote\r\n", out);
  out.clear();
  // Setting ROW_ASK alone changes the kind from "MC Quote" to "NBBO". That word and the line end
  // are the six characters compared.
  quote.flags |= ROW_ASK;
  AppendExportLine(quote, out);
  EXPECT_EQ("NBBO\r\n", out.substr(out.size() - 6));
}

TEST(TimeAndSalesRowTest, BucketsDropRepeatsAndMergeBestQuotes) {
  SecondBucket b;
  const dov::CTarv5QuoteData q{
      .Condition = 'R', .MarketCenter = 'N', .Price1 = 10.2, .Price2 = 10.1, .Size1 = 5, .Size2 = 7};
  // An empty bucket has nothing to repeat, so the first quote of a second must pass.
  EXPECT_FALSE(b.IsRepeatQuote(q));
  b.quotes.push_back(std::make_unique<TimeAndSalesRow>());
  b.quotes.back()->SetQuote(q, 93000, false);
  EXPECT_TRUE(b.IsRepeatQuote(q));
  // One differing field is enough to make the quote a new one.
  dov::CTarv5QuoteData other = q;
  other.Size2 = 8;
  EXPECT_FALSE(b.IsRepeatQuote(other));

  SecondBucket best;
  best.quotes.push_back(std::make_unique<TimeAndSalesRow>());
  best.quotes.back()->SetBestQuote({.MarketCenter = 'Q', .Price = 9.9, .Size = 3}, 93000, 'B', false);
  // The ask joins the bid row, with its values.
  ASSERT_TRUE(best.MergeBestQuote({.MarketCenter = 'P', .Condition = 'R', .Price = 10.1, .Size = 4}, 'A'));
  const TimeAndSalesRow &r = *best.quotes.back();
  EXPECT_TRUE(r.Is(ROW_ASK) && r.Is(ROW_BID));
  EXPECT_EQ(10.1, r.priceA);
  EXPECT_EQ(4u, r.sizeA);
  EXPECT_EQ('P', r.marketCenterA);
  // A different ask makes a row of its own; the same one merges again.
  EXPECT_FALSE(best.MergeBestQuote({.MarketCenter = 'P', .Price = 10.2, .Size = 4}, 'A'));
  // Centre, price and size agree with the ask already in the row, so a new condition does not
  // prevent the merge; it replaces 'R' with 'O'.
  EXPECT_TRUE(best.MergeBestQuote({.MarketCenter = 'P', .Condition = 'O', .Price = 10.1, .Size = 4}, 'A'));
  EXPECT_EQ('O', r.condA);
}

TEST(TradeFilterTest, ClausesKeepAndDropTrades) {
  TradeFilter orPrice;
  orPrice.priceOn = true;
  orPrice.price1 = 10;
  orPrice.priceOp1 = 'G';
  // Keeps prices from 10 up and from 5 down, so only 7, in the gap between them, is dropped.
  // 9.9999995 is close enough to 10 to stay.
  orPrice.priceJoin = 'O';
  orPrice.priceOp2 = 'L';
  orPrice.price2 = 5;
  TradeFilter andPrice = orPrice;
  // Joined by 'A', the same bounds ask for at least 10 and at most 5 at once, which no price
  // meets. The closeness allowance does not apply to this join.
  andPrice.priceJoin = 'A';
  TradeFilter size;
  size.sizeOn = true;
  size.size1 = 100;
  size.sizeOp1 = 'G';
  size.sizeJoin = 'A';
  size.sizeOp2 = 'L';
  // A second size of 0 still works as a bound in the filter: 500 meets the first bound but is
  // above 0, and 50 already fails the first.
  size.size2 = 0;
  TradeFilter keepNone;
  keepNone.conditionOn = true;
  // With no letters listed no trade can match, so 'I' drops every trade and 'E' keeps every one.
  keepNone.conditionMode = 'I';
  TradeFilter keepAll = keepNone;
  keepAll.conditionMode = 'E';
  TradeFilter contains = keepNone;
  contains.conditionText = "FZ";
  TradeFilter excludes = contains;
  excludes.conditionMode = 'E';

  // Sets just the four fields the filter reads; the rest keep their defaults.
  const auto trade = [](double price, uint32_t size, const std::string &conditions = "", char sale = '@') {
    dov::CTarv5Trade t;
    t.Price = price;
    t.Volume = size;
    t.ExtraText = conditions;
    t.SaleCondition = sale;
    return t;
  };
  struct Case {
    const TradeFilter *filter;
    dov::CTarv5Trade trade;
    bool dropped;
  };
  const Case cases[] = {
      {&orPrice, trade(12, 1), false},
      {&orPrice, trade(9.9999995, 1), false},
      {&orPrice, trade(4, 1), false},
      {&orPrice, trade(7, 1), true},
      {&andPrice, trade(12, 1), true},
      {&andPrice, trade(9.9999995, 1), true},
      {&andPrice, trade(4, 1), true},
      {&andPrice, trade(7, 1), true},
      {&size, trade(1, 500), true},
      {&size, trade(1, 50), true},
      {&keepNone, trade(1, 1), true},
      {&keepAll, trade(1, 1), false},
      {&contains, trade(1, 1, "@F"), false},
      {&contains, trade(1, 1, "@"), true},
      {&contains, trade(1, 1, "", 'Z'), false},
      {&excludes, trade(1, 1, "", 'Z'), true},
      // A trade without any condition matches no letter.
      {&contains, trade(1, 1, "", 0), true},
      {&excludes, trade(1, 1, "", 0), false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.dropped, IsTradeFilteredOut(*c.filter, c.trade))
        << c.trade.Price << " " << c.trade.Volume << " '" << c.trade.ExtraText << "'";
}

TEST(TradeFilterTest, TitlesCarryLinkAndClauses) {
  TradeFilter f;
  EXPECT_EQ("IBM - Time And Sales", TimeAndSalesTitle("IBM", "", f));
  // The first six characters of the link id are cut: "ABCDEFGH" leaves "GH", and "ABCDEF" leaves
  // nothing while the label stays.
  EXPECT_EQ("IBM - Time And Sales - Linked ID GH", TimeAndSalesTitle("IBM", "ABCDEFGH", f));
  EXPECT_EQ("IBM - Time And Sales - Linked ID ", TimeAndSalesTitle("IBM", "ABCDEF", f));
  f.priceOn = true;
  f.price1 = 10;
  f.priceOp1 = 'G';
  f.priceJoin = 'A';
  f.priceOp2 = 'L';
  f.price2 = 20;
  EXPECT_EQ("IBM - Time And Sales Pr G= 10.00 And L= 20.00", TimeAndSalesTitle("IBM", "", f));
  TradeFilter s;
  s.sizeOn = true;
  s.size1 = 100;
  s.sizeOp1 = 'G';
  s.sizeJoin = 'A';
  s.sizeOp2 = 'L';
  EXPECT_EQ("IBM - Time And Sales Sz G= 100 ", TimeAndSalesTitle("IBM", "", s)) << "a second size of 0 is not shown";
}

TEST(ShownRowsTest, InsertsByTimeAcrossBlocks) {
  // Enough rows for several blocks; each second holds three rows.
  std::vector<std::unique_ptr<TimeAndSalesRow>> rows;
  // Holds bare pointers while `rows` owns the rows. Growing `rows` moves the owning pointers but
  // not the rows, so the entries here stay valid.
  ShownRows shown;
  for (uint32_t i = 0; i < 30000; ++i) {
    rows.push_back(std::make_unique<TimeAndSalesRow>());
    // i / 3 runs from 0 to 9999, so the rows cover 09:00:00 to 11:46:39.
    rows.back()->SetTime(AddSecondsToTimeOfDay(90000, static_cast<int>(i / 3)), 0);
    shown.push_back(rows.back().get());
  }
  ASSERT_EQ(30000u, shown.size());
  std::vector<TimeAndSalesRow *> late;
  // These seconds hit the middle, the front and the very end, and 5000 comes twice so that a late
  // row also meets an earlier late row.
  for (int s : {5000, 0, 9999, 5000, 1}) {
    rows.push_back(std::make_unique<TimeAndSalesRow>());
    rows.back()->SetTime(AddSecondsToTimeOfDay(90000, s), 1);
    late.push_back(rows.back().get());
    shown.insert(shown.UpperBoundByTime(0, rows.back()->Time()), rows.back().get());
  }
  ASSERT_EQ(30005u, shown.size());
  // Must run before entries are set to null below, because it reads through each pointer.
  for (size_t i = 1; i < shown.size(); ++i)
    ASSERT_LE(shown.at(i - 1)->Time(), shown.at(i)->Time()) << i;
  // A late row goes after the rows of its second.
  EXPECT_EQ(late[1], shown.at(3));
  // Second 0 now fills indexes 0 to 3 and the original rows of second 1 fill 4 to 6, so its late
  // row is at 7.
  EXPECT_EQ(late[4], shown.at(7));
  EXPECT_EQ(late[2], shown.at(shown.size() - 1));
  // A trimmed front is null and passed over by the search.
  for (size_t i = 0; i < 10; ++i)
    shown.set(i, nullptr);
  // Index 10 is the last row of 09:00:02 and the first one left, already later than 09:00:00.
  EXPECT_EQ(10u, shown.UpperBoundByTime(0, 90000));
  // The rows of 09:00:03 are at 11 to 13, so the place after them is 14.
  EXPECT_EQ(14u, shown.UpperBoundByTime(10, 90003));
  shown.clear();
  EXPECT_TRUE(shown.empty());
}

} // namespace
} // namespace qel
