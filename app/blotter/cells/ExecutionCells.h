#pragma once
// The cells of the rows that show one execution or one bust of an order,
// over the order link the rows share with their order's row. An execution
// index outside the order's list gives empty texts and zeros.
#include <cstdint>
#include <string>

namespace qel {

class DotOrder;
struct olvOrderLink;
struct OrderCellContext;

enum class ExecutionRowKind { kNone, kExecution, kBust };

// Which row an execution gets: by the first letter of its verb 'B', 'S' or
// 'Z' an execution row, 'X' a bust row; a left-out execution and every other
// verb ("ND", "UR OUT", "CORRECTED PRICE", "?") none.
ExecutionRowKind ExecutionRowKindOf(DotOrder &order, int32_t index);

std::string ExecutionCellText(const olvOrderLink &link, int32_t index, int column, const OrderCellContext &context);
std::string BustCellText(const olvOrderLink &link, int32_t index, int column, const OrderCellContext &context);
// Both kinds: 4, 7 and 16 the order's, 13 and 24 the leaves recorded with
// the execution, 14 its quantity, 0 otherwise.
int32_t ExecutionCellInt(const olvOrderLink &link, int32_t index, int column);

// File times on today's local date: the execution's time of day, and the
// bust row's time cell read back; 0 when there is none.
int64_t ExecutionRowTime(const olvOrderLink &link, int32_t index);
int64_t BustRowTime(const olvOrderLink &link, int32_t index);

// Text colour classes: allocated (6) or done (2) for executions, done for
// busts.
int ExecutionColorClass(const olvOrderLink &link);
inline constexpr int kBustColorClass = 2;

} // namespace qel
