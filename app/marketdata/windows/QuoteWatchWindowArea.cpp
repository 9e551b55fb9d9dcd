#include "app/marketdata/windows/QuoteWatchWindowArea.h"

#include <stdexcept>
#include <string>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/SymbolMarkets.h"
#include "app/marketdata/CurrentSecuritySwitch.h"
#include "app/marketdata/IntegratedQuoteWatchMenu.h"
#include "app/marketdata/IntegratedQuoteWatchRows.h"
#include "app/marketdata/OptionWindowsRefresh.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/TimeAndSalesWindowsRequery.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/marketdata/windows/ChartWindowsStation.h"
#include "app/marketdata/windows/IntegratedQuoteWatch.h"
#include "app/marketdata/windows/IntegratedQuoteWatchMenuTail.h"
#include "app/marketdata/windows/IntegratedQuoteWatchWindowsStation.h"
#include "app/marketdata/windows/MarketAlertsStation.h"
#include "app/marketdata/windows/QelChartEx.h"
#include "app/marketdata/windows/QuoteWatchKinds.h"
#include "app/marketdata/windows/QuoteWatchKindsViews.h"
#include "app/marketdata/windows/QuoteWatchKindsWindowsStation.h"
#include "app/marketdata/windows/SecurityStatusAlerts.h"
#include "app/marketdata/windows/StockAlertDlg.h"
#include "app/marketdata/windows/StockAlertManagerDlg.h"
#include "app/marketdata/windows/StockQuoteWatch.h"
#include "app/marketdata/windows/StockQuoteWatchManager.h"
#include "app/marketdata/windows/StockQuoteWatchWindowsStation.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/marketdata/windows/TimeAndSalesWindowsStation.h"
#include "app/ui/context/MainMenuTail.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/ControlKitView.h"

