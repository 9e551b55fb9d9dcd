#pragma once
// The option chain windows' launches, opened by kind through the window
// port: the time-and-sales window, the cross ticket, the street booking and
// the one-series ladder of a series, and the price-alert dialogs over the
// document's alert manager.
#include <string>

#include "app/trading/windows/OptionPointNClick.h"

namespace qel {

class AreaWindows;
class PriceAlertWindowsSlot;
class StockAlertManager;

class OptionChainLaunchesStation final : public OptionPointNClickLaunches {
public:
  // alerts: the document's price alerts; none: no symbol has an alert.
  OptionChainLaunchesStation(AreaWindows &windows, PriceAlertWindowsSlot *alerts)
      : m_windows(windows), m_alerts(alerts) {}

  void OpenTimeAndSales(const std::string &optionSymbol) override;
  void OpenCross(const std::string &optionSymbol) override;
  void OpenOrderOnTheStreet(const std::string &series, const std::string &callPut) override;
  bool OpenLadder(const std::string &underlying, const std::string &optionBase,
                  const std::string &optionSymbol) override;
  void OpenPriceAlertsManager() override;
  void EditPriceAlert(const std::string &symbol) override;
  bool HasPriceAlert(const std::string &symbol) override;
  void DeletePriceAlerts(const std::string &symbol) override;

private:
  StockAlertManager *Alerts() const;

  AreaWindows &m_windows;
  PriceAlertWindowsSlot *m_alerts;
};

} // namespace qel
