#pragma once
// The quote watches' window area: the views the quote watches' family of
// windows read, built from the roles of the document's modules at connect.
// It holds the stock, option, index, currency and integrated quote watches'
// stations with their open lists and the saved watches' menu, the chart
// windows' station, the time-and-sales windows' station (their feed, their
// securities, their hot-key orders and their open list), which is also the
// quote processors' requery after a failover, and the alert windows' station
// with the price alert check's notification window.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class ChartWindowsStation;
class IntegratedQuoteWatchMenuTail;
class IntegratedQuoteWatchWindowsStation;
class MarketAlertsStation;
class OptionWindowsRefreshSlot;
class QuoteWatchKindsWindowsStation;
class StockQuoteWatchWindowsStation;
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
  // (the stock watches, the charts and the time-and-sales windows keeping
  // their records) while their stations are there.
  void Close() override;

private:
  AreaWindows *m_windows = nullptr;
  TimeAndSalesWindowsRequerySlot *m_requery = nullptr;
  OptionWindowsRefreshSlot *m_refresh = nullptr;
  // Freed after the time-and-sales station, as the frame freed them.
  std::unique_ptr<MarketAlertsStation> m_marketAlerts;
  std::unique_ptr<TimeAndSalesWindowsStation> m_timeAndSales;
  std::unique_ptr<ChartWindowsStation> m_charts;
  std::unique_ptr<QuoteWatchKindsWindowsStation> m_kinds;
  std::unique_ptr<StockQuoteWatchWindowsStation> m_stock;
  // Reads the two stations above: freed before them.
  std::unique_ptr<IntegratedQuoteWatchWindowsStation> m_integrated;
  std::unique_ptr<IntegratedQuoteWatchMenuTail> m_menu;
};

// The quote watches' family of kinds: the stock, option, index, currency and
// integrated quote watches and the watches' manager, the chart, the
// time-and-sales window and the alert windows.
void RegisterQuoteWatchAreaWindows(WindowKinds &kinds);

} // namespace qel
