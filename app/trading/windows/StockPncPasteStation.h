#pragma once
// Customer orders pasted into the stock point-and-click windows for a
// principal fill, on the modules' roles: the order's facts from the main
// order collection, the bookings through the router's door, and the trade
// report's dialog and filing from the windows' own trade reports.
#include <optional>
#include <string>

#include "app/trading/windows/StockPncPaste.h"

namespace qel {

class MainOrderBook;
class SendRole;
struct DocumentSettings;

class StockPncPasteStation final : public StockPncPasteView {
public:
  struct Roles {
    MainOrderBook &orders;
    const DocumentSettings &settings;
    PrintToActView &printToAct;
    StockPncTradeReportDesk &reports;
    // The send path whose door the bookings leave through (none: no router
    // client, nothing is booked).
    SendRole *send = nullptr;
  };
  explicit StockPncPasteStation(const Roles &roles) : m_roles(roles) {}

  std::optional<StockPncPastedOrder> FindPastedOrder(const std::string &key) override;
  PrintToActView &PrintToAct() override { return m_roles.printToAct; }
  StockPncTradeReportDesk &TradeReports() override { return m_roles.reports; }
  std::string FirmOnHeader() override;
  bool HasRouterClient() override;
  bool SendPrincipalFill(const RouterPrincipalFill &fill) override;
  bool SendFillReport(const RouterPrincipalFillReport &report) override;

private:
  Roles m_roles;
};

} // namespace qel
