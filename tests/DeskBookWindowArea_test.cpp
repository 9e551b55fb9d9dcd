// The desk book's window area on a document logged on to the test router:
// connected through the window areas' lifecycle with the roles the
// program's start-up finds, it is the desk book's window port, its book
// window opens over the views it offers and reads the station's blotter
// through the main window's view, and at the close the window goes before
// the book it shows and every view and command is taken back.
#include "app/tools/windows/DeskBookWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/foundation/windows/WindowList.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/windows/BookOrderActions.h"
#include "app/tools/windows/BookOrders.h"
#include "app/trading/windows/BookFxTrade.h"
#include "app/trading/windows/BookFxTradeViews.h"
#include "app/ui/context/BlotterOrderFilters.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "platform/ui/testing/FakeSurface.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

// The main blotter as the book window filters it.
class RecordingBlotter final : public BlotterOrderFilters {
public:
  void FilterOrders(const std::string &symbol, const std::string &branch, const std::string &account) override {
    filters.push_back(symbol + "|" + branch + "|" + account);
  }
  void ClearOrderFilters() override { filters.push_back("clear"); }
  std::vector<DotOrder *> SelectedOrders() const override { return {}; }
  std::vector<std::string> filters;
};

// The main window's order bar as the currency booking switches it.
class RecordingOrderBar final : public OrderBarSwitch {
public:
  void EnableOrderBar(bool enable) override { switched.push_back(enable); }
  std::vector<bool> switched;
};

class DeskBookWindowAreaOnRouter : public testkit::DocumentOnRouter {};

TEST_F(DeskBookWindowAreaOnRouter, ItsBookWindowOpensOverItsViewsAndGoesBeforeTheBookWhenItCloses) {
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  auto *desk = roles.Find<DeskBookWindowSlots>();
  ASSERT_NE(desk, nullptr);
  ASSERT_NE(desk->Model(), nullptr);
  ASSERT_FALSE(desk->HasWindows());
  AreaHostOverPort host(roles, m_ports.windows);
  RecordingBlotter blotter;
  host.views.Offer<BlotterOrderFilters>(&blotter);
  RecordingOrderBar bar;
  host.views.Offer<OrderBarSwitch>(&bar);
  WindowAreas areas;
  areas.Add(std::make_unique<DeskBookWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();

  EXPECT_TRUE(desk->HasWindows()) << "the book messages reach the area";
  auto *windows = host.views.Find<BookOrdersWindows>();
  auto *station = host.views.Find<BookOrdersStation>();
  ASSERT_NE(windows, nullptr);
  ASSERT_NE(station, nullptr);
  EXPECT_EQ(host.views.Find<BookOrdersModel>(), desk->Model());
  ASSERT_NE(host.views.Find<BookRequestList>(), nullptr);
  EXPECT_FALSE(host.views.Find<BookRequestList>()->HasRequests());
  EXPECT_NE(host.views.Find<BookOrderActions>(), nullptr);
  EXPECT_TRUE(host.commands[kCmdDeskBookQueue]);
  EXPECT_EQ(station->Branch(), m_doc->GetBranch());
  EXPECT_GT(station->Today(), 19000000) << "the day as yyyymmdd";
  // The currency booking window's station switches the main window's bar
  // and names the document's branch.
  auto *booking = host.views.Find<FxBookingView>();
  ASSERT_NE(booking, nullptr);
  booking->EnableOrderBar(false);
  booking->EnableOrderBar(true);
  EXPECT_EQ(bar.switched, (std::vector<bool>{false, true}));
  EXPECT_EQ(booking->GetBranch(), m_doc->GetBranch());
  auto *fxWindow = new CBookFxTrade(host.fakes.services, *booking, *booking);
  ASSERT_TRUE(CreateModelessWindow(fxWindow));
  ASSERT_NE(host.fakes.dialogs.OpenSurface(CBookFxTrade::kIdd), nullptr);

  WindowContext context(host.fakes.services);
  context.views = host.views;
  CBookOrders *window = windows->Open(context, true);
  ASSERT_NE(window, nullptr);
  plat::FakeSurface *surface = host.fakes.dialogs.OpenSurface(CBookOrders::kIdd);
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->IsWindowVisible());
  EXPECT_EQ(desk->Model()->Display(), window) << "the book shows what it applies in the window";
  station->FilterBlotter("IBM", "NY1", "");
  station->ClearBlotterFilters();
  EXPECT_EQ(blotter.filters, (std::vector<std::string>{"IBM|NY1|", "clear"}));

  areas.Close();
  EXPECT_EQ(host.fakes.dialogs.OpenSurface(CBookOrders::kIdd), nullptr) << "the window goes with the area";
  EXPECT_EQ(host.fakes.dialogs.OpenSurface(CBookFxTrade::kIdd), nullptr)
      << "the booking window closes while its station is there";
  EXPECT_EQ(desk->Model()->Display(), nullptr);
  EXPECT_FALSE(desk->HasWindows());
  EXPECT_EQ(host.views.Find<BookOrdersWindows>(), nullptr);
  EXPECT_EQ(host.views.Find<BookOrdersStation>(), nullptr);
  EXPECT_EQ(host.views.Find<BookRequestList>(), nullptr);
  EXPECT_EQ(host.views.Find<BookOrderActions>(), nullptr);
  EXPECT_EQ(host.views.Find<FxBookingView>(), nullptr);
  EXPECT_FALSE(host.commands[kCmdDeskBookQueue]);
}

// A station built without the desk book connects only the currency
// booking: no book window views, no "QELbook..." command.
TEST_F(DeskBookWindowAreaOnRouter, AStationWithoutTheDeskBookConnectsOnlyTheCurrencyBooking) {
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  roles.Offer<DeskBookWindowSlots>(nullptr);
  AreaHostOverPort host(roles, m_ports.windows);
  WindowAreas areas;
  areas.Add(std::make_unique<DeskBookWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  EXPECT_EQ(host.views.Find<BookOrdersWindows>(), nullptr);
  EXPECT_EQ(host.views.Find<BookRequestList>(), nullptr);
  EXPECT_FALSE(host.commands.contains(kCmdDeskBookQueue));
  EXPECT_NE(host.views.Find<FxBookingView>(), nullptr);
  areas.Close();
}

} // namespace
} // namespace qel
