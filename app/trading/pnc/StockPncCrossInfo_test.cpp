// The cross's market check, sweep list and snapshot over displayed book rows.
#include "app/trading/pnc/StockPncCrossInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

// Serves fixed cell texts as a displayed list, so a test can state a book in the text form the
// check reads. Cell does not check its indexes: row must be below RowCount() and column from 0 to
// 2, or the read is undefined.
class StockPncCrossInfoRows final : public StockPncDisplayedRows {
public:
  StockPncCrossInfoRows(std::initializer_list<std::array<std::string, 3>> rows) : m_rows(rows) {}
  int RowCount() const override { return static_cast<int>(m_rows.size()); }
  std::string Cell(int row, int column) const override {
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
  }

private:
  std::vector<std::array<std::string, 3>> m_rows;
};

// The snapshot's rows as "List MM Price Size Send" lines.
std::string StockPncCrossInfoRowsOf(const dov::XmlElement &snapshot) {
  std::string text;
  for (const auto &child : snapshot.GetChildren()) {
    const auto attribute = [&](const char *name) {
      // An absent attribute prints as "-", which keeps it apart from an empty one and avoids
      // reading through a null pointer.
      const std::string *value = child->GetAttribute(name);
      return value ? *value : std::string("-");
    };
    text += child->GetName() + " " + attribute("MM") + " " + attribute("Price") + " " + attribute("Size") + " " +
            attribute("Send") + "\n";
  }
  return text;
}

// A market of 10.00 to 10.02 whose top rows agree with the security's prices, so the NBBO check
// passes as it stands.
struct StockPncCrossInfoBook {
  StockPncCrossInfoRows bids{{"ARCA", "10.00", "3"}, {"NSDQ", "10.00", "2"}, {"BATS", "9.99", "1"}};
  StockPncCrossInfoRows asks{{"EDGX", "10.02", "1"}, {"1st", "10.02", "9"}, {"ARCA", "10.03", "4"}};
  // The result points at this object's lists, so the book must outlive every market made from it;
  // a temporary book would leave both pointers dangling.
  StockPncCrossMarket Market() const {
    return {.symbol = "IBM",
            .securityKnown = true,
            .bid = 10.00,
            .ask = 10.02,
            .sizesInShares = false,
            .bids = &bids,
            .asks = &asks};
  }
};

// 10.00 and 10.02 equal the bid and the offer, 10.01 lies between them and "MKT" is no number, so
// none of them is priced past a row. A row at exactly the cross price is not swept, and the full
// 1000 remains.
TEST(StockPncCrossInfoTest, CrossAtTheNbboNeedsNoSweepAndRecordsBothSides) {
  StockPncCrossInfoBook book;
  for (const char *price : {"10.00", "10.02", "10.01", "MKT"}) {
    SCOPED_TRACE(price);
    dov::XmlElement snapshot("CrossSnapshot");
    const StockPncCrossInfo info =
        BuildInfoForCross(book.Market(), {.priceText = price, .route = "TAL", .quantity = 1000}, &snapshot);
    EXPECT_TRUE(info.ok);
    EXPECT_EQ(info.side, StockPncSweepSide::kNone);
    EXPECT_TRUE(info.sweeps.empty());
    EXPECT_EQ(info.remaining, 1000);
    // The attribute is the security's number without trailing zeros, while the row below shows its
    // cell's text "10.00". Sizes turn from lots into shares: 3 becomes 300.
    EXPECT_EQ(*snapshot.GetAttribute("Bid"), "10");
    EXPECT_EQ(*snapshot.GetAttribute("Ask"), "10.02");
    // "1st" never counts; the rows past the NBBO are left out.
    EXPECT_EQ(StockPncCrossInfoRowsOf(snapshot), "Bid ARCA 10.00 300 False\n"
                                                 "Bid NSDQ 10.00 200 False\n"
                                                 "Ask EDGX 10.02 100 False\n");
  }
}

