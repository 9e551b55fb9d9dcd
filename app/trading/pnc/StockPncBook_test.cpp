// The stock point-and-click book: the rows built from the quote lists and
// own orders, double counting, reference prices, sort, MBP, the filters,
// depth colours, selection and the ladder, with the cells the lists show.
#include "app/trading/pnc/StockPncBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/trading/pnc/StockPncRecordBook.h"
#include "libdov/pubsub/common/Tarv3Records.h"

namespace qel {
namespace {

// Checks the book build by feeding it small hand-made quotes and own orders and comparing the
// finished rows as "name price size" strings, so most expectations cover order, price format and
// size together. The two builders fill in a plain quote, both sides at state 1, and a plain
// working order; a test then changes the few fields it is about. BuildBookRows runs on a fresh
// input per case, so no case depends on an earlier one. The filter, selection and ladder tests
// start from hand-made rows instead, in the order a sorted side would have. The record test goes
// the whole way, from feed text through ReadStockPncQuoteLists to the rows.
StockPncQuote StockPncBookQuote(const std::string &name, double bid, int64_t bidSize, double ask, int64_t askSize,
                                char condition = ' ') {
  return {.name = name,
          .bidPrice = bid,
          .askPrice = ask,
          .bidSize = bidSize,
          .askSize = askSize,
          .bidState = 1,
          .askState = 1,
          .condition = condition};
}

// The fields left at their defaults matter: security type 'S', not a master, no override code and
// no route display name give an order that the book shows. Its display text is then put together
// from the route, branch and sequence, "ARCA (B1-42)".
StockPncOwnOrder StockPncBookOrder(const std::string &key, bool buy, int64_t leaves, const std::string &price) {
  StockPncOwnOrder order;
  order.key = key;
  order.buy = buy;
  // Leaves are in shares, while the book shows round lots for a symbol like IBM: 300 here reads as
  // size 3 in the expected rows.
  order.leaves = leaves;
  // The price is text because it also carries the order type: "MKT", "20 STP" and "MKT CLO" are
  // handled differently from a plain number.
  order.priceText = price;
  order.route = "ARCA";
  order.branch = "B1";
  order.sequence = 42;
  return order;
}

// "name size" of each row, top first.
std::vector<std::string> StockPncBookNames(const std::vector<BookRow> &rows) {
  std::vector<std::string> out;
  // Column 1 is the price and column 2 the size. A blank cell still leaves its separator, so a row
  // without a size ends in a space, as in "NYLR 20.10 ". Whole prices lose their decimals: 20.00
  // reads "20", but 20.10 stays "20.10".
  for (const BookRow &row : rows)
    out.push_back(row.name + " " + StockPncBookCell(row, 1) + " " + StockPncBookCell(row, 2));
  return out;
}

TEST(StockPncBook, RegionalQuotesOfAVenueWithItsOwnBookAreLeftOut) {
  // The regional ARCA quote gives way only when the Arca book is both switched on and holding
  // quotes. With the book on but empty, or filled but off, the regional quote is the only sight of
  // that venue and has to stay.
  const struct {
    bool arcaOn;
    bool arcaHolds;
    bool regionalArcaShown;
  } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}};
  for (const auto &c : cases) {
    StockPncBookInput in;
    in.symbol.symbol = "IBM";
    in.books.regional = true;
    in.books.arca = c.arcaOn;
    if (c.arcaHolds)
      in.List(StockPncBookList::kArca).push_back(StockPncBookQuote("ARCA_X", 20.00, 3, 20.05, 4));
    // Priced a cent away from the Arca book's own 20.00 bid, so the search for "ARCA 20.01 5" can
    // match only the regional row.
    in.List(StockPncBookList::kRegionalMC).push_back(StockPncBookQuote("ARCA", 20.01, 5, 20.04, 6));
    in.List(StockPncBookList::kRegionalMM).push_back(StockPncBookQuote("GSCO", 19.99, 7, 20.06, 8));
    const StockPncSides sides = BuildBookRows(in);
    const std::vector<std::string> bids = StockPncBookNames(sides.bids);
    const bool shown = std::find(bids.begin(), bids.end(), "ARCA 20.01 5") != bids.end();
    EXPECT_EQ(shown, c.regionalArcaShown) << c.arcaOn << c.arcaHolds;
  }
}

