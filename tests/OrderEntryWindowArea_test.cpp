// The order entry's window area on a document logged on to the test router:
// connected through the window areas' lifecycle with the roles the
// program's start-up finds, it offers the order bar's view of the station
// as one station under each of its roles; an order typed on the bar opens
// the trading dialogs' transmit confirmation and, sent from it, is recorded
// by the router; the send path's route boxes fill the bar's route box; the
// stop dialogs read the same station; and at the close every view is taken
// back.
#include "app/trading/windows/OrderEntryWindowArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/orders/windows/StopOrderDialogs.h"
#include "app/trading/windows/TransmitOrder.h"
#include "app/trading/windows/testing/OrderBarViewOver.h"
#include "app/ui/context/OrderEntryDocument.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

class OrderEntryWindowAreaOnRouter : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|}"));
    m_doc->Appliers().Destinations().SetBranch("ABC");
    ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues("OUTQ_LCL_MSG ABC NYSE NYSE S"));
    dov::WriteIniString("Rir", "ConfirmOrderTransmit", "1");
  }

  PassingCheckSteps m_checkSteps;
  plat::ScriptedPromptService m_prompt;
  plat::ScopedPromptService m_scopedPrompt{m_prompt};
};

TEST_F(OrderEntryWindowAreaOnRouter, TheBarsOrderOpensTheTransmitConfirmationAndReachesTheRouter) {
  AreaHostOverPort host(FindWindowAreaRoles(*m_doc), m_ports.windows);
  host.fakes.services.SetLoop(&m_loop);
  // The trading dialogs are the program's trading dialogs' area's.
  COrderBar bar;
  OrderBarViewOver barView(bar);
  host.views.Offer<OrderBarView>(&barView);
  WindowAreas areas;
  AddProgramWindowAreas(areas);
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();

  // One station answers every role the tickets ask apart.
  auto *view = host.views.Find<OrderEntryView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(host.views.Find<OrderEntryAccounts>(), static_cast<OrderEntryAccounts *>(view));
  EXPECT_EQ(host.views.Find<OrderEntryHandOff>(), static_cast<OrderEntryHandOff *>(view));
  EXPECT_EQ(host.views.Find<OrderEntryTicketChecks>(), static_cast<OrderEntryTicketChecks *>(view));
  EXPECT_EQ(view->GetBranch(), m_doc->GetBranch());
  EXPECT_EQ(view->ResolveDestination("NYSE", "IBM"), "NYSE");
  auto *routes = host.views.Find<RouteBoxes>();
  ASSERT_NE(routes, nullptr);
  routes->AddRoute("NYSE");
  routes->AddRoute("DEFAULT");
  bar.SetView(view);

  std::string title;
  std::string message;
  host.fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    title = s.GetTitle();
    message = s.GetText(CTransmitOrder::kMessage);
    s.Click(CTransmitOrder::kSend);
  });
  bar.FocusField(COrderBar::kSideWord);
  bar.TypeChar(COrderBar::kSideWord, 'B', 0);
  bar.SetFieldText(COrderBar::kQuantity, "300");
  for (char c : std::string("IBM"))
    bar.TypeChar(COrderBar::kSymbol, c, 0);
  bar.OnKillFocusSymbol();
  bar.SetFieldText(COrderBar::kPrice, "25.5");
  bar.OnSelChangeAccount("ACC1");
  ASSERT_TRUE(bar.SelectRoute("NYSE"));
  bar.OnSelChangeRoute();
  bar.m_strTif = "DAY ";
  bar.SendOrder();

  EXPECT_EQ(title.rfind("Send order to NYSE", 0), 0u) << title;
  EXPECT_NE(message.find("300 IBM"), std::string::npos) << message;
  ASSERT_TRUE(RunUntil([&] { return !Orders().empty(); })) << (m_prompt.shown().empty() ? "" : m_prompt.last().text);
  EXPECT_EQ(Orders().back().destination, "NYSE");
  EXPECT_NE(Orders().back().body.find("ACC1"), std::string::npos) << Orders().back().body;
  EXPECT_EQ(barView.clears, 1) << "the bar is cleared after the send";

  // The stop dialogs' view reads the same station: the routes the router
  // announced and the document's securities.
  auto *stops = host.views.Find<StopOrderDialogView>();
  ASSERT_NE(stops, nullptr);
  std::vector<std::string> announced;
  for (const auto &route : m_doc->Appliers().Destinations().StockRoutes())
    announced.push_back(route.first);
  EXPECT_EQ(stops->StockRouteNames(), announced);
  EXPECT_NE(std::find(announced.begin(), announced.end(), "NYSE"), announced.end());
  EXPECT_EQ(stops->CanTradeAccount("ACC1"), view->CanTradeAccount("ACC1"));
  Security *security = stops->FindOrAddSecurity("IBM");
  ASSERT_NE(security, nullptr);
  EXPECT_EQ(security, m_doc->Quotes().GetSecurities()->Find("IBM", 0));
  EXPECT_EQ(stops->ControlKit(), nullptr) << "the host offers no control kit";

  bar.SetView(nullptr);
  areas.Close();
  EXPECT_EQ(host.views.Find<StopOrderDialogView>(), nullptr);
  EXPECT_EQ(host.views.Find<OrderEntryView>(), nullptr);
  EXPECT_EQ(host.views.Find<OrderEntryAccounts>(), nullptr);
  EXPECT_EQ(host.views.Find<OrderEntryHandOff>(), nullptr);
  EXPECT_EQ(host.views.Find<OrderEntryTicketChecks>(), nullptr);
  EXPECT_EQ(host.views.Find<RouteBoxes>(), nullptr);
}

