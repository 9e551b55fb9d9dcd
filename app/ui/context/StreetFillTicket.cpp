/*
 * Turns an order into a prefilled street fill ticket and prints tickets as text. PrefillStreetFill
 * reads the order once and copies its texts, with helpers for the price words and the open
 * quantity. The ticket also keeps the order's address, so the order must outlive any use of that
 * list.
 */
#include <algorithm>
#include <ostream>

#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/SecurityTypeName.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderFills.h"
#include "app/ui/context/CommandWindows.h"
#include "libdov/text/NumberText.h"

namespace qel {
namespace {

// The ticket takes a number: the cabinet and market words become the price
// a street fill of such an order is booked at.
std::string StreetFillTicketPrice(const std::string &priceText) {
  if (priceText == "CAB")
    return "0.01";
  if (priceText == "MKT")
    return "0";
  return priceText;
}

// Widened before subtracting, so the arithmetic is 64-bit. It goes negative when executed and
// cancelled together exceed the ordered quantity.
int64_t StreetFillOpenQuantity(DotOrder &order) {
  return int64_t{order.GetQuantity()} - int64_t{order.GetExecutedQuantity()} - int64_t{order.GetCancelledQuantity()};
}

} // namespace

// Orders print as a count, so tickets for different orders can look alike.
void PrintTo(const StreetFillTicket &ticket, std::ostream *out) {
  *out << "{branchSeq '" << ticket.branchSeq << "' side '" << ticket.side << "' quantity '" << ticket.quantity
       << "' symbol '" << ticket.symbol << "' price '" << ticket.price << "' commission '" << ticket.commission
       << "' perShare " << ticket.commissionPerShare << " total " << ticket.commissionTotal << " account '"
       << ticket.account << "' orders " << ticket.orders.size() << "}";
}

StreetFillTicket PrefillStreetFill(DotOrder &order) {
  StreetFillTicket ticket;
  ticket.branchSeq = fmt::sprintf("%s %d", order.GetBranch(), order.GetSequence());
  const std::string side = order.GetSide();
  ticket.side = GetSideWord(GetFixSideCode(side.c_str()), 0);
  const char kind = order.GetInstrumentLetter();
  const bool stock = kind == 'S';
  if (!stock) {
    const std::string kindWord = SecurityTypeName(kind);
    if (!kindWord.empty())
      ticket.side += " " + kindWord;
  }
  // 1000 ordered, 300 executed and 200 cancelled gives "500"; an overfilled order gives "0", never
  // a negative number.
  ticket.quantity = fmt::sprintf("%ld", std::max<int64_t>(0, StreetFillOpenQuantity(order)));
  ticket.symbol = order.GetSymbol();
  if (!stock)
    ticket.symbol += " " + order.GetOptionDescription();
  ticket.price = StreetFillTicketPrice(order.GetPriceText());
  const int32_t basis = order.GetCommissionType();
  // Basis 0 leaves the ticket's commission fields at their initial values; a basis matching
  // neither constant fills the amount with both flags false.
  if (basis != 0) {
    ticket.commission = dov::FormatPriceText(order.GetCommissionAmount());
    ticket.commissionPerShare = basis == kCommissionPerShare;
    ticket.commissionTotal = basis == kCommissionTotal;
  }
  ticket.account = order.GetAccount();
  ticket.orders = {&order};
  return ticket;
}

} // namespace qel