namespace qel {

void RegisterQuoteWatchAreaWindows(WindowKinds &kinds) {
  RegisterStockQuoteWatchWindow(kinds);
  RegisterStockQuoteWatchManagerWindow(kinds);
  RegisterQuoteWatchKinds(kinds);
  RegisterIntegratedQuoteWatchWindow(kinds);
  RegisterQelChartWindow(kinds);
  RegisterTimeAndSalesWindow(kinds);
  RegisterSecurityStatusAlertsWindow(kinds);
  RegisterStockAlertWindow(kinds);
  RegisterStockAlertManagerWindow(kinds);
}

QuoteWatchWindowArea::QuoteWatchWindowArea() = default;
QuoteWatchWindowArea::~QuoteWatchWindowArea() = default;

WindowAreaDeclaration QuoteWatchWindowArea::Declare() const {
  // The area registers the market data windows' kinds and offers what they
  // read. The symbol boxes' kit and the main window's menu are the frame's
  // own.
  return {.roles = Types<QuoteSources, HotKeyOrders, TimeAndSalesWindowsRequerySlot, PriceAlertWindowsSlot,
                         CurrentSecuritySwitch, PointNClickOpening, OptionWindowsRefreshSlot,
                         IntegratedQuoteWatchMenuFill, SymbolMarkets, StationRole>(),
          .needs = Types<ControlKitView, MainMenuTail>(),
          .offers = Types<TimeAndSalesStation, CTimeAndSalesDlgVector, TimeAndSalesCompanions, PriceAlertWindowsStation,
                          SecurityStatusAlertsStation, StockQuoteWatchStation, QuoteWatchPrompts, StockQuoteWatchFiles,
                          CStockQuoteWatchVector, QuoteWatchKindsStation, QuoteWatchKindsDialogs, CQelChartExVector,
                          ChartCompanions, IntegratedQuoteWatchStation, IntegratedQuoteWatchDialogs,
                          CIntegratedQuoteWatchVector, IntegratedQuoteWatchRows>(),
          .kinds = RegisterQuoteWatchAreaWindows};
}

void QuoteWatchWindowArea::Connect(WindowAreaContext &context) {
  QuoteSources *quotes = context.FindRole<QuoteSources>();
  // Every station has quote processors; their absence is a fault of the
  // composition.
  if (quotes == nullptr)
    throw std::logic_error(std::string("the quote watches' windows find no ") + TypeName(typeid(QuoteSources)));
  m_windows = &context.Windows();
  AreaWindows *windows = m_windows;
  ControlKitView *kit = context.Find<ControlKitView>();
  auto *currentSecurity = context.FindRole<CurrentSecuritySwitch>();
  auto *menuFill = context.FindRole<IntegratedQuoteWatchMenuFill>();
  m_timeAndSales = std::make_unique<TimeAndSalesWindowsStation>(context.Services(), context.FindRole<HotKeyOrders>(),
                                                                *quotes, context.Windows());
  context.Offer<TimeAndSalesStation>(m_timeAndSales.get());
  context.Offer<CTimeAndSalesDlgVector>(&m_timeAndSales->OpenWindows());
  context.Offer<TimeAndSalesCompanions>(m_timeAndSales.get());
  m_requery = context.FindRole<TimeAndSalesWindowsRequerySlot>();
  if (m_requery)
    m_requery->SetTimeAndSalesWindowsRequery(m_timeAndSales.get());
  // The price alert check reports to the notification window this station
  // opens; the window reads the alerts through the quote module's slot.
  m_marketAlerts = std::make_unique<MarketAlertsStation>(context.Services(), context.Windows(), *quotes,
                                                         context.FindRole<PriceAlertWindowsSlot>());
  context.Offer<PriceAlertWindowsStation>(m_marketAlerts.get());
  context.Offer<SecurityStatusAlertsStation>(m_marketAlerts.get());
  // The stock quote watches and their manager read the securities and open
  // the point-and-click windows through the window port; the station keeps
  // the open watches, which the layout restores and saves by kind.
  m_stock = std::make_unique<StockQuoteWatchWindowsStation>(
      context.Services(), *quotes, context.Windows(),
      StockQuoteWatchWindowsStation::Roles{.currentSecurity = currentSecurity,
                                           .pointNClick = context.FindRole<PointNClickOpening>()});
  context.Offer<StockQuoteWatchStation>(m_stock.get());
  context.Offer<QuoteWatchPrompts>(m_stock.get());
  context.Offer<StockQuoteWatchFiles>(m_stock.get());
  context.Offer<CStockQuoteWatchVector>(&m_stock->OpenWatches());
  // The option, index and currency quote watches read the securities; the
  // "Quote Watch" menu opens them by kind, and the option feed's refresh
  // reaches them through the window port.
  m_kinds = std::make_unique<QuoteWatchKindsWindowsStation>(context.Services(), currentSecurity, *quotes,
                                                            context.Windows(), kit);
  context.Offer<QuoteWatchKindsStation>(m_kinds.get());
  context.Offer<QuoteWatchKindsDialogs>(m_kinds.get());
  m_refresh = context.FindRole<OptionWindowsRefreshSlot>();
  if (m_refresh)
    m_refresh->SetOptionWindowsRefresh(m_kinds.get());
  // The document's window openers serve the option and index watches'
  // commands; the currency watch's is this area's.
  context.AddCommand(
      QuoteWatchKindsWindowsStation::kCurrencyQuoteWatchCommand, [windows] { windows->Open(kCurrencyQuoteWatchKind); },
      [windows] { return windows->HasKind(kCurrencyQuoteWatchKind.text); });
  // The chart windows ask the time-and-sales service for their bars; the
  // station keeps the open charts, which the layout restores by kind and the
  // document's teardown closes, keeping the records of those that charted.
  StationRole *station = context.FindRole<StationRole>();
  m_charts = std::make_unique<ChartWindowsStation>(
      context.Services(), *quotes, context.Windows(),
      ChartWindowsStation::Roles{
          .markets = context.FindRole<SymbolMarkets>(), .lists = station, .hotKeys = context.FindRole<HotKeyOrders>()},
      kit);
  context.Offer<CQelChartExVector>(&m_charts->OpenWindows());
  context.Offer<ChartCompanions>(m_charts.get());
  ChartWindowsStation *charts = m_charts.get();
  context.Windows().SetKindCloser(CQelChartEx::kKind, [charts] {
    const int open = static_cast<int>(charts->OpenWindows().size());
    charts->OpenWindows().CloseAll();
    return open;
  });
  // The saved integrated quote watches end the "&Quotes" menu.
  if (menuFill) {
    MainMenuTail *tail = context.Find<MainMenuTail>();
    m_menu = std::make_unique<IntegratedQuoteWatchMenuTail>(
        [tail](const IntegratedQuoteWatchMenuTail::MenuItems &items) {
          if (tail)
            tail->SetMenuTail(IntegratedQuoteWatchMenuTail::kMenuTitle, items);
        },
        menuFill);
  }
  // The integrated quote watches read the station through what the other
  // watches share; the document's commands and the layout open them by kind.
  m_integrated = std::make_unique<IntegratedQuoteWatchWindowsStation>(
      context.Services(),
      IntegratedQuoteWatchWindowsStation::Shared{
          .stock = *m_stock, .prompts = *m_stock, .kinds = *m_kinds, .kindsDialogs = *m_kinds},
      context.Windows(), menuFill);
  context.Offer<IntegratedQuoteWatchStation>(m_integrated.get());
  context.Offer<IntegratedQuoteWatchDialogs>(m_integrated.get());
  context.Offer<CIntegratedQuoteWatchVector>(&m_integrated->OpenWatches());
  context.Offer<IntegratedQuoteWatchRows>(&m_integrated->OpenWatches());
}

void QuoteWatchWindowArea::Close() {
  if (m_requery)
    m_requery->SetTimeAndSalesWindowsRequery(nullptr);
  m_requery = nullptr;
  if (m_refresh)
    m_refresh->SetOptionWindowsRefresh(nullptr);
  m_refresh = nullptr;
  // The integrated watches first: they read the other watches' stations.
  if (m_windows)
    m_windows->CloseByKind(CIntegratedQuoteWatch::kKind);
  if (m_integrated)
    m_integrated->OpenWatches().CloseAll();
  if (m_stock)
    m_stock->OpenWatches().SaveAndCloseAll();
  // The document's menu is let go with the watches.
  m_menu.reset();
  if (m_windows)
    for (const int command : {QuoteWatchKindsWindowsStation::kOptionQuoteWatchCommand,
                              QuoteWatchKindsWindowsStation::kIndexQuoteWatchCommand,
                              QuoteWatchKindsWindowsStation::kCurrencyQuoteWatchCommand})
      m_windows->CloseByKind(QuoteWatchKindsWindowsStation::KindOfCommand(command));
  if (m_windows)
    m_windows->SetKindCloser(CQelChartEx::kKind, nullptr);
  if (m_charts)
    m_charts->OpenWindows().CloseAll();
  if (m_timeAndSales)
    m_timeAndSales->OpenWindows().CloseAll();
  if (m_windows)
    m_windows->CloseByKind(CSecurityStatusAlerts::kKind);
}

} // namespace qel
