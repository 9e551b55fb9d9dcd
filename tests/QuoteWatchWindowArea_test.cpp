// The quote watches' window area on a document logged on to the test
// router: connected through the window areas' lifecycle with the roles the
// program's start-up finds, it offers the time-and-sales windows' station
// and open list, the alert windows' station, the stock, option, index,
// currency and integrated quote watches' and the charts' stations with
// their open lists, lists the saved watches at the end of the "&Quotes"
// menu, and is the quote processors' requery and option-window refresh and
// the price alert check's notification window until it closes.
#include "app/marketdata/windows/QuoteWatchWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/marketdata/CurrentSecurityChoice.h"
#include "app/marketdata/IntegratedQuoteWatchMenu.h"
#include "app/marketdata/OptionWindowsRefresh.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/TimeAndSalesWindowsRequery.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/marketdata/windows/IntegratedQuoteWatch.h"
#include "app/marketdata/windows/IntegratedQuoteWatchViews.h"
#include "app/marketdata/windows/PriceAlertViews.h"
#include "app/marketdata/windows/QelChartEx.h"
#include "app/marketdata/windows/QuoteWatchKindsViews.h"
#include "app/marketdata/windows/QuoteWatchKindsWindowsStation.h"
#include "app/marketdata/windows/QuoteWatchViews.h"
#include "app/marketdata/windows/SecurityStatusAlertsViews.h"
#include "app/marketdata/windows/StockQuoteWatch.h"
#include "app/marketdata/windows/StockQuoteWatchManager.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/marketdata/windows/TimeAndSalesViews.h"
#include "app/ui/context/CompanionWindows.h"
#include "app/ui/context/MainMenuTail.h"
#include "app/ui/context/PointNClickWindows.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

class QuoteWatchWindowAreaOnRouter : public testkit::DocumentOnRouter {};

// The main window's menus: the last tail each was given.
class QuoteWatchAreaMenus final : public MainMenuTail {
public:
  void SetMenuTail(const std::string &title, const Items &items) override { tails.emplace_back(title, items); }
  std::vector<std::pair<std::string, Items>> tails;
};

// Three open stock point-and-click windows: two on IBM (one hidden), one on
// MSFT under the key "Window2".
class QuoteWatchAreaStockWindows final : public StockPointNClickWindows {
public:
  struct Window {
    PointNClickWindowId id;
    std::string key;
    std::string symbol;
    bool visible;
  };
  PointNClickWindowId Designated() override { return 0; }
  std::vector<PointNClickWindowId> OpenWindows() const override {
    std::vector<PointNClickWindowId> ids;
    for (const Window &window : windows)
      ids.push_back(window.id);
    return ids;
  }
  std::string SymbolOf(PointNClickWindowId id) const override { return Find(id) ? Find(id)->symbol : ""; }
  bool IsVisible(PointNClickWindowId id) const override { return Find(id) && Find(id)->visible; }
  std::string GetFreeWindowKey() override { return ""; }
  PointNClickWindowId OpenWindow(const std::string &, DotOrder *) override { return 0; }
  void Show(PointNClickWindowId id, const StockPointNClickShow &show) override { shows.emplace_back(id, show); }
  PointNClickWindowId FindByKey(const std::string &key) const override {
    for (const Window &window : windows)
      if (window.key == key)
        return window.id;
    return 0;
  }
  void FillTicketFromQuote(PointNClickWindowId id, char side, double price) override {
    fills.push_back({id, side, price});
  }

  struct Fill {
    PointNClickWindowId id;
    char side;
    double price;
    bool operator==(const Fill &) const = default;
  };
  std::vector<Window> windows{
      {11, "Window0", "IBM", true}, {12, "Window1", "IBM", false}, {13, "Window2", "MSFT", true}};
  std::vector<std::pair<PointNClickWindowId, StockPointNClickShow>> shows;
  std::vector<Fill> fills;

private:
  const Window *Find(PointNClickWindowId id) const {
    for (const Window &window : windows)
      if (window.id == id)
        return &window;
    return nullptr;
  }
};

