/*
 * Checks the row states, cell texts, numbers, colours and pictures of order and parent rows
 * against literal expected values. Order rows are driven through CellTestOrder, whose record the
 * tests fill before asking for a cell. Parent rows start from the figures of WorkingParent,
 * wrapped in ParentCellInputs with or without a link. The inputs refer to the figures instead of
 * copying them, so a test may change a figure afterwards and ask again. One last test reads the
 * figures from a real MasterOrder.
 */
#include "app/blotter/cells/OrderRowCells.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/blotter/cells/OrderCellContext.h"
#include "app/blotter/cells/olvOrderLink.h"
#include "app/blotter/cells/testing/CellTestOrder.h"
#include "app/orders/MasterOrder.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

using testing::CellTestOrder;

TEST(OrderRowCells, StatesAndStatusOfAnOrder) {
  // The fifth case, 100 executed and 200 cancelled of 300, fixes that a partly filled order whose
  // rest was cancelled counts as done. The acknowledged flag matters just in the first two cases,
  // where nothing is executed or cancelled.
  const struct {
    int32_t quantity;
    int32_t executed;
    int32_t cancelled;
    bool acknowledged;
    int state;
    const char *status;
  } kCases[] = {
      {300, 0, 0, false, kRowStateOpen, "Pending"},
      {300, 0, 0, true, kRowStateOpen, "Open"},
      {300, 100, 0, true, kRowStateOpen, "Partial"},
      {300, 300, 0, true, kRowStateDone, "Done"},
      {300, 100, 200, true, kRowStateDone, "Done"},
      {300, 0, 300, true, kRowStateCancelled, "Cxl"},
      // Nothing ordered: the cancels cover it.
      {0, 0, 0, false, kRowStateCancelled, "Cxl"},
  };
  // Each case gets a fresh order, so no figure carries over from the one before.
  for (const auto &c : kCases) {
    CellTestOrder o;
    o.record->quantity = c.quantity;
    o.record->executed = c.executed;
    o.record->cancelled = c.cancelled;
    o.record->answeredByRouter = c.acknowledged;
    const int state = OrderRowState(o.order);
    EXPECT_EQ(state, c.state) << c.quantity << "/" << c.executed << "/" << c.cancelled;
    EXPECT_EQ(OrderStatusText(state, &o.order), c.status) << c.quantity << "/" << c.executed << "/" << c.cancelled;
    EXPECT_EQ(StandAloneOrderCellText(olvOrderLink{&o.order, -1}, state, 23, OrderCellContext{}), c.status);
  }
  // Without an order an open row is pending, but a finished state still shows its own word.
  EXPECT_EQ(OrderStatusText(kRowStateOpen, nullptr), "Pending");
  EXPECT_EQ(OrderStatusText(kRowStateDone, nullptr), "Done");
}

TEST(OrderRowCells, ChildRowsShowNoQuotes) {
  CellTestOrder o;
  OrderCellContext context;
  // Answers with the same figures for whichever order is asked, so the quote cells have something
  // to show.
  context.quotes = [](DotOrder &) { return std::optional<OrderQuoteFigures>({1.5, 1.6, 1.4, 1.5}); };
  olvOrderLink link{&o.order, -1};
  for (int column : {30, 33, 34, 46}) {
    // The stand-alone text must not be blank; otherwise the blank child cell below would prove
    // nothing.
    EXPECT_NE(StandAloneOrderCellText(link, kRowStateOpen, column, context), "") << column;
    EXPECT_EQ(SlaveOrderCellText(link, kRowStateOpen, column, context), "") << column;
  }
  EXPECT_EQ(SlaveOrderCellText(link, kRowStateOpen, 8, context), "XYZ");
  EXPECT_EQ(SlaveOrderCellText(link, kRowStateOpen, 23, context), "Pending");
}

// A half-worked sell parent whose figures agree with each other: 1000 - 100 - 400 = 500 leaves,
// and an executed value of 8200 for an average of 20.5. Tests that change executed or cancelled
// leave the leaves field at 500, so their column 13 checks go through ParentOrderInt, which does
// not read it. The order time stays 0, which sends the time cell to its fallbacks.
ParentOrderFigures WorkingParent() {
  ParentOrderFigures f;
  f.name = "PAR1-7";
  f.side = "SL";
  f.symbol = "XYZ";
  f.total = 1000;
  f.executed = 400;
  f.cancelled = 100;
  f.leaves = 500;
  f.openIntraday = 200;
  f.openOnClose = 100;
  f.executedValue = 400 * 20.5;
  return f;
}

