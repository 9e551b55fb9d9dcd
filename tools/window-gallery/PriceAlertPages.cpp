/*
 * Builds the gallery's entries for the price alert and security status windows on stations with
 * nothing behind them. Each entry pairs a page name and dialog id with a function that makes a new
 * window on request. Those functions hand the window one of two shared stations, whose look-ups
 * for alerts and securities answer null and whose edits do nothing. The notification page goes
 * further: it creates its window and fills in two rows before returning it.
 */
#include "tools/window-gallery/PriceAlertPages.h"

#include <memory>
#include <string>

#include "app/marketdata/windows/PriceAlertViews.h"
#include "app/marketdata/windows/SecurityStatusAlerts.h"
#include "app/marketdata/windows/SecurityStatusAlertsViews.h"
#include "app/marketdata/windows/StockAlertDlg.h"
#include "app/marketdata/windows/StockAlertManagerDlg.h"
#include "app/marketdata/windows/StockAlertNotify.h"

namespace qel::gallery {

namespace {

class PriceAlertPageStation final : public PriceAlertWindowsStation {
public:
  StockAlertManager *PriceAlertManager() override { return nullptr; }
  bool EditPriceAlert(const std::string &, plat::WindowId) override { return false; }
  Securities *PriceAlertSecurities() override { return nullptr; }
};

// No feed: the status window shows its empty list and its filter.
class SecurityStatusPageStation final : public SecurityStatusAlertsStation {
public:
  Securities *StatusSecurities() override { return nullptr; }
  plat::ColorRef StatusBackColor() override { return 0xFFFFFF; }
  plat::ColorRef StatusTextColor() override { return 0; }
  void EditStatusColors(plat::WindowId) override {}
};

SecurityStatusPageStation &SecurityStatusPageView() {
  static SecurityStatusPageStation station;
  return station;
}

// The function-local static is built on the first call and lives until the program exits, so the
// station outlasts the window that was given a reference to it.
PriceAlertPageStation &PriceAlertPageView() {
  static PriceAlertPageStation station;
  return station;
}

// Returns null when Create fails, so no rows go to a window that was not created. Unlike the other
// three entries, this one returns a window on which Create has already run.
plat::CDialogModel *MakePriceAlertNotifyPage(plat::WindowServices &services) {
  auto *window = new CStockAlertNotify(services, PriceAlertPageView(), std::make_shared<StockAlertNotifyOpen>());
  window->SetAutoDelete(true);
  if (!window->Create(0))
    return nullptr;
  window->AddAlertRow("IBM", "Last Price '187.45' Greater Than '187.00'.  (breakout)");
  window->AddAlertRow("MSFT", "Bid Price '402.10' Less Than '405.00'.  Bid Size '300' Greater Than '200'. ");
  return window;
}

} // namespace

std::vector<Entry> PriceAlertEntries() {
  return {
      {"price-alert", CStockAlert::kIdd, "CStockAlert",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CStockAlert(s, PriceAlertPageView(), nullptr, "IBM");
       }},
      {"price-alert-manager", CStockAlertManager::kIdd, "CStockAlertManager",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CStockAlertManager(s, PriceAlertPageView()); }},
      {"price-alert-notification", CStockAlertNotify::kIdd, "CStockAlertNotify", &MakePriceAlertNotifyPage},
      {"security-status-alerts", CSecurityStatusAlerts::kIdd, "CSecurityStatusAlerts",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CSecurityStatusAlerts(s, SecurityStatusPageView(), nullptr,
                                          std::make_shared<SecurityStatusAlertsOpen>());
       }}};
}

} // namespace qel::gallery
