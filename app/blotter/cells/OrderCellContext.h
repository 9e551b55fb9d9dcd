#pragma once
// What the cells of an order row read besides the order: the document's name
// maps, the blotter's settings and the day it started, and the quotes of the
// order's security. The item manager fills one and hands it to its rows; the
// cells never reach the document themselves.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class DotOrder;

// The figures of the order's security the quote cells show.
struct OrderQuoteFigures {
  double last = 0;
  double ask = 0;
  double bid = 0;
  double mark = 0;
};

struct OrderCellContext {
  // The New York date when the item manager started, yymmdd: orders of this
  // day or later show their time, older ones their date.
  int32_t today = 0;
  // That day's New York midnight as a file time: parent orders of this day
  // show their time, older ones their date.
  int64_t todayStart = 0;
  // "AutoExpandMasterOrders" of section "Rir": parent-order rows start
  // expanded.
  bool autoExpandMasterOrders = false;
  // "AbbreviateInstruction" of section "Rir".
  bool abbreviateInstruction = false;
  // The document's destination and booth name maps; empty maps leave the
  // raw texts.
  std::map<std::string, std::string> destinationNames;
  std::map<std::string, std::string> boothNames;
  // Tags of the extra fields; column 48 + i shows tag i.
  std::vector<std::string> extraFieldTags;
  // The quotes of the order's security (found or added, and subscribed, by
  // the caller); none when the security is not found. Without a source the
  // cells ask the order's own security.
  std::function<std::optional<OrderQuoteFigures>(DotOrder &)> quotes;
};

} // namespace qel
