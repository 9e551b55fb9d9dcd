// The stock point-and-click windows' area on a document logged on to the
// test router: connected through the window areas' lifecycle with the roles
// the program's start-up finds and the main window's panels, its station
// opens the windows by kind, answers their accounts and hot keys from the
// send path's tables, files the windows' trade reports with the appliers
// and follows the stock sweeps until it closes, when the
// open windows go while the panels they read are there. Its caption, links,
// ticket and panels are stations on the document's roles, which the windows
// read and the area offers until it closes.
#include "app/foundation/StockPointNClickKind.h"
#include "app/trading/windows/StockPointNClickWindowArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/foundation/NasdaqRoutingHelp.h"
#include "app/marketdata/QuoteFeedHooks.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/windows/StrategyWindowArea.h"
#include "app/trading/pnc/StockPncTradeReport.h"
#include "app/trading/windows/PrintToACT.h"
#include "app/trading/windows/StockPncHitTakeView.h"
#include "app/trading/windows/StockPncOneClickView.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/trading/windows/StockPncWorkingOrdersView.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/StockPointNClickDisplay.h"
#include "app/trading/windows/testing/FakeStockPncTicketStation.h"
#include "app/ui/context/BlotterOrderOperations.h"
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/context/PointNClickWindows.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

class StockPointNClickWindowAreaOnRouter : public testkit::DocumentOnRouter {};

