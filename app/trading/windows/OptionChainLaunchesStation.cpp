/*
 * Turns each request of an option chain window into one Open call on the window port, where the
 * kind picks the window and the second argument says what it opens on. Time and sales, the cross
 * ticket and the street booking give the caller no result, so a failed open is only logged, while
 * the ladder hands the outcome back. Looking up and deleting price alerts goes to the alert
 * manager instead, which is fetched anew at every call.
 */
#include "app/trading/windows/OptionChainLaunchesStation.h"

#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/marketdata/alerts/StockAlertManager.h"
#include "app/tools/crosses/CrossTicketOpening.h"
#include "app/ui/context/OptionLadderRequest.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"

namespace qel {

// Null when no slot was given or the slot has no manager; callers test this one result for both.
StockAlertManager *OptionChainLaunchesStation::Alerts() const { return m_alerts ? m_alerts->PriceAlerts() : nullptr; }

void OptionChainLaunchesStation::OpenTimeAndSales(const std::string &optionSymbol) {
  if (!m_windows.Open(kTimeAndSalesKind, TimeAndSalesOpen{.symbol = optionSymbol, .linkId = {}}).opened)
    BugOutLog(2, "OptionChainLaunchesStation", __LINE__, "CBarDoc::OpenTimeAndSalesForSymbol(%s) no window opened",
              optionSymbol.c_str());
}

void OptionChainLaunchesStation::OpenCross(const std::string &optionSymbol) {
  if (!m_windows.Open(kOptionCrossOrderKind, optionSymbol).opened)
    BugOutLog(2, "OptionChainLaunchesStation", __LINE__, "CBarDoc::OnOptionCrossOrder() no window for %s",
              optionSymbol.c_str());
}

void OptionChainLaunchesStation::OpenOrderOnTheStreet(const std::string &series, const std::string &callPut) {
  if (!m_windows.Open(kOptionOrderOnTheStreetKind, OptionStreetBookingSeries{.series = series, .putCall = callPut})
           .opened)
    BugOutLog(1, "OptionChainLaunchesStation", __LINE__,
              "COptionPointNClick::CopyToOrderOnTheStreet- Could not allocate memory!");
}

// Nothing is logged here, so the false result is the caller's only sign that no ladder opened.
bool OptionChainLaunchesStation::OpenLadder(const std::string &underlying, const std::string &optionBase,
                                            const std::string &optionSymbol) {
  return m_windows
      .Open(kOptionPointNClickLiteKind,
            OptionLadderOpen{.underlying = underlying, .optionBase = optionBase, .series = optionSymbol, .account = {}})
      .opened;
}

void OptionChainLaunchesStation::OpenPriceAlertsManager() { m_windows.Open(kStockAlertManagerKind); }

void OptionChainLaunchesStation::EditPriceAlert(const std::string &symbol) { m_windows.Open(kStockAlertKind, symbol); }

// Without a manager the answer is false, the same as for a symbol with no alert.
bool OptionChainLaunchesStation::HasPriceAlert(const std::string &symbol) {
  StockAlertManager *alerts = Alerts();
  return alerts && alerts->FindAlert(symbol) != nullptr;
}

void OptionChainLaunchesStation::DeletePriceAlerts(const std::string &symbol) {
  if (StockAlertManager *alerts = Alerts())
    alerts->DeleteAlert(symbol);
}

} // namespace qel
