// One-click trading from the book: market-centre routes, click quantities
// and the click matrix over quote rows and own-order rows.
#include "app/trading/pnc/StockPncOneClick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

StockPncClickRouting StockPncOneClickRouting(const std::string &symbol, bool nasdaq) {
  StockPncClickRouting routing;
  routing.symbol = {.symbol = symbol, .nasdaq = nasdaq};
  routing.routes = {{"BATSR", "XBATS"}, {"DATK1", "ZDATK"}, {"DATK2", "YDATK"}, {"EMPTY", ""},
                    {"NYS", "DNYSE"},   {"TAL", "XTAL"},    {"TSX", "CTSE2"}};
  routing.defaultStockDestination = "NYSE";
  routing.defaultNasdaqDestination = "SOES";
  routing.queNameForOtcImprovement = "INETQ";
  routing.defaultOtcQueName = "OTCQ";
  return routing;
}

TEST(StockPncOneClickTest, MarketCentreRoutesByTheSymbolsKind) {
  struct Case {
    const char *symbol;
    bool nasdaq;
    const char *centre;
    bool right;
    const char *route;
  };
  const Case cases[] = {
      // NASDAQ: the first route ending with the code, in key order.
      {"MSFT", true, "NSDQ", false, "DATK1"},
      {"MSFT", true, "BATS", false, "BATSR"},
      {"MSFT", true, "ARCA", false, "TAL"},
      // No NASDAQ code, or an unknown centre: the OTC queue name at once.
      {"MSFT", true, "NYSE", false, "OTCQ"},
      {"MSFT", true, "ZZZZ", false, "OTCQ"},
      {"MSFT", true, "nsdq", false, "OTCQ"},
      // A code no route ends with gives no route.
      {"MSFT", true, "AMEX", false, ""},
      {"MSFT", true, "NSDQ", true, "INETQ"},
      // Listed: the default stock destination's code is "DEFAULT".
      {"IBM", false, "NYSE", false, "DEFAULT"},
      {"IBM", false, "NYLR", false, "DEFAULT"},
      {"IBM", false, "OTC", false, "DATK1"},
      {"IBM", false, "PSX", false, "TAL"},
      {"IBM", false, "ZZZZ", false, "TAL"},
      {"IBM", false, "BATS", true, "DEFAULT"},
      // Canadian symbols take the TSE2 route; other dashed symbols none.
      {"RY-T", false, "ARCA", false, "TSX"},
      {"RY-T", false, "ARCA", true, "TSX"},
      {"VOD-L", false, "ARCA", false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " " + c.centre + (c.right ? " right" : " double"));
    EXPECT_EQ(GetRouteForMarketCenter(StockPncOneClickRouting(c.symbol, c.nasdaq), c.centre, c.right), c.route);
  }
}

TEST(StockPncOneClickTest, DepthBookRowsAndTheNasdaqDefaultGiveDatkOrDefault) {
  StockPncClickRouting routing = StockPncOneClickRouting("IBM", false);
  routing.depthBookNames = {"ARCA*"};
  EXPECT_EQ(GetRouteForMarketCenter(routing, "ARCA", false), "DATK1");
  // A right click never looks at the depth book.
  EXPECT_EQ(GetRouteForMarketCenter(routing, "ARCA", true), "DEFAULT");

  routing = StockPncOneClickRouting("MSFT", true);
  routing.defaultNasdaqDestination = "DATK";
  EXPECT_EQ(GetRouteForMarketCenter(routing, "NSDQ", false), "DEFAULT");
}

TEST(StockPncOneClickTest, FillPriceTexts) {
  EXPECT_EQ(StockPncFillPriceText(-1.0), "MKT");
  EXPECT_EQ(StockPncFillPriceText(-2.0), "MKT CLO");
  EXPECT_EQ(StockPncFillPriceText(0.0), "");
  EXPECT_EQ(StockPncFillPriceText(-3.0), "");
  EXPECT_EQ(StockPncFillPriceText(10.25), "10.25");
}

