/*
 * Builds the wire messages for a fill booked by hand. StreetFillMessage first has the report
 * written as plain text and sends it as it stands, or, for a dialect order, hands that same text
 * to BuildStreetFillDialect, which parses it back into a record and formats it anew. The line
 * layout in FormatStreetFillReport is therefore input to the parser as well as output, and a
 * change to it touches both paths. The commission message is built apart from this, from its own
 * fields. Nothing is kept between calls, and the printed times come from the caller.
 */
#include "app/orders/transmission/StreetFillRecords.h"

#include <fmt/printf.h>

#include "app/orders/transmission/OrderMessages.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

double StreetFillLeadingNumber(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Once a first non-blank exists a last one does too, so the length cannot go wrong: " 10.5 " has
  // first 1 and last 4, giving 4 characters.
  const std::string trimmed =
      first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  const dov::NumberOr<double> read = dov::ReadPrice(trimmed, "order price", dov::ReadMode::kPrefix);
  // A failed read and a real price of zero both come back as 0, so callers can only test for more
  // than 0.
  return read.ok() ? *read : 0;
}

std::string FormatStreetFillReport(const std::string &stamp, const StreetFillOrderFacts &order,
                                   const StreetFillShown &shown, int64_t filled, bool wholeFill,
                                   const plat::SystemTime &newYork) {
  // Nothing is put between the stamp and the branch line, so a line break there has to come with
  // the stamp.
  std::string text = stamp;
  text += shown.branchSeq + "\n";
  text += shown.side + "\n";
  text += shown.quantity + " " + shown.symbol + " " + shown.price + "\n";
  text += "ON " + order.priceText;
  // LMT and STP are decided separately: "10.5" with a stop price of 10 gives "ON 10.5 LMT STP ",
  // while a price text without a leading number gets no LMT.
  if (StreetFillLeadingNumber(order.priceText) > 0)
    text += " LMT";
  if (order.stopPrice > 0)
    text += " STP";
  text += " \n";
  // With 500 leaves, a fill of 200 prints "LVS 300 " and a fill of 500 prints "FILLS ". A negative
  // remainder also counts as nothing left.
  const int64_t left = order.leaves - filled;
  text += !wholeFill && left > 0 ? fmt::sprintf("LVS %ld ", static_cast<long>(left)) : std::string("FILLS ");
  text += order.timeInForce + "\n";
  // Stock orders have no such line at all, so what follows moves up by one. Any openClose but 'O',
  // 0 included, prints CLOSE.
  if (!order.stock) {
    text += order.openClose == 'O' ? "OPEN " : "CLOSE ";
    if (order.capacity == 'P') {
      text += "FIRM";
    } else {
      text += "CUST ";
      if (order.capacity == 'W')
        text += "BD";
    }
    text += "\n";
  }
  text += "\n";
  // The 0 after the contra belongs to the layout: contra "ABC" at 9:05:07 prints "000 ABC0 /0
  // 090507".
  text += fmt::sprintf("000 %s0 /0 %02d%02d%02d\n", shown.contra, newYork.wHour, newYork.wMinute, newYork.wSecond);
  return text;
}

const char *StreetCommissionKindWord(StreetCommissionKind kind) {
  switch (kind) {
  case StreetCommissionKind::kTotal:
    return "TOTAL";
  case StreetCommissionKind::kPerShare:
    return "PERSHARE";
  case StreetCommissionKind::kTable:
    // Leaves the switch so that a value outside the enumerators also ends as TABLE.
    break;
  }
  return "TABLE";
}

