#pragma once
// The one-line description of a blotter row ("[-]  SLD 500 XYZ @ 120.50 for
// A100"), cut to 127 characters, and the details it shows of an order's
// customer-extra items (max show, discretion, peg, good-till, algorithm,
// aggression, info and locate).
#include <functional>
#include <string>

namespace qel {

class DotOrder;

inline constexpr size_t kDescriptionWidth = 127;

// The row's cell text of a column.
using RowCellText = std::function<std::string(int column)>;

// order: the row's order, null for rows without one (no details then).
std::string DescribeRow(bool expanded, const RowCellText &cell, DotOrder *order);

// The details text of the items, each followed by a blank; only "Info:"
// and "Locate:" for a finished order.
std::string DescribeOrderDetails(DotOrder &order, bool finished);

} // namespace qel