TEST(StockPncCrossInfoTest, SellingThroughTheBidSweepsEachMakerOnce) {
  // Three better bids from two makers, the second one twice; a route ending
  // in a maker's code never sweeps that maker; "-" and "NYLR" rows never
  // count.
  StockPncCrossInfoRows bids{{"ARCAX", "10.05", "2"}, {"NSDQ", "10.04", "1"}, {"NYLR", "10.04", "5"},
                             {"NSDQ", "10.03", "4"},  {"ME-X", "10.03", "5"}, {"EDGX", "10.02", "3"},
                             {"BATS", "10.00", "9"}};
  StockPncCrossInfoRows asks{{"BATS", "10.06", "2"}, {"EDGX", "10.06", "1"}, {"ARCA", "10.07", "1"}};
  const StockPncCrossMarket market{.symbol = "IBM",
                                   .securityKnown = true,
                                   .bid = 10.05,
                                   .ask = 10.06,
                                   .sizesInShares = false,
                                   .bids = &bids,
                                   .asks = &asks};
  dov::XmlElement snapshot("CrossSnapshot");
  const StockPncCrossInfo info = BuildInfoForCross(
      market, {.priceText = "10.00", .route = "XXEDGX", .quantity = 1000, .shortSale = true}, &snapshot);
  ASSERT_TRUE(info.ok) << info.message;
  EXPECT_EQ(info.side, StockPncSweepSide::kSellShort);
  // ARCAX is cut to four characters, and its 2 lots become 200 shares. NSDQ goes in once, with its
  // better row of 100 at 10.04; its 400 at 10.03 is passed over. EDGX is the route's own ending,
  // and BATS at 10.00 only equals the cross price. That leaves 1000 - 200 - 100 = 700.
  EXPECT_EQ(info.sweeps, (std::vector<StockPncSweepEntry>{{"ARCA", 200, 10.05}, {"NSDQ", 100, 10.04}}));
  EXPECT_EQ(info.remaining, 700);
  // On the swept side, counted rows ahead of the cross price are recorded even when no order goes
  // to them, with Send "False". The other side records only its rows at the NBBO, so ARCA at 10.07
  // is absent.
  EXPECT_EQ(StockPncCrossInfoRowsOf(snapshot), "Bid ARCA 10.05 200 True\n"
                                               "Bid NSDQ 10.04 100 True\n"
                                               "Bid NSDQ 10.03 400 False\n"
                                               "Bid EDGX 10.02 300 False\n"
                                               "Ask BATS 10.06 200 False\n"
                                               "Ask EDGX 10.06 100 False\n");
}

TEST(StockPncCrossInfoTest, RefusalsInSweepModeOnly) {
  StockPncCrossInfoBook book;
  StockPncCrossInfoRows lockedBids{{"ARCA", "10.02", "1"}};
  // ARCA does show the security's 10.00, but in the second counted row; only the first one is
  // compared, so 9.99 decides.
  StockPncCrossInfoRows wrongFirstBid{{"BATS", "9.99", "1"}, {"ARCA", "10.00", "1"}};
  // Both participants are ignored ones, so their matching price of 10.00 does not help: there is
  // no counted row to compare.
  StockPncCrossInfoRows onlyIgnoredBids{{"2nd", "10.00", "1"}, {"A-B", "10.00", "1"}};
  StockPncCrossMarket locked = book.Market();
  locked.bid = 10.02;
  locked.bids = &lockedBids;
  StockPncCrossMarket disagrees = book.Market();
  disagrees.bids = &wrongFirstBid;
  StockPncCrossMarket noBids = book.Market();
  noBids.bids = &onlyIgnoredBids;
  StockPncCrossMarket unknown = book.Market();
  unknown.securityKnown = false;
  const std::string invalid = "Invalid cross parameters; cancelling order.";
  // The market refusals apply only when the book will be swept; a bad price, quantity, security or
  // route map refuses in both modes. For "sweep too big", 10.05 is through EDGX's 100 and ARCA's
  // 400 shares, and 500 exceeds the 300 to be crossed. The 400 nines exceed the largest double,
  // about 1.8e308.
  struct Case {
    const char *name;
    StockPncCrossMarket market;
    StockPncCrossRequest request;
    std::string sweepMode, noSweepMode; // the refusal's text, "" when it goes on
  } cases[] = {
      {"locked", locked, {.priceText = "10.02", .quantity = 100}, "Market locked or crossed; cancelling order.", ""},
      {"first row off",
       disagrees,
       {.priceText = "10.01", .quantity = 100},
       "NBBO does not match level 2 quote; cancelling order.",
       ""},
      {"no counted bid",
       noBids,
       {.priceText = "10.01", .quantity = 100},
       "NBBO does not match level 2 quote; cancelling order.",
       ""},
      {"sweep too big",
       book.Market(),
       {.priceText = "10.05", .quantity = 300},
       "Quantity does not sweep market at better prices; cancelling order.",
       ""},
      {"no price", book.Market(), {.priceText = "", .quantity = 100}, invalid, invalid},
      {"zero quantity", book.Market(), {.priceText = "10.01", .quantity = 0}, invalid, invalid},
      {"price past a double", book.Market(), {.priceText = std::string(400, '9'), .quantity = 100}, invalid, invalid},
      {"no security", unknown, {.priceText = "10.01", .quantity = 100}, invalid, invalid},
      {"no routes",
       book.Market(),
       {.priceText = "10.01", .quantity = 100, .routesKnown = false},
       "No routes found; cancelling order.",
       "No routes found; cancelling order."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool noSweep : {false, true}) {
      StockPncCrossRequest request = c.request;
      request.noSweep = noSweep;
      dov::XmlElement snapshot("CrossSnapshot");
      const StockPncCrossInfo info = BuildInfoForCross(c.market, request, &snapshot);
      const std::string &expected = noSweep ? c.noSweepMode : c.sweepMode;
      // Each of these refusals carries a text, so an empty expectation also means that the check
      // must succeed.
      EXPECT_EQ(info.ok, expected.empty()) << noSweep;
      EXPECT_EQ(info.message, expected) << noSweep;
    }
  }
}

