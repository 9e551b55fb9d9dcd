#pragma once
// The principal fill of a customer order pasted into the stock
// point-and-click window, built without the window: the booking the firm's
// account takes on the manual destination ("MAN"), the fill report of the
// customer's order ("AWY"), and the customer-extra items that tie the
// principal fill to the waiting trade report.
#include <cstdint>
#include <string>

#include "app/orders/transmission/RouterRecords.h"

namespace qel {

// What the principal fill reads of the pasted order and the cross pane.
using StockPncPrincipalFill = RouterPrincipalFill;

struct StockPncPrincipalText {
  std::string side;             // "SSHRT", "SL" or "BUY"
  std::string principalAccount; // the firm's side of the cross pane
  std::string branch;
  std::string text; // the booking as it leaves, ending in a line end
};
StockPncPrincipalText BuildActFillOrderText(const StockPncPrincipalFill &fill);

// "X-<order key> G-<print id> AY-<capacity letter>", then " AX-<locate>"
// when a locate code was given.
std::string ActFillCustomerExtra(const std::string &orderKey, const std::string &printId,
                                 const std::string &ourCapacity, const std::string &locateCode);

// What the customer's fill report reads of the pasted order.
using StockPncFillReport = RouterPrincipalFillReport;
std::string BuildActFillReportText(const StockPncFillReport &report);

} // namespace qel