std::string FormatStreetCommissionMessage(const std::string &stamp, const StreetFillOrderFacts &order,
                                          const StreetCommissionFields &fields, const plat::SystemTime &newYork) {
  // Blanks separate the fields, so a missing value gets a filler word to hold its place. Only a
  // given rep is cut to three characters; the filler stays whole.
  const std::string extra = fields.extraCustomer.empty() ? std::string("NOEXCUST") : fields.extraCustomer;
  const std::string commission = fields.commission.empty() ? std::string("NOCOMMISSION") : fields.commission;
  const std::string rep = fields.rep.empty() ? std::string("NOREP") : fields.rep.substr(0, 3);
  std::string text = stamp + "\nCC_LCL_MSG ";
  // The date is six digits whatever century the order keeps.
  text += fmt::sprintf("%s %d %s %06d %s %s ", order.branch, order.sequence, AccountChangeSymbol(order.symbol),
                       order.date % 1000000, fields.customer, extra);
  text += fmt::sprintf("%02d%02d%02d.%02ld ", newYork.wHour, newYork.wMinute, newYork.wSecond,
                       static_cast<long>(newYork.wMilliseconds % 100));
  text += " ";
  text += std::string(StreetCommissionKindWord(fields.kind)) + " " + commission + " " + rep + " ";
  return text;
}

std::optional<std::string> BuildStreetFillDialect(const std::string &reportText,
                                                  const std::optional<StreetDialectCommission> &commission) {
  dov::ZovevReport record;
  // The three library calls signal failure differently: the parse by anything but 0, the load by a
  // negative number, and the format by 0 or less.
  if (dov::ParseZovevReport(reportText, record, true) != 0)
    return std::nullopt;
  dov::CReportFIX report;
  if (report.LoadFromReport(record) < 0)
    return std::nullopt;
  report.SetField(dov::tag::kTargetLocationID, "MAN");
  // Both kinds write the same CommType because perShareTotal arrives already multiplied out, say
  // 300 × 0.02 = 6. For kTable, or without a commission, neither tag is touched here.
  if (commission && commission->kind == StreetCommissionKind::kTotal) {
    report.SetField(dov::tag::kCommType, "3");
    if (commission->commission.empty())
      report.RemoveField(dov::tag::kCommission);
    else
      report.SetField(dov::tag::kCommission, commission->commission);
  } else if (commission && commission->kind == StreetCommissionKind::kPerShare) {
    report.SetField(dov::tag::kCommType, "3");
    report.SetDoubleField(dov::tag::kCommission, commission->perShareTotal, 6);
  }
  std::string message;
  if (report.Format(message, false) <= 0 || message.empty())
    return std::nullopt;
  return message;
}

std::optional<RouterWireMessage> StreetFillMessage(const RouterStreetFill &fill) {
  const std::string text = FormatStreetFillReport(dov::FormatTicketStamp(fill.firmOnHeader, "MAN", 'R'), fill.order,
                                                  fill.shown, fill.filled, fill.wholeFill, fill.newYork);
  if (!fill.order.dialect)
    return RouterWireMessage{.destination = "AWY", .kind = 'L', .text = text};
  std::optional<std::string> message = BuildStreetFillDialect(text, fill.commission);
  if (!message) {
    // All failures of BuildStreetFillDialect end here as one nullopt, so the text is logged whole
    // to show what was being converted.
    BugOutLog(1, "OrderOnTheStreet.cpp", __LINE__, "CFillOrderOnTheStreet::SendOrder() report did not read back: %s",
              text.c_str());
    return std::nullopt;
  }
  return RouterWireMessage{
      .destination = fill.order.route + ";" + fill.order.branch + ";HOME", .kind = 'X', .text = std::move(*message)};
}

// Unlike the fill there is no read-back, so a message always results. The stamp takes the branch
// of the commission, the body that of the order.
RouterWireMessage StreetCommissionMessage(const RouterStreetCommission &commission) {
  return {.destination = "AWY",
          .kind = 'L',
          .text = FormatStreetCommissionMessage(dov::FormatTicketStamp(commission.firmOnHeader, commission.branch, 'R'),
                                                commission.order, commission.fields, commission.newYork)};
}

} // namespace qel