TEST(StockPncBook, DoubleCountingBetweenAggregatesAndVenues) {
  // An aggregate larger than the venue at its price keeps the difference and moves behind it: NAQS
  // 500 against INET 300 leaves 200. At equal sizes the aggregate goes. When it is smaller the
  // names differ: NAQS 300 against 500 is dropped, ADFN 300 against 500 stays whole. "OTC" follows
  // the subtraction only for a listed symbol, so the NASDAQ and the dashed symbol keep both rows
  // untouched.
  const struct {
    const char *symbol;
    bool nasdaq;
    const char *aggregate;
    int64_t aggregateSize;
    const char *venue;
    int64_t venueSize;
    std::vector<std::string> bids;
  } cases[] = {
      {"MSFT", true, "NAQS", 500, "INET", 300, {"INET 20.01 300", "NAQS 20.01 200"}},
      {"MSFT", true, "NAQS", 300, "INET", 500, {"INET 20.01 500"}},
      {"MSFT", true, "NSDQ", 300, "INET", 300, {"INET 20.01 300"}},
      {"MSFT", true, "ADFN", 300, "EDGX", 500, {"ADFN 20.01 300", "EDGX 20.01 500"}},
      {"MSFT", true, "ADFN", 500, "EDGA", 500, {"EDGA 20.01 500"}},
      {"MSFT", true, "ADFN", 700, "EDGA", 500, {"EDGA 20.01 500", "ADFN 20.01 200"}},
      // "OTC" only for a listed symbol.
      {"IBM", false, "OTC", 700, "INET", 500, {"INET 20.01 500", "OTC 20.01 200"}},
      {"MSFT", true, "OTC", 700, "INET", 500, {"OTC 20.01 700", "INET 20.01 500"}},
      {"BRK-B", false, "OTC", 700, "INET", 500, {"OTC 20.01 700", "INET 20.01 500"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.aggregate) + " " + c.venue + " " + c.symbol);
    StockPncBookInput in;
    in.symbol = {.symbol = c.symbol, .nasdaq = c.nasdaq};
    in.books.regional = true;
    // The aggregate goes in first, so an expected list that starts with the venue shows that the
    // reduced row was moved and not just resized. Ask price and size are 0 because only the bids
    // are compared.
    in.List(StockPncBookList::kRegionalMM).push_back(StockPncBookQuote(c.aggregate, 20.01, c.aggregateSize, 0, 0));
    in.List(StockPncBookList::kRegionalMM).push_back(StockPncBookQuote(c.venue, 20.01, c.venueSize, 0, 0));
    EXPECT_EQ(StockPncBookNames(BuildBookRows(in).bids), c.bids);
  }
  // Only a venue row at exactly the aggregate's price is compared.
  StockPncBookInput in;
  in.symbol = {.symbol = "MSFT", .nasdaq = true};
  in.books.regional = true;
  // A cent apart, NAQS keeps its full 500; a comparison by venue alone would have cut it to 200.
  in.List(StockPncBookList::kRegionalMM) = {StockPncBookQuote("NAQS", 20.01, 500, 0, 0),
                                            StockPncBookQuote("INET", 20.00, 300, 0, 0)};
  EXPECT_EQ(StockPncBookNames(BuildBookRows(in).bids), (std::vector<std::string>{"NAQS 20.01 500", "INET 20 300"}));
}

