/*
 * Checks the cells, typed numbers, colours and strike-out of olvOrderLink against orders held in
 * memory. Most tests are tables: each row changes a few fields of a fresh CellTestOrder and names
 * the expected result. FullOrder sets nearly every field for the sweep over the columns and for
 * the typed numbers. QuotedContext supplies fixed quotes and a today that equals the default order
 * date, so expected texts depend on both the fixture's defaults and that context.
 */
#include "app/blotter/cells/olvOrderLink.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/blotter/cells/OrderCellContext.h"
#include "app/blotter/cells/testing/CellTestOrder.h"
#include "app/orders/testing/FakeAllocation.h"
#include "libdov/log/testing/ScopedTraceLines.h"

namespace qel {
namespace {

using testing::CellTestOrder;
using testing::LinkTo;

// At file scope because the table rows below use plain function pointers, whose lambdas can
// capture nothing. It also outlives every order that is given its address.
FakeAllocation g_allocation{"ALX"};

// A working sell of 1,000 with 400 done, every text field set.
struct FullOrder : CellTestOrder {
  // The base constructor has already set quantity 1000, price "10.5", account and date; only the
  // remaining fields are filled here, and the side is replaced.
  FullOrder() {
    OrderData &r = *record;
    r.sideWord = "SSHRT";
    // Has neither a Z nor an E item, so the time in force cell stays a plain "DAY".
    r.customerExtra = "M-100 CX-note";
    // Puts the star after the price in column 9, which makes "10.5*".
    r.impItem = true;
    r.trader = "TR1";
    r.stopPrice = 9.75;
    r.destinationFirm = "FIRM";
    r.marketMakerId = "MMID";
    r.boothCode = "BTH";
    r.itemT = "SUB";
    r.targetLocation = "NYSE";
    r.itemS = "ST1";
    // Differs from itemS so that columns -6 and -5 can be told apart: the override shows in -6 as
    // "ST2", the first station in -5 as "ST1".
    r.stationOverride = "ST2";
    r.itemC = "CL1";
    r.commissionText = "0.01";
    r.ordTypeText = "Limit";
    r.execInstText = "Not Held";
    r.pegDifference = 1500;
    // Zero is not treated alike: this offset shows as an empty cell, while the zero maxFloor below
    // shows as "0".
    r.discretionOffset = 0;
    r.maxFloor = 0;
    r.messageText = "waiting";
    r.fromMessage = true;
    r.cmtaText = "CM";
    r.tag5358Text = "OC";
    r.settlementText = "Cash";
    r.notHeld = true;
    r.currency = "USD";
    // Shown by the ID column. The group id and list id stay unset here; their fallbacks have rows
    // of their own further down.
    r.thirdIdentityPart = "B01";
    // Leaves 600 open and an executed value of 400 * 10.25 = 4100, the figures behind columns 13
    // to 15, 29 and 46.
    Execute(400, 10.25);
  }
};

OrderCellContext QuotedContext() {
  OrderCellContext context;
  // Equal to the default order date, so column 5 shows the time and not the date.
  context.today = 260105;
  // The order is last, ask, bid, mark. All four differ, so a cell that took the wrong one would
  // fail.
  context.quotes = [](DotOrder &) { return std::optional<OrderQuoteFigures>({10.4, 10.6, 10.3, 11}); };
  return context;
}

// Columns 0, 23, 26, 28 and 42 have no case of their own and must come out empty, as must -7.
// Column 48 is empty because the context lists no extra field tags.
TEST(OrderLinkCells, EveryColumnOfAWorkingOrder) {
  FullOrder o;
  olvOrderLink link{&o.order, -1};
  const OrderCellContext context = QuotedContext();
  const struct {
    int column;
    std::string text;
  } kCases[] = {
      {0, ""},
      {1, o.order.GetOrderKey()},
      {2, "NYSE"},
      {3, "ABC"},
      {4, "12"},
      {5, "09:31:02"},
      {6, "SSHRT"},
      {7, "1,000"},
      {8, "XYZ"},
      {9, "10.5*"},
      {10, "DAY"},
      {11, "A100"},
      {12, "TR1"},
      {13, "600"},
      {14, "400"},
      {15, "10.2500"},
      {16, ""},
      {17, "9.7500"},
      {18, "FIRM"},
      {19, "B01"},
      {20, "MMID"},
      {21, "BTH"},
      {22, "SUB"},
      {23, ""},
      {24, "600"},
      {25, "USD"},
      {26, ""},
      {27, "S"},
      {28, ""},
      {29, "40.00"},
      {30, "10.40"},
      {31, "CL1"},
      {32, "0.01"},
      {33, "10.60"},
      {34, "10.30"},
      {35, "Limit"},
      {36, "Not Held"},
      {37, "1,500"},
      {38, ""},
      {39, "0"},
      {40, "waiting"},
      {41, "Y"},
      {42, ""},
      {43, "CM"},
      {44, "OC"},
      {45, "Cash"},
      // 11 × 600 leaves + 400 × 10.25 executed.
      {46, "10700"},
      {47, "Y"},
      {-6, "ST2"},
      {-5, "ST1"},
      {-4, "SSHRT"},
      {-2, "XYZ"},
      {-1, "20260105"},
      {48, ""},
      {-7, ""},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(link.GetText(c.column, context), c.text) << "column " << c.column;
}

TEST(OrderLinkCells, VariantsOfSingleColumns) {
  const struct {
    const char *what;
    // Plain function pointers, so each row can change the order and the context without a fixture
    // of its own.
    void (*setUp)(CellTestOrder &, OrderCellContext &);
    int column;
    std::string text;
  } kCases[] = {
      {"yesterday's order shows its date", [](CellTestOrder &o, OrderCellContext &) { o.record->orderDay = 4; }, 5,
       "01/04/26"},
      {"four-digit year", [](CellTestOrder &o, OrderCellContext &) { o.record->orderYear = 2025; }, 5, "01/05/25"},
      {"abbreviated short sale",
       [](CellTestOrder &o, OrderCellContext &c) {
         o.record->sideWord = "SSHRT";
         c.abbreviateInstruction = true;
       },
       6, "T"},
      {"hidden side keeps the full text",
       [](CellTestOrder &o, OrderCellContext &c) {
         // Same setup as the row before; only the column differs, which shows that the setting
         // does not reach the hidden side cell.
         o.record->sideWord = "SSHRT";
         c.abbreviateInstruction = true;
       },
       -4, "SSHRT"},
      {"buy to cover", [](CellTestOrder &o, OrderCellContext &) { o.record->flag3 = true; }, 6, "BUY TO COVER"},
      {"destination display name",
       [](CellTestOrder &o, OrderCellContext &c) {
         // The map is keyed by the raw route, which the cell replaces with the display name.
         o.record->targetLocation = "NYSE";
         c.destinationNames["NYSE"] = "Big Board";
       },
       2, "Big Board"},
      {"option destination with its D item",
       [](CellTestOrder &o, OrderCellContext &) {
         // The suffix needs both parts: an option letter and a D item that is not empty.
         o.record->targetLocation = "CBOE";
         o.record->instrument = 'C';
         o.record->itemD = "FLR";
       },
       2, "CBOE:FLR"},
      {"option symbol to open",
       [](CellTestOrder &o, OrderCellContext &) {
         o.record->instrument = 'C';
         o.record->optionDescription = "JAN26 50";
         o.record->openClose = 'O';
       },
       8, "XYZ JAN26 50 OPEN"},
      {"option symbol to close",
       [](CellTestOrder &o, OrderCellContext &) {
         o.record->instrument = 'P';
         o.record->optionDescription = "JAN26 50";
         o.record->openClose = 'C';
       },
       8, "XYZ JAN26 50 CLOSE"},
      {"currency with its settlement day",
       [](CellTestOrder &o, OrderCellContext &) {
         // The item holds yyyymmdd and the cell shows month, day and full year.
         o.record->instrument = '$';
         o.record->symbol = "EUR/USD";
         o.record->customerExtra = "SD-20180126";
       },
       8, "EUR/USD - 01/26/2018"},
      {"currency without a settlement day",
       [](CellTestOrder &o, OrderCellContext &) {
         // With no SD item nothing is read, and the date stays 0.
         o.record->instrument = '$';
         o.record->symbol = "EUR/USD";
       },
       8, "EUR/USD - 00/00/00"},
      {"currency with a settlement day that is no number",
       [](CellTestOrder &o, OrderCellContext &) {
         // The whole item must be a number: the leading 2018 is not used, and the date falls back
         // to 0.
         o.record->instrument = '$';
         o.record->symbol = "EUR/USD";
         o.record->customerExtra = "SD-2018X";
       },
       8, "EUR/USD - 00/00/00"},
      {"market on close by the Z item", [](CellTestOrder &o, OrderCellContext &) { o.record->customerExtra = "Z-AV"; },
       10, "CO"},
      {"close price text", [](CellTestOrder &o, OrderCellContext &) { o.record->priceText = "MOC CLO"; }, 10, "CLO"},
      {"good-till item marks the TIF",
       [](CellTestOrder &o, OrderCellContext &) { o.record->customerExtra = "E-153000"; }, 10, "DAY*"},
      {"one allocation account",
       [](CellTestOrder &o, OrderCellContext &) {
         o.order.SetAllocation(&g_allocation);
         o.order.AddAllocationEntry("ALLOC1", 100, 0, nullptr, "", "", "");
       },
       11, "ALLOC1"},
      {"two allocation accounts keep the account",
       [](CellTestOrder &o, OrderCellContext &) {
         // With two entries no single account speaks for the order, so the cell returns to "A100".
         o.order.SetAllocation(&g_allocation);
         o.order.AddAllocationEntry("ALLOC1", 100, 0, nullptr, "", "", "");
         o.order.AddAllocationEntry("ALLOC2", 100, 0, nullptr, "", "", "");
       },
       11, "A100"},
      {"ID falls back to the group id", [](CellTestOrder &o, OrderCellContext &) { o.record->itemG = "A77"; }, 19,
       "A77"},
      {"ID falls back to the order-list id", [](CellTestOrder &o, OrderCellContext &) { o.record->listId = "L5"; }, 19,
       "L5"},
      {"booth display name from the third character",
       [](CellTestOrder &o, OrderCellContext &c) {
         o.record->boothCode = "XXB12";
         c.boothNames["B12"] = "Post 12";
       },
       21, "Post 12"},
      {"short booth code stays raw",
       [](CellTestOrder &o, OrderCellContext &c) {
         // "B1" has nothing after its second character. The entry under the empty key would be
         // found if the length were not checked first.
         o.record->boothCode = "B1";
         c.boothNames[""] = "none";
       },
       21, "B1"},
      {"currency order type", [](CellTestOrder &o, OrderCellContext &) { o.record->instrument = '$'; }, 27, "FX"},
      {"bond type", [](CellTestOrder &o, OrderCellContext &) { o.record->instrument = 'B'; }, 27, "B"},
      {"nothing executed", [](CellTestOrder &, OrderCellContext &) {}, 29, "0"},
      {"no quotes without a security",
       [](CellTestOrder &, OrderCellContext &c) {
         // The callback's empty answer is final and leaves the cell empty.
         c.quotes = [](DotOrder &) { return std::optional<OrderQuoteFigures>(); };
       },
       30, ""},
      {"a zero last price is empty",
       [](CellTestOrder &, OrderCellContext &c) {
         // Here figures do exist but are all zero, a different path from the row above with the
         // same empty cell.
         c.quotes = [](DotOrder &) { return std::optional<OrderQuoteFigures>(OrderQuoteFigures{}); };
       },
       30, ""},
      {"negative max show is empty", [](CellTestOrder &o, OrderCellContext &) { o.record->maxFloor = -1; }, 39, ""},
      {"extra field by its tag",
       [](CellTestOrder &o, OrderCellContext &c) {
         // Column 49 is index 1, so the tag is "RF". The order of the tag list decides, not the
         // order of the items in the text.
         o.record->customerExtra = "RF-77 Q-1";
         c.extraFieldTags = {"Q", "RF"};
       },
       49, "77"},
      {"extra field beyond the list",
       [](CellTestOrder &o, OrderCellContext &c) {
         // Index 1 is past a list of one tag, so the cell is empty although the order has an RF
         // item.
         o.record->customerExtra = "RF-77";
         c.extraFieldTags = {"RF"};
       },
       49, ""},
      {"order read from a text record", [](CellTestOrder &, OrderCellContext &) {}, 41, "N"},
      {"held order", [](CellTestOrder &, OrderCellContext &) {}, 47, "N"},
      {"no second station", [](CellTestOrder &o, OrderCellContext &) { o.record->itemS = "ST1"; }, -6, "ST1"},
      {"date key of the last century", [](CellTestOrder &o, OrderCellContext &) { o.record->orderYear = 99; }, -1,
       "19990105"},
  };
  for (const auto &c : kCases) {
    CellTestOrder o;
    OrderCellContext context;
    // Set before setUp runs, so a row may still replace it.
    context.today = 260105;
    c.setUp(o, context);
    EXPECT_EQ(LinkTo(o.order).GetText(c.column, context), c.text) << c.what;
  }
}

// Whatever a router message put in the record, every cell answers without
// overflow or a fault (the test runs under the sanitizers).
TEST(OrderLinkCells, HostileRecordAnswersEveryColumn) {
  CellTestOrder o;
  OrderData &r = *o.record;
  // Quantity and executed are chosen together: -100 minus INT32_MAX does not fit in 32 bits.
  r.quantity = -100;
  r.executed = INT32_MAX;
  r.cancelled = INT32_MIN;
  // Multiplied by the executed quantity this passes the largest double, so the number formatting
  // must cope with infinity.
  r.averagePrice = 1e308;
  r.orderYear = -5;
  r.orderMonth = 99;
  r.orderDay = -1;
  r.branch.clear();
  r.symbol.clear();
  r.priceText = std::string(300, '9');
  // The SD value has eleven digits, more than an int32_t holds, so the reader must refuse it. The
  // other items are overlong, doubled or empty.
  r.customerExtra = "SD-99999999999 E-" + std::string(40, '7') + " I-Q P-- M-";
  r.pegDifference = INT32_MIN;
  r.maxFloor = INT32_MAX;
  r.instrument = '$';
  OrderCellContext context = QuotedContext();
  context.extraFieldTags = {"SD"};
  olvOrderLink link{&o.order, -1};
  // Runs past both ends: below the last hidden column -6 and well beyond the single extra field at
  // 48.
  for (int column = -8; column < 70; ++column) {
    (void)link.GetText(column, context);
    (void)link.GetInt(column);
    (void)link.GetDouble(column, context);
  }
  (void)link.GetBackColor();
  (void)link.IsStruckOut();
  EXPECT_EQ(link.GetText(7, context), "-100");
  // A negative quantity makes the percentage negative, which the cell shows as "0".
  EXPECT_EQ(link.GetText(29, context), "0");
}

TEST(OrderLinkCells, DestinationIsCutAt127) {
  CellTestOrder o;
  o.record->instrument = 'C';
  o.record->targetLocation = "CBOE";
  // "CBOE:" and 200 letters make 205 characters, so the cut must come after the suffix is added.
  o.record->itemD = std::string(200, 'D');
  EXPECT_EQ(LinkTo(o.order).GetText(2, OrderCellContext{}).size(), 127u);
}

TEST(OrderLinkCells, SettlementDayThatIsNoNumberIsLogged) {
  // Must stand before GetText is called, since it collects the lines logged during its lifetime.
  dov::ScopedTraceLines lines;
  CellTestOrder o;
  o.record->instrument = '$';
  o.record->customerExtra = "SD-2018X";
  (void)LinkTo(o.order).GetText(8, OrderCellContext{});
  // The words come from the field name that the currency cell passes to the number reader;
  // renaming it there breaks this check.
  EXPECT_TRUE(lines.Has("settlement date"));
}

TEST(OrderLinkCells, NumbersOfTheTypedColumns) {
  FullOrder o;
  olvOrderLink link{&o.order, -1};
  const OrderCellContext context = QuotedContext();
  EXPECT_EQ(link.GetInt(4), 12);
  EXPECT_EQ(link.GetInt(7), 1000);
  EXPECT_EQ(link.GetInt(13), 600);
  EXPECT_EQ(link.GetInt(24), 600);
  EXPECT_EQ(link.GetInt(14), 400);
  EXPECT_EQ(link.GetInt(16), 0);
  EXPECT_EQ(link.GetInt(-1), 20260105);
  // The price cell has text and a double but no integer, so GetInt gives 0 and not 10.
  EXPECT_EQ(link.GetInt(9), 0);
  EXPECT_DOUBLE_EQ(link.GetDouble(9, context), 10.5);
  EXPECT_DOUBLE_EQ(link.GetDouble(15, context), 10.25);
  EXPECT_DOUBLE_EQ(link.GetDouble(17, context), 9.75);
  EXPECT_DOUBLE_EQ(link.GetDouble(29, context), 40);
  EXPECT_DOUBLE_EQ(link.GetDouble(33, context), 10.6);
  // Read back from the text "10700"; a grouping comma in that cell would turn it into 10.
  EXPECT_DOUBLE_EQ(link.GetDouble(46, context), 10700);
  // Quantity is served by GetInt only; GetDouble has no case for it.
  EXPECT_DOUBLE_EQ(link.GetDouble(7, context), 0);

  CellTestOrder market;
  market.record->priceText = "MKT";
  EXPECT_DOUBLE_EQ(LinkTo(market.order).GetDouble(9, context), 0);
  // Nothing is executed, so the average must come out as 0 and not as a division by zero.
  EXPECT_DOUBLE_EQ(LinkTo(market.order).GetDouble(15, context), 0);
}

TEST(OrderLinkCells, LinkWithoutAnOrderAnswersNothing) {
  // Default construction leaves the order null, the state every method has to answer for without
  // touching an order.
  olvOrderLink link;
  const OrderCellContext context = QuotedContext();
  for (int column : {1, 5, 7, 23, 29, 30, 46, 48, -1})
    EXPECT_EQ(link.GetText(column, context), "") << column;
  EXPECT_EQ(link.GetInt(7), 0);
  EXPECT_DOUBLE_EQ(link.GetDouble(9, context), 0);
  EXPECT_EQ(link.GetBackColor(), kNoOwnColor);
  EXPECT_FALSE(link.IsStruckOut());
  EXPECT_EQ(link.lastExecution, -1);
}

// The unacknowledged row with a pending cancel fixes the priority: the cancel colour wins. In the
// last row all 1000 are executed, so nothing is left and the acknowledged order has no colour.
TEST(OrderLinkCells, BackgroundByAcknowledgementAndPendingCancel) {
  const struct {
    bool acknowledged;
    int32_t pendingCancel;
    int32_t executed;
    uint32_t color;
  } kCases[] = {
      {false, 0, 0, kColorNotAcknowledged},
      {true, 0, 0, kNoOwnColor},
      {true, 600, 400, kColorCancelPending},
      {false, 1000, 0, kColorCancelPending},
      // Nothing left to cancel: the pending cancel no longer colours.
      {true, 1000, 1000, kNoOwnColor},
  };
  for (const auto &c : kCases) {
    CellTestOrder o;
    o.record->answeredByRouter = c.acknowledged;
    o.record->executed = c.executed;
    o.record->pendingCancel = c.pendingCancel;
    EXPECT_EQ(LinkTo(o.order).GetBackColor(), c.color) << c.pendingCancel << " " << c.executed;
  }
}

// The rows sit at the edges: 999 of 1000 is not enough, 900 cancelled with 100 filled is not
// struck, an empty order of 0 is not, and 150 cancelled of 100 is.
TEST(OrderLinkCells, StruckOutOnlyWhenFullyCancelledWithoutFills) {
  const struct {
    int32_t quantity;
    int32_t cancelled;
    int32_t executed;
    bool struck;
  } kCases[] = {
      {1000, 1000, 0, true}, {1000, 999, 0, false}, {1000, 900, 100, false},
      {1000, 0, 0, false},   {0, 0, 0, false},      {100, 150, 0, true},
  };
  for (const auto &c : kCases) {
    CellTestOrder o;
    o.record->quantity = c.quantity;
    o.record->cancelled = c.cancelled;
    o.record->executed = c.executed;
    EXPECT_EQ(LinkTo(o.order).IsStruckOut(), c.struck) << c.quantity << "/" << c.cancelled << "/" << c.executed;
  }
}

TEST(OrderLinkCells, AllocatedByTextIdOrByANonCustomerChangeMessage) {
  CellTestOrder plain;
  EXPECT_FALSE(IsOrderAllocated(plain.order));
  CellTestOrder text;
  text.record->allocationId = "AL1";
  EXPECT_TRUE(IsOrderAllocated(text.order));
  // No text id is set here, so this order counts as allocated only through its linked allocation.
  CellTestOrder linked;
  linked.order.SetAllocation(&g_allocation);
  EXPECT_TRUE(IsOrderAllocated(linked.order));
}

TEST(OrderLinkCells, LeadingNumbers) {
  const struct {
    const char *text;
    double value;
  } kCases[] = {{"", 0}, {"MKT", 0}, {"12.5*", 12.5}, {"1,234.5", 1}, {"-3", -3}, {"40.00", 40}};
  for (const auto &c : kCases)
    EXPECT_DOUBLE_EQ(LeadingCellNumber(c.text), c.value) << c.text;
}

} // namespace
} // namespace qel
