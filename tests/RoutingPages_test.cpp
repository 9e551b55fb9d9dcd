// The routing settings pages over a real document and the local test
// routers, through the settings area's stations as the program makes them: a symbol
// prohibited on the Symbols page is refused by the send path at once; a ping route
// added on the Routes page carries the next ping order the router records,
// and reopening the page shows what the settings file holds; a backup router
// entered on the Router/Quotes page is where the live order-router session
// goes when its primary stops; a stock feed turned off there closes its
// session on the local quote server.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/document/FromServer.h"
#include "app/document/RouterLinks.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/LetterCodes.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/orders/PingRoute.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/windows/AskLineDialog.h"
#include "app/ui/windows/RouterQuotesPage.h"
#include "app/ui/windows/RoutesPage.h"
#include "app/ui/windows/SymbolsPage.h"
#include "libdov/settings/IniSettings.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/SettingsAreaOnDocument.h"
#include "tests/testkit/document/DocumentLogon.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tests/testkit/document/RouterDay.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

class RoutingPagesRoutes : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_fakes.services.SetLoop(&m_loop);
    // The router's out-queues: the route table the picker offers from.
    for (const char *line : {"OUTQ_LCL_MSG ABC DEFAULT NYSE", "OUTQ_LCL_MSG ABC NYSE NYSE",
                             "OUTQ_LCL_MSG ABC ARCA ARCA", "OUTQ_LCL_MSG ABC INET INET"})
      m_doc->UpdateOutQueues(line);
    m_roles = std::make_unique<qel::FrameDocumentRoles>(qel::FindFrameDocumentRoles(*m_doc));
    m_pages = std::make_unique<testkit::SettingsAreaOnDocument>(*m_doc, m_fakes.services);
    ASSERT_TRUE(m_pages->Connect()) << m_pages->Fault();
  }
  void TearDown() override {
    m_pages.reset();
    DocumentOnRouter::TearDown();
  }
  plat::FakeSurface *OpenPage() {
    const qel::WindowContext context =
        qel::WindowContext(m_fakes.services).Offer<qel::RoutesPageView>(m_pages->Find<qel::RoutesPageView>());
    EXPECT_TRUE(qel::OpenRoutesPage(context));
    return m_fakes.dialogs.OpenSurface(qel::CPageRoutes::kIdd);
  }
  plat::FakeWindowServices m_fakes;
  plat::ScopedPromptService m_prompts{m_fakes.prompt};
  std::unique_ptr<qel::FrameDocumentRoles> m_roles;
  std::unique_ptr<testkit::SettingsAreaOnDocument> m_pages;
};

