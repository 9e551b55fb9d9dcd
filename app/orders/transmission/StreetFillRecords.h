#pragma once
// A fill of an order worked away from the station, booked by hand: the
// report that books it and the commission message that follows, as the
// fields the fill ticket knows. The outbox writes their texts (RouterOutbox's
// StreetFill and StreetCommission); the writers are here so that the ticket's
// tests read the texts as they leave.
#include <cstdint>
#include <optional>
#include <string>

#include "app/orders/transmission/OrderRouterLink.h"
#include "platform/core/Types.h"

namespace qel {

// What the fill texts take of an order.
struct StreetFillOrderFacts {
  std::string branch = {};
  int32_t sequence = 0;
  std::string symbol = {};    // plain; the commission message's
  std::string priceText = {}; // the order's own
  double stopPrice = 0;
  std::string timeInForce = {};
  bool stock = true;
  char openClose = 0; // 'O' opens
  char capacity = 0;  // 'P' principal, 'W' broker-dealer
  int32_t date = 0;   // YYMMDD
  std::string account = {};
  int64_t leaves = 0; // quantity less executed less cancelled
  bool dialect = false;
  std::string route = {};
};
// The values a report shows on its first three lines and its last.
struct StreetFillShown {
  std::string branchSeq = {};
  std::string side = {};
  std::string quantity = {};
  std::string symbol = {};
  std::string price = {};
  std::string contra = {};
};

// The report text after its stamp line; filled: the quantity this report
// books (line 5 "FILLS " when nothing is left after it, and always when
// wholeFill); newYork: the time of the last line.
std::string FormatStreetFillReport(const std::string &stamp, const StreetFillOrderFacts &order,
                                   const StreetFillShown &shown, int64_t filled, bool wholeFill,
                                   const plat::SystemTime &newYork);

enum class StreetCommissionKind { kTable, kTotal, kPerShare };
const char *StreetCommissionKindWord(StreetCommissionKind kind);

struct StreetCommissionFields {
  std::string customer = {};
  std::string extraCustomer = {};
  StreetCommissionKind kind = StreetCommissionKind::kTable;
  std::string commission = {};
  std::string rep = {};
};
std::string FormatStreetCommissionMessage(const std::string &stamp, const StreetFillOrderFacts &order,
                                          const StreetCommissionFields &fields, const plat::SystemTime &newYork);

// The dialect execution report of a fill report text: read back, route
// "MAN", and for commissionFor the commission tags (Total: the commission,
// removed when empty; Cents/Share: quantity × commission with 6 decimals).
// Nullopt when the text does not read back or the message cannot be written.
struct StreetDialectCommission {
  StreetCommissionKind kind = StreetCommissionKind::kTable;
  std::string commission = {};
  double perShareTotal = 0;
};
std::optional<std::string> BuildStreetFillDialect(const std::string &reportText,
                                                  const std::optional<StreetDialectCommission> &commission);

// A number the price text begins with ("10.5", "10.5 STP"); 0 when none.
double StreetFillLeadingNumber(const std::string &text);

// A fill's report: to "AWY" as an 'L' record, or for an order that came as a
// dialect message its dialect execution report to the order's route
// ("route;branch;HOME"), with the commission tags of commission.
struct RouterStreetFill {
  std::string firmOnHeader = {}; // the report's stamp, branch "MAN"
  StreetFillOrderFacts order = {};
  StreetFillShown shown = {};
  int64_t filled = 0;
  bool wholeFill = false;
  plat::SystemTime newYork = {};
  std::optional<StreetDialectCommission> commission = {};
};

// The commission message after a fill, to "AWY" as an 'L' record.
struct RouterStreetCommission {
  std::string firmOnHeader = {}; // the stamp's firm and branch
  std::string branch = {};
  StreetFillOrderFacts order = {};
  StreetCommissionFields fields = {};
  plat::SystemTime newYork = {};
};

// The messages as they leave; none when a dialect report does not read back.
std::optional<RouterWireMessage> StreetFillMessage(const RouterStreetFill &fill);
RouterWireMessage StreetCommissionMessage(const RouterStreetCommission &commission);

} // namespace qel
