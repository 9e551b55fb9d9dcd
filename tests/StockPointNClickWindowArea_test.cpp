// The stock point-and-click windows' area on a document logged on to the
// test router: connected through the window areas' lifecycle with the roles
// the program's start-up finds and the main window's panels, its station
// opens the windows by kind, answers their accounts and hot keys from the
// send path's tables, files the windows' trade reports with the appliers
// and follows the stock sweeps until it closes, when the
// open windows go while the panels they read are there.
#include "app/foundation/StockPointNClickKind.h"
#include "app/trading/windows/StockPointNClickWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/marketdata/QuoteFeedHooks.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/trading/pnc/StockPncTradeReport.h"
#include "app/trading/windows/PrintToACT.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/StockPointNClickDisplay.h"
#include "app/ui/context/PointNClickWindows.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "libdov/settings/IniSettings.h"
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

} // namespace
} // namespace qel
