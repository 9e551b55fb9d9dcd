// The option windows' area on a document logged on to the test router:
// connected through the window areas' lifecycle with the roles the
// program's start-up finds, it offers the option chain windows' station,
// their open set and the openers' reach of them; a chain window opened
// through the area's opener is found by its id, answers the document's
// default option customer, reads the option position store through the
// set's positions, and follows this station's sweep orders through
// the option hit-bid slot until the area closes, when the window goes and
// every view is taken back. Through the program's areas it keeps the option
// order ticket's view, which reads the street tickets' answers at the time
// of asking, the one-series ladders, which close with the area, and the
// option analytics' input dialogs' station; the positions' area runs the
// P/L windows' exercise dialog.
#include "app/trading/windows/OptionWindowArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/windows/testing/FakeStreetBookingView.h"
#include "app/positions/OptionExerciseRequests.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/windows/OptionAnalyticsCalculatorDlg.h"
#include "app/positions/windows/OptionExerciseDlg.h"
#include "app/trading/windows/OptionChainStation.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/trading/windows/OptionPointNClickPositions.h"
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/context/OptionInputKinds.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/context/PointNClickWindows.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "libdov/settings/IniSettings.h"
#include "tests/DocumentOptionTicketView.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

class OptionWindowAreaOnRouter : public testkit::DocumentOnRouter {};

// The main window's order bar as the tickets switch it: each call kept.
class OptionWindowAreaOrderBar final : public OrderBarSwitch {
public:
  void EnableOrderBar(bool enable) override { calls.push_back(enable); }
  std::vector<bool> calls;
};

// The P/L windows' links as the positions' area offers them: the option
// windows' refresh kept.
class OptionWindowAreaPLLinks final : public CustomerPLFrameLinks {
public:
  void SetStockPointNClickRefresh(std::function<void(const std::string &)>) override {}
  void SetOptionPointNClickRefresh(std::function<void(const std::string &)> refresh) override {
    optionRefresh = std::move(refresh);
  }
  void SetMenuSink(std::function<void(const std::vector<PLMenuEntry> &)>) override {}
  std::function<void(const std::string &)> optionRefresh;
};

