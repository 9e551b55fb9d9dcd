/*
 * Fills one window registry by handing the same WindowKinds reference to a fixed list of register
 * functions, some declared by whole window areas and some by the header of a single window.
 * Control runs straight down the list with no condition, and the result is whatever those
 * functions have added to the caller's object. Nothing is kept here between calls.
 */
#include "app/ui/frame/StationWindowKinds.h"

#include "app/blotter/windows/BlotterWindowKinds.h"
#include "app/marketdata/windows/IntegratedQuoteWatch.h"
#include "app/marketdata/windows/QelChartEx.h"
#include "app/marketdata/windows/QuoteWatchKinds.h"
#include "app/marketdata/windows/SecurityStatusAlerts.h"
#include "app/marketdata/windows/StockAlertDlg.h"
#include "app/marketdata/windows/StockAlertManagerDlg.h"
#include "app/marketdata/windows/StockQuoteWatch.h"
#include "app/marketdata/windows/StockQuoteWatchManager.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/orders/windows/OrderWindowKinds.h"
#include "app/tools/windows/ToolWindowKinds.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/trading/windows/StockLocateDlg.h"
#include "app/trading/windows/StockOrderBar.h"
#include "app/trading/windows/StockOrderExtended.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "app/ui/windows/UiWindowKinds.h"

namespace qel {

// The registry belongs to the caller and must exist before the call. Nothing here checks whether
// it was filled already, so a second call on the same registry runs each register function again.
// A register function added to some window's header takes effect through this path only once it is
// called here or from one of the functions listed.
void RegisterStationWindows(WindowKinds &kinds) {
  RegisterUiWindows(kinds);
  RegisterTradingWindows(kinds);
  RegisterOptionSpreadWindows(kinds);
  RegisterOrderWindows(kinds);
  RegisterToolWindows(kinds);
  RegisterStockQuoteWatchWindow(kinds);
  RegisterStockPointNClickWindow(kinds);
  RegisterStockLocateWindow(kinds);
  RegisterOptionPointNClickWindow(kinds);
  RegisterOptionPointNClickLiteWindow(kinds);
  RegisterStockOrderBarWindow(kinds);
  RegisterStockOrderExtendedWindow(kinds);
  RegisterStockQuoteWatchManagerWindow(kinds);
  RegisterBlotterWindows(kinds);
  RegisterQuoteWatchKinds(kinds);
  RegisterIntegratedQuoteWatchWindow(kinds);
  RegisterQelChartWindow(kinds);
  RegisterTimeAndSalesWindow(kinds);
  RegisterSecurityStatusAlertsWindow(kinds);
  RegisterStockAlertWindow(kinds);
  RegisterStockAlertManagerWindow(kinds);
  RegisterOptionOrderWindows(kinds);
}

} // namespace qel