// The send path's route boxes: an announced route joins the bar's box, and a
// reload of the spray routes takes out the spray routes of the last load
// (the document has no spray manager, so none comes back).
TEST_F(OrderEntryWindowAreaOnRouter, TheRouteBoxesFillTheBarsBoxAndDropTheOldSprayRoutes) {
  AreaHostOverPort host(FindWindowAreaRoles(*m_doc), m_ports.windows);
  COrderBar bar;
  OrderBarViewOver barView(bar);
  host.views.Offer<OrderBarView>(&barView);
  WindowAreas areas;
  areas.Add(std::make_unique<OrderEntryWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  auto *routes = host.views.Find<RouteBoxes>();
  ASSERT_NE(routes, nullptr);
  routes->AddRoute("ARCA");
  barView.AddRoute("Spray-OLD");
  routes->ReloadSprayRoutes();
  struct Case {
    const char *route;
    bool inBox;
  };
  for (const Case &c : {Case{"ARCA", true}, Case{"Spray-OLD", false}}) {
    SCOPED_TRACE(c.route);
    EXPECT_EQ(bar.SelectRoute(c.route), c.inBox);
  }
  areas.Close();
}

// Without the document's order entry roles the station cannot be built:
// the composition's fault names the missing role.
TEST_F(OrderEntryWindowAreaOnRouter, AStationWithoutTheOrderEntryRolesIsRefused) {
  struct Case {
    const char *name;
    void (*drop)(ViewSet &);
  };
  const Case cases[] = {
      {"lookups", [](ViewSet &roles) { roles.Offer<OrderEntryLookups>(nullptr); }},
      {"sends", [](ViewSet &roles) { roles.Offer<OrderEntrySends>(nullptr); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ViewSet roles = FindWindowAreaRoles(*m_doc);
    ASSERT_NE(roles.Find<OrderEntryLookups>(), nullptr);
    ASSERT_NE(roles.Find<OrderEntrySends>(), nullptr);
    c.drop(roles);
    AreaHostOverPort host(roles, m_ports.windows);
    WindowAreas areas;
    areas.Add(std::make_unique<OrderEntryWindowArea>());
    EXPECT_THROW(areas.Connect(host), std::logic_error);
    EXPECT_EQ(host.views.Find<OrderEntryView>(), nullptr);
  }
}

} // namespace
} // namespace qel