TEST_F(RoutingPagesRoutes, ANewPingRouteCarriesTheNextOrderAndStaysInTheFile) {
  plat::FakeSurface *page = OpenPage();
  ASSERT_NE(page, nullptr);
  m_fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.SetText(qel::CAskLineDialog::kAnswer, "Fast");
    s.Click(plat::kIdOk);
  });
  page->Click(qel::CPageRoutes::kPingAdd);
  // The new row starts on DEFAULT: the picker replaces it with ARCA, INET.
  auto &pageModel = dynamic_cast<qel::CPageRoutes &>(*page->model());
  ASSERT_EQ(pageModel.model().Rows(qel::RouteList::kPing).size(), 1u);
  pageModel.list(qel::RouteList::kPing).OnRowPress(0, true, 0);
  m_fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    // DEFAULT goes back, then the two routes come over.
    s.ChooseMany(qel::CSelectorDialog::kSelected, {0});
    s.Click(qel::CSelectorDialog::kRemove);
    for (const char *route : {"ARCA", "INET"})
      for (int i = 0; i < s.GetCount(qel::CSelectorDialog::kAvailable); ++i)
        if (s.GetItemText(qel::CSelectorDialog::kAvailable, i) == route) {
          s.ChooseMany(qel::CSelectorDialog::kAvailable, {i});
          s.Click(qel::CSelectorDialog::kAdd);
          break;
        }
    s.Click(plat::kIdOk);
  });
  page->Click(qel::CPageRoutes::kPingModify);
  ASSERT_EQ(pageModel.model().Rows(qel::RouteList::kPing)[0].routes, "ARCA,INET");
  page->Click(plat::kIdOk);
  EXPECT_EQ(dov::GetIniString("PingRouteConfig", "PingRoute0", ""), "Fast|Yes|ARCA,INET");

  // The document took the definition at once: the next ping order goes to
  // its first route.
  const qel::PingRoute *route = m_doc->PingRouteConfig().FindPingRoute("FAST");
  ASSERT_NE(route, nullptr);
  qel::NewOrderRequest request;
  request.SetSideText("BUY");
  request.SetQuantity(100);
  request.SetSymbol("IBM");
  request.SetPriceText("25.5");
  request.SetCustomer("ACC1");
  request.SetTimeInForce("DAY");
  request.SetStation("STA1");
  request.SetBranch("ABC");
  m_doc->OnTraderCustomerListMessage("TC_LCL_MSG ABC TRADER1 ACC1");
  ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|}"));
  const size_t before = Orders().size();
  ASSERT_TRUE(m_doc->NewPingOrder(*route, request, qel::GetPingRouteOrderID(m_doc->Foundation()), false));
  // The ping route's definition, then its first leg to its first route.
  ASSERT_TRUE(RunUntil([&] { return Orders().size() >= before + 2; }));
  const std::vector<qel::tools::StationMessage> sent = Orders();
  EXPECT_NE(sent[before].body.find("<EXCH Rt=\"ARCA\" />"), std::string::npos) << sent[before].body;
  EXPECT_EQ(sent[before + 1].destination, "ARCA");
  EXPECT_NE(sent[before + 1].body.find("G-FAAAA"), std::string::npos) << sent[before + 1].body;

  // Reopened, the page shows what was applied.
  plat::FakeSurface *again = OpenPage();
  ASSERT_NE(again, nullptr);
  auto &reopened = dynamic_cast<qel::CPageRoutes &>(*again->model());
  EXPECT_EQ(reopened.model().Rows(qel::RouteList::kPing),
            (std::vector<qel::RoutesPageRow>{{"Ping-FAST", "Yes", "ARCA,INET"}}));
  again->Click(plat::kIdCancel);
}

class RoutingPagesRouterQuotes : public testkit::RouterDayTest {
protected:
  ~RoutingPagesRouterQuotes() override {
    m_pages.reset();
    m_doc.reset();
    m_backup.reset();
  }
  plat::FakeWindowServices m_fakes;
  plat::ScopedPromptService m_prompts{m_fakes.prompt};
  std::unique_ptr<qel::tools::TestRouter> m_backup;
  std::unique_ptr<qel::FrameDocumentRoles> m_roles;
  std::unique_ptr<testkit::SettingsAreaOnDocument> m_pages;
};