TEST_F(StockPointNClickWindowAreaOnRouter, ItsStationOpensTheWindowsByKindAndClosesThemWithTheArea) {
  dov::WriteIniString("Rir", "ShowPointNClick", "1");
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  auto *sweeps = roles.Find<StockHitBidFollowerSlot>();
  ASSERT_NE(sweeps, nullptr);
  ASSERT_FALSE(sweeps->HasStockHitBidFollower());
  AreaHostOverPort host(roles, m_ports.windows);
  RegisterStockPointNClickWindow(host.kinds);
  WindowAreas areas;
  areas.Add(std::make_unique<StockPointNClickWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();

  auto *view = host.views.Find<StockPointNClickView>();
  auto *open = host.views.Find<CStockPointNClickVector>();
  auto *openers = host.views.Find<StockPointNClickWindows>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(open, nullptr);
  ASSERT_NE(openers, nullptr);
  EXPECT_NE(host.views.Find<QuoteFeedClients>(), nullptr);
  EXPECT_TRUE(sweeps->HasStockHitBidFollower()) << "the stock sweeps reach the windows";
  // The send path's default account and the hot-key table answer through
  // the commands' module.
  EXPECT_EQ(view->DefaultAccount("IBM"), m_doc->GetDefaultCustomerForSymbol("IBM", false));
  EXPECT_EQ(view->HotKeyKind("NO SUCH KEY"), 0);
  EXPECT_FALSE(view->SendHotKeyOrder("NO SUCH KEY", "IBM"));
  // The windows' trade reports file a put-out with the appliers until the
  // principal fill's report arrives; an empty one is refused.
  auto *reports = host.views.Find<StockPncTradeReportDesk>();
  ASSERT_NE(reports, nullptr);
  ASSERT_NE(host.views.Find<PrintToActView>(), nullptr);
  EXPECT_TRUE(host.views.Find<PrintToActView>()->DocumentReachable());
  reports->FilePutOut("ORD1", "PUT OUT");
  reports->FilePutOut("ORD2", "");
  EXPECT_EQ(m_doc->Appliers().WaitingTradeReports().at("ORD1"), "PUT OUT");
  EXPECT_FALSE(m_doc->Appliers().WaitingTradeReports().contains("ORD2"));

  WindowContext context(host.fakes.services);
  context.views = host.views;
  ASSERT_TRUE(host.kinds.Open(kStockPointNClickKind, context, std::string("IBM")).opened);
  ASSERT_EQ(open->size(), 1u);
  CStockPointNClick *window = open->Windows().back();
  EXPECT_EQ(window->Kind(), CStockPointNClick::kKind);
  // The document's openers find the window among the open ones.
  ASSERT_EQ(openers->OpenWindows().size(), 1u);
  EXPECT_EQ(openers->OpenWindows().front(), window->GetSafeHwnd());
  EXPECT_EQ(openers->FindByKey(window->Key()), window->GetSafeHwnd());

  areas.Close();
  EXPECT_EQ(host.fakes.services.windows().FindByKind(CStockPointNClick::kKind), plat::WindowId{0})
      << "the window goes with the area";
  EXPECT_FALSE(sweeps->HasStockHitBidFollower());
  EXPECT_EQ(host.views.Find<StockPointNClickView>(), nullptr);
  EXPECT_EQ(host.views.Find<CStockPointNClickVector>(), nullptr);
  EXPECT_EQ(host.views.Find<StockPointNClickWindows>(), nullptr);
  EXPECT_EQ(host.views.Find<QuoteFeedClients>(), nullptr);
  EXPECT_EQ(host.views.Find<StockPncTradeReportDesk>(), nullptr);
}

// The blotter's operations as the working orders reach them: each call
// recorded with the order's key.
class RecordingBlotterOperations final : public BlotterOrderOperations {
public:
  std::vector<std::string> calls;
  void ShowChangePrice(DotOrder &order) override { calls.push_back("price window " + order.GetOrderKey()); }
  void StepOrderPrice(DotOrder *order, int cents) override {
    calls.push_back("step " + order->GetOrderKey() + " " + std::to_string(cents));
  }
  void JoinTheOffer(const std::vector<DotOrder *> *orders, bool) override { Record("join", orders); }
  void HitTheBid(const std::vector<DotOrder *> *orders, bool) override { Record("hit", orders); }
  void GoToMarket(const std::vector<DotOrder *> *orders) override { Record("market", orders); }
  void ChangeCustomerOnSelectedOrders(const std::vector<DotOrder *> *orders, void *) override {
    Record("customer", orders);
  }
  bool ChangeOrderPrice(DotOrder *order, const std::string &priceText, bool) override {
    calls.push_back("change " + order->GetOrderKey() + " " + priceText);
    return true;
  }

private:
  void Record(const char *what, const std::vector<DotOrder *> *orders) {
    calls.push_back(std::string(what) + " " + (orders && orders->size() == 1 ? orders->front()->GetOrderKey() : "?"));
  }
};

TEST_F(StockPointNClickWindowAreaOnRouter, ItsWindowsReadTheCaptionTicketAndPanelsItBuildsOnTheDocumentsRoles) {
  dov::WriteIniString("Rir", "ShowPointNClick", "1");
  m_doc->Appliers().Destinations().SetBranch("ABC");
  for (const char *route : {"NYSE", "ARCA"})
    ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues(std::string("OUTQ_LCL_MSG ABC ") + route + " " +
                                                                 route + " S"));
  AreaHostOverPort host(FindWindowAreaRoles(*m_doc), m_ports.windows);
  RegisterStockPointNClickWindow(host.kinds);
  // The order bar's view and the blotter are the main window's; the
  // strategy links come from the strategy windows' area.
  StockPncTicketPaneEntry entry;
  RecordingBlotterOperations blotter;
  host.views.Offer<OrderEntryView>(&entry).Offer<BlotterOrderOperations>(&blotter);
  WindowAreas areas;
  areas.Add(std::make_unique<StockPointNClickWindowArea>());
  areas.Add(std::make_unique<StrategyWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();

  auto *display = host.views.Find<StockPointNClickDisplayView>();
  auto *links = host.views.Find<StockPointNClickLinksView>();
  auto *ticket = host.views.Find<StockPncTicketView>();
  auto *oneClick = host.views.Find<StockPncOneClickView>();
  auto *working = host.views.Find<StockPncWorkingOrdersView>();
  auto *hitTake = host.views.Find<StockPncHitTakeView>();
  auto *masters = host.views.Find<StockPncMasterView>();
  ASSERT_TRUE(display && links && ticket && oneClick && working && hitTake && masters);
  // The ticket sends through the order bar's view and links to the masters
  // the option windows find; its crosses and pasted orders are the area's.
  const OrderEntryRoles sendPath = ticket->OrderEntry();
  EXPECT_EQ(&sendPath.accounts, static_cast<OrderEntryAccounts *>(&entry));
  EXPECT_EQ(&sendPath.routes, static_cast<OrderEntryRoutes *>(&entry));
  EXPECT_EQ(&sendPath.strategies, static_cast<OrderEntryStrategies *>(&entry));
  EXPECT_EQ(&sendPath.handOff, static_cast<OrderEntryHandOff *>(&entry));
  EXPECT_EQ(&sendPath.checks, static_cast<OrderEntryTicketChecks *>(&entry));
  EXPECT_EQ(ticket->Masters(), masters);
  ASSERT_NE(ticket->Crosses(), nullptr);
  EXPECT_NE(ticket->Paste(), nullptr);
  std::vector<std::string> table;
  for (const auto &route : m_doc->Appliers().Destinations().StockRoutes())
    table.push_back(route.first);
  EXPECT_EQ(ticket->RouteNames(), table);
  EXPECT_NE(std::find(table.begin(), table.end(), "ARCA"), table.end());
  EXPECT_TRUE(ticket->Crosses()->RoutesKnown());
  EXPECT_EQ(ticket->Crosses()->StationId(), m_doc->Side().GetStationId());
  // The one-click routes on the document's table and the start-up quantity.
  const StockPncClickRouting routing = oneClick->ClickRouting("IBM");
  EXPECT_EQ(routing.routes, m_doc->Appliers().Destinations().StockRoutes());
  EXPECT_EQ(routing.defaultStockDestination,
            m_doc->ResolveDestination("DEFAULT", "", false, false, false, false, false));
  EXPECT_EQ(oneClick->OneClickSettings().initialQuantity, 500);
  EXPECT_EQ(hitTake->HitTakeSettings().maxQuantity, 5000);
  EXPECT_EQ(links->NasdaqRoutingHelp(), AboutNasdaqRoutingText());
  EXPECT_FALSE(masters->FindMaster("NOSUCH").has_value());

  // An own order is worked through the blotter's operations by its key; a
  // key the document does not know reaches nothing.
  DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("ABC", 31, 260105, "DAY", nullptr);
  ASSERT_NE(order, nullptr);
  order->SetSide("BUY");
  order->SetQuantity(100);
  order->SetSymbol("IBM");
  order->SetPriceText("25.30");
  const std::string key = order->GetOrderKey();
  working->StepOrderPrice(key, 5);
  working->HitTheBid(key, false);
  working->ChangeOrderPrice(key, "25.35", false);
  working->StepOrderPrice("NOSUCH", 5);
  EXPECT_EQ(blotter.calls, (std::vector<std::string>{"step " + key + " 5", "hit " + key, "change " + key + " 25.35"}));
  EXPECT_EQ(oneClick->OrderSide(key), 'B');
  ASSERT_TRUE(working->CancelDescription(key).has_value());
  EXPECT_NE(working->CancelDescription(key)->find("100 IBM 25.30"), std::string::npos)
      << *working->CancelDescription(key);

  // A window opened through the area's kind shows the ticket's routes.
  WindowContext context(host.fakes.services);
  context.views = host.views;
  ASSERT_TRUE(host.kinds.Open(kStockPointNClickKind, context, std::string("IBM")).opened);
  auto *open = host.views.Find<CStockPointNClickVector>();
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->size(), 1u);
  auto &surface = static_cast<plat::FakeSurface &>(open->Windows().back()->Surface());
  std::vector<std::string> shown;
  for (int i = 0; i < surface.GetCount(StockPncTicketPane::kRoute); ++i)
    shown.push_back(surface.GetItemText(StockPncTicketPane::kRoute, i));
  EXPECT_NE(std::find(shown.begin(), shown.end(), "NYSE"), shown.end());

  areas.Close();
  EXPECT_EQ(host.views.Find<StockPointNClickDisplayView>(), nullptr);
  EXPECT_EQ(host.views.Find<StockPointNClickLinksView>(), nullptr);
  EXPECT_EQ(host.views.Find<StockPncTicketView>(), nullptr);
  EXPECT_EQ(host.views.Find<StockPncOneClickView>(), nullptr);
  EXPECT_EQ(host.views.Find<StockPncWorkingOrdersView>(), nullptr);
  EXPECT_EQ(host.views.Find<StockPncHitTakeView>(), nullptr);
  EXPECT_EQ(host.views.Find<StockPncMasterView>(), nullptr);
}

