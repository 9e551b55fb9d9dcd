#pragma once
// The quote watches' window area: the views the quote watches' family of
// windows read, built from the roles of the document's modules at connect.
// Today it holds the time-and-sales windows' station (their feed, their
// securities, their hot-key orders and their open list), which is also the
// quote processors' requery after a failover, and the alert windows' station
// with the price alert check's notification window.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class MarketAlertsStation;
class TimeAndSalesWindowsRequerySlot;
class TimeAndSalesWindowsStation;

class QuoteWatchWindowArea final : public WindowArea {
public:
  QuoteWatchWindowArea();
  ~QuoteWatchWindowArea() override;

  const char *Name() const override { return "QuoteWatches"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The processors stop telling the windows, and the open windows close
  // (the time-and-sales windows keeping their records) while their stations
  // are there.
  void Close() override;

private:
  AreaWindows *m_windows = nullptr;
  TimeAndSalesWindowsRequerySlot *m_requery = nullptr;
  // Freed after the time-and-sales station, as the frame freed them.
  std::unique_ptr<MarketAlertsStation> m_marketAlerts;
  std::unique_ptr<TimeAndSalesWindowsStation> m_timeAndSales;
};

} // namespace qel
