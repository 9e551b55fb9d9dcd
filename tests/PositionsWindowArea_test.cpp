// The positions' window area on a document logged on to the test router:
// connected through the window areas' lifecycle with the roles the program's
// start-up finds, its views answer from the document's modules, and they go
// when the area closes.
#include "app/positions/windows/PositionsWindowArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/foundation/BaseCurrencyListeners.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/windows/AccountDetail.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/CustomerPLCommandsStation.h"
#include "app/positions/windows/CustomerPLOrderViews.h"
#include "app/positions/windows/CustomerPLViews.h"
#include "app/positions/windows/CustomerPLWindowsStation.h"
#include "app/positions/windows/FlexPL.h"
#include "app/positions/windows/RiskAnalysisKinds.h"
#include "app/positions/windows/RiskReportDlg.h"
#include "app/tools/allocations/CustomerPLRefresh.h"
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/context/CustomerPLRequest.h"
#include "app/ui/context/FlexPLKind.h"
#include "app/ui/context/MainMenuTail.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

class PositionsWindowAreaOnRouter : public testkit::DocumentOnRouter {};

// The trader's customer is known to the account detail and to the P/L
// windows' credit panel, as it is to the send path's account checks; an
// account of another trader, or none, is not. The kinds are registered,
// the risk commands added, and at the close the windows that read the
// area's stations close before every view and command is taken back.
TEST_F(PositionsWindowAreaOnRouter, ItsViewsAnswerFromTheDocumentsRolesUntilItCloses) {
  m_doc->Appliers().OnTraderCustomerListMessage("TRCUST ABC TRADER1 ACC1");
  ASSERT_TRUE(m_doc->IsMyCustomer("ACC1"));
  AreaHostOverPort host(FindWindowAreaRoles(*m_doc), m_ports.windows);
  WindowAreas areas;
  areas.Add(std::make_unique<PositionsWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();

  AccountDetailView *detail = host.views.Find<AccountDetailView>();
  CustomerPLCreditView *credit = host.views.Find<CustomerPLCreditView>();
  ASSERT_NE(detail, nullptr);
  ASSERT_NE(credit, nullptr);
  ASSERT_NE(host.views.Find<RiskAnalysisView>(), nullptr);
  const struct {
    const char *account;
    bool known;
  } cases[] = {{"ACC1", true}, {"THEIRS", false}, {"", false}};
  for (const auto &c : cases) {
    EXPECT_EQ(detail->IsMyAccount(c.account), c.known) << c.account;
    EXPECT_EQ(detail->IsKnownAccount(c.account), c.known) << c.account;
    EXPECT_EQ(credit->IsKnownAccount(c.account), c.known) << c.account;
  }
  EXPECT_EQ(detail->BaseCurrency(), "USD");
  EXPECT_EQ(detail->DetailPositions(), &m_doc->Positions());
  EXPECT_NE(host.kinds.Find(kAccountDetailKind.text), nullptr);
  EXPECT_NE(host.kinds.Find(kRiskAnalysisKind.text), nullptr);
  EXPECT_TRUE(host.commands[kCmdQelRiskAnalysis]);
  EXPECT_TRUE(host.commands[kCmdTarv6RiskAnalysis]);

  m_ports.windows.closed.clear();
  areas.Close();
  EXPECT_EQ(m_ports.windows.closed,
            (std::vector<std::string>{kRiskAnalysisKind.text, kTarv6RiskAnalysisKind.text, kAccountDetailKind.text}));
  EXPECT_EQ(host.views.Find<AccountDetailView>(), nullptr);
  EXPECT_EQ(host.views.Find<CustomerPLCreditView>(), nullptr);
  EXPECT_EQ(host.views.Find<RiskAnalysisView>(), nullptr);
  EXPECT_FALSE(host.commands[kCmdQelRiskAnalysis]);
}

// The customer and flexible P/L windows open through the area's kinds over
// the views it offers, and their rows' desks open the trader's tickets;
// while it is connected the allocations' refresh and the base currency
// reach them, and at the close the windows go and the slots are emptied.
TEST_F(PositionsWindowAreaOnRouter, TheProfitLossWindowsOpenOverItsStationsUntilItCloses) {
  m_doc->Appliers().OnTraderCustomerListMessage("TRCUST ABC TRADER1 ACC1");
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  auto *refresh = roles.Find<CustomerPLRefreshSlot>();
  auto *listeners = roles.Find<BaseCurrencyListeners>();
  ASSERT_NE(refresh, nullptr);
  ASSERT_NE(listeners, nullptr);
  AreaHostOverPort host(roles, m_ports.windows);
  host.fakes.services.SetLoop(&m_loop);
  WindowAreas areas;
  areas.Add(std::make_unique<PositionsWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  EXPECT_TRUE(refresh->HasPLRefresh());
  EXPECT_NE(listeners->GetListener(BaseCurrencySlot::kCustomerPL), nullptr);
  EXPECT_NE(listeners->GetListener(BaseCurrencySlot::kFlexPL), nullptr);
  EXPECT_TRUE(host.commands[CustomerPLCommandsStation::kCustomerPLCommand]);
  ASSERT_NE(host.views.Find<CustomerPLFrameLinks>(), nullptr);

  WindowContext context{host.fakes.services};
  context.views = host.views;
  ASSERT_TRUE(host.kinds.Open(kCustomerPLKind, context, std::string("ACC1")).opened);
  CCustomerPL2Vector *open = host.views.Find<CCustomerPL2Vector>();
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->Windows().size(), 1u);
  plat::FakeSurface *pl = host.fakes.dialogs.OpenSurface(CCustomerPL2::kIdd);
  ASSERT_NE(pl, nullptr);
  EXPECT_EQ(pl->GetTitle(), "ACC1 - Customer P/L");

  ASSERT_TRUE(host.kinds.Open(kFlexPLKind, context, {}).opened);
  CFlexPLHolder *flex = host.views.Find<CFlexPLHolder>();
  ASSERT_NE(flex, nullptr);
  ASSERT_NE(flex->Window(), nullptr);
  plat::FakeSurface *flexSurface = host.fakes.dialogs.OpenSurface(CFlexPL::kIdd);
  ASSERT_NE(flexSurface, nullptr);
  EXPECT_EQ(flexSurface->GetTitle(), "Flex P/L");

  // A row's close-out opens the stock order bar filled with its order.
  auto *desk = host.views.Find<CustomerPLOrderDesk>();
  ASSERT_NE(desk, nullptr);
  ASSERT_NE(host.views.Find<CustomerPLLinkDesk>(), nullptr);
  desk->OpenStockOrderBar({.side = "S", .symbol = "IBM", .quantity = 300, .account = "ACC1"});
  ASSERT_EQ(m_ports.windows.orderBars.size(), 1u);
  EXPECT_EQ(m_ports.windows.orderBars[0].symbol, "IBM");
  EXPECT_EQ(m_ports.windows.orderBars[0].quantity, 300);
  EXPECT_EQ(m_ports.windows.orderBars[0].account, "ACC1");

  areas.Close();
  EXPECT_FALSE(refresh->HasPLRefresh());
  EXPECT_EQ(listeners->GetListener(BaseCurrencySlot::kCustomerPL), nullptr);
  EXPECT_EQ(listeners->GetListener(BaseCurrencySlot::kFlexPL), nullptr);
  EXPECT_EQ(host.fakes.dialogs.OpenSurface(CCustomerPL2::kIdd), nullptr);
  EXPECT_EQ(host.fakes.dialogs.OpenSurface(CFlexPL::kIdd), nullptr);
  EXPECT_EQ(host.views.Find<CCustomerPL2Vector>(), nullptr);
  EXPECT_EQ(host.views.Find<CFlexPLHolder>(), nullptr);
  EXPECT_EQ(host.views.Find<CustomerPLOrderDesk>(), nullptr);
  EXPECT_FALSE(host.commands[CustomerPLCommandsStation::kCustomerPLCommand]);
}

// The main window's menu tails as the area fills them.
class RecordingMenuTails final : public MainMenuTail {
public:
  void SetMenuTail(const std::string &title, const Items &items) override { tails.emplace_back(title, items); }
  std::vector<std::pair<std::string, Items>> tails;
};

// The recent P/L windows end the main window's "&P/L" menu through the
// menu tails the area reads as it connects: the recent list at once, each
// fill of the menu after; once the area closed the menu hears nothing.
TEST_F(PositionsWindowAreaOnRouter, TheRecentProfitLossWindowsEndTheMainWindowsMenuUntilItCloses) {
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  auto *opener = roles.Find<CustomerPLOpening>();
  ASSERT_NE(opener, nullptr);
  AreaHostOverPort host(roles, m_ports.windows);
  RecordingMenuTails menu;
  host.views.Offer<MainMenuTail>(&menu);
  WindowAreas areas;
  areas.Add(std::make_unique<PositionsWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  ASSERT_EQ(menu.tails.size(), 1u);
  EXPECT_EQ(menu.tails[0].first, "&P/L");

  opener->AddCustomerPLToMRU("ACC1");
  opener->FillPLMenu();
  ASSERT_GE(menu.tails.size(), 2u);
  EXPECT_EQ(menu.tails.back().first, "&P/L");
  const MainMenuTail::Items &items = menu.tails.back().second;
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const auto &item) {
    return item.second.find("ACC1") != std::string::npos;
  })) << ::testing::PrintToString(items);

  areas.Close();
  const size_t shown = menu.tails.size();
  opener->FillPLMenu();
  EXPECT_EQ(menu.tails.size(), shown);
}

} // namespace
} // namespace qel
