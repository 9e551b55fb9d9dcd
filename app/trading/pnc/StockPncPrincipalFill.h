#pragma once
// The principal fill of a customer order pasted into the stock
// point-and-click window, built without the window: the booking the firm's
// account takes on the manual destination ("MAN"), the fill report of the
// customer's order ("AWY"), and the customer-extra items that tie the
// principal fill to the waiting trade report.
#include <cstdint>
#include <string>

namespace qel {

// What the principal fill reads of the pasted order and the cross pane.
struct StockPncPrincipalFill {
  std::string firm; // "Rir"/"Firm"
  bool orderBuy = false;
  bool crossShort = false; // the cross pane's "Short" box
  std::string buyBranch, sellBranch;
  std::string buyCustomer, sellCustomer;
  std::string orderAccount;
  int32_t quantity = 0; // the ticket's quantity
  std::string symbol;
  std::string ticketPriceText;
  bool cashSettlement = false;
  bool nextDaySettlement = false;
  int32_t sellerDays = 0;
  std::string trader;
  std::string customerExtra;
};

struct StockPncPrincipalText {
  std::string side;             // "SSHRT", "SL" or "BUY"
  std::string principalAccount; // the firm's side of the cross pane
  std::string branch;
  std::string text; // the booking, ending in a line end
};
StockPncPrincipalText BuildActFillOrderText(const StockPncPrincipalFill &fill);

// "X-<order key> G-<print id> AY-<capacity letter>", then " AX-<locate>"
// when a locate code was given.
std::string ActFillCustomerExtra(const std::string &orderKey, const std::string &printId,
                                 const std::string &ourCapacity, const std::string &locateCode);

// What the customer's fill report reads of the pasted order.
struct StockPncFillReport {
  std::string stamp; // the ticket stamp line ("KTW MAN xxxx R ...\n")
  std::string branch;
  int32_t sequence = 0;
  std::string sideWord; // execution form: "BOT", "SLD", "SLD SHRT"...
  int32_t quantity = 0;
  std::string symbol;
  std::string ticketPriceText;
  std::string orderPriceText;
  std::string timeInForce;
  std::string mmid;
  int hour = 0, minute = 0, second = 0; // New York now
};
std::string BuildActFillReportText(const StockPncFillReport &report);

} // namespace qel