// Bid rows: a quote of ARCA, an own buy order, an ARCA row with a long
// padded label; ask rows: a quote of NSDQ and an own sell order. The ladder
// pairs them by price; its last row holds own orders on both sides.
struct StockPncOneClickBookFixture {
  std::vector<BookRow> bids{
      {.name = "ARCA", .display = "ARCA", .price = 10.0, .size = 3, .state = 1},
      {.name = "ORDER", .display = "ORDER", .price = 9.99, .size = 5, .state = 1, .orderKey = "B1"},
      {.name = "NSDQ", .display = "NSDQXYZ  ", .price = 9.98, .size = 7, .state = 1},
  };
  std::vector<BookRow> asks{
      {.name = "NSDQ", .display = "NSDQ", .price = 10.02, .size = 4, .state = 1},
      {.name = "ORDER", .display = "ORDER", .price = 9.98, .size = 2, .state = 1, .orderKey = "S1"},
  };
  std::vector<LadderRow> ladder{
      {.price = 10.02, .ask = 0, .bid = -1}, {.price = 10.0, .ask = -1, .bid = 0}, {.price = 9.99, .ask = -1, .bid = 1},
      {.price = 9.98, .ask = 1, .bid = 2},   {.price = 9.97, .ask = 1, .bid = 1},
  };
  StockPncClickBook Book() const { return {bids, asks, ladder}; }
};

StockPncClickInput StockPncOneClickInput(StockPncClickList list, StockPncClickKind kind, int index) {
  StockPncClickInput input;
  input.list = list;
  input.kind = kind;
  input.index = index;
  input.orderSide = [](const std::string &key) { return key == "B1" ? 'B' : key == "S1" ? 'S' : 'X'; };
  return input;
}

TEST(StockPncOneClickTest, ClickMatrix) {
  using Kind = StockPncClickAction::Kind;
  using L = StockPncClickList;
  using K = StockPncClickKind;
  struct Case {
    L list;
    K kind;
    int index;
    Kind action;
    const char *order; // own order, or the fill's route
    char side;         // fill side; 'b'/'a' the side whose selection changes
    int menu;
    double price;
  };
  const Case cases[] = {
      // Quote rows: a double click takes the side, a right click joins it.
      {L::kBid, K::kSingle, 0, Kind::kSelectPrice, "", 'b', 0, 10.0},
      {L::kBid, K::kDouble, 0, Kind::kFill, "TAL", '2', 0, 10.0},
      {L::kBid, K::kRight, 0, Kind::kFill, "DEFAULT", '1', 0, 10.0},
      {L::kAsk, K::kSingle, 0, Kind::kSelectPrice, "", 'a', 0, 10.02},
      {L::kAsk, K::kDouble, 0, Kind::kFill, "DATK1", '1', 0, 10.02},
      {L::kAsk, K::kRight, 0, Kind::kFill, "DEFAULT", '2', 0, 10.02},
      {L::kLadder, K::kSingle, 1, Kind::kSelectPrice, "", 0, 0, 10.0},
      {L::kLadder, K::kDouble, 0, Kind::kFill, "DEFAULT", '1', 0, 10.02},
      {L::kLadder, K::kRight, 1, Kind::kFill, "DEFAULT", '2', 0, 10.0},
      // Own-order rows act on the order.
      {L::kBid, K::kSingle, 1, Kind::kSelectOrder, "B1", 'b', 0, 0},
      {L::kBid, K::kDouble, 1, Kind::kChangePrice, "B1", 'b', 0, 0},
      {L::kBid, K::kRight, 1, Kind::kOrderMenu, "B1", 'b', kStockPncBuyOrderMenu, 0},
      {L::kAsk, K::kSingle, 1, Kind::kSelectOrder, "S1", 'a', 0, 0},
      {L::kAsk, K::kDouble, 1, Kind::kChangePrice, "S1", 'a', 0, 0},
      {L::kAsk, K::kRight, 1, Kind::kOrderMenu, "S1", 'a', kStockPncSellOrderMenu, 0},
      {L::kLadder, K::kSingle, 2, Kind::kSelectOrder, "B1", 'b', 0, 0},
      {L::kLadder, K::kDouble, 2, Kind::kChangePrice, "B1", 'b', 0, 0},
      {L::kLadder, K::kRight, 2, Kind::kOrderMenu, "B1", 'b', kStockPncBuyOrderMenu, 0},
      {L::kLadder, K::kSingle, 3, Kind::kSelectOrder, "S1", 'a', 0, 0},
      {L::kLadder, K::kRight, 3, Kind::kOrderMenu, "S1", 'a', kStockPncSellOrderMenu, 0},
      // Own orders on both sides of a price: the bid row's order and its menu.
      {L::kLadder, K::kSingle, 4, Kind::kSelectOrder, "B1", 'b', 0, 0},
      {L::kLadder, K::kRight, 4, Kind::kOrderMenu, "B1", 'b', kStockPncBuyOrderMenu, 0},
      // No row: nothing, at the count and past it alike.
      {L::kBid, K::kDouble, -1, Kind::kNone, "", 0, 0, 0},
      {L::kBid, K::kDouble, 3, Kind::kNone, "", 0, 0, 0},
      {L::kAsk, K::kRight, 2, Kind::kNone, "", 0, 0, 0},
      {L::kLadder, K::kDouble, 5, Kind::kNone, "", 0, 0, 0},
      {L::kLadder, K::kRight, 6, Kind::kNone, "", 0, 0, 0},
  };
  StockPncOneClickBookFixture fixture;
  const StockPncClickRouting routing = StockPncOneClickRouting("IBM", false);
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "list " << static_cast<int>(c.list) << " kind " << static_cast<int>(c.kind)
                                      << " row " << c.index);
    const StockPncClickAction action =
        PlanBookClick(StockPncOneClickInput(c.list, c.kind, c.index), fixture.Book(), routing);
    ASSERT_EQ(action.kind, c.action);
    if (c.action == Kind::kFill) {
      EXPECT_EQ(action.fill.route, c.order);
      EXPECT_EQ(action.fill.side, c.side);
      EXPECT_DOUBLE_EQ(action.fill.price, c.price);
      EXPECT_EQ(action.fill.tif, '0');
      EXPECT_EQ(action.fill.quantity, 0);
    } else if (c.action != Kind::kNone) {
      EXPECT_EQ(action.orderKey, c.order);
      if (c.side != 0)
        EXPECT_EQ(action.bidSide, c.side == 'b');
      EXPECT_EQ(action.menu, c.menu);
      if (c.action == Kind::kSelectPrice)
        EXPECT_DOUBLE_EQ(action.price, c.price);
    }
  }
}

