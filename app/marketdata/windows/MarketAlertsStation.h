#pragma once
// The alert windows' view of the station and the notification window
// the document's alert check reports to: the check's triggered alerts open
// (or show) the one "Price Alert Notification" window, which reads the
// document's alerts through the quote module's slot and opens an alert's
// definition through the window port. The security status alerts window
// reads the securities and the status colours here.
#include <memory>
#include <string>

#include "app/marketdata/alerts/StockAlertManager.h"
#include "app/marketdata/windows/PriceAlertViews.h"
#include "app/marketdata/windows/SecurityStatusAlertsViews.h"
#include "app/marketdata/windows/StockAlertNotify.h"
#include "app/ui/context/WindowArea.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class PriceAlertWindowsSlot;
class QuoteSources;

class MarketAlertsStation final : public PriceAlertNotification,
                                  public PriceAlertWindowsStation,
                                  public SecurityStatusAlertsStation {
public:
  // slot may be null (a document without price alerts); while this lives it
  // is the slot's notification window.
  MarketAlertsStation(plat::WindowServices &services, AreaWindows &windows, QuoteSources &quotes,
                      PriceAlertWindowsSlot *slot);
  // The notification window closes and the slot is let go.
  ~MarketAlertsStation() override;
  MarketAlertsStation(const MarketAlertsStation &) = delete;
  MarketAlertsStation &operator=(const MarketAlertsStation &) = delete;

  CStockAlertNotify *OpenNotification() const { return m_open->window; }

  // PriceAlertNotification
  bool ShowOpenWindow() override;
  void OpenWindow() override;
  void Beep() override;
  void AddAlertRow(const std::string &symbol, const std::string &text) override;
  // PriceAlertWindowsStation
  StockAlertManager *PriceAlertManager() override;
  bool EditPriceAlert(const std::string &symbol, plat::WindowId owner) override;
  Securities *PriceAlertSecurities() override { return StatusSecurities(); }
  // SecurityStatusAlertsStation
  Securities *StatusSecurities() override;
  plat::ColorRef StatusBackColor() override;
  plat::ColorRef StatusTextColor() override;
  void EditStatusColors(plat::WindowId owner) override;

private:
  plat::WindowServices &m_services;
  AreaWindows &m_windows;
  QuoteSources &m_quotes;
  PriceAlertWindowsSlot *m_slot;
  std::shared_ptr<StockAlertNotifyOpen> m_open = std::make_shared<StockAlertNotifyOpen>();
};

} // namespace qel