TEST(StockPncBook, OwnOrdersShowInRoundLotsAtTheirPrice) {
  // Sizes are cut down to full lots of 100: 250 shares show as 2, and 50 shares make no lot and so
  // no row. A "-T" symbol shows plain shares, so the same 50 appear. A market order is listed on
  // its own side with "MKT" as price, while stop and at-the-close orders give no row even with 300
  // shares left.
  const struct {
    const char *what;
    const char *symbol;
    StockPncOwnOrder order;
    std::vector<std::string> bids, asks;
  } cases[] = {
      {"limit buy 250", "IBM", StockPncBookOrder("K1", true, 250, "20.01"), {"ORDER 20.01 2"}, {}},
      {"odd lot", "IBM", StockPncBookOrder("K1", true, 50, "20.01"), {}, {}},
      {"Canadian in shares", "RY-T", StockPncBookOrder("K1", true, 50, "20.01"), {"ORDER 20.01 50"}, {}},
      {"market sell", "IBM", StockPncBookOrder("K1", false, 300, "MKT"), {}, {"ORDER MKT 3"}},
      {"market buy", "IBM", StockPncBookOrder("K1", true, 300, "MKT"), {"ORDER MKT 3"}, {}},
      {"stop", "IBM", StockPncBookOrder("K1", true, 300, "20 STP"), {}, {}},
      {"at the close", "IBM", StockPncBookOrder("K1", true, 300, "MKT CLO"), {}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    StockPncBookInput in;
    in.symbol.symbol = c.symbol;
    in.orders = {c.order};
    const StockPncSides sides = BuildBookRows(in);
    EXPECT_EQ(StockPncBookNames(sides.bids), c.bids);
    EXPECT_EQ(StockPncBookNames(sides.asks), c.asks);
  }
  // Only the bids come back, so the orders passed in must be buys. The fixed market of 20.00 to
  // 20.10 is what the pegged cases below are priced from. The order is taken by value, which lets
  // the caller keep changing and reusing its own.
  const auto rowsOf = [](StockPncOwnOrder order, bool show = true) {
    StockPncBookInput in;
    in.symbol.symbol = "IBM";
    in.bid = 20.00;
    in.ask = 20.10;
    in.showOrders = show;
    in.orders = {std::move(order)};
    return BuildBookRows(in).bids;
  };
  // As it stands this order would show, 300 shares at 20. Each step below spoils one field, so an
  // empty result can be put down to that field.
  StockPncOwnOrder manual = StockPncBookOrder("K1", true, 300, "20");
  // The match is on the end of the route and ignores case: "man" and "DESKMAN" are hidden just
  // like "MAN".
  for (const char *route : {"MAN", "man", "XMAN", "DESKMAN"}) {
    manual.route = route;
    EXPECT_TRUE(rowsOf(manual).empty()) << route;
  }
  manual.route = "AMAN"; // four characters ending in MAN
  EXPECT_TRUE(rowsOf(manual).empty());
  // Back to a route that shows, otherwise the override code check would pass because of the route.
  // The override code and master flag are reset below for the same reason.
  manual.route = "ARCA";
  manual.overrideCode = "X";
  EXPECT_TRUE(rowsOf(manual).empty());
  manual.overrideCode.clear();
  manual.master = true;
  EXPECT_TRUE(rowsOf(manual).empty());
  manual.master = false;
  manual.securityType = 'O';
  EXPECT_TRUE(rowsOf(manual).empty());
  // A new order is needed here: the previous one still has security type 'O', which hides it
  // whatever the show flag says.
  EXPECT_TRUE(rowsOf(StockPncBookOrder("K1", true, 300, "20"), false).empty());

  // The row: route display name, branch and sequence; pegged orders at the
  // record's ask, bid or midpoint.
  StockPncOwnOrder pegged = StockPncBookOrder("K7", true, 300, "0");
  // The display name replaces the route in the row's text, so "Arca Fast" appears where "ARCA"
  // would have.
  pegged.routeDisplay = "Arca Fast";
  // The letter after "P-" picks the price: A the ask, B the bid, M the midpoint, (20.00 + 20.10) /
  // 2 = 20.05. The mark may follow other text, as in "X-1 P-B", but "PX-A" is no mark and leaves
  // the order at its own price text, 0. Such a row is still built.
  for (const auto &[extra, price] : std::vector<std::pair<std::string, double>>{
           {"P-A", 20.10}, {"X-1 P-B", 20.00}, {"P-M", 20.05}, {"PX-A", 0.0}, {"", 0.0}}) {
    pegged.customerExtra = extra;
    const std::vector<BookRow> rows = rowsOf(pegged);
    // An assertion that ends the test, because the lines after it index the first row.
    ASSERT_EQ(rows.size(), 1u) << extra;
    EXPECT_DOUBLE_EQ(rows[0].price, price) << extra;
    EXPECT_EQ(rows[0].display, "Arca Fast (B1-42)");
    EXPECT_EQ(rows[0].orderKey, "K7");
  }
}

TEST(StockPncBook, ListedSymbolsShowTheNyseReferencePrices) {
  // Two conditions must hold together: the NYSE book is on and the symbol is listed. A NASDAQ
  // symbol fails the second, and so does a dashed one such as BRK-B, even with the book on.
  const struct {
    const char *symbol;
    bool nasdaq, nyse;
    bool shown;
  } cases[] = {{"IBM", false, true, true},
               {"IBM", false, false, false},
               {"MSFT", true, true, false},
               {"BRK-B", false, true, false}};
  for (const auto &c : cases) {
    StockPncBookInput in;
    in.symbol = {.symbol = c.symbol, .nasdaq = c.nasdaq};
    in.books.nyse = c.nyse;
    in.referenceBid = 20.00;
    in.referenceAsk = 20.10;
    in.List(StockPncBookList::kNyse).push_back(StockPncBookQuote("NYSE", 20.02, 5, 20.08, 5));
    const StockPncSides sides = BuildBookRows(in);
    // The reference row is looked for at the end because its 20.00 bid is below the 20.02 quote,
    // and its 20.10 ask above 20.08. The empty check comes first since back() on an empty list is
    // undefined, and with the book off there are no rows.
    const bool shown = !sides.bids.empty() && sides.bids.back().name == "NYLR";
    EXPECT_EQ(shown, c.shown) << c.symbol;
    if (c.shown) {
      EXPECT_EQ(StockPncBookNames(sides.asks), (std::vector<std::string>{"NYSE 20.08 5", "NYLR 20.10 "}));
      // A reference price has no size; the row keeps the -1 default, which the size cell shows as
      // blank.
      EXPECT_EQ(sides.asks.back().size, -1);
    }
  }
}

TEST(StockPncBook, SortKeepsEqualPricesInQuoteStateOrder) {
  StockPncBookInput in;
  in.symbol.symbol = "IBM";
  in.books.regional = true;
  std::vector<StockPncQuote> &quotes = in.List(StockPncBookList::kRegionalMM);
  quotes = {StockPncBookQuote("AAAA", 20.00, 1, 20.10, 1), StockPncBookQuote("BBBB", 20.01, 2, 20.10, 2),
            StockPncBookQuote("CCCC", 20.00, 3, 20.09, 3), StockPncBookQuote("DDDD", 20.00, 4, 20.10, 4)};
  // Only bid states change. At 20.00 the states 1, 3 and 2 of AAAA, CCCC and DDDD put DDDD ahead
  // of CCCC. The asks still share state 1, so the three at 20.10 must stay in list order, which
  // needs a stable result.
  quotes[2].bidState = 3;
  quotes[3].bidState = 2;
  const StockPncSides sides = BuildBookRows(in);
  EXPECT_EQ(StockPncBookNames(sides.bids),
            (std::vector<std::string>{"BBBB 20.01 2", "AAAA 20 1", "DDDD 20 4", "CCCC 20 3"}));
  EXPECT_EQ(StockPncBookNames(sides.asks),
            (std::vector<std::string>{"CCCC 20.09 3", "AAAA 20.10 1", "BBBB 20.10 2", "DDDD 20.10 4"}));
}

TEST(StockPncBook, MbpSumsEachPriceButKeepsOwnOrdersApart) {
  StockPncBookInput in;
  in.symbol.symbol = "IBM";
  in.books.regional = true;
  in.mbp = true;
  // At 20.01 the shown quotes add up to 1 + 3 + 4 = 8, with BBBB's 2 left out through its state.
  // The summed row keeps the name of the first quote, AAAA, and only its display text becomes
  // "MBP".
  in.List(StockPncBookList::kRegionalMM) = {
      StockPncBookQuote("AAAA", 20.01, 1, 0, 0), StockPncBookQuote("BBBB", 20.01, 2, 0, 0),
      StockPncBookQuote("CCCC", 20.01, 3, 0, 0), StockPncBookQuote("DDDD", 20.01, 4, 0, 0),
      StockPncBookQuote("EEEE", 20.00, 5, 0, 0)};
  in.List(StockPncBookList::kRegionalMM)[1].bidState = 0; // never shown, never summed
  // 500 shares make 5 lots at the very price of the summed row. Merged in, they would give 13 and
  // the trader could no longer pick out the order.
  in.orders = {StockPncBookOrder("K1", true, 500, "20.01")};
  const StockPncSides sides = BuildBookRows(in);
  ASSERT_EQ(sides.bids.size(), 3u);
  EXPECT_EQ(StockPncBookNames(sides.bids), (std::vector<std::string>{"AAAA 20.01 8", "ORDER 20.01 5", "EEEE 20 5"}));
  EXPECT_EQ(sides.bids[0].display, "MBP");
  EXPECT_EQ(sides.bids[1].display, "ARCA (B1-42)");
}

TEST(StockPncBook, BatsTorontoAndMexicoMergeByPriceInMbp) {
  StockPncBookInput in;
  in.symbol.symbol = "RY-T";
  in.books.toronto = true;
  in.mbp = true;
  // The bids share 50.00 and become one row of 100 + 200 = 300 under the first name. The asks are
  // at different prices, so they remain two rows with their own sizes.
  in.List(StockPncBookList::kToronto) = {StockPncBookQuote("TD_1", 50.00, 100, 50.10, 100),
                                         StockPncBookQuote("RBC_2", 50.00, 200, 50.20, 300)};
  const StockPncSides sides = BuildBookRows(in);
  EXPECT_EQ(StockPncBookNames(sides.bids), (std::vector<std::string>{"TD_1 50 300"}));
  EXPECT_EQ(sides.bids[0].display, "MBP");
  EXPECT_EQ(StockPncBookNames(sides.asks), (std::vector<std::string>{"TD_1 50.10 100", "RBC_2 50.20 300"}));
}

TEST(StockPncBook, MarketCentreLabels) {
  // A name with an underscore is cut there, and the market then decides what follows: "ARCA_EDGE"
  // becomes "ARCA*", but the Canadian "TD_A1" just "TD". In MBP mode the Canadian, "-M" and
  // foreign names give way to one label for the market. The condition letter is added for the
  // NASDAQ symbol only: GSCO with 'C' reads "GSCOC" for MSFT and "GSCO" for IBM.
  const struct {
    const char *symbol;
    bool nasdaq, mbp;
    const char *name;
    char condition;
    const char *label;
  } cases[] = {
      {"IBM", false, false, "ARCA_EDGE", ' ', "ARCA*"},
      {"MSFT", true, false, "INET_X", ' ', "NSDQ*"},
      {"MSFT", true, false, "GSCO", 'C', "GSCOC"},
      {"MSFT", true, false, "GSCO", ' ', "GSCO"},
      {"VOD-L", false, false, "BATS_EU", ' ', "EBST*"},
      {"VOD-L", false, false, "BATSX", ' ', "EBSTX"},
      {"VOD-L", false, true, "LSE", ' ', "EBST*"},
      {"RY-T", false, true, "TD", ' ', "XTSE*"},
      {"RY-T", false, false, "TD_A1", ' ', "TD"},
      {"AMX-M", false, true, "BMV", ' ', "XMEX*"},
      {"AMX-M", false, false, "BMV_1_2", ' ', "BMV"},
      {"IBM", false, false, "GSCO", 'C', "GSCO"},
      {"IBM", false, false, "", ' ', ""},
  };
  for (const auto &c : cases) {
    const StockPncQuote quote = StockPncBookQuote(c.name, 1, 1, 1, 1, c.condition);
    EXPECT_EQ(GetMarketCentreLabel(quote, {.symbol = c.symbol, .nasdaq = c.nasdaq}, c.mbp), c.label)
        << c.symbol << " " << c.name;
  }
  // A quote without a name is a placeholder that keeps its price and size.
  StockPncBookInput in;
  in.symbol.symbol = "IBM";
  in.books.iex = true;
  // The nameless quote has the higher bid, so it is row 0. It takes the name "XXXX" and keeps size
  // 3 in the row, yet its price cell is blank. The quote named "XX" shows a blank size cell as
  // well.
  in.List(StockPncBookList::kIex) = {StockPncBookQuote("", 20.00, 3, 20.10, 4),
                                     StockPncBookQuote("XX", 19.00, 3, 21.00, 4)};
  const StockPncSides sides = BuildBookRows(in);
  ASSERT_EQ(sides.bids.size(), 2u);
  EXPECT_EQ(sides.bids[0].name, "XXXX");
  EXPECT_EQ(sides.bids[0].size, 3);
  EXPECT_EQ(StockPncBookCell(sides.bids[0], 1), "");
  EXPECT_EQ(StockPncBookCell(sides.bids[1], 2), "");
}

// Rows for ApplyBookSide: one per price (or per given name).
std::vector<BookRow> StockPncBookLevels(const std::vector<std::pair<std::string, double>> &rows) {
  // Size and state are 1 so that no row is lost to the zero rule by accident. Rows are not sorted
  // here: callers list bids from the highest price down and asks from the lowest up.
  std::vector<BookRow> out;
  for (const auto &[name, price] : rows)
    out.push_back(BookRow{.name = name, .display = name, .price = price, .size = 1, .state = 1});
  return out;
}

TEST(StockPncBook, FiltersDropRowsByTheirFirstFourLetters) {
  const StockPncBookColours colours;
  // The row's first four letters are compared with the whole filter entry, case included. "GSCO"
  // therefore hides GSCOX, while "GSC" and "gsco" hide nothing. A show list that isn't empty keeps
  // only the names it holds.
  const struct {
    std::vector<std::string> hide, show;
    std::vector<std::string> kept;
  } cases[] = {
      {{"GSCO"}, {}, {"MSCO", "ARCA"}},
      {{}, {"ARCA"}, {"ARCA"}},
      {{"GSC"}, {}, {"GSCOX", "MSCO", "ARCA"}},
      {{"gsco"}, {}, {"GSCOX", "MSCO", "ARCA"}},
  };
  for (const auto &c : cases) {
    std::vector<BookRow> rows = StockPncBookLevels({{"GSCOX", 20.03}, {"MSCO", 20.02}, {"ARCA", 20.01}});
    ApplyBookSide(rows, StockPncSide::kBid, {.hide = c.hide, .show = c.show}, colours);
    std::vector<std::string> kept;
    for (const BookRow &row : rows)
      kept.push_back(row.name);
    EXPECT_EQ(kept, c.kept);
  }
  // Price, size or state 0 never shows.
  std::vector<BookRow> rows = StockPncBookLevels({{"A", 0.0}, {"B", 20.0}, {"C", 19.0}, {"D", 18.0}});
  // Together with A's price of 0 this gives one row for each of the three zero rules, and B as the
  // only row that meets none of them.
  rows[2].size = 0;
  rows[3].state = 0;
  ApplyBookSide(rows, StockPncSide::kBid, {}, colours);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "B");
}

