#pragma once
// What the order rows add to their order link's cells: the status cell of
// stand-alone and child rows, and the cells, states, numbers and colours of
// a parent-order row, read from the parent's own figures with its order as
// the fallback.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class DotOrder;
class MasterOrder;
struct olvOrderLink;
struct OrderCellContext;

// Derived row states, as the rows number them.
inline constexpr int kRowStateNone = 0;
inline constexpr int kRowStateOpen = 1;
inline constexpr int kRowStateDone = 2;
inline constexpr int kRowStateCancelled = 3;

// The state of a row with an order: open while leaves remain, else done
// when something executed, else cancelled when the cancels cover the
// quantity, else open.
int OrderRowState(DotOrder &order);

// "Done", "Cxl", "Partial", "Open" (acknowledged) or "Pending" (also without
// an order).
std::string OrderStatusText(int state, DotOrder *order);

// Stand-alone rows: the status in cell 23, the link's cells elsewhere.
std::string StandAloneOrderCellText(const olvOrderLink &link, int state, int column, const OrderCellContext &context);
// Child rows: as stand-alone rows, without the quote cells (30, 33, 34, 46).
std::string SlaveOrderCellText(const olvOrderLink &link, int state, int column, const OrderCellContext &context);

// A parent order's own figures, read once per question.
struct ParentOrderFigures {
  std::string name;
  std::string side;
  std::string symbol;
  int64_t orderTime = 0; // file time; 0 when none
  int32_t total = 0;
  int32_t executed = 0;
  int32_t cancelled = 0;
  int32_t leaves = 0; // the parent's own leaves figure
  int32_t openIntraday = 0;
  int32_t openOnClose = 0;
  int32_t openOnOpen = 0;
  double executedValue = 0;
  double strategyValue = 0;
  std::string strategyName; // when the parent has exactly one strategy

  // Total less cancelled less executed, not floored.
  int64_t Remaining() const { return int64_t{total} - cancelled - executed; }
  bool IsOpen() const { return Remaining() > 0; }
  bool IsDone() const { return !IsOpen() && executed >= 1; }
  bool IsCancelled() const { return !IsOpen() && executed < 1 && cancelled >= total; }
  int State() const;
};

ParentOrderFigures ReadParentOrderFigures(MasterOrder &parent);

// The name up to its first '-'.
std::string ParentBaseName(const std::string &name);

struct ParentCellInputs {
  const ParentOrderFigures &figures;
  // The parent order's own order link; null while the parent has no order.
  const olvOrderLink *link = nullptr;
  const OrderCellContext &context;
  // The time cell of the first child that has an order (empty when none).
  std::string firstChildTime;
  // Today's New York midnight, in the same file-time reckoning as orderTime.
  int64_t todayStart = 0;
};

std::string ParentOrderCellText(int column, const ParentCellInputs &in);
// 7 total, 13 leaves (floored at 0), 14 executed, 16 cancelled; other
// columns the leading number of the cell.
int32_t ParentOrderInt(int column, const ParentCellInputs &in);
// 15 the average executed price; other columns the cell's leading number.
double ParentOrderDouble(int column, const ParentCellInputs &in);

// The colour-table index of a parent row's text; -1 for black.
int ParentOrderColorClass(const ParentOrderFigures &figures, DotOrder *order, bool ticketed);

// The parent row's picture: 1 without a parent, 11 without a strategy, else
// by the strategy's kind.
int ParentOrderImage(bool hasParent, bool hasStrategy, int strategyKind);

// The own background; the first child's that differs; and the pending
// automatic change or cancel colour over both.
inline constexpr uint32_t kColorPendingParentChange = 0x80FFFF;
uint32_t ParentOrderBackColor(uint32_t own, const std::vector<uint32_t> &children, bool pendingChange);

} // namespace qel
