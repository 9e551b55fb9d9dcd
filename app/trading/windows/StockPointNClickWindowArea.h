#pragma once
// The stock point-and-click windows' area: the station the windows read,
// built from the quote processors, the send path's default accounts and hot
// keys, the router session and the accounts' positions at connect, with the
// open window set the layout restores and saves by kind; the open windows
// as the document's openers reach them; and the follower of this station's
// stock sweeps in the stock trading module's slot; and the windows' trade
// reports, filed with the order appliers. The windows' caption and
// links, their order ticket, one-click, working-order and join panels are
// the main window's own, offered before the areas connect.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class StockHitBidFollowerSlot;
class StockPncSweepFollower;
class StockPncTradeReportStation;
class StockPointNClickOpenWindows;
class StockPointNClickStation;

class StockPointNClickWindowArea final : public WindowArea {
public:
  StockPointNClickWindowArea();
  ~StockPointNClickWindowArea() override;

  const char *Name() const override { return "StockPointNClick"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The sweep follower leaves its slot and the open windows close, while
  // the panels and the quotes they read are there.
  void Close() override;

private:
  // Freed in reverse: the follower and the openers' view before the station
  // whose windows they reach.
  std::unique_ptr<StockPncTradeReportStation> m_tradeReports;
  std::unique_ptr<StockPointNClickStation> m_station;
  std::unique_ptr<StockPointNClickOpenWindows> m_openers;
  std::unique_ptr<StockPncSweepFollower> m_sweeps;
  StockHitBidFollowerSlot *m_sweepSlot = nullptr;
};

} // namespace qel