TEST_F(RoutingPagesRouterQuotes, TheBackupEnteredIsWhereTheSessionGoesWhenThePrimaryStops) {
  m_fakes.services.SetLoop(&m_loop);
  m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions());
  ASSERT_EQ(m_router->Start(0), 0);
  // The backup listens on another loopback address with the same port.
  m_backup = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions());
  ASSERT_EQ(m_backup->Start(m_router->GetPort(), 0x7F000002), 0);
  dov::WriteIniString("Router", "RTR_MACHINE", "127.0.0.1");
  dov::WriteIniString("Router", "PRIMARY_CREDITLIMIT_MACHINE", "CL1");
  dov::WriteIniString("Router", "BACKUP_CREDITLIMIT_MACHINE", "CL2");
  dov::WriteIniString("Rir", "Branch", "AB");
  dov::WriteIniString("Rir", "MachineName", "DESK1");
  m_doc = std::make_unique<qel::CBarDoc>();
  LogOnToRouter("STA1");
  qel::RouterLinks *links = m_doc->Modules().Find<qel::RouterLinks>();
  ASSERT_NE(links, nullptr);
  ASSERT_TRUE(
      m_loop.RunUntil([&] { return links->FromServer() && links->FromServer()->IsSessionConnected(); }, 30'000, 10));
  m_roles = std::make_unique<qel::FrameDocumentRoles>(qel::FindFrameDocumentRoles(*m_doc));
  m_roles->settings.primaryCreditLimitMachine = "CL1";
  m_roles->settings.backupCreditLimitMachine = "CL2";
  m_pages = std::make_unique<testkit::SettingsAreaOnDocument>(*m_doc, m_fakes.services);
  ASSERT_TRUE(m_pages->Connect()) << m_pages->Fault();
  const qel::WindowContext context =
      qel::WindowContext(m_fakes.services)
          .Offer<qel::RouterQuotesPageStation>(m_pages->Find<qel::RouterQuotesPageStation>())
          .Offer<qel::RouterQuotesPageLinks>(m_pages->Find<qel::RouterQuotesPageLinks>());
  ASSERT_TRUE(qel::OpenRouterQuotesPage(context));
  plat::FakeSurface *page = m_fakes.dialogs.OpenSurface(qel::CPageOutputRouter::kIdd);
  ASSERT_NE(page, nullptr);
  page->Type(qel::CPageOutputRouter::kRouter2, "127.0.0.2");
  page->Type(qel::CPageOutputRouter::kCredit2, "CL2");
  page->Click(plat::kIdOk);
  auto *applied = dynamic_cast<qel::CPageOutputRouter *>(page->model());
  ASSERT_TRUE(page->destroyed()) << (applied && applied->LastApply().refusal ? applied->LastApply().refusal->text : "");
  EXPECT_EQ(dov::GetIniString("Router", "BACKUP_RTR_MACHINE", ""), "127.0.0.2");
  EXPECT_EQ(m_doc->Connection().routerMachines, (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));

  m_router->Stop();
  ASSERT_TRUE(m_loop.RunUntil(
      [&] { return links->FromServer()->GetHost() == "127.0.0.2" && links->FromServer()->IsSessionConnected(); },
      300'000, 10));
  EXPECT_EQ(m_backup->SessionCount(), 1u);

  // Reopened, the page shows the backup the file now holds.
  ASSERT_TRUE(qel::OpenRouterQuotesPage(context));
  plat::FakeSurface *again = m_fakes.dialogs.OpenSurface(qel::CPageOutputRouter::kIdd);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetText(qel::CPageOutputRouter::kRouter2), "127.0.0.2");
  again->Click(plat::kIdCancel);
}

// The stock feed on the local quote server, switched on and off on the
// Router/Quotes page: the level-1 box applied connects the document's stock
// session, cleared and applied closes it.
// The trader starts the day with no stock feed shown: the kit's quote
// server is up, the document's stock processor not yet connected to it.
class RoutingPagesFeedOff : public RoutingPagesRoutes {
protected:
  RoutingPagesFeedOff() { m_connectStockQuotes = false; }
};

TEST_F(RoutingPagesFeedOff, AStockFeedTurnedOffClosesItsSessionAndTurnedOnOpensItAgain) {
  plat::ScopedCryptContainers containers;
  for (const auto &[key, value] : {std::pair{"RTR_MACHINE", "127.0.0.1"}, std::pair{"BACKUP_RTR_MACHINE", "127.0.0.2"},
                                   std::pair{"QUOTE_MACHINE", "127.0.0.1"}})
    dov::WriteIniString("Router", key, value);
  dov::WriteIniString("Rir", "Branch", "ABC");
  dov::WriteIniString("Rir", "MachineName", "DESK1");
  // The document's own values: the feed's port (the kit's quote server), the
  // credit machines the page shows (so the credit session stays), the stock
  // entitlement.
  m_roles->settings.stockQuotePortNumber = m_stockQuotes->GetPort();
  m_roles->settings.primaryCreditLimitMachine = "127.0.0.1";
  m_roles->settings.backupCreditLimitMachine = "127.0.0.2";
  m_doc->QuoteDisplay().ApplyQuoteAuthorization("0S");
  qel::CStockQuoteProcessor *stock = m_roles->quotes.Stock();
  ASSERT_NE(stock, nullptr);
  ASSERT_FALSE(stock->IsConnected());

  const qel::WindowContext context =
      qel::WindowContext(m_fakes.services)
          .Offer<qel::RouterQuotesPageStation>(m_pages->Find<qel::RouterQuotesPageStation>())
          .Offer<qel::RouterQuotesPageLinks>(m_pages->Find<qel::RouterQuotesPageLinks>());
  const auto applyWithLevel1 = [&](bool expectTicked) {
    ASSERT_TRUE(qel::OpenRouterQuotesPage(context));
    plat::FakeSurface *page = m_fakes.dialogs.OpenSurface(qel::CPageOutputRouter::kIdd);
    ASSERT_NE(page, nullptr);
    const int level1 = qel::CPageOutputRouter::kBoxIds[static_cast<size_t>(qel::QuoteBox::kLevel1Us)];
    m_fakes.prompt.QueueAnswer(plat::kIdOk); // the market-data notice
    page->Click(level1);
    ASSERT_EQ(page->GetCheck(level1) == plat::kBstChecked, expectTicked);
    page->Click(plat::kIdOk);
    auto *window = dynamic_cast<qel::CPageOutputRouter *>(page->model());
    ASSERT_TRUE(page->destroyed()) << (window && window->LastApply().refusal ? window->LastApply().refusal->text : "");
  };
  applyWithLevel1(true);
  EXPECT_TRUE(m_doc->QuoteDisplay().IsShown(qel::QuoteDisplaySettings::kShowQuotes));
  ASSERT_TRUE(RunUntil([&] { return stock->IsConnected(); }, 20'000));

  applyWithLevel1(false);
  EXPECT_FALSE(m_doc->QuoteDisplay().IsShown(qel::QuoteDisplaySettings::kShowQuotes));
  EXPECT_TRUE(RunUntil([&] { return !stock->IsConnected(); }, 5'000));
  EXPECT_EQ(dov::GetIniString("Router", "QUOTE_MACHINE", ""), "127.0.0.1");

  // Turned on again, the feed connects again.
  applyWithLevel1(true);
  EXPECT_TRUE(RunUntil([&] { return stock->IsConnected(); }, 20'000));
}

} // namespace

// A symbol prohibited on the Symbols page is refused by the send path at
// once, with no order reaching the router; the other symbols still go, and
// the reopened page shows the file's list.
TEST_F(RoutingPagesRoutes, AProhibitedSymbolIsRefusedAtOnceAndOthersStillGo) {
  const qel::WindowContext context =
      qel::WindowContext(m_fakes.services).Offer<qel::SymbolsPageView>(m_pages->Find<qel::SymbolsPageView>());
  ASSERT_TRUE(qel::OpenSymbolsPage(context));
  plat::FakeSurface *page = m_fakes.dialogs.OpenSurface(qel::CPageSymbol::kIdd);
  ASSERT_NE(page, nullptr);
  page->Type(qel::CPageSymbol::kProhibitedEdit, "ZZ*");
  page->Click(qel::CPageSymbol::kProhibitedAdd);
  page->Click(plat::kIdOk);
  EXPECT_EQ(dov::GetIniString("Input", "ProhibitedSymbols", ""), "ZZ*|");

  m_doc->OnTraderCustomerListMessage("TC_LCL_MSG ABC TRADER1 ACC1");
  qel::NewOrderRequest request;
  request.SetSideText("BUY");
  request.SetQuantity(100);
  request.SetPriceText("25.5");
  request.SetCustomer("ACC1");
  request.SetTimeInForce("DAY");
  request.SetStation("STA1");
  request.SetBranch("ABC");
  for (const char *symbol : {"ZZTOP", "IBM"})
    ASSERT_NO_FATAL_FAILURE(Quote(symbol, "{vBp=25.40|vAp=25.50|vLp=25.45|}"));
  const size_t before = Orders().size();
  qel::NewOrderRequest prohibited = request;
  prohibited.SetSymbol("ZZTOP");
  EXPECT_FALSE(m_doc->SendNewOrder(&prohibited, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = false}));
  qel::NewOrderRequest allowed = request;
  allowed.SetSymbol("IBM");
  ASSERT_TRUE(m_doc->SendNewOrder(&allowed, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = false}));
  ASSERT_TRUE(RunUntil([&] { return Orders().size() >= before + 1; }));
  const std::vector<qel::tools::StationMessage> sent = Orders();
  EXPECT_EQ(sent.size(), before + 1);
  EXPECT_EQ(sent.back().body.find("ZZTOP"), std::string::npos) << sent.back().body;

  ASSERT_TRUE(qel::OpenSymbolsPage(context));
  plat::FakeSurface *again = m_fakes.dialogs.OpenSurface(qel::CPageSymbol::kIdd);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->GetCount(qel::CPageSymbol::kProhibitedList), 1);
  EXPECT_EQ(again->GetItemText(qel::CPageSymbol::kProhibitedList, 0), "ZZ*");
  again->Click(plat::kIdCancel);
}
