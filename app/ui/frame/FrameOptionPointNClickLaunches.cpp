/*
 * Opens the option chain windows' companion windows by kind through the frame's ports, handing
 * each kind the open arguments it takes. The price-alert queries open nothing and go straight to
 * the alert manager found through the ports' context. A failed opening is logged for time and
 * sales, the cross and the street order, returned to the caller for the ladder, and passed over
 * for the two alert dialogs.
 */
#include "app/ui/frame/FrameOptionPointNClickLaunches.h"

#include "app/marketdata/alerts/StockAlertManager.h"
#include "app/marketdata/windows/PriceAlertViews.h"
#include "app/marketdata/windows/StockAlertDlg.h"
#include "app/marketdata/windows/StockAlertManagerDlg.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/orders/windows/StreetBookingWindows.h"
#include "app/tools/crosses/CrossTicketOpening.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/OptionLadderRequest.h"
#include "app/ui/frame/BarDocFrame.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// Looked up at each call and not kept. The result is null when the context holds no alert station
// or the station has no manager, so callers have to test it.
StockAlertManager *FrameOptionPointNClickAlerts(FramePorts &ports) {
  PriceAlertWindowsStation *station = ports.Context().Find<PriceAlertWindowsStation>();
  return station ? station->PriceAlertManager() : nullptr;
}

} // namespace

void FrameOptionPointNClickLaunches::OpenTimeAndSales(const std::string &optionSymbol) {
  if (!m_ports.Open(kTimeAndSalesKind, TimeAndSalesOpen{.symbol = optionSymbol, .linkId = {}}).opened)
    BugOutLog(2, "FrameOptionPointNClickLaunches", __LINE__, "CBarDoc::OpenTimeAndSalesForSymbol(%s) no window opened",
              optionSymbol.c_str());
}

void FrameOptionPointNClickLaunches::OpenCross(const std::string &optionSymbol) {
  if (!m_ports.Open(kOptionCrossOrderKind, optionSymbol).opened)
    BugOutLog(2, "FrameOptionPointNClickLaunches", __LINE__, "CBarDoc::OnOptionCrossOrder() no window for %s",
              optionSymbol.c_str());
}

void FrameOptionPointNClickLaunches::OpenOrderOnTheStreet(const std::string &series, const std::string &callPut) {
  if (!m_ports.Open(kOptionOrderOnTheStreetKind, OptionStreetBookingSeries{.series = series, .putCall = callPut})
           .opened)
    BugOutLog(1, "FrameOptionPointNClickLaunches", __LINE__,
              "COptionPointNClick::CopyToOrderOnTheStreet- Could not allocate memory!");
}

// The account is left empty, as the caller has none to give. False means no window opened, and
// nothing is logged here, so telling the user is up to the caller.
bool FrameOptionPointNClickLaunches::OpenLadder(const std::string &underlying, const std::string &optionBase,
                                                const std::string &optionSymbol) {
  return m_ports
      .Open(kOptionPointNClickLiteKind,
            OptionLadderOpen{.underlying = underlying, .optionBase = optionBase, .series = optionSymbol, .account = {}})
      .opened;
}

void FrameOptionPointNClickLaunches::OpenPriceAlertsManager() { m_ports.Open(kStockAlertManagerKind); }

void FrameOptionPointNClickLaunches::EditPriceAlert(const std::string &symbol) {
  m_ports.Open(kStockAlertKind, symbol);
}

bool FrameOptionPointNClickLaunches::HasPriceAlert(const std::string &symbol) {
  StockAlertManager *alerts = FrameOptionPointNClickAlerts(m_ports);
  // False covers both a symbol without an alert and a station without an alert manager.
  return alerts && alerts->FindAlert(symbol) != nullptr;
}

void FrameOptionPointNClickLaunches::DeletePriceAlerts(const std::string &symbol) {
  if (StockAlertManager *alerts = FrameOptionPointNClickAlerts(m_ports))
    alerts->DeleteAlert(symbol);
}

} // namespace qel
