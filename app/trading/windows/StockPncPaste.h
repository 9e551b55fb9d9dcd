#pragma once
// A customer's working stock order pasted into the point-and-click window
// for a principal fill: the window stands in cross mode with the customer on
// one side and the firm's principal account on the other, and the print of a
// sweep and print books the fill against the firm ("MAN"), reports it on the
// customer's order ("AWY") and files the trade report's put-out until the
// fill is confirmed.
#include <optional>
#include <string>

#include "app/orders/transmission/RouterRecords.h"
#include "app/trading/pnc/StockPncTradeReport.h"
#include "app/trading/windows/PrintToACT.h"

namespace qel {

// What a pasted order reaches of the station; the windows' area answers it
// from the document's orders, its router door and its table of waiting trade
// reports.
class StockPncPasteView {
public:
  virtual ~StockPncPasteView() = default;
  // The order's facts as they stand now; none when it has gone.
  virtual std::optional<StockPncPastedOrder> FindPastedOrder(const std::string &key) = 0;
  virtual PrintToActView &PrintToAct() = 0;
  virtual StockPncTradeReportDesk &TradeReports() = 0;
  virtual std::string FirmOnHeader() = 0; // "Input" "FirmOnHeader"
  virtual bool HasRouterClient() = 0;
  // The bookings through the router's door: the firm's side of the fill and
  // the report on the customer's order; false when it did not leave.
  virtual bool SendPrincipalFill(const RouterPrincipalFill &fill) = 0;
  virtual bool SendFillReport(const RouterPrincipalFillReport &report) = 0;
};

// The order as the document's fill opener hands it over, with the name of
// the first route whose destination is the order's (empty: none), and
// whether the trade report's put-out is filed for the fill.
struct StockPncPasteRequest {
  StockPncPastedOrder order{};
  std::string routeName{};
  bool filePutOut = false;
};

} // namespace qel