TEST(OrderRowCells, ParentCellsFromItsFigures) {
  const ParentOrderFigures f = WorkingParent();
  const OrderCellContext context;
  // Figures and context are held by reference and must outlive the inputs.
  ParentCellInputs in{f, nullptr, context, "", 0};
  in.firstChildTime = "10:00:00";
  // With no link the last three columns, 2, 29 and -6, have no source and stay blank. Column 27 is
  // blank for want of an order and 28 because the strategy value is 0.
  const struct {
    int column;
    std::string text;
  } kCases[] = {
      {1, "PAR1-7"}, {3, "PAR1"}, {5, "10:00:00"}, {6, "SL"},   {-4, "SL"},      {7, "1,000"}, {8, "XYZ"},
      {13, "500"},   {14, "400"}, {15, "20.5000"}, {16, "100"}, {23, "Partial"}, {24, "300"},  {26, ""},
      {27, ""},      {28, ""},    {2, ""},         {29, ""},    {-6, ""},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(ParentOrderCellText(c.column, in), c.text) << "column " << c.column;
  EXPECT_EQ(f.State(), kRowStateOpen);
  EXPECT_EQ(ParentOrderInt(7, in), 1000);
  EXPECT_EQ(ParentOrderInt(13, in), 500);
  EXPECT_EQ(ParentOrderInt(14, in), 400);
  EXPECT_EQ(ParentOrderInt(16, in), 100);
  // Has no figure of its own in ParentOrderInt, so this goes through the cell text: 200 + 100 + 0
  // gives "300", which is read back as 300.
  EXPECT_EQ(ParentOrderInt(24, in), 300);
  EXPECT_DOUBLE_EQ(ParentOrderDouble(15, in), 20.5);
}

TEST(OrderRowCells, ParentStatesAsTheRestIsCancelled) {
  // Total is 1000 throughout, so the remaining quantities are 500, 0, 0, 1000, -200 and -100; the
  // last two must not leave the parent open.
  const struct {
    int32_t executed;
    int32_t cancelled;
    int state;
    const char *status;
  } kCases[] = {
      {400, 100, kRowStateOpen, "Partial"},
      {400, 600, kRowStateDone, "Done"},
      {0, 1000, kRowStateCancelled, "Cxl"},
      {0, 0, kRowStateOpen, "Open"},
      // Over-cancelled and over-executed reports still finish the parent.
      {0, 1200, kRowStateCancelled, "Cxl"},
      {1100, 0, kRowStateDone, "Done"},
  };
  for (const auto &c : kCases) {
    ParentOrderFigures f = WorkingParent();
    f.executed = c.executed;
    f.cancelled = c.cancelled;
    const OrderCellContext context;
    ParentCellInputs in{f, nullptr, context, "", 0};
    EXPECT_EQ(f.State(), c.state) << c.executed << "/" << c.cancelled;
    EXPECT_EQ(ParentOrderCellText(23, in), c.status) << c.executed << "/" << c.cancelled;
    // Holds for the negative remainders too, because the reader floors them at 0.
    EXPECT_GE(ParentOrderInt(13, in), 0);
  }
}

TEST(OrderRowCells, ParentPrefersItsOrderAndFallsBack) {
  CellTestOrder own;
  own.record->sideWord = "BUY";
  own.record->symbol = "OWN";
  own.record->timeText = "08:00:00";
  own.record->answeredByRouter = false;
  olvOrderLink link{&own.order, -1};
  ParentOrderFigures f = WorkingParent();
  // With executed left at 400 the status would be "Partial" before the link's order was ever
  // asked.
  f.executed = 0;
  f.executedValue = 0;
  OrderCellContext context;
  context.today = 260105;
  ParentCellInputs in{f, &link, context, "", 0};
  in.firstChildTime = "10:00:00";
  // From here the order's texts must win over the parent's "SL" and "XYZ" and over the first
  // child's 10:00:00.
  EXPECT_EQ(ParentOrderCellText(6, in), "BUY");
  EXPECT_EQ(ParentOrderCellText(8, in), "OWN");
  EXPECT_EQ(ParentOrderCellText(5, in), "08:00:00");
  EXPECT_EQ(ParentOrderCellText(23, in), "Pending");
  EXPECT_EQ(ParentOrderCellText(27, in), "S");
  EXPECT_EQ(ParentOrderCellText(11, in), "A100");
  // The link points at the order, so the changed record shows in the same inputs without
  // rebuilding them.
  own.record->answeredByRouter = true;
  EXPECT_EQ(ParentOrderCellText(23, in), "Open");
  // A link without an order: the parent's own texts.
  olvOrderLink empty;
  ParentCellInputs bare{f, &empty, context, "", 0};
  EXPECT_EQ(ParentOrderCellText(6, bare), "SL");
  // A link with no order reads "Pending", where a null link would read "Open".
  EXPECT_EQ(ParentOrderCellText(23, bare), "Pending");
}

TEST(OrderRowCells, ParentTimeOfTodayAndOfAnEarlierDay) {
  plat::SystemTime midnight{};
  midnight.wYear = 2026;
  midnight.wMonth = 1;
  midnight.wDay = 5;
  plat::FileTime start = 0;
  // Asserted, since every time below is counted from this start.
  ASSERT_TRUE(plat::SystemTimeToFileTime(midnight, start));
  // A file time counts steps of 100 nanoseconds: 3600 seconds times 10,000,000.
  const plat::FileTime hour = 36'000'000'000LL;
  ParentOrderFigures f = WorkingParent();
  const OrderCellContext context;
  ParentCellInputs in{f, nullptr, context, "", 0};
  in.todayStart = static_cast<int64_t>(start);
  // Nine and a half hours after midnight, so the time is shown; an hour before midnight falls on 4
  // January and shows the date.
  f.orderTime = static_cast<int64_t>(start + 9 * hour + hour / 2);
  EXPECT_EQ(ParentOrderCellText(5, in), "09:30:00");
  f.orderTime = static_cast<int64_t>(start - hour);
  EXPECT_EQ(ParentOrderCellText(5, in), "01/04/26");
  // No time stamp, no link and no child time: all three sources are empty.
  f.orderTime = 0;
  EXPECT_EQ(ParentOrderCellText(5, in), "");
}

TEST(OrderRowCells, ParentTextColours) {
  CellTestOrder acked;
  acked.record->answeredByRouter = true;
  CellTestOrder unacked;
  CellTestOrder allocated;
  allocated.record->allocationId = "AL1";
  // The last row sets an allocation but no router answer and still expects 6, not 7, so allocation
  // has to be tested before acknowledgement. The sixth row shows that an unacknowledged order
  // hides the ticketed colour, and the eighth that an acknowledged, unticketed one keeps the done
  // colour.
  const struct {
    const char *side;
    int32_t executed;
    int32_t cancelled;
    DotOrder *order;
    bool ticketed;
    int color;
  } kCases[] = {
      {"BUY", 0, 0, nullptr, false, 0},
      {"SL", 0, 0, nullptr, false, 1},
      {"", 0, 0, nullptr, false, 1},
      {"BUY", 1000, 0, nullptr, false, 2},
      {"BUY", 0, 1000, nullptr, false, 3},
      {"BUY", 0, 0, &unacked.order, true, 7},
      {"BUY", 0, 0, &acked.order, true, 4},
      {"BUY", 1000, 0, &acked.order, false, 2},
      {"BUY", 0, 0, &allocated.order, true, 6},
  };
  for (const auto &c : kCases) {
    ParentOrderFigures f;
    f.side = c.side;
    f.total = 1000;
    f.executed = c.executed;
    f.cancelled = c.cancelled;
    EXPECT_EQ(ParentOrderColorClass(f, c.order, c.ticketed), c.color)
        << c.side << " " << c.executed << " " << c.cancelled;
  }
}

TEST(OrderRowCells, ParentImagesAndBackgrounds) {
  // Kind 5 has no picture of its own and falls back to 1, the same as a row without a parent.
  const struct {
    bool parent;
    bool strategy;
    int kind;
    int image;
  } kImages[] = {{false, false, 0, 1}, {true, false, 0, 11}, {true, true, 1, 8},  {true, true, 2, 8},
                 {true, true, 3, 9},   {true, true, 4, 10},  {true, true, 7, 19}, {true, true, 5, 1}};
  for (const auto &c : kImages)
    EXPECT_EQ(ParentOrderImage(c.parent, c.strategy, c.kind), c.image) << c.kind;

  EXPECT_EQ(ParentOrderBackColor(kNoOwnColor, {}, false), kNoOwnColor);
  // The first child matches the own colour and is skipped, the second decides, and the third is
  // not reached.
  EXPECT_EQ(ParentOrderBackColor(kNoOwnColor, {kNoOwnColor, kColorCancelPending, kColorNotAcknowledged}, false),
            kColorCancelPending);
  EXPECT_EQ(ParentOrderBackColor(kNoOwnColor, {kColorCancelPending}, true), kColorPendingParentChange);
}

TEST(OrderRowCells, FiguresReadFromAParentWithoutChildren) {
  // The constructor takes the symbol before the side, and the checks below would catch a swap.
  MasterOrder parent("PX-1", "XYZ", "BUY");
  const ParentOrderFigures f = ReadParentOrderFigures(parent);
  EXPECT_EQ(f.name, "PX-1");
  EXPECT_EQ(f.side, "BUY");
  EXPECT_EQ(f.symbol, "XYZ");
  EXPECT_EQ(f.total, 0);
  EXPECT_EQ(f.strategyName, "");
  EXPECT_EQ(ParentBaseName("PX-1-2"), "PX");
  EXPECT_EQ(ParentBaseName("PLAIN"), "PLAIN");
}

} // namespace
} // namespace qel