TEST(StockPncOneClickTest, OwnOrderMenusAndListClearing) {
  StockPncOneClickBookFixture fixture;
  fixture.bids[1].orderKey = "C1"; // a cross order
  StockPncClickAction action =
      PlanBookClick(StockPncOneClickInput(StockPncClickList::kBid, StockPncClickKind::kRight, 1), fixture.Book(),
                    StockPncOneClickRouting("IBM", false));
  EXPECT_EQ(action.menu, kStockPncOtherOrderMenu);
  EXPECT_TRUE(action.clearBothLists);
  action = PlanBookClick(StockPncOneClickInput(StockPncClickList::kBid, StockPncClickKind::kSingle, 0), fixture.Book(),
                         StockPncOneClickRouting("IBM", false));
  EXPECT_TRUE(action.clearOtherList);
  EXPECT_EQ(action.trackedMarketMaker, "ARCA");
}

TEST(StockPncOneClickTest, DoubleClickLabelIsTrimmedAndCutExceptInRspMode) {
  StockPncOneClickBookFixture fixture;
  StockPncClickInput input = StockPncOneClickInput(StockPncClickList::kBid, StockPncClickKind::kDouble, 2);
  StockPncClickAction action = PlanBookClick(input, fixture.Book(), StockPncOneClickRouting("IBM", false));
  ASSERT_EQ(action.kind, StockPncClickAction::Kind::kFill);
  EXPECT_EQ(action.fill.route, "DATK1"); // "NSDQ"
  EXPECT_EQ(action.fill.marketCentre, "NSDQXYZ");
  input.rspMode = true;
  action = PlanBookClick(input, fixture.Book(), StockPncOneClickRouting("IBM", false));
  EXPECT_EQ(action.fill.route, "NSDQXYZ");

  fixture.bids[0].display = "   ";
  input = StockPncOneClickInput(StockPncClickList::kBid, StockPncClickKind::kDouble, 0);
  EXPECT_EQ(PlanBookClick(input, fixture.Book(), StockPncOneClickRouting("IBM", false)).kind,
            StockPncClickAction::Kind::kNone);
}

