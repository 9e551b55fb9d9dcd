// The settings sheet and the server switches over a real document, the
// local test routers and quote servers: the sheet's pages applied by its one
// OK are in the settings file and shown again when the sheet reopens;
// "Switch to Alternate Servers?" answered Yes moves the order session to the
// backup router, which it asks to replay from the rewound message number,
// and the quote sessions to their alternate quote servers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSettings.h"
#include "app/document/FromServer.h"
#include "app/document/RouterLinks.h"
#include "app/document/commands/SettingsSheetCommands.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/windows/ManualOrderPage.h"
#include "app/ui/windows/RouterQuotesPage.h"
#include "app/ui/windows/RoutesPage.h"
#include "app/ui/windows/SettingsSheet.h"
#include "libdov/settings/IniSettings.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/SettingsAreaOnDocument.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/quote4/QuoteServer4.h"
#include "tools/peers/quote5/QuoteServer5.h"
#include "tools/peers/router/TestRouter.h"

namespace {

class SettingsSheetPages : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_fakes.services.SetLoop(&m_loop);
    m_roles = std::make_unique<qel::FrameDocumentRoles>(qel::FindFrameDocumentRoles(*m_doc));
    // The pages' station as the program's settings area builds it.
    m_area = std::make_unique<testkit::SettingsAreaOnDocument>(*m_doc, m_fakes.services);
    ASSERT_TRUE(m_area->Connect()) << m_area->Fault();
  }
  void TearDown() override {
    m_area.reset();
    DocumentOnRouter::TearDown();
  }
  // The sheet as command 20096 asks for it, over the settings area's page
  // views.
  plat::FakeSurface *OpenSheet() {
    const qel::WindowContext context =
        qel::WindowContext(m_fakes.services)
            .Offer<qel::RoutesPageView>(m_area->Find<qel::RoutesPageView>())
            .Offer<qel::RouterQuotesPageStation>(m_area->Find<qel::RouterQuotesPageStation>())
            .Offer<qel::RouterQuotesPageLinks>(m_area->Find<qel::RouterQuotesPageLinks>())
            .Offer<qel::ManualOrderPageView>(m_area->Find<qel::ManualOrderPageView>());
    const qel::SettingsSheetRequest request{.pages = qel::SettingsSheetCommands::SheetPages({}),
                                            .closed = [this] { ++m_closings; }};
    EXPECT_TRUE(qel::OpenSettingsSheet(context, request));
    return m_fakes.dialogs.OpenSurface(qel::CSettingsSheet::kIdd);
  }
  plat::FakeSurface *Pick(plat::FakeSurface &sheet, const std::string &caption, int templateId) {
    for (int i = 0; i < sheet.GetCount(qel::CSettingsSheet::kPages); ++i)
      if (sheet.GetItemText(qel::CSettingsSheet::kPages, i) == caption)
        sheet.Choose(qel::CSettingsSheet::kPages, i);
    return m_fakes.dialogs.OpenSurface(templateId);
  }

  plat::FakeWindowServices m_fakes;
  plat::ScopedPromptService m_prompts{m_fakes.prompt};
  std::unique_ptr<qel::FrameDocumentRoles> m_roles;
  std::unique_ptr<testkit::SettingsAreaOnDocument> m_area;
  int m_closings = 0;
};

