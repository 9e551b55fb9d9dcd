/*
 * Turns orders and parent orders into the states, texts, numbers, colours and pictures of blotter
 * rows. For an order row the caller first derives a state with OrderRowState and passes it to the
 * text functions, which take only the status cell from it and leave the rest to the order link.
 * For a parent row ReadParentOrderFigures takes a snapshot, and ParentCellInputs joins it with the
 * link and the context. ParentOrderCellText then answers by column, and the two number readers
 * parse its text wherever they have no figure of their own. Nothing is kept between calls.
 */
#include "app/blotter/cells/OrderRowCells.h"

#include <fmt/printf.h>

#include <algorithm>

#include "app/blotter/cells/CellTexts.h"
#include "app/blotter/cells/olvOrderLink.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// Null both without a link and for a link that holds no order, so callers need a single test.
DotOrder *OrderOf(const ParentCellInputs &in) { return in.link ? in.link->order : nullptr; }

std::string LinkText(const ParentCellInputs &in, int column) {
  return in.link ? in.link->GetText(column, in.context) : std::string();
}

// Tries three sources in turn: the parent's own time stamp, its link's time cell, then the first
// child's time. The midnight compared with is the one in the inputs, not the field of the same
// name in the context.
std::string ParentTimeCell(const ParentCellInputs &in) {
  if (in.figures.orderTime == 0) {
    if (std::string own = LinkText(in, 5); !own.empty())
      return own;
    return in.firstChildTime;
  }
  plat::SystemTime when;
  if (!plat::FileTimeToSystemTime(static_cast<plat::FileTime>(in.figures.orderTime), when))
    return {};
  if (in.figures.orderTime >= in.todayStart)
    return fmt::sprintf("%02d:%02d:%02d", when.wHour, when.wMinute, when.wSecond);
  return fmt::sprintf("%02d/%02d/%02d", when.wMonth, when.wDay, when.wYear - 2000);
}

// The order of the tests matters. 400 executed and 600 cancelled of 1000 is "Done", not "Cxl", and
// once both finished states are ruled out an executed quantity can only mean "Partial".
std::string ParentStatusCell(const ParentCellInputs &in) {
  const ParentOrderFigures &f = in.figures;
  if (f.IsDone())
    return "Done";
  if (f.IsCancelled())
    return "Cxl";
  if (f.executed >= 1)
    return "Partial";
  // A link that holds no order reads "Pending", while a parent with no link at all reads "Open".
  if (in.link)
    return OrderOf(in) && IsOrderAcknowledged(*OrderOf(in)) ? "Open" : "Pending";
  return "Open";
}

} // namespace

int OrderRowState(DotOrder &order) {
  if (order.GetLeavesQuantity() > 0)
    return kRowStateOpen;
  if (order.GetExecutedQuantity() > 0)
    return kRowStateDone;
  // Also true when nothing was ordered: 0 <= 0 makes an empty order cancelled.
  if (order.GetQuantity() <= order.GetCancelledQuantity())
    return kRowStateCancelled;
  return kRowStateOpen;
}

// The finished states are decided before the order is looked at, so a null order with state done
// still reads "Done".
std::string OrderStatusText(int state, DotOrder *order) {
  if (state == kRowStateDone)
    return "Done";
  if (state == kRowStateCancelled)
    return "Cxl";
  if (!order)
    return "Pending";
  if (order->GetExecutedQuantity() > 0)
    return "Partial";
  return IsOrderAcknowledged(*order) ? "Open" : "Pending";
}

std::string StandAloneOrderCellText(const olvOrderLink &link, int state, int column, const OrderCellContext &context) {
  if (column == 23)
    return OrderStatusText(state, link.order);
  return link.GetText(column, context);
}

std::string SlaveOrderCellText(const olvOrderLink &link, int state, int column, const OrderCellContext &context) {
  switch (column) {
  case 30:
  case 33:
  case 34:
  case 46:
    return {};
  default:
    return StandAloneOrderCellText(link, state, column, context);
  }
}

// When nothing remains and executed is below 1, cancelled is at least the total, so the three
// tests cover every set of figures.
int ParentOrderFigures::State() const {
  if (IsOpen())
    return kRowStateOpen;
  if (IsDone())
    return kRowStateDone;
  return IsCancelled() ? kRowStateCancelled : kRowStateNone;
}

ParentOrderFigures ReadParentOrderFigures(MasterOrder &parent) {
  ParentOrderFigures f;
  f.name = parent.GetName();
  f.side = parent.GetSide();
  f.symbol = parent.GetSymbol();
  f.orderTime = parent.GetOrderTimeStamp();
  f.total = parent.GetTotalQuantity();
  f.executed = parent.GetExecutedQuantity();
  f.cancelled = parent.GetCancelledQuantity();
  f.leaves = parent.GetLeavesQuantity();
  f.openIntraday = parent.GetOpenQuantityIntraday();
  f.openOnClose = parent.GetOpenQuantityOnClose();
  f.openOnOpen = parent.GetOpenQuantityOnOpen();
  f.executedValue = parent.GetExecutedValue();
  f.strategyValue = parent.GetStrategyValue();
  // With no strategy or several the name stays empty, and cell 26 is blank.
  if (parent.GetStrategyCount() == 1)
    if (const ParentStrategy *strategy = parent.zget_pStrategy())
      f.strategyName = strategy->GetName();
  return f;
}