TEST_F(OptionWindowAreaOnRouter, ItsChainWindowsOpenThroughItsOpenerAndGoWhenItCloses) {
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  auto *sweepSlot = roles.Find<OptionHitBidFollowerSlot>();
  ASSERT_NE(sweepSlot, nullptr);
  ASSERT_FALSE(sweepSlot->HasOptionHitBidFollower());
  AreaHostOverPort host(roles, m_ports.windows);
  OptionWindowAreaPLLinks plLinks;
  host.views.Offer<CustomerPLFrameLinks>(&plLinks);
  WindowAreas areas;
  areas.Add(std::make_unique<OptionWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  // A fill's refresh reaches the chains and the ladders through the P/L
  // windows until the area closes.
  ASSERT_TRUE(plLinks.optionRefresh != nullptr);
  plLinks.optionRefresh("ACC1");

  auto *view = host.views.Find<OptionPointNClickView>();
  auto *open = host.views.Find<COptionPointNClickVector>();
  auto *openers = host.views.Find<OptionPointNClickWindows>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(open, nullptr);
  ASSERT_NE(openers, nullptr);
  EXPECT_EQ(host.views.Find<OptionChainStation>(), view) << "the ladders' releases are the chains' station";
  EXPECT_TRUE(sweepSlot->HasOptionHitBidFollower()) << "the sweeps reach the windows";
  EXPECT_EQ(view->DefaultAccount("IBM"), m_doc->GetDefaultCustomerForSymbol("IBM", true));
  // The windows' positions and delta-neutral trade come with the set.
  ASSERT_NE(open->Positions(), nullptr);
  EXPECT_EQ(open->Positions()->PositionStore(), roles.Find<COptionPositions>());
  ASSERT_NE(open->DeltaNeutral(), nullptr);
  EXPECT_FALSE(open->DeltaNeutral()->UnderlyingStock("NOSUCH").has_value());

  testkit::DocumentOptionTicketView orders(*m_doc);
  open->SetOrders(&orders);
  const std::string key = openers->GetFreeWindowKey();
  ASSERT_FALSE(key.empty());
  const PointNClickWindowId window = openers->OpenWindow(key, std::nullopt);
  ASSERT_NE(window, 0);
  EXPECT_EQ(open->size(), 1U);
  EXPECT_EQ(openers->OpenWindows(), std::vector<PointNClickWindowId>{window});
  EXPECT_EQ(openers->OpenWindow(key, std::nullopt), 0) << "a key already open opens nothing";
  EXPECT_EQ(open->size(), 1U);

  areas.Close();
  EXPECT_FALSE(sweepSlot->HasOptionHitBidFollower());
  EXPECT_TRUE(plLinks.optionRefresh == nullptr);
  EXPECT_EQ(host.views.Find<OptionPointNClickView>(), nullptr);
  EXPECT_EQ(host.views.Find<COptionPointNClickVector>(), nullptr);
  EXPECT_EQ(host.views.Find<OptionPointNClickWindows>(), nullptr);
  EXPECT_EQ(host.views.Find<OptionChainStation>(), nullptr);
}

// The program's list holds the area, and its connect order puts nothing
// in a circle with it.
TEST_F(OptionWindowAreaOnRouter, TheProgramsAreasConnectWithIt) {
  AreaHostOverPort host(FindWindowAreaRoles(*m_doc), m_ports.windows);
  WindowAreas areas;
  AddProgramWindowAreas(areas);
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  EXPECT_NE(areas.Graph().find("Options"), std::string::npos);
  EXPECT_NE(host.views.Find<OptionPointNClickWindows>(), nullptr);
  areas.Close();
  EXPECT_EQ(host.views.Find<OptionPointNClickWindows>(), nullptr);
}

// The program's area offers the option order ticket's view and the ladders:
// the ticket reads the street tickets' answers when it asks (none offered:
// it reads no account and sends nothing), its routes are the router's option
// routes, and it switches the order bar off while it is open; a ladder opens
// over the area's views, and the area's close closes the ladders and asks
// the port to close the tickets before the views go.
TEST_F(OptionWindowAreaOnRouter, ItsTicketAndLaddersOpenThroughTheProgramsArea) {
  DestinationTable &destinations = m_doc->Appliers().Destinations();
  destinations.SetBranch("ABC");
  for (const char *line : {"OUTQ_LCL_MSG ABC OPTION XCBO O", "OUTQ_LCL_MSG ABC CBOE ORS O"})
    ASSERT_TRUE(destinations.UpdateOutQueues(line)) << line;
  FakeStreetBookingView street;
  street.branch = "XYZ";
  street.customerChoices = {"ACC1", "ACC2"};
  m_ports.windows.OfferSelf<StreetBookingView>(&street);
  AreaHostOverPort host(FindWindowAreaRoles(*m_doc), m_ports.windows);
  OptionWindowAreaOrderBar bar;
  host.views.Offer<OrderBarSwitch>(&bar);
  WindowAreas areas;
  AddProgramWindowAreas(areas);
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  RegisterOptionOrderWindows(host.kinds);
  RegisterOptionPointNClickLiteWindow(host.kinds);

  auto *ticketView = host.views.Find<OptionOrderTicketView>();
  ASSERT_NE(ticketView, nullptr);
  EXPECT_EQ(ticketView->Branch(), "XYZ");
  EXPECT_EQ(ticketView->AccountChoices(), street.customerChoices);
  std::vector<std::string> routes;
  for (const auto &[route, queue] : destinations.OptionRoutes())
    routes.push_back(route);
  ASSERT_FALSE(routes.empty());
  EXPECT_EQ(ticketView->OptionRouteNames(), routes);
  for (const std::string &route : routes)
    EXPECT_EQ(ticketView->ResolveOptionDestination(route, "IBM"),
              m_doc->ResolveDestination(route, "IBM", true, false, false, false, false))
        << route;
  EXPECT_FALSE(ticketView->OptionTradingBlocked());
  // Without the street tickets' answers the ticket has no branch and sends
  // nothing.
  m_ports.windows.views.Offer<StreetBookingView>(nullptr);
  EXPECT_EQ(ticketView->Branch(), "");
  NewOrderRequest request;
  EXPECT_FALSE(ticketView->SendNewOrder(request, NewOrderArgs{}));
  m_ports.windows.OfferSelf<StreetBookingView>(&street);

  WindowContext context{host.fakes.services};
  context.views = host.views;
  ASSERT_TRUE(host.kinds.Open(kOptionOrderKind, context, NoWindowRecord{}).opened);
  plat::FakeSurface *ticket = host.fakes.dialogs.OpenSurface(COptionOrder::kIdd);
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(bar.calls, std::vector<bool>{false}) << "the order bar is off while the ticket is open";
  ticket->Click(plat::kIdCancel);
  EXPECT_EQ(host.fakes.dialogs.OpenSurface(COptionOrder::kIdd), nullptr);
  EXPECT_EQ(bar.calls, (std::vector<bool>{false, true}));

  // The option analytics' input dialogs run one of a kind at a time over the
  // option position store and keep the stock rates; a calculator opens into
  // the positions' area's list.
  auto *inputs = host.views.Find<OptionInputsStation>();
  ASSERT_NE(inputs, nullptr);
  EXPECT_EQ(inputs->OptionStore(), m_doc->Modules().Find<COptionPositions>());
  EXPECT_TRUE(inputs->BeginInputDialog(kDividendsDlgKind.text));
  EXPECT_FALSE(inputs->BeginInputDialog(kDividendsDlgKind.text)) << "one of a kind at a time";
  EXPECT_TRUE(inputs->BeginInputDialog(kInterestRateDlgKind.text));
  inputs->EndInputDialog(kDividendsDlgKind.text);
  EXPECT_TRUE(inputs->BeginInputDialog(kDividendsDlgKind.text));
  inputs->EndInputDialog(kDividendsDlgKind.text);
  inputs->EndInputDialog(kInterestRateDlgKind.text);
  inputs->SaveStockRates("IBM,0.5|");
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "StockRates", ""), "IBM,0.5|");
  EXPECT_EQ(m_doc->Modules().Find<StationRole>()->Settings().stockRates, "IBM,0.5|");
  ASSERT_TRUE(
      host.kinds
          .Open(kCalculatorDlgKind, context,
                OptionCalculatorRequest{.opener = "Window1", .underlying = "IBM", .price = 100, .volatility = 30})
          .opened);
  ASSERT_NE(host.fakes.dialogs.OpenSurface(COptionAnalyticsCalculatorDlg::kIdd), nullptr);

  // The P/L windows' exercise dialog runs through the window port's slot,
  // which the positions' area fills.
  auto *exercise = host.views.Find<OptionExerciseWindow>();
  ASSERT_NE(exercise, nullptr);
  const size_t runs = host.fakes.dialogs.runs().size();
  exercise->RunOptionExercise("ACC1", "IBM", 5);
  ASSERT_EQ(host.fakes.dialogs.runs().size(), runs + 1);
  EXPECT_EQ(host.fakes.dialogs.runs().back().template_id, COptionExerciseDlg::kIdd);

  ASSERT_TRUE(host.kinds.Open(kOptionPointNClickLiteKind, context, NoWindowRecord{}).opened);
  auto *ladders = host.views.Find<COptionPointNClickLiteSet>();
  ASSERT_NE(ladders, nullptr);
  EXPECT_EQ(ladders->Windows().size(), 1U);
  EXPECT_NE(host.views.Find<OptionLadderView>(), nullptr);
  ASSERT_NE(host.fakes.dialogs.OpenSurface(COptionPointNClickLite::kIdd), nullptr);

  m_ports.windows.closed.clear();
  areas.Close();
  EXPECT_EQ(host.fakes.dialogs.OpenSurface(COptionPointNClickLite::kIdd), nullptr) << "the ladder closed";
  EXPECT_EQ(host.fakes.dialogs.OpenSurface(COptionAnalyticsCalculatorDlg::kIdd), nullptr) << "the calculator closed";
  EXPECT_EQ(host.views.Find<OptionInputsStation>(), nullptr);
  EXPECT_EQ(host.views.Find<OptionExerciseWindow>(), nullptr);
  EXPECT_NE(std::find(m_ports.windows.closed.begin(), m_ports.windows.closed.end(), COptionOrder::kKind),
            m_ports.windows.closed.end());
  EXPECT_EQ(host.views.Find<OptionOrderTicketView>(), nullptr);
  EXPECT_EQ(host.views.Find<OptionLadderView>(), nullptr);
  EXPECT_EQ(host.views.Find<COptionPointNClickLiteSet>(), nullptr);
}

} // namespace
} // namespace qel