TEST_F(SettingsSheetPages, OneOkAppliesEveryOpenPageAndTheReopenedSheetShowsWhatTheFileHolds) {
  dov::WriteIniString("Router", "PRIMARY_CREDITLIMIT_MACHINE", "CL1");
  dov::WriteIniString("Router", "BACKUP_CREDITLIMIT_MACHINE", "CL2");
  dov::WriteIniString("Rir", "Branch", "ABC");
  m_roles->settings.primaryCreditLimitMachine = "CL1";
  m_roles->settings.backupCreditLimitMachine = "CL2";
  plat::FakeSurface *sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  std::vector<std::string> listed;
  for (int i = 0; i < sheet->GetCount(qel::CSettingsSheet::kPages); ++i)
    listed.push_back(sheet->GetItemText(qel::CSettingsSheet::kPages, i));
  // The pages this station has, in the sheet's order.
  EXPECT_EQ(listed, (std::vector<std::string>{"Router/Quotes", "Manual Order", "Routes"}));

  plat::FakeSurface *servers = m_fakes.dialogs.OpenSurface(qel::CPageOutputRouter::kIdd);
  ASSERT_NE(servers, nullptr);
  servers->Type(qel::CPageOutputRouter::kMachineName, "DESK7");
  plat::FakeSurface *manual = Pick(*sheet, "Manual Order", qel::CPageManualOrder::kIdd);
  ASSERT_NE(manual, nullptr);
  manual->Type(qel::CPageManualOrder::kContraEdit, "GSCO");
  manual->Click(qel::CPageManualOrder::kAddContra);
  ASSERT_NE(Pick(*sheet, "Routes", qel::CPageRoutes::kIdd), nullptr);

  // The servers page refuses: the sheet stays on it and the pages after it
  // are not applied.
  servers->Type(qel::CPageOutputRouter::kRouter1, "");
  sheet->Click(plat::kIdOk);
  EXPECT_FALSE(sheet->destroyed());
  EXPECT_EQ(sheet->GetCurSel(qel::CSettingsSheet::kPages), 0);
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(qel::CPageOutputRouter::kIdd), servers);
  EXPECT_EQ(dov::GetIniString("OrderOnTheStreet", "ContraBrokerList", "").find("GSCO|"), std::string::npos);
  servers->Type(qel::CPageOutputRouter::kRouter1, "127.0.0.1");
  servers->Type(qel::CPageOutputRouter::kRouter2, "127.0.0.2");
  sheet->Click(plat::kIdOk);
  const auto *applied = dynamic_cast<qel::CPageOutputRouter *>(servers->model());
  ASSERT_TRUE(sheet->destroyed()) << (applied && applied->LastApply().refusal ? applied->LastApply().refusal->text
                                                                              : std::string("no refusal"));
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(qel::CPageOutputRouter::kIdd), nullptr);
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(qel::CPageManualOrder::kIdd), nullptr);
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(qel::CPageRoutes::kIdd), nullptr);
  EXPECT_EQ(m_closings, 1);
  EXPECT_EQ(dov::GetIniString("Rir", "MachineName", ""), "DESK7");
  EXPECT_NE(dov::GetIniString("OrderOnTheStreet", "ContraBrokerList", "").find("GSCO|"), std::string::npos);

  // Reopened, each page shows what was applied; Cancel changes nothing.
  plat::FakeSurface *again = OpenSheet();
  ASSERT_NE(again, nullptr);
  plat::FakeSurface *serversAgain = m_fakes.dialogs.OpenSurface(qel::CPageOutputRouter::kIdd);
  ASSERT_NE(serversAgain, nullptr);
  EXPECT_EQ(serversAgain->GetText(qel::CPageOutputRouter::kMachineName), "DESK7");
  plat::FakeSurface *manualAgain = Pick(*again, "Manual Order", qel::CPageManualOrder::kIdd);
  ASSERT_NE(manualAgain, nullptr);
  std::vector<std::string> contras;
  for (int i = 0; i < manualAgain->GetCount(qel::CPageManualOrder::kContraList); ++i)
    contras.push_back(manualAgain->GetItemText(qel::CPageManualOrder::kContraList, i));
  EXPECT_NE(std::find(contras.begin(), contras.end(), "GSCO"), contras.end());
  again->Click(plat::kIdCancel);
  EXPECT_EQ(m_closings, 2);
  EXPECT_EQ(m_fakes.dialogs.OpenCount(), 0u);
}

class SettingsSheetSwitch : public testkit::RouterDayTest {
protected:
  ~SettingsSheetSwitch() override {
    m_doc.reset();
    m_backup.reset();
    m_stockServers.clear();
    m_optionServers.clear();
    m_timeAndSalesServers.clear();
  }
  // The station's application logon, as every quote machine knows it.
  std::string QuoteUsers() {
    const std::string users = m_env.File("quote-users.txt");
    std::ofstream(users) << "LSR7639 HB8TN4KM\n";
    chmod(users.c_str(), 0600);
    return users;
  }
  // A primary quote machine of each kind on 127.0.0.1 and its alternate on
  // 127.0.0.2 with the same port, as the station's machine list names them.
  void StartQuoteServers() {
    std::string error;
    for (const uint32_t address : {kPrimaryAddress, kAlternateAddress}) {
      auto &stock = m_stockServers.emplace_back(
          std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{.address = address}));
      ASSERT_EQ(1, stock->LoadUsersFile(QuoteUsers(), error)) << error;
      ASSERT_EQ(0, stock->Start(address == kPrimaryAddress ? 0 : m_stockServers[0]->GetPort()));

      qel::tools::QuoteServer4Options optionOptions;
      optionOptions.address = address;
      auto &option = m_optionServers.emplace_back(std::make_unique<qel::tools::QuoteServer4>(optionOptions));
      ASSERT_EQ(1, option->LoadUsersFile(QuoteUsers(), error)) << error;
      ASSERT_EQ(0, option->Start(address == kPrimaryAddress ? 0 : m_optionServers[0]->GetPort()));

      qel::tools::QuoteServer5Options tnsOptions;
      tnsOptions.address = address;
      auto &tns = m_timeAndSalesServers.emplace_back(std::make_unique<qel::tools::QuoteServer5>(tnsOptions));
      ASSERT_EQ(1, tns->LoadUsersFile(QuoteUsers(), error)) << error;
      ASSERT_EQ(0, tns->Start(address == kPrimaryAddress ? 0 : m_timeAndSalesServers[0]->GetPort()));
    }
  }
  static bool Subscribed(qel::tools::QuoteServer &server, const std::string &symbol) {
    for (const std::string &line : server.SessionSubscriptions())
      if (line.find(": " + symbol + ",") != std::string::npos)
        return true;
    return false;
  }
  static bool Subscribed(qel::tools::QuoteServer4 &server, const std::string &symbol) {
    for (const std::string &line : server.SessionSubscriptions())
      if (line.find(": " + symbol + ",") != std::string::npos)
        return true;
    return false;
  }

  static constexpr uint32_t kPrimaryAddress = 0x7F000001;   // 127.0.0.1
  static constexpr uint32_t kAlternateAddress = 0x7F000002; // 127.0.0.2
  std::unique_ptr<qel::tools::TestRouter> m_backup;
  std::vector<std::unique_ptr<qel::tools::QuoteServer>> m_stockServers;
  std::vector<std::unique_ptr<qel::tools::QuoteServer4>> m_optionServers;
  std::vector<std::unique_ptr<qel::tools::QuoteServer5>> m_timeAndSalesServers;
};

