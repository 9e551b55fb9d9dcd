// The bust of an execution that the desk booked by hand for an order worked
// on the street: a busted report in the router's text form, sent to the
// manual desk, or for orders of the order dialect an admin message back to
// the order's own route.
#include <cstdlib>
#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/SecurityTypeName.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderFills.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/OrderText.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kStreetBustSource = "BarDoc.cpp";
constexpr const char *kNoReport = "No matching report found.  Discarding Bust.";

// The execution reports of the order, in the order's list (admin entries
// carry no execution of their own).
std::vector<int32_t> ExecutionIndexes(DotOrder &order) {
  std::vector<int32_t> indexes;
  for (int32_t i = 0; i < order.GetFillCount(); ++i) {
    const OrderFill *fill = order.GetFill(i);
    if (fill && !fill->fromAdmin)
      indexes.push_back(i);
  }
  return indexes;
}

std::string ExecutionSideWord(DotOrder &order) {
  const std::string side = order.GetSide();
  return GetSideWord(GetFixSideCode(side.c_str()), 2).substr(0, 23);
}

// The busted record in the router's text layout: the busted quantity and
// price on the order's line, the order's own price words after "ON".
dov::ZovevAdmin BustRecord(DotOrder &order, int32_t quantity, double price, int32_t leaves) {
  dov::ZovevAdmin record;
  record.destination = order.GetDeliverTo().substr(0, 7);
  record.branch = order.GetBranch().substr(0, 7);
  record.sequence = order.GetSequence();
  record.side = ExecutionSideWord(order);
  record.symbol = order.GetSymbol().substr(0, 19);
  const char instrument = order.GetInstrumentLetter();
  if (instrument != 'S') {
    if (instrument == 'P')
      record.flags |= dov::kAdmPut;
    else if (instrument == 'C')
      record.flags |= dov::kAdmCall;
    record.maturityDay = static_cast<int8_t>(order.GetExpiryDay());
    record.maturityMonth = order.GetExpiryMonth();
    record.maturityYear = order.GetExpiryYear();
    record.strike = order.GetStrike();
  }
  record.quantity = quantity;
  record.priceType.limit = price;
  dov::ParseOrderTypeWords(record.onPriceType, order.GetPriceText().c_str());
  record.tif = order.GetTimeInForce().substr(0, 3);
  record.flags |= dov::kAdmBusted;
  record.leaves = leaves;
  return record;
}

} // namespace

