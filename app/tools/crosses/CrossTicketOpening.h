#pragma once
// How the station opens the cross tickets by kind: their kind names and the
// two orders a ticket is pre-filled from (the blotter's cross of two orders,
// the desk book's book cross).
namespace qel {

class DotOrder;

inline constexpr const char *kStockCrossOrderKind = "StockCrossOrder";
inline constexpr const char *kOptionCrossOrderKind = "OptionCrossOrder";

// The request's input of a pre-filled ticket.
struct CrossTicketOrders {
  DotOrder *first = nullptr;
  DotOrder *second = nullptr;
};

} // namespace qel