TEST(StockPncOneClickTest, ClickQuantities) {
  using L = StockPncClickList;
  using K = StockPncClickKind;
  struct Case {
    const char *symbol;
    bool otc;
    L list;
    K kind;
    int column;
    int useDisplayed;
    const char *perSymbol; // null: none
    int32_t edited;        // -1: none
    int32_t quantity;
  };
  const Case cases[] = {
      {"IBM", false, L::kBid, K::kDouble, 1, 1, nullptr, -1, 300},
      {"IBM", false, L::kBid, K::kDouble, 1, 2, nullptr, -1, 0},
      {"IBM", false, L::kBid, K::kDouble, 2, 2, nullptr, -1, 300},
      {"RY-T", false, L::kBid, K::kDouble, 2, 2, nullptr, -1, 3},
      {"AB-V", false, L::kBid, K::kDouble, 2, 2, nullptr, -1, 3},
      {"XY-M", false, L::kBid, K::kDouble, 2, 2, nullptr, -1, 3},
      {"PINK", true, L::kBid, K::kDouble, 2, 2, nullptr, -1, 3},
      // A right click on the lists never takes the displayed size.
      {"IBM", false, L::kBid, K::kRight, 2, 1, nullptr, -1, 0},
      // The ladder takes it only with 2 on a size column.
      {"IBM", false, L::kLadder, K::kDouble, 0, 1, nullptr, -1, 0},
      {"IBM", false, L::kLadder, K::kDouble, 0, 2, nullptr, -1, 300},
      {"IBM", false, L::kLadder, K::kRight, 1, 2, nullptr, -1, 0},
      // The per-symbol quantity beats the size; a typed quantity beats both.
      {"IBM", false, L::kBid, K::kDouble, 2, 1, "700", -1, 700},
      {"IBM", false, L::kBid, K::kRight, 0, 0, "700", -1, 700},
      {"IBM", false, L::kBid, K::kDouble, 2, 1, "700", 1200, 1200},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.symbol << " list " << static_cast<int>(c.list) << " kind "
                                      << static_cast<int>(c.kind) << " column " << c.column);
    StockPncOneClickBookFixture fixture;
    StockPncClickInput input = StockPncOneClickInput(c.list, c.kind, c.list == L::kLadder ? 1 : 0);
    input.column = c.column;
    input.useDisplayedQty = c.useDisplayed;
    input.otcSymbol = c.otc;
    if (c.perSymbol)
      input.perSymbolQuantity = c.perSymbol;
    if (c.edited >= 0)
      input.editedQuantity = c.edited;
    const StockPncClickAction action = PlanBookClick(input, fixture.Book(), StockPncOneClickRouting(c.symbol, false));
    ASSERT_EQ(action.kind, StockPncClickAction::Kind::kFill);
    EXPECT_EQ(action.fill.quantity, c.quantity);
  }
}

TEST(StockPncOneClickTest, UnreadableQuantitiesRefuseTheClick) {
  struct Case {
    const char *perSymbol;
    int64_t size;
  };
  const Case cases[] = {
      {"-5", 3},           // a negative per-symbol quantity
      {"lots", 3},         // no number
      {"99999999999", 3},  // past a quantity
      {nullptr, 30000000}, // 30000000 lots are past a quantity in shares
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.perSymbol ? c.perSymbol : "size");
    StockPncOneClickBookFixture fixture;
    fixture.bids[0].size = c.size;
    StockPncClickInput input = StockPncOneClickInput(StockPncClickList::kBid, StockPncClickKind::kDouble, 0);
    input.useDisplayedQty = 1;
    if (c.perSymbol)
      input.perSymbolQuantity = c.perSymbol;
    EXPECT_EQ(PlanBookClick(input, fixture.Book(), StockPncOneClickRouting("IBM", false)).kind,
              StockPncClickAction::Kind::kNone);
  }
}

} // namespace
} // namespace qel