TEST_F(SettingsSheetSwitch, YesMovesTheOrderSessionToTheBackupRouterRewound) {
  m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions());
  ASSERT_EQ(m_router->Start(0), 0);
  // The backup listens on another loopback address with the same port and
  // serves the same day.
  m_backup = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions());
  ASSERT_EQ(m_backup->Start(m_router->GetPort(), 0x7F000002), 0);
  m_backup->MirrorOf(*m_router);
  dov::WriteIniString("Router", "RTR_MACHINE", "127.0.0.1");
  dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "127.0.0.2");
  m_doc = std::make_unique<qel::CBarDoc>();
  LogOnToRouter("STA1", [](qel::RouterSettings &settings) { settings.backupRtrMachine = "127.0.0.2"; });
  qel::RouterLinks *links = m_doc->Modules().Find<qel::RouterLinks>();
  ASSERT_NE(links, nullptr);
  ASSERT_TRUE(
      m_loop.RunUntil([&] { return links->FromServer() && links->FromServer()->IsSessionConnected(); }, 30'000, 10));
  qel::CFromServer &client = *links->FromServer();

  // No: nothing moves.
  m_ports.notifier.answers = {plat::kIdNo};
  ASSERT_TRUE(m_doc->Modules().OnCommand(qel::kCmdSwitchOrderServers));
  EXPECT_EQ(client.GetHost(), "127.0.0.1");

  // Yes: the session rewinds (at least 1000 messages: from the first one
  // on a short day) and signs on at the backup.
  const int64_t point = std::max<int64_t>(client.GetResumeNumber(), int64_t{client.GetLastAcceptedNumber()} + 1);
  const int64_t rewind = std::max<int64_t>(1000, point / 2);
  m_ports.notifier.answers = {plat::kIdYes};
  m_ports.notifier.boxes.clear();
  ASSERT_TRUE(m_doc->Modules().OnCommand(qel::kCmdSwitchOrderServers));
  EXPECT_EQ(client.GetHost(), "127.0.0.2");
  EXPECT_EQ(client.GetResumeNumber(), std::max<int64_t>(1, point - rewind));
  ASSERT_EQ(m_ports.notifier.boxes.size(), 2u);
  EXPECT_EQ(m_ports.notifier.boxes[0].text, "Switch to Alternate Order Servers?");
  EXPECT_EQ(m_ports.notifier.boxes[1].text, "Please wait.  Switching servers.");
  ASSERT_TRUE(
      m_loop.RunUntil([&] { return client.IsSessionConnected() && m_backup->SessionCount() == 1; }, 60'000, 10));
  EXPECT_EQ(client.GetHost(), "127.0.0.2");
}

// "Switch to Alternate Quote Servers?" answered Yes, once the router's first
// message is in: the stock feed moves to the next machine of the list and
// subscribes its securities there, the option and time-and-sales sessions
// close and connect again at their next machine; no closing box. A second
// switch comes round to the primary.
TEST_F(SettingsSheetSwitch, YesMovesTheQuoteSessionsToTheAlternateQuoteServers) {
  plat::ScopedCryptContainers containers;
  m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions());
  ASSERT_EQ(m_router->Start(0), 0);
  StartQuoteServers();
  if (HasFatalFailure())
    return;
  dov::WriteIniString("Router", "RTR_MACHINE", "127.0.0.1");
  m_doc = std::make_unique<qel::CBarDoc>();
  // The quote machines and ports as the start-up reads them.
  qel::DocumentSettings &settings = qel::FindFrameDocumentRoles(*m_doc).settings;
  settings.quoteMachine = "127.0.0.1";
  settings.quoteMachineBackup = "127.0.0.2";
  settings.stockQuotePortNumber = m_stockServers[0]->GetPort();
  settings.optionQuotePortNumber = m_optionServers[0]->GetPort();
  settings.timeAndSalesPortNumber = m_timeAndSalesServers[0]->GetPort();
  m_doc->EditConnection().quoteMachines = {"127.0.0.1", "127.0.0.2"};
  LogOnToRouter("STA1");
  qel::RouterLinks *links = m_doc->Modules().Find<qel::RouterLinks>();
  ASSERT_NE(links, nullptr);
  ASSERT_TRUE(
      m_loop.RunUntil([&] { return links->FromServer() && links->FromServer()->IsSessionConnected(); }, 30'000, 10));
  m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'L', "TC_LCL_MSG AB TR1 ACC1"));
  ASSERT_TRUE(m_loop.RunUntil([&] { return links->HasSeenFirstMessage(); }, 30'000, 10));

  // Stock and option quotes shown and entitled, the feeds connected as the
  // start-up connects them.
  qel::QuoteDisplaySettings &display = m_doc->QuoteDisplay();
  display.ApplyQuoteAuthorization("0SO");
  display.SetShowQuotes(true);
  display.SetShowOptionQuotes(true);
  qel::QuoteProcessorsModule &quotes = m_doc->Quotes();
  quotes.FeedSecurities(true);
  quotes.MakeOptionProcessor();
  quotes.ConnectQuoteServers();
  qel::CStockQuoteProcessor *stock = quotes.Stock();
  qel::COptionFutureQuoteProcessor *option = quotes.Option();
  qel::CTimeAndSalesProcessor *tns = quotes.TimeAndSales();
  ASSERT_TRUE(stock && option && tns);
  const auto allAt = [&](const std::string &machine) {
    return stock->GetQuoteMachine() == machine && stock->IsConnected() && option->GetQuoteMachine() == machine &&
           option->IsConnected() && tns->GetQuoteMachine() == machine && tns->IsConnected();
  };
  ASSERT_TRUE(m_loop.RunUntil([&] { return allAt("127.0.0.1"); }, 30'000, 10));
  qel::Security *ibm = quotes.GetSecurities()->FindOrAdd("IBM", "QEL", 0, false);
  ASSERT_NE(ibm, nullptr);
  ASSERT_TRUE(m_loop.RunUntil([&] { return Subscribed(*m_stockServers[0], "IBM"); }, 30'000, 10));
  ASSERT_TRUE(m_stockServers[0]->Publish("IBM={vBp=10|vAp=10.5|}"));
  ASSERT_TRUE(m_loop.RunUntil([&] { return ibm->GetBid() == 10; }, 30'000, 10));

  // No: nothing moves.
  m_ports.notifier.answers = {plat::kIdNo};
  ASSERT_TRUE(m_doc->Modules().OnCommand(qel::kCmdSwitchQuoteServers));
  EXPECT_EQ(stock->GetQuoteMachine(), "127.0.0.1");
  EXPECT_EQ(option->GetQuoteMachine(), "127.0.0.1");

  // Yes: every quote session goes to the alternate machine, the stock feed's
  // securities subscribed there and fed from there.
  m_ports.notifier.answers = {plat::kIdYes};
  m_ports.notifier.boxes.clear();
  ASSERT_TRUE(m_doc->Modules().OnCommand(qel::kCmdSwitchQuoteServers));
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_ports.notifier.boxes[0].text, "Switch to Alternate Quote Servers?");
  ASSERT_TRUE(m_loop.RunUntil([&] { return allAt("127.0.0.2"); }, 60'000, 10));
  ASSERT_TRUE(m_loop.RunUntil([&] { return Subscribed(*m_stockServers[1], "IBM"); }, 30'000, 10));
  ASSERT_TRUE(m_stockServers[1]->Publish("IBM={vBp=11|vAp=11.5|}"));
  EXPECT_TRUE(m_loop.RunUntil([&] { return ibm->GetBid() == 11; }, 30'000, 10));
  EXPECT_FALSE(m_optionServers[1]->Logons().empty());
  // The router session stays where it was.
  EXPECT_EQ(links->FromServer()->GetHost(), "127.0.0.1");

  // The list comes round: the next switch goes back to the primary.
  m_ports.notifier.answers = {plat::kIdYes};
  ASSERT_TRUE(m_doc->Modules().OnCommand(qel::kCmdSwitchQuoteServers));
  EXPECT_TRUE(m_loop.RunUntil([&] { return allAt("127.0.0.1"); }, 60'000, 10));
}

} // namespace
