#pragma once
// Customer orders pasted into the stock point-and-click windows for a
// principal fill, answered from the document: the order's facts from the
// main order collection, the bookings through the router's door, and the
// trade report's dialog and filing from the trade-report adapter.
#include <optional>
#include <string>

#include "app/trading/windows/StockPncPaste.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class DotOrder;
class SendRole;

class FrameStockPncPaste final : public StockPncPasteView {
public:
  // send: the send path whose door the bookings leave through (null: no
  // router client, nothing is booked).
  FrameStockPncPaste(const FrameDocumentRoles &roles, SendRole *send, PrintToActView &printToAct,
                     StockPncTradeReportDesk &reports)
      : m_roles(roles), m_send(send), m_printToAct(printToAct), m_reports(reports) {}

  std::optional<StockPncPastedOrder> FindPastedOrder(const std::string &key) override;
  PrintToActView &PrintToAct() override { return m_printToAct; }
  StockPncTradeReportDesk &TradeReports() override { return m_reports; }
  std::string FirmOnHeader() override;
  bool HasRouterClient() override;
  bool SendPrincipalFill(const RouterPrincipalFill &fill) override;
  bool SendFillReport(const RouterPrincipalFillReport &report) override;

private:
  const FrameDocumentRoles m_roles;
  SendRole *m_send;
  PrintToActView &m_printToAct;
  StockPncTradeReportDesk &m_reports;
};

} // namespace qel