// The customer P/L windows' links as the point-and-click areas hand them
// their refreshes.
class RecordingPLLinks final : public CustomerPLFrameLinks {
public:
  void SetStockPointNClickRefresh(std::function<void(const std::string &)> refresh) override {
    stock = std::move(refresh);
    ++stockSets;
  }
  void SetOptionPointNClickRefresh(std::function<void(const std::string &)>) override {}
  void SetMenuSink(std::function<void(const std::vector<PLMenuEntry> &)>) override {}
  std::function<void(const std::string &)> stock;
  int stockSets = 0;
};

// A fill in a customer P/L window refreshes the account's stock windows
// through the refresh the area hands the P/L windows as it connects, and
// takes back at its close.
TEST_F(StockPointNClickWindowAreaOnRouter, ItHandsTheProfitLossWindowsTheRefreshOfItsWindowsUntilItCloses) {
  AreaHostOverPort host(FindWindowAreaRoles(*m_doc), m_ports.windows);
  RecordingPLLinks links;
  host.views.Offer<CustomerPLFrameLinks>(&links);
  WindowAreas areas;
  areas.Add(std::make_unique<StockPointNClickWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  ASSERT_TRUE(links.stock);
  // No window shows the account: nothing to refresh, and nothing fails.
  links.stock("ACC1");
  areas.Close();
  EXPECT_FALSE(links.stock);
  EXPECT_EQ(links.stockSets, 2);
}

} // namespace
} // namespace qel