int OrderMessages::SendBustOnTheStreet(DotOrder *order) {
  if (!order)
    return 0;
  // 1. An allocated execution is undone through its allocation first.
  const std::string allocationId = order->GetAllocationId();
  const bool customerChange = m_isCustomerChangeAllocation && m_isCustomerChangeAllocation(allocationId);
  if (!order->GetMatchText().empty() || (!allocationId.empty() && !customerChange)) {
    ErrorBox("You cannot bust a trade that has already been allocated.\nPlease delete the allocation first and then "
             "bust the trade.");
    return 0;
  }
  // 2.
  const std::vector<int32_t> executions = ExecutionIndexes(*order);
  BustDialogInput input;
  input.orderId = fmt::sprintf("%s-%ld", order->GetBranch(), static_cast<long>(order->GetSequence()));
  input.side = ExecutionSideWord(*order);
  input.symbol = order->GetSymbol();
  if (order->GetInstrumentLetter() != 'S') {
    input.side += " " + SecurityTypeName(order->GetInstrumentLetter());
    input.symbol += " " + order->GetOptionExpiryText();
  }
  if (executions.size() == 1) {
    input.price = dov::FormatPriceText(order->GetFillPrice(executions[0]));
    input.quantity = fmt::sprintf("%ld", static_cast<long>(order->GetFillQuantity(executions[0])));
  }
  if (!m_dialogs)
    return 1;
  const BustDialogResult answer = m_dialogs->RunBustOrderOnTheStreet(input);
  if (!answer.Ok())
    return 1;
  // The typed texts never reach a router text with a line break in them.
  if (!IsPrintableText(answer.price) || !IsPrintableText(answer.quantity)) {
    ErrorBox("The bust price and quantity may not hold a line end or a control character.  Discarding Bust.");
    return 0;
  }
  // 3.
  // What the trader typed is read whole: an unreadable quantity or price is
  // refused, not cut to its leading digits. The quantity is read signed and
  // wide so that the checks below give their own reasons for a negative or
  // too large one.
  const dov::NumberOr<double> priceRead = dov::ReadNonNegativePrice(answer.price, "bust price");
  const dov::NumberOr<int64_t> quantityRead = dov::ReadInt64(answer.quantity, "bust quantity");
  if (!priceRead || !quantityRead) {
    ErrorBox("The bust price and quantity must be numbers (" +
             (priceRead ? quantityRead.error() : priceRead.error()).Describe() + ").  Discarding Bust.");
    return 0;
  }
  const double price = *priceRead;
  const long long typed = *quantityRead;
  // 4. Quantities are summed wide: a typed quantity cannot wrap.
  const int64_t executed = order->GetExecutedQuantity();
  const int64_t leaves = typed + int64_t{order->GetQuantity()} - executed - order->GetCancelledQuantity();
  if (leaves < 0) {
    ErrorBox("BUST quantity exceeds leaves quantity.  Discarding Bust.");
    return 0;
  }
  // Nothing can be busted beyond what was executed.
  if (typed > executed) {
    ErrorBox("BUST quantity exceeds executed quantity.  Discarding Bust.");
    return 0;
  }
  const auto quantity = static_cast<int32_t>(typed);
  // 5., 6. The first report of exactly this quantity and price.
  bool matched = false;
  for (const int32_t index : executions) {
    if (order->GetFillQuantity(index) == quantity && order->GetFillPrice(index) == price) {
      matched = true;
      break;
    }
  }
  if (!matched) {
    ErrorBox(kNoReport);
    return 0;
  }
  // 7.
  const dov::ZovevAdmin record = BustRecord(*order, quantity, price, static_cast<int32_t>(leaves));
  const std::string text = Stamp("MAN", 'A') + dov::FormatZovevAdminText(record);
  // 8.
  if (!m_creditServer.IsTarv6Available()) {
    m_creditServer.ReportTarv6Down("Tarv6 connection is down.  Bust NOT SENT.");
    return 0;
  }
  bool sent = false;
  // 9.
  if (order->IsFromOrderMessage()) {
    dov::ZovevAdmin parsed;
    std::string message;
    if (dov::ParseZovevAdmin(text, parsed) == 0) {
      dov::CAdminFIX admin;
      admin.LoadFromAdmin(parsed);
      admin.SetField(dov::tag::kTargetLocationID, "MAN");
      if (admin.Format(message, false) <= 0)
        message.clear();
    }
    // An admin that does not read back is never sent half-made.
    if (message.empty()) {
      BugOutLog(1, kStreetBustSource, __LINE__, "CBarDoc::SendBustOnTheStreet() bust text did not read back: %s",
                text.c_str());
      ErrorBox("Cannot create DovFIX message.  Bust discarded.");
      return 0;
    }
    const std::string destination = order->GetRoute() + ";" + order->GetBranch() + ";HOME";
    if (!Send(destination, 'X', message, sent)) {
      ErrorBox("You are not hooked up to the server.  Error sending Myself a report");
      return 0;
    }
  } else if (!Send("AWY", 'L', text, sent)) {
    // 10.
    ErrorBox("You are not hooked up to the server.  Error sending Bust.");
    return 0;
  }
  if (sent)
    BugOutLog(2, kStreetBustSource, __LINE__, "CBarDoc::SendBustOnTheStreet() bust of %s sent",
              order->GetOrderKey().c_str());
  return 1;
}

} // namespace qel
