// The stock tickets' window area in the program: started as the station
// starts, it offers the stations of the stock order bars, the "Stock Order"
// ticket and its linked tickets, the scale order ticket, the order import,
// the locate window, the child tickets and the hot-key window, each window
// opens by its kind through the document's window port, a new route reaches
// the open bars, and the open bars and tickets close with the program while
// their views are still there.
#include "app/trading/windows/StockTicketWindowArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentWindows.h"
#include "app/document/UserSession.h"
#include "app/foundation/StockOrderBarFill.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/windows/ChildOrderTicketView.h"
#include "app/orders/windows/SlaveSendSingleOrder.h"
#include "app/trading/windows/ImportOrder.h"
#include "app/trading/windows/ImportOrderViews.h"
#include "app/trading/windows/ScaleOrder.h"
#include "app/trading/windows/ScaleOrderViews.h"
#include "app/trading/windows/StockLocateDlg.h"
#include "app/trading/windows/StockOrderBar.h"
#include "app/trading/windows/StockOrderExtended.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "app/ui/context/ChildOrderRequest.h"
#include "app/ui/context/CompanionWindows.h"
#include "app/ui/context/DialogKinds.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/program/ProgramWindows.h"

namespace qel {
namespace {

class StockTicketWindowAreaTest : public ProgramWindowsTest {
protected:
  StockTicketWindowAreaTest() : ProgramWindowsTest({.trader = "jdoe"}) {}
  // A parent buying 1,000 IBM at 26 for ACC1 on the desk's parent route.
  MasterOrder *Parent() {
    MasterSlaveManager *manager = app->Document()->GetMasterSlaveManager();
    if (!manager)
      return nullptr;
    DotOrder *order = app->Document()->Desk().MainOrders().AddNewOrder("ABC", 20, 260105, "DAY", nullptr);
    order->SetSide("BUY");
    order->SetQuantity(1000);
    order->SetSymbol("IBM");
    order->SetPriceText("26");
    order->SetRoute("DESKMASTER");
    order->SetAccount("ACC1");
    return manager->GetMasterOrder(*order);
  }
  static std::vector<std::string> Items(plat::FakeSurface &s, int id) {
    std::vector<std::string> items;
    for (int i = 0; i < s.GetCount(id); ++i)
      items.push_back(s.GetItemText(id, i));
    return items;
  }
};

TEST_F(StockTicketWindowAreaTest, TheProgramsAreaOffersTheStockTicketsViews) {
  ASSERT_TRUE(Start());
  ASSERT_NE(app->Areas(), nullptr);
  EXPECT_NE(app->Areas()->Graph().find("StockTickets"), std::string::npos) << app->Areas()->Graph();
  EXPECT_NE(Offered<StockOrderBarView>(), nullptr);
  EXPECT_NE(Offered<CStockOrderBarVector>(), nullptr);
  EXPECT_NE(Offered<StockOrderExtendedView>(), nullptr);
  EXPECT_NE(Offered<ExtendedTicketCompanions>(), nullptr);
  EXPECT_NE(Offered<ScaleOrderView>(), nullptr);
  EXPECT_NE(Offered<ImportOrderStation>(), nullptr);
  EXPECT_NE(Offered<StockLocateView>(), nullptr);
  EXPECT_NE(Offered<ChildOrderTicketView>(), nullptr);
  EXPECT_NE(Offered<HotKeyOrderWindows>(), nullptr);
}

// A bar opened by its kind takes the router's new route through the main
// window's route boxes, and closes with the program.
TEST_F(StockTicketWindowAreaTest, AStockOrderBarOpensByItsKindTakesNewRoutesAndClosesWithTheProgram) {
  ASSERT_TRUE(Start());
  auto *bars = Offered<CStockOrderBarVector>();
  ASSERT_NE(bars, nullptr);
  ASSERT_TRUE(windows->Open(kStockOrderBarWindowKind, StockOrderBarFill{.symbol = "IBM"}).opened);
  ASSERT_EQ(bars->Bars().size(), 1u);
  CStockOrderBar *bar = bars->Bars().front();
  auto &s = static_cast<plat::FakeSurface &>(bar->Surface());
  EXPECT_EQ(s.GetText(CStockOrderBar::kSymbol), "IBM");
  app->Document()->Session().SetBranch("BQZ");
  app->Document()->UpdateOutQueues("OUTQ_LCL_MSG BQZ NYSE nyse");
  const std::vector<std::string> routes = Items(s, CStockOrderBar::kRoute);
  EXPECT_NE(std::find(routes.begin(), routes.end(), "NYSE"), routes.end()) << "the route reached the open bar";
  const size_t openBefore = fakes.dialogs.OpenCount();
  app->ExitInstance();
  EXPECT_LT(fakes.dialogs.OpenCount(), openBefore) << "the bar closed with the program";
  app.reset();
}

// The "Stock Order" ticket turns the order bar off while it is open; a
// linked ticket is made for a stock window's key; both close with the
// program.
TEST_F(StockTicketWindowAreaTest, TheStockOrderTicketAndALinkedTicketOpenAndCloseWithTheProgram) {
  ASSERT_TRUE(Start());
  // The main window's order bar, as the windows' areas reach it.
  auto *bar = dynamic_cast<COrderBar *>(Offered<OrderBarSwitch>());
  ASSERT_NE(bar, nullptr);
  bar->Enable(true);
  ASSERT_TRUE(windows->Open(kStockOrderKind).opened);
  ASSERT_NE(fakes.dialogs.OpenSurface(CStockOrderExtended::kIdd), nullptr);
  EXPECT_FALSE(bar->IsEnabled()) << "the order bar is off while the ticket is open";
  auto *linked = Offered<ExtendedTicketCompanions>();
  ASSERT_NE(linked, nullptr);
  const CompanionWindowId id = linked->CreateTicket("Window3");
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(linked->Prefill(id, {.symbol = "IBM", .account = "ACC1", .thirdText = {}, .parentKey = {}}));
  app->ExitInstance();
  EXPECT_EQ(fakes.dialogs.OpenSurface(CStockOrderExtended::kIdd), nullptr)
      << "the ticket and the linked ticket closed with the program";
  app.reset();
}

// The scale ticket and the import are modal: each opens over the area's
// station and is cancelled.
TEST_F(StockTicketWindowAreaTest, TheScaleTicketAndTheImportOpenByTheirKinds) {
  ASSERT_TRUE(Start());
  for (const int idd : {static_cast<int>(CScaleOrder::kIdd), static_cast<int>(CImportOrder::kIdd)}) {
    fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
    const size_t runs = fakes.dialogs.runs().size();
    const bool opened =
        idd == CScaleOrder::kIdd ? windows->Open(kScaleOrderKind).opened : windows->Open(kImportOrderKind).opened;
    EXPECT_TRUE(opened) << idd;
    ASSERT_EQ(fakes.dialogs.runs().size(), runs + 1) << idd;
    EXPECT_EQ(fakes.dialogs.runs().back().template_id, idd);
  }
}

// The locate window opens on the symbol it is given, and the child ticket
// on a parent the parent-order manager keeps; a parent that is not there
// opens none; both close with the program.
TEST_F(StockTicketWindowAreaTest, TheLocateWindowAndTheChildTicketOpenByTheirKinds) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(windows->Open(kStockLocateKind, std::string("IBM")).opened);
  plat::FakeSurface *locate = fakes.dialogs.OpenSurface(CStockLocateDlg::kIdd);
  ASSERT_NE(locate, nullptr);
  EXPECT_EQ(locate->GetText(CStockLocateDlg::kSymbol), "IBM");

  MasterOrder *parent = Parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_FALSE(windows->Open(kSingleChildOrderKind, ChildTicketRequest{.parents = {"ABC_GONE"}}).opened);
  ASSERT_TRUE(windows->Open(kSingleChildOrderKind, ChildTicketRequest{.parents = {parent->GetKey()}}).opened);
  ASSERT_NE(fakes.dialogs.OpenSurface(CSlaveSendSingleOrder::kIdd), nullptr);
  app->ExitInstance();
  EXPECT_EQ(fakes.dialogs.OpenSurface(CStockLocateDlg::kIdd), nullptr);
  EXPECT_EQ(fakes.dialogs.OpenSurface(CSlaveSendSingleOrder::kIdd), nullptr);
  app.reset();
}

} // namespace
} // namespace qel