// The stations read the document's securities and alerts, the processors'
// requery and the alerts' notification slots are filled while the area is
// connected, and at the close the slots are emptied and every view taken
// back.
TEST_F(QuoteWatchWindowAreaOnRouter, OffersItsStationsAndFillsTheQuoteModulesSlotsUntilItCloses) {
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  auto *requery = roles.Find<TimeAndSalesWindowsRequerySlot>();
  ASSERT_NE(requery, nullptr);
  ASSERT_FALSE(requery->HasTimeAndSalesWindowsRequery());
  auto *alerts = roles.Find<PriceAlertWindowsSlot>();
  ASSERT_NE(alerts, nullptr);
  ASSERT_FALSE(alerts->HasPriceAlertNotification());
  AreaHostOverPort host(roles, m_ports.windows);
  WindowAreas areas;
  areas.Add(std::make_unique<QuoteWatchWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();

  auto *station = host.views.Find<TimeAndSalesStation>();
  auto *open = host.views.Find<CTimeAndSalesDlgVector>();
  auto *companions = host.views.Find<TimeAndSalesCompanions>();
  ASSERT_NE(station, nullptr);
  ASSERT_NE(open, nullptr);
  ASSERT_NE(companions, nullptr);
  ASSERT_NE(roles.Find<QuoteSources>(), nullptr);
  EXPECT_EQ(station->TimeAndSalesSecurities(), roles.Find<QuoteSources>()->GetSecurities());
  EXPECT_NE(station->TimeAndSalesService(), nullptr);
  EXPECT_TRUE(open->Windows().empty());
  EXPECT_TRUE(companions->OpenKeys().empty());
  // No key, no window: nothing opens.
  EXPECT_EQ(companions->OpenWindow(""), 0u);
  EXPECT_TRUE(requery->HasTimeAndSalesWindowsRequery());
  EXPECT_TRUE(alerts->HasPriceAlertNotification());
  auto *alertWindows = host.views.Find<PriceAlertWindowsStation>();
  ASSERT_NE(alertWindows, nullptr);
  EXPECT_NE(host.views.Find<SecurityStatusAlertsStation>(), nullptr);
  EXPECT_EQ(alertWindows->PriceAlertManager(), alerts->PriceAlerts());

  areas.Close();
  EXPECT_FALSE(requery->HasTimeAndSalesWindowsRequery());
  EXPECT_FALSE(alerts->HasPriceAlertNotification());
  EXPECT_EQ(host.views.Find<PriceAlertWindowsStation>(), nullptr);
  EXPECT_EQ(host.views.Find<SecurityStatusAlertsStation>(), nullptr);
  EXPECT_EQ(host.views.Find<TimeAndSalesStation>(), nullptr);
  EXPECT_EQ(host.views.Find<CTimeAndSalesDlgVector>(), nullptr);
  EXPECT_EQ(host.views.Find<TimeAndSalesCompanions>(), nullptr);
}

// The quote watches' stations answer from the document's roles: the
// securities, the current security, the saved watches' menu and the option
// feed's refresh; the watches' rows reach the stock point-and-click windows
// through the window port, and at the close the slots are emptied, the menu
// is left and every view taken back.
TEST_F(QuoteWatchWindowAreaOnRouter, TheQuoteWatchesStationsAnswerFromTheRolesUntilItCloses) {
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  auto *refresh = roles.Find<OptionWindowsRefreshSlot>();
  ASSERT_NE(refresh, nullptr);
  ASSERT_FALSE(refresh->HasOptionWindowsRefresh());
  auto *menuFill = roles.Find<IntegratedQuoteWatchMenuFill>();
  ASSERT_NE(menuFill, nullptr);
  auto *current = m_doc->Modules().Find<CurrentSecurityChoice>();
  ASSERT_NE(current, nullptr);
  AreaHostOverPort host(roles, m_ports.windows);
  QuoteWatchAreaMenus menus;
  host.views.Offer<MainMenuTail>(&menus);
  QuoteWatchAreaStockWindows stockWindows;
  m_ports.windows.views.Offer<StockPointNClickWindows>(&stockWindows);
  WindowAreas areas;
  areas.Add(std::make_unique<QuoteWatchWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();

  auto *stock = host.views.Find<StockQuoteWatchStation>();
  auto *kinds = host.views.Find<QuoteWatchKindsStation>();
  auto *integrated = host.views.Find<IntegratedQuoteWatchStation>();
  ASSERT_NE(stock, nullptr);
  ASSERT_NE(kinds, nullptr);
  ASSERT_NE(integrated, nullptr);
  for (void *view : {static_cast<void *>(host.views.Find<QuoteWatchPrompts>()),
                     static_cast<void *>(host.views.Find<StockQuoteWatchFiles>()),
                     static_cast<void *>(host.views.Find<CStockQuoteWatchVector>()),
                     static_cast<void *>(host.views.Find<QuoteWatchKindsDialogs>()),
                     static_cast<void *>(host.views.Find<IntegratedQuoteWatchDialogs>()),
                     static_cast<void *>(host.views.Find<CIntegratedQuoteWatchVector>()),
                     static_cast<void *>(host.views.Find<CQelChartExVector>()),
                     static_cast<void *>(host.views.Find<ChartCompanions>())})
    EXPECT_NE(view, nullptr);
  Securities *securities = roles.Find<QuoteSources>()->GetSecurities();
  EXPECT_EQ(stock->WatchSecurities(), securities);
  EXPECT_EQ(kinds->WatchSecurities(), securities);
  EXPECT_EQ(integrated->WatchSecurities(), securities);
  EXPECT_TRUE(refresh->HasOptionWindowsRefresh());
  // The currency watch's menu command is the area's.
  EXPECT_TRUE(host.commands[QuoteWatchKindsWindowsStation::kCurrencyQuoteWatchCommand]);

  // A chosen row becomes the main window's current security.
  stock->SetCurrentSecurity("IBM");
  EXPECT_EQ(current->GetCurrentSecuritySymbol(), "IBM");
  integrated->SetCurrentSecurity("MSFT");
  EXPECT_EQ(current->GetCurrentSecuritySymbol(), "MSFT");

  // A double-clicked quote fills only the visible windows of its symbol.
  stock->FillTicketsFromQuote("IBM", 'B', 10.5);
  EXPECT_EQ(stockWindows.fills, (std::vector<QuoteWatchAreaStockWindows::Fill>{{11, 'B', 10.5}}));

  // The document's saved watches end the "&Quotes" menu, a new one last.
  menuFill->FillIntegratedQuoteWatchMenu();
  ASSERT_FALSE(menus.tails.empty());
  EXPECT_EQ(menus.tails.back().first, "&Quotes");
  ASSERT_FALSE(menus.tails.back().second.empty());
  EXPECT_EQ(menus.tails.back().second.back(),
            (std::pair<int, std::string>{kCmdIntegratedQuoteWatchNew, "New Integrated Quote Watch..."}));

  areas.Close();
  EXPECT_FALSE(refresh->HasOptionWindowsRefresh());
  // The menu has left the document: filling it reaches no tail.
  const size_t filled = menus.tails.size();
  menuFill->FillIntegratedQuoteWatchMenu();
  EXPECT_EQ(menus.tails.size(), filled);
  EXPECT_EQ(host.views.Find<StockQuoteWatchStation>(), nullptr);
  EXPECT_EQ(host.views.Find<QuoteWatchKindsStation>(), nullptr);
  EXPECT_EQ(host.views.Find<IntegratedQuoteWatchStation>(), nullptr);
  EXPECT_EQ(host.views.Find<CQelChartExVector>(), nullptr);
  EXPECT_EQ(host.views.Find<ChartCompanions>(), nullptr);
  EXPECT_FALSE(host.commands[QuoteWatchKindsWindowsStation::kCurrencyQuoteWatchCommand]);
  m_ports.windows.views.Offer<StockPointNClickWindows>(nullptr);
}

} // namespace
} // namespace qel
