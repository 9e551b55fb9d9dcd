#pragma once
// The stock point-and-click windows' area: the station the windows read,
// built from the quote processors, the send path's default accounts and hot
// keys, the router session and the accounts' positions at connect, with the
// open window set the layout restores and saves by kind; the open windows
// as the document's openers reach them; and the follower of this station's
// stock sweeps in the stock trading module's slot; and the windows' trade
// reports, filed with the order appliers; and the windows' caption and
// links, their order ticket with its masters, crosses and pasted orders,
// their one-click, working-order and join panels, each a station on the
// modules' roles, offered to the windows (the option windows link their
// tickets to the same masters).
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class CustomerPLFrameLinks;
class StockHitBidFollowerSlot;
class StockPncCrossStation;
class StockPncHitTakeStation;
class StockPncMasterStation;
class StockPncOneClickStation;
class StockPncPasteStation;
class StockPncSweepFollower;
class StockPncOrderTicketStation;
class StockPncTradeReportStation;
class StockPncWorkingOrdersStation;
class StockPointNClickDisplayStation;
class StockPointNClickOpenWindows;
class StockPointNClickStation;

class StockPointNClickWindowArea final : public WindowArea {
public:
  StockPointNClickWindowArea();
  ~StockPointNClickWindowArea() override;

  const char *Name() const override { return "StockPointNClick"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The sweep follower leaves its slot, the customer P/L windows let go of
  // the windows and the open windows close, while the panels and the
  // quotes they read are there.
  void Close() override;

private:
  // The windows' caption, links, ticket and panels on the modules' roles.
  void BuildPanels(WindowAreaContext &context);

  // Freed in reverse: the follower and the openers' view before the station
  // whose windows they reach.
  std::unique_ptr<StockPncTradeReportStation> m_tradeReports;
  std::unique_ptr<StockPointNClickDisplayStation> m_display;
  std::unique_ptr<StockPncMasterStation> m_masters;
  std::unique_ptr<StockPncCrossStation> m_crosses;
  std::unique_ptr<StockPncPasteStation> m_paste;
  std::unique_ptr<StockPncOrderTicketStation> m_ticket;
  std::unique_ptr<StockPncOneClickStation> m_oneClick;
  std::unique_ptr<StockPncWorkingOrdersStation> m_workingOrders;
  std::unique_ptr<StockPncHitTakeStation> m_hitTake;
  std::unique_ptr<StockPointNClickStation> m_station;
  std::unique_ptr<StockPointNClickOpenWindows> m_openers;
  std::unique_ptr<StockPncSweepFollower> m_sweeps;
  StockHitBidFollowerSlot *m_sweepSlot = nullptr;
  CustomerPLFrameLinks *m_plLinks = nullptr;
};

} // namespace qel