TEST(StockPncCrossInfoTest, NoSweepModeStillBuildsTheListForTheRecord) {
  StockPncCrossInfoBook book;
  dov::XmlElement snapshot("CrossSnapshot");
  const StockPncCrossInfo info =
      BuildInfoForCross(book.Market(), {.priceText = "10.05", .quantity = 300, .noSweep = true}, &snapshot);
  ASSERT_TRUE(info.ok);
  EXPECT_EQ(info.side, StockPncSweepSide::kBuy);
  // The entries total 500 shares against a quantity of 300, which sweep mode refuses; here the
  // list is kept whole, neither trimmed to the quantity nor dropped.
  EXPECT_EQ(info.sweeps, (std::vector<StockPncSweepEntry>{{"EDGX", 100, 10.02}, {"ARCA", 400, 10.03}}));
  // Send marks membership of the sweep list, so it is "True" here even with noSweep set. The swept
  // side is written first, here Ask before Bid.
  EXPECT_EQ(StockPncCrossInfoRowsOf(snapshot), "Ask EDGX 10.02 100 True\n"
                                               "Ask ARCA 10.03 400 True\n"
                                               "Bid ARCA 10.00 300 False\n"
                                               "Bid NSDQ 10.00 200 False\n");
}

TEST(StockPncCrossInfoTest, SizeCellsInLotsOrShares) {
  StockPncCrossInfoRows bids{{"ARCA", "10.00", "5"}};
  StockPncCrossInfoRows asks{{"EDGX", "10.02", "5"}};
  for (const bool shares : {false, true}) {
    const StockPncCrossMarket market{.symbol = "X",
                                     .securityKnown = true,
                                     .bid = 10.00,
                                     .ask = 10.02,
                                     .sizesInShares = shares,
                                     .bids = &bids,
                                     .asks = &asks};
    // 10.03 is through the one offer at 10.02, so exactly one entry results. The cell "5" means
    // 500 shares when read as lots and 5 when read as shares.
    const StockPncCrossInfo info = BuildInfoForCross(market, {.priceText = "10.03", .quantity = 1000}, nullptr);
    ASSERT_TRUE(info.ok);
    ASSERT_EQ(info.sweeps.size(), 1u);
    EXPECT_EQ(info.sweeps[0].size, shares ? 5 : 500);
  }
}

TEST(StockPncCrossInfoTest, UnreadableCellsNeverSweepOrWrap) {
  // A size past a share count in lots, and a price cell that is no number,
  // stop the cross rather than sweep a guess.
  StockPncCrossInfoRows bids{{"ARCA", "10.00", "1"}};
  // 30000000 lots would be 3,000,000,000 shares, past the int32_t limit of 2,147,483,647.
  for (const auto &row :
       {std::array<std::string, 3>{"EDGX", "10.02", "30000000"}, std::array<std::string, 3>{"EDGX", "10.02", "-4"},
        std::array<std::string, 3>{"EDGX", "ten", "1"}}) {
    SCOPED_TRACE(row[1] + " " + row[2]);
    // The readable BATS row comes first and shows the security's offer, so the NBBO check is met
    // and it is the second row that causes the refusal.
    StockPncCrossInfoRows asks{{"BATS", "10.01", "1"}, row};
    const StockPncCrossMarket market{
        .symbol = "X", .securityKnown = true, .bid = 10.00, .ask = 10.01, .bids = &bids, .asks = &asks};
    const StockPncCrossInfo info = BuildInfoForCross(market, {.priceText = "10.05", .quantity = 100000}, nullptr);
    EXPECT_FALSE(info.ok);
    EXPECT_EQ(info.message, "Invalid cross parameters; cancelling order.");
  }
}

TEST(StockPncCrossInfoTest, BookRowsShownReadsTheWindowsCells) {
  std::vector<BookRow> rows(2);
  rows[0].display = "ARCA";
  rows[0].price = 10.5;
  rows[0].size = 3;
  rows[1].display = "NSDQ";
  rows[1].price = kStockPncMarketPrice;
  // The adapter keeps a reference to the vector, not a copy, so rows must stay alive while it is
  // read.
  const StockPncBookRowsShown shown(rows);
  EXPECT_EQ(shown.RowCount(), 2);
  EXPECT_EQ(shown.Cell(0, 0), "ARCA");
  EXPECT_EQ(shown.Cell(0, 1), "10.50");
  EXPECT_EQ(shown.Cell(1, 1), "MKT");
  // A row past the end gives empty text instead of reading outside the vector.
  EXPECT_EQ(shown.Cell(2, 0), "");
}

} // namespace
} // namespace qel