TEST(StockPncBook, DepthColoursMoveWithThePriceAndOwnOrdersOutliveTheLimit) {
  StockPncBookColours colours;
  colours.userOrderBack = 0x123456;
  // Three rows at 20.01, then one row per price down to the ninth level.
  std::vector<BookRow> rows = StockPncBookLevels({{"A", 20.01}, {"B", 20.01}, {"C", 20.01}});
  // Adds 20.00 down to 19.93, making 3 + 8 = 11 rows on nine price levels. The depth of 20 used
  // below keeps the limit out of the colour check.
  for (int level = 1; level < 9; ++level)
    rows.push_back(BookRow{.name = "L", .display = "L", .price = 20.01 - level * 0.01, .size = 1, .state = 1});
  ApplyBookSide(rows, StockPncSide::kBid, {.depth = 20}, colours);
  ASSERT_EQ(rows.size(), 11u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(rows[i].colour, colours.depth[0]);
  // The colour index is the price level modulo 7, counted from 0. Row 3 is level 1; row 9 is level
  // 7 and starts over at colour 0; row 10 is level 8 and takes colour 1.
  EXPECT_EQ(rows[3].colour, colours.depth[1]);
  EXPECT_EQ(rows[9].colour, colours.depth[0]); // the eighth level
  EXPECT_EQ(rows[10].colour, colours.depth[1]);

  // Depth 10: an own order in the 15th row stays with the user colour; the
  // tracked market maker, "NYLR" and placeholder rows take their colours.
  std::vector<BookRow> deep;
  for (int i = 0; i < 20; ++i)
    deep.push_back(BookRow{.name = "MM", .display = "MM", .price = 30.0 - i * 0.01, .size = 1, .state = 1});
  deep[0].name = deep[0].display = "GSCO";
  deep[1].name = "NYLR";
  deep[2].name = "XXXX";
  deep[14].name = "ORDER";
  deep[14].orderKey = "K15";
  // The tracked id matches as a prefix: "GSC" colours the GSCO row, although the same three
  // letters in a hide list match nothing.
  ApplyBookSide(deep, StockPncSide::kBid, {.depth = 10, .tracked = "GSC"}, colours);
  // Rows 0, 1 and 3 to 10 use up the ten places, since the placeholder at index 2 doesn't count.
  // The own order at index 14 is kept past the limit, and its neighbours beyond row 10 are cut: 10
  // + 1 + 1 = 12.
  ASSERT_EQ(deep.size(), 12u); // ten counted, the placeholder and the order
  EXPECT_EQ(deep[0].colour, kStockPncTrackedColour);
  EXPECT_EQ(deep[1].colour, kStockPncReferenceColour);
  EXPECT_EQ(deep[2].colour, kStockPncPlaceholderColour);
  EXPECT_EQ(deep.back().orderKey, "K15");
  EXPECT_EQ(deep.back().colour, colours.userOrderBack);
  // The 7 is just a recognisable list default, which comes back only for the ordinary depth
  // colour. In blue-green-red order 0xFF0000 is blue and gets cyan text, and the reference colour
  // gets white.
  EXPECT_EQ(StockPncRowTextColour(colours.userOrderBack, 7, colours), colours.userOrderText);
  EXPECT_EQ(StockPncRowTextColour(0xFF0000, 7, colours), 0xFFFF00u);
  EXPECT_EQ(StockPncRowTextColour(kStockPncReferenceColour, 7, colours), 0xFFFFFFu);
  EXPECT_EQ(StockPncRowTextColour(colours.depth[0], 7, colours), 7u);
}

TEST(StockPncBook, TheSelectedLevelStaysSelected) {
  const StockPncBookColours colours;
  // An order key picks its own row. Without one, the price picks the last quote at that price or
  // better: bid 20.025 falls back to 20.03, row 0. Own orders are passed over in this search, so
  // ask 20.02 selects row 1 at 20.01 and not K1's row 2. A price of 0 with no matching key selects
  // nothing.
  const struct {
    StockPncSide side;
    const char *orderKey;
    double price;
    int selected;
  } cases[] = {
      // Bids 20.03, 20.02 (own order K1), 20.01, 20.00.
      {StockPncSide::kBid, "K1", 0.0, 1},
      {StockPncSide::kBid, "", 20.01, 2},
      {StockPncSide::kBid, "", 20.025, 0},
      {StockPncSide::kBid, "", 0.0, -1},
      {StockPncSide::kBid, "K9", 0.0, -1},
      // Asks 20.00, 20.01, 20.02 (K1), 20.03: the last at or below.
      {StockPncSide::kAsk, "", 20.02, 1},
      {StockPncSide::kAsk, "K1", 20.02, 2},
  };
  for (const auto &c : cases) {
    std::vector<BookRow> rows = c.side == StockPncSide::kBid
                                    ? StockPncBookLevels({{"A", 20.03}, {"O", 20.02}, {"B", 20.01}, {"C", 20.00}})
                                    : StockPncBookLevels({{"A", 20.00}, {"B", 20.01}, {"O", 20.02}, {"C", 20.03}});
    for (BookRow &row : rows)
      if (row.name == "O")
        row.orderKey = "K1";
    EXPECT_EQ(ApplyBookSide(rows, c.side, {.selectedOrderKey = c.orderKey, .selectedPrice = c.price}, colours),
              c.selected)
        << c.orderKey << " " << c.price;
  }
}

TEST(StockPncBook, LadderPairsTheSidesByPrice) {
  StockPncBookColours colours;
  colours.userOrderBack = 0x123456;
  // With three rows per side, B3 at 20.00 and A3 at 20.04 are beyond the limit and must not turn
  // up in the ladder.
  const std::vector<BookRow> bids = StockPncBookLevels({{"NYLR", 20.05}, {"B1", 20.02}, {"B2", 20.01}, {"B3", 20.00}});
  std::vector<BookRow> asks = StockPncBookLevels({{"A1", 20.02}, {"A2", 20.03}, {"O", 20.03}, {"A3", 20.04}});
  asks[2].orderKey = "K1";
  // The six rows taken give five ladder rows because B1 and A1 meet at 20.02. A ladder row holds
  // only indexes into the side lists, so its cells have to be read with the same lists it was
  // built from.
  const std::vector<LadderRow> ladder = BuildLadder(bids, asks, 3, colours);
  std::vector<std::string> cells;
  for (const LadderRow &row : ladder)
    cells.push_back(StockPncLadderCell(row, bids, asks, 0) + "|" + StockPncLadderCell(row, bids, asks, 1) + "|" +
                    StockPncLadderCell(row, bids, asks, 2));
  // The reference row shows its name in the bid size column instead of a size, and a side with no
  // row at the price leaves its cell blank.
  EXPECT_EQ(cells, (std::vector<std::string>{"NYLR|20.05|", "|20.03|1", "|20.03|1", "1|20.02|1", "1|20.01|"}));
  ASSERT_EQ(ladder.size(), 5u);
  // An own order at a price already on the ladder gets a row of its own.
  EXPECT_EQ(ladder[1].ask, 2);
  EXPECT_EQ(ladder[2].ask, 1);
  // From the lowest price the first two depth colours alternate; the own
  // order's and the reference row take theirs.
  EXPECT_EQ(ladder[4].colour, colours.depth[0]);
  EXPECT_EQ(ladder[3].colour, colours.depth[1]);
  EXPECT_EQ(ladder[2].colour, colours.depth[0]);
  EXPECT_EQ(ladder[1].colour, colours.userOrderBack);
  EXPECT_EQ(ladder[0].colour, kStockPncReferenceColour);
  // Index 5 is one past the end; like -1 it gives the default row, whose bid and ask are -1, so a
  // caller that looks up an outdated index gets no quote.
  EXPECT_EQ(GetLadderRow(ladder, 5), LadderRow{});
  EXPECT_EQ(GetLadderRow(ladder, -1), LadderRow{});
  EXPECT_EQ(GetLadderRow(ladder, 1), ladder[1]);
  EXPECT_TRUE(BuildLadder({}, {}, 10, colours).empty());
  // One row is 36 - 20 = 16 high, so (400 - 20) / 16 = 23 whole rows fit, and (23 + 1) / 2 = 12.
  EXPECT_EQ(StockPncLadderRowsPerSide(400, 20, 36), 12);
  // Equal heights mean a row height of 0; the result is 0 rows rather than a division by zero.
  EXPECT_EQ(StockPncLadderRowsPerSide(400, 20, 20), 0);
}

TEST(StockPncBook, RspQuotesGiveOneRowPerSideQuoted) {
  StockPncBookInput in;
  in.symbol.symbol = "IBM";
  in.rspMode = true;
  in.books.regional = true;
  // The regional book is on and has a quote, yet GSCO must not appear: in RSP mode the rows come
  // from the RSP quotes alone.
  in.List(StockPncBookList::kRegionalMM).push_back(StockPncBookQuote("GSCO", 20.00, 5, 20.10, 5));
  // RSP2 quotes no bid, so it gives an ask row only. Its 20.08 also sorts ahead of RSP1's 20.09,
  // although the input is in name order. Sizes are shown as quoted, 300 and not 3.
  in.rspQuotes = {{.name = "RSP1", .bidPrice = 20.01, .offerPrice = 20.09, .bidSize = 300, .offerSize = 400},
                  {.name = "RSP2", .bidPrice = 0, .offerPrice = 20.08, .bidSize = 0, .offerSize = 100}};
  const StockPncSides sides = BuildBookRows(in);
  EXPECT_EQ(StockPncBookNames(sides.bids), (std::vector<std::string>{"RSP1 20.01 300"}));
  EXPECT_EQ(StockPncBookNames(sides.asks), (std::vector<std::string>{"RSP2 20.08 100", "RSP1 20.09 400"}));
}

TEST(StockPncBook, ColourSchemesAndPegRoutes) {
  EXPECT_EQ(StockPncDepthColours("Pastel")[0], 0xFFC080u);
  EXPECT_EQ(StockPncDepthColours("Primary")[6], 0xFF00FFu);
  EXPECT_EQ(StockPncDepthColours("Single")[6], 0xFF4B4Bu);
  EXPECT_EQ(StockPncDepthColours("anything"), StockPncDepthColours("Single"));
  // The venue is matched at the end of the route, so "XBATSYX" counts. "TA" and the empty route
  // are too short to hold a venue such as "TAL" and must simply give false.
  for (const auto &[route, peg] : std::vector<std::pair<std::string, bool>>{
           {"TAL", true}, {"XBATSYX", true}, {"EDGX", true}, {"ARCA", false}, {"TA", false}, {"", false}})
    EXPECT_EQ(IsPegDiscretionRoute(route), peg) << route;
}

TEST(StockPncBook, TheRecordsListsFeedTheBook) {
  dov::Tarv3Security record("IBM");
  // MB and Mz are a quote's bid price and size, nested under the key of its list. The two prices
  // beginning with L feed the reference row and the two beginning with v the current market.
  dov::xxTextReader reader("{LBp=19.99|LAp=20.11|vBp=20.00|vAp=20.10|"
                           "mmS={GSCO={MMid=GSCO|MB=20.00|Mz=5|Bri=1|MA=20.10|My=6|Ari=1|9537=C|}}|"
                           "arB={ARCA={MMid=ARCA|MB=19.98|Mz=7|Bri=1|MA=20.12|My=8|Ari=1|}}}");
  record.Decode(reader, 100);
  StockPncBookInput in;
  in.symbol.symbol = "IBM";
  in.books.regional = in.books.arca = in.books.nyse = true;
  // The record must be decoded by now, as this reads the quote lists and prices out of it. Symbol
  // and switched-on books are not taken from the record here; the test sets them itself.
  ReadStockPncQuoteLists(record, in);
  ASSERT_EQ(in.List(StockPncBookList::kRegionalMM).size(), 1u);
  EXPECT_EQ(in.List(StockPncBookList::kRegionalMM)[0].condition, 'C');
  EXPECT_DOUBLE_EQ(in.referenceBid, 19.99);
  EXPECT_DOUBLE_EQ(in.ask, 20.10);
  // The NYSE list is empty, but with that book on and IBM listed the reference bid alone makes a
  // row. At 19.99 it sorts between the regional and the Arca quote.
  EXPECT_EQ(StockPncBookNames(BuildBookRows(in).bids),
            (std::vector<std::string>{"GSCO 20 5", "NYLR 19.99 ", "ARCA 19.98 7"}));
}

} // namespace
} // namespace qel
