#pragma once
// How the station opens the cross tickets by kind: their kind names and the
// two orders a ticket is pre-filled from (the blotter's cross of two orders,
// the desk book's book cross).
#include <string>
#include <variant>

#include "app/foundation/WindowKind.h"

namespace qel {

class DotOrder;

// The orders a pre-filled ticket is made from.
struct CrossTicketOrders {
  DotOrder *first = nullptr;
  DotOrder *second = nullptr;
};

// A ticket is opened with its two orders, or with a text (an option's
// symbol it shows; empty: a plain ticket).
inline constexpr WindowKind<std::variant<std::string, CrossTicketOrders>> kStockCrossOrderKind{"StockCrossOrder"};
inline constexpr WindowKind<std::variant<std::string, CrossTicketOrders>> kOptionCrossOrderKind{"OptionCrossOrder"};

} // namespace qel