// Without a '-' find gives npos and substr returns the whole name.
std::string ParentBaseName(const std::string &name) { return name.substr(0, name.find('-')); }

std::string ParentOrderCellText(int column, const ParentCellInputs &in) {
  const ParentOrderFigures &f = in.figures;
  switch (column) {
  case -4:
  case 6: {
    std::string own = LinkText(in, column);
    return own.empty() ? f.side : own;
  }
  case 1:
    return f.name;
  case 3:
    return ParentBaseName(f.name);
  case 5:
    return ParentTimeCell(in);
  case 7:
    return CountCellText(f.total);
  case 8: {
    std::string own = LinkText(in, column);
    return own.empty() ? f.symbol : own;
  }
  // Shows the parent's own leaves figure, whereas ParentOrderInt computes column 13 from total,
  // cancelled and executed; the two can differ.
  case 13:
    return CountCellText(f.leaves);
  case 14:
    return CountCellText(f.executed);
  case 15:
    // The zero test avoids the division; 8200 over 400 executed gives "20.5000".
    return f.executed == 0 ? std::string() : dov::FormatPrice4(f.executedValue / f.executed, false);
  case 16:
    return CountCellText(f.cancelled);
  case 23:
    return ParentStatusCell(in);
  case 24:
    // Widened before adding, so the sum of three 32-bit quantities cannot overflow.
    return CountCellText(int64_t{f.openIntraday} + f.openOnClose + f.openOnOpen);
  case 26:
    return f.strategyName;
  case 27: {
    DotOrder *order = OrderOf(in);
    if (order && order->IsStock())
      return "S";
    return order && order->IsOption() ? "O" : "";
  }
  case 28: {
    // Compared as text, so any value that formats like zero leaves the cell blank, not just an
    // exact 0.
    std::string text = dov::FormatPrice4(f.strategyValue, false);
    return text == dov::kZeroText ? std::string() : text;
  }
  default:
    return LinkText(in, column);
  }
}

int32_t ParentOrderInt(int column, const ParentCellInputs &in) {
  const ParentOrderFigures &f = in.figures;
  switch (column) {
  case 7:
    return f.total;
  case 13:
    // Remaining can be negative: 1200 cancelled of 1000 gives -200, which becomes 0 here.
    return static_cast<int32_t>(std::clamp<int64_t>(f.Remaining(), 0, INT32_MAX));
  case 14:
    return f.executed;
  case 16:
    return f.cancelled;
  default: {
    const double value = LeadingCellNumber(ParentOrderCellText(column, in));
    // Converting a double outside the int32 range is undefined, so the range is checked first; a
    // NaN fails both comparisons and gives 0.
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int32_t>(value) : 0;
  }
  }
}

double ParentOrderDouble(int column, const ParentCellInputs &in) {
  // Divides the figures instead of parsing the cell, which keeps the decimals the text rounds
  // away.
  if (column == 15)
    return in.figures.executed == 0 ? 0 : in.figures.executedValue / in.figures.executed;
  return LeadingCellNumber(ParentOrderCellText(column, in));
}

// Later steps override earlier ones: side, then finished state, then the order's own condition.
// Allocated wins over everything, and unacknowledged over ticketed. An empty side counts as a
// sell.
int ParentOrderColorClass(const ParentOrderFigures &figures, DotOrder *order, bool ticketed) {
  int index = !figures.side.empty() && figures.side[0] == 'B' ? kColorClassOpen : kColorClassOpenSell;
  if (figures.Remaining() <= 0) {
    if (figures.executed > 0)
      index = kColorClassDone;
    else if (figures.cancelled > 0)
      index = kColorClassCancelled;
  }
  if (order) {
    if (IsOrderAllocated(*order))
      return kColorClassAllocated;
    if (!IsOrderAcknowledged(*order))
      index = kColorClassUnacknowledged;
    else if (ticketed)
      index = kColorClassTicketed;
  }
  return index >= 0 && index <= kColorClassLastOfText ? index : -1;
}

int ParentOrderImage(bool hasParent, bool hasStrategy, int strategyKind) {
  if (!hasParent)
    return 1;
  if (!hasStrategy)
    return 11;
  switch (strategyKind) {
  case 1:
  case 2:
    return 8;
  case 3:
    return 9;
  case 4:
    return 10;
  case 7:
    return 19;
  default:
    return 1;
  }
}

uint32_t ParentOrderBackColor(uint32_t own, const std::vector<uint32_t> &children, bool pendingChange) {
  if (pendingChange)
    return kColorPendingParentChange;
  for (uint32_t child : children)
    if (child != own)
      return child;
  return own;
}

} // namespace qel
