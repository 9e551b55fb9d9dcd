// The running program's window commands that ask the trader for a file or a
// folder, the settings pages' effects on what runs, the FX ticket a currency
// row opens and the allocation's company rule: the station started with its
// frame on a test surface (the file dialogs scripted), the credit engine
// logged on to the local credit server where the warning level is asked.
#include <gtest/gtest.h>

// First: the frame's tab names are declared before the blotter rows' they
// would otherwise shadow.
#include "app/ui/frame/BarApp.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/logic/BlotterLogicModule.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItemManager.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionFileModule.h"
#include "app/positions/StartingPositions.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "app/positions/windows/CustomerPLOrderViews.h"
#include "app/positions/windows/MoneyBalancesDlg.h"
#include "app/tools/windows/AllocateOrders.h"
#include "app/trading/windows/FxTrade.h"
#include "app/trading/windows/StockOrderBar.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "app/ui/windows/MiscPage.h"
#include "app/ui/windows/NotificationsPage.h"
#include "app/ui/windows/SplashWnd.h"
#include "libdov/credit/CreditCheckAccount.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/pubsub/ps6/Ps6LogonCipher.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/settings/SessionKeys.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/program/ProgramWindows.h"
#include "tools/peers/credit/CreditServer.h"

namespace windows_commands_test {

using namespace qel;

class CommandsInstance : public SingleInstance {
public:
  bool ActivatePreviousInstance() override { return false; }
  bool Listen(Handler h) override {
    handler = std::move(h);
    return true;
  }
  void Close() override {}
  Handler handler;
};

class CommandsSplash : public SplashHost {
public:
  bool Create(int, plat::Size &size) override {
    size = {10, 10};
    return true;
  }
  bool CanFade() const override { return true; }
  bool SetOpacity(int) override { return true; }
  void Destroy() override {}
};

// The station of trader JDOE at branch NY1 with its frame on a test surface
// and no router; the trader's customers are given as the router would list
// them.
class WindowsCommandsStation : public ProgramWindowsTest {
protected:
  WindowsCommandsStation() : ProgramWindowsTest({.branch = "NY1", .debug_file = "day.txt", .trader = "jdoe"}) {
    dov::WriteIniInt("Tip", "StartUp", 1);
    platform.splash = &splash;
    platform.instance = &instance;
  }
  // The program exits while the prompts, the splash and the second-copy
  // channel are still there.
  ~WindowsCommandsStation() override { ExitProgram(); }
  bool Start() {
    if (!Launch())
      return false;
    // Without a router no logon gives the branch: the trader's, as it would.
    Doc().Session().SetBranch("NY1");
    for (const char *account : {"ACC1", "ACC2", "ACC3"})
      Doc().Appliers().OnTraderCustomerListMessage(std::string("TC_LCL_MSG NY1 JDOE ") + account);
    return true;
  }
  CBarDoc &Doc() { return *app->Document(); }
  void Command(int id) { app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(id, 0), 0); }
  plat::FakeSurface *OpenPage(int command, int templateId) {
    Command(command);
    return fakes.dialogs.OpenSurface(templateId);
  }
  // The credit-limit server is up: the load gate passes.
  void CreditServerUp() {
    auto session = std::make_unique<FakeCreditLimitSession>();
    session->connected = true;
    Doc().Credit().AdoptSession(std::move(session));
  }
  CustomerPositionCollection &Positions() { return *Doc().Modules().Find<CustomerPositionCollection>(); }
  StartingPositions &Starting() { return Doc().Modules().Find<StartingPositionsSource>()->Starting(); }
  std::string WriteFile(const std::string &name, const std::string &text) {
    const std::string path = env.File(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  plat::ScopedPromptService prompts{fakes.prompt};
  CommandsInstance instance;
  CommandsSplash splash;
};

using LoadPositions = WindowsCommandsStation;

// "Load Positions..." asks for the file with the Open dialog and loads the
// file picked: the trader's accounts are reset from it and their lines wait
// for their prices; a line of someone else's account is left out.
TEST_F(LoadPositions, ThePickedFileIsLoadedAndACancelledPickLoadsNothing) {
  ASSERT_TRUE(Start());
  CreditServerUp();
  const std::string file = WriteFile("pos.csv", "ACC1,*RESET*,0\r\nACC1,IBM,100\r\nACC2,MSFT,-200\r\nOTHER,AAPL,5\r\n");

  // Cancelled: nothing is read.
  Command(PositionFileModule::kCmdLoadPositions);
  ASSERT_EQ(fakes.files.opened.size(), 1u);
  EXPECT_EQ(fakes.files.opened[0].default_extension, "*.csv");
  EXPECT_EQ(fakes.files.opened[0].filter, "Comma delimited (*.csv)|*.csv");
  EXPECT_EQ(plat::SplitFileFilter(fakes.files.opened[0].filter),
            (std::vector<std::pair<std::string, std::string>>{{"Comma delimited (*.csv)", "*.csv"}}));
  EXPECT_TRUE(Starting().Pending().empty());
  EXPECT_EQ(Positions().FindCustomer("ACC1"), nullptr);

  fakes.files.files.push_back(file);
  Command(PositionFileModule::kCmdLoadPositions);
  ASSERT_EQ(fakes.files.opened.size(), 2u);
  std::vector<std::string> waiting;
  for (const PendingPosition &p : Starting().Pending())
    waiting.push_back(p.account + " " + p.symbol + " " + std::to_string(p.quantity));
  EXPECT_EQ(waiting, (std::vector<std::string>{"ACC1 IBM 100", "ACC2 MSFT -200"}));
  EXPECT_NE(Positions().FindCustomer("ACC1"), nullptr);
  EXPECT_EQ(Positions().FindCustomer("OTHER"), nullptr);
}

using SettingsPages = WindowsCommandsStation;

// The Misc page's "Directory" button takes the folder the trader picks (the
// page adds the "\" the basket files follow), and the Notifications page's
// "Find..." the wave file picked for each side.
TEST_F(SettingsPages, ThePickedBasketFolderAndWaveFilesLandInTheSettings) {
  ASSERT_TRUE(Start());
  plat::FakeSurface *misc = OpenPage(kCmdMiscSettings, CPageMisc::kIdd);
  ASSERT_NE(misc, nullptr);
  const std::string folder = misc->GetText(CPageMisc::kDirectoryText);
  misc->Click(CPageMisc::kDirectory); // cancelled: nothing changes
  EXPECT_EQ(misc->GetText(CPageMisc::kDirectoryText), folder);
  fakes.files.folders.push_back("/data/baskets");
  misc->Click(CPageMisc::kDirectory);
  EXPECT_EQ(fakes.files.folder_titles,
            (std::vector<std::string>{"Select Directory for Basket Files:", "Select Directory for Basket Files:"}));
  EXPECT_EQ(misc->GetText(CPageMisc::kDirectoryText), "/data/baskets\\");
  misc->Click(plat::kIdOk);
  EXPECT_EQ(dov::GetIniString("Basket", "FilesDirectory", ""), "/data/baskets\\");
  EXPECT_EQ(Doc().Settings().filesDirectory, "/data/baskets\\");

  plat::FakeSurface *notices = OpenPage(kCmdNotificationsSettings, CPageNotifications::kIdd);
  ASSERT_NE(notices, nullptr);
  const auto choose = [&](int id, const std::string &text) {
    for (int i = 0; i < notices->GetCount(id); ++i)
      if (notices->GetItemText(id, i) == text)
        notices->Choose(id, i);
  };
  if (notices->GetCheck(CPageNotifications::kBeep) != plat::kBstChecked)
    notices->Click(CPageNotifications::kBeep);
  choose(CPageNotifications::kKind, "Wave File");
  fakes.files.files = {"/sounds/buy.wav", "/sounds/notes.txt", "/sounds/sell.wav"};
  choose(CPageNotifications::kSide, "Buy");
  notices->Click(CPageNotifications::kFind);
  EXPECT_EQ(notices->GetText(CPageNotifications::kBuyWave), "/SOUNDS/BUY.WAV");
  choose(CPageNotifications::kSide, "Sell");
  notices->Click(CPageNotifications::kFind); // not a wave file: refused
  EXPECT_EQ(fakes.prompt.last().text, "Please select a Wave File.");
  notices->Click(CPageNotifications::kFind);
  ASSERT_EQ(fakes.files.opened.size(), 3u);
  EXPECT_EQ(fakes.files.opened[0].filter, "Wave Files (*.wav)|*.wav|All Files (*.*)|*.*||");
  EXPECT_EQ(plat::SplitFileFilter(fakes.files.opened[0].filter).size(), 2u);
  notices->Click(plat::kIdOk);
  EXPECT_TRUE(notices->destroyed());
  EXPECT_EQ(dov::GetIniString("Input", "BuySound", ""), "/SOUNDS/BUY.WAV");
  EXPECT_EQ(dov::GetIniString("Input", "SellSound", ""), "/SOUNDS/SELL.WAV");
}

// The Notifications page's auto-moves reach the blotter's rows at apply, and
// the Misc page's "Always on Top" the open stock order bars.
TEST_F(SettingsPages, TheAutoMovesReachTheBlotterAndAlwaysOnTopTheStockOrderBars) {
  ASSERT_TRUE(Start());
  auto *rows = Doc().Modules().Find<DocumentBlotterRows>();
  ASSERT_TRUE(rows && rows->Manager());
  ASSERT_FALSE(rows->Manager()->GetSettings().autoMoveToDone);
  plat::FakeSurface *notices = OpenPage(kCmdNotificationsSettings, CPageNotifications::kIdd);
  ASSERT_NE(notices, nullptr);
  notices->Click(CPageNotifications::kAutoMoveToDone);
  notices->Click(plat::kIdOk);
  EXPECT_TRUE(rows->Manager()->GetSettings().autoMoveToDone);
  EXPECT_FALSE(rows->Manager()->GetSettings().autoMoveToCancel);

  CreditServerUp();
  Command(20185); // "Stock Order Bar"
  plat::FakeSurface *bar = fakes.dialogs.OpenSurface(CStockOrderBar::kIdd);
  ASSERT_NE(bar, nullptr);
  ASSERT_FALSE(bar->top_most());
  plat::FakeSurface *misc = OpenPage(kCmdMiscSettings, CPageMisc::kIdd);
  ASSERT_NE(misc, nullptr);
  misc->Click(CPageMisc::kStockBarOnTop);
  misc->Click(plat::kIdOk);
  EXPECT_TRUE(bar->top_most());
  EXPECT_EQ(dov::GetIniString("StockOrderBar", "AlwaysOnTop", ""), "1");
}

// "Enable Risk Analysis" turned on registers with the risk cache the
// position items not registered yet; turned off it unregisters nothing, and
// an apply that leaves it on registers nothing more.
TEST_F(SettingsPages, RiskAnalysisTurnedOnRegistersTheItemsNotRegisteredYet) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Doc().Settings().enablePMA);
  Positions().AddStartPosition("ACC1", "IBM", 100, -1000, "USD", -1);
  CustomerPositionItem *item = Positions().FindCustomer("ACC1")->FindItem("IBM");
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->GetRiskCacheState(), 0) << "registered when made";
  Positions().FindCustomer("ACC1")->SetRiskCacheRegistration(false);
  ASSERT_EQ(item->GetRiskCacheState(), 0);

  const auto apply = [&](bool tick) {
    plat::FakeSurface *misc = OpenPage(kCmdMiscSettings, CPageMisc::kIdd);
    ASSERT_NE(misc, nullptr);
    if ((misc->GetCheck(CPageMisc::kRiskAnalysis) == plat::kBstChecked) != tick)
      misc->Click(CPageMisc::kRiskAnalysis);
    misc->Click(plat::kIdOk);
  };
  apply(true); // on already: nothing more
  EXPECT_EQ(item->GetRiskCacheState(), 0);
  apply(false);
  EXPECT_FALSE(Doc().Settings().enablePMA);
  EXPECT_EQ(item->GetRiskCacheState(), 0);
  apply(true);
  EXPECT_TRUE(Doc().Settings().enablePMA);
  EXPECT_NE(item->GetRiskCacheState(), 0);
  EXPECT_EQ(dov::GetIniString("PMA", "EnablePMA", ""), "1");
}

// The credit server's accounts: WARN and WARN2 stand at 90% of their
// margin limits.
constexpr char kCreditAccounts[] = "clock 0.05\n"
                                   "account WARN integer 106 1000000000\n"
                                   "account WARN integer 108 1000\n"
                                   "account WARN number 103 900\n"
                                   "account WARN2 integer 106 1000000000\n"
                                   "account WARN2 integer 108 1000\n"
                                   "account WARN2 number 103 900\n";

class CreditWarningLevel : public WindowsCommandsStation {
protected:
  ~CreditWarningLevel() override {
    if (app)
      app->ExitInstance();
    app.reset();
    if (server)
      server->Stop();
  }
  // The processor as the station makes it, on the local credit server.
  bool ConnectCredit() {
    const dov::CreditLogonConstants defaults;
    server = std::make_unique<tools::CreditServer>(tools::CreditServerOptions{defaults, dov::MakeDateKeyWordNow()});
    tools::CreditServerData data;
    std::string error;
    if (!tools::ReadCreditServerData(kCreditAccounts, data, error))
      return false;
    server->SetData(std::move(data));
    if (server->Start(0) != 0)
      return false;
    server->AddUser("JDOE_NY1", "pw");
    dov::WriteIniInt(kCreditPortSection, kCreditPortKey, server->GetPort());
    char word[16];
    std::snprintf(word, sizeof word, "0x%08X", defaults.key_word_a);
    dov::WriteIniString(dov::kSecuritySection, dov::kCreditLogonKeyWordAKey, word);
    CreditProcessorSetup setup;
    setup.primaryHost = "127.0.0.1";
    setup.traderId = "JDOE";
    setup.branch = "NY1";
    setup.password = [] { return std::string("pw"); };
    setup.makeClient = MakeStationCreditClient;
    setup.warningPercent = Doc().Settings().creditLimitPercent;
    auto made = std::make_unique<CCreditLimitProcessor>(std::move(setup));
    processor = made.get();
    processor->ConnectToQuoteServer();
    Doc().Credit().AdoptSession(std::move(made));
    return WaitReal([&] { return processor->IsConnected(); }) && Loaded("WARN") && Loaded("WARN2");
  }
  bool Loaded(const std::string &account) {
    dov::CTarv6Account *record = processor->FindAccount(account);
    return record && WaitReal([&] { return dov::tarv6read::HasServerData(*record); });
  }
  // The worker runs in real time; the loop's timers run along.
  bool WaitReal(const std::function<bool()> &done) {
    for (int i = 0; i < 2000; ++i) {
      loop.AdvanceMs(100);
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  int Check(const std::string &account) {
    CreditLimitSession::OrderCheck order{.account = account,
                                         .symbol = "IBM",
                                         .route = "NYSE",
                                         .quantity = 1,
                                         .side = '1',
                                         .priceInDollars = 10,
                                         .flags = dov::creditflag::kNoTickCheck};
    dov::CreditCheckResult result;
    std::string text;
    return processor->CheckOrder(order, result, text);
  }
  void ApplyLevel(const std::string &level) {
    plat::FakeSurface *notices = OpenPage(kCmdNotificationsSettings, CPageNotifications::kIdd);
    ASSERT_NE(notices, nullptr);
    for (int i = 0; i < notices->GetCount(CPageNotifications::kCreditPercent); ++i)
      if (notices->GetItemText(CPageNotifications::kCreditPercent, i) == level)
        notices->Choose(CPageNotifications::kCreditPercent, i);
    notices->Click(plat::kIdOk);
    ASSERT_TRUE(notices->destroyed());
  }

  std::unique_ptr<tools::CreditServer> server;
  CCreditLimitProcessor *processor = nullptr;
};

// The level chosen on the Notifications page is the one the running engine
// warns at with the next order: at 95 an account at 90% passes quietly, at
// 85 one is warned.
TEST_F(CreditWarningLevel, TheLevelAppliedIsWhatTheRunningEngineWarnsAtNext) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ConnectCredit());
  ASSERT_EQ(processor->GetEngine()->GetWarningLimitPercentOverride(), 80);
  ApplyLevel("95");
  EXPECT_EQ(processor->GetWarningLimitPercent(), 95);
  EXPECT_EQ(processor->GetEngine()->GetWarningLimitPercentOverride(), 95);
  EXPECT_EQ(Check("WARN"), 1);
  ApplyLevel("85");
  EXPECT_EQ(Check("WARN2"), -2);
  EXPECT_EQ(Doc().Settings().creditLimitPercent, 85);
  EXPECT_EQ(dov::GetIniString("Input", "CreditLimitPercent", ""), "85");
}

using CurrencyRows = WindowsCommandsStation;

// A currency row of a customer P/L window and of its cash balances opens
// the pair's FX ticket with the row's account; the pair's open ticket is
// raised rather than made again.
TEST_F(CurrencyRows, TheFxTicketOpensOnTheRowsPairWithItsAccount) {
  ASSERT_TRUE(Start());
  DocumentWindows *windows = Doc().Ports().windows;
  auto *rows = FindWindowView<CustomerPLLinkDesk>(windows);
  auto *balances = FindWindowView<MoneyBalancesView>(windows);
  ASSERT_TRUE(rows && balances);

  rows->OpenFxTrade("EUR/USD", "ACC1");
  plat::FakeSurface *eur = fakes.dialogs.OpenSurface(CFxTrade::kIdd);
  ASSERT_NE(eur, nullptr);
  auto *eurTicket = dynamic_cast<CFxTrade *>(eur->model());
  ASSERT_NE(eurTicket, nullptr);
  EXPECT_EQ(eurTicket->Pair(), "EUR/USD");
  EXPECT_EQ(eur->GetText(CFxTrade::kAccount), "ACC1");

  balances->OpenFxTrade("GBP/USD", "ACC2");
  plat::FakeSurface *gbp = fakes.dialogs.OpenSurface(CFxTrade::kIdd);
  ASSERT_NE(gbp, nullptr);
  ASSERT_NE(gbp, eur);
  EXPECT_EQ(dynamic_cast<CFxTrade *>(gbp->model())->Pair(), "GBP/USD");
  EXPECT_EQ(gbp->GetText(CFxTrade::kAccount), "ACC2");

  const size_t open = fakes.dialogs.OpenCount();
  rows->OpenFxTrade("EUR/USD", "ACC3");
  EXPECT_EQ(fakes.dialogs.OpenCount(), open);
  EXPECT_EQ(eur->GetText(CFxTrade::kAccount), "ACC3");
}

using CompanyRule = WindowsCommandsStation;

// The blotter's allocation refuses shares for a customer whose record names
// another company than the order's account, and takes them for one of the
// same company.
TEST_F(CompanyRule, AnAllocationToAnotherCompanyIsRefusedAndToTheSameTaken) {
  ASSERT_TRUE(Start());
  Doc().Appliers().FindOrAddKtwCustomer("ACC2")->ccCode = "B";
  DotOrder *order = Doc().Desk().MainOrders().AddNewOrder("NY1", 42, 260105, "DAY", nullptr);
  order->SetSide("B");
  order->SetQuantity(300);
  order->SetSymbol("IBM");
  order->SetPriceText("25.50");
  order->SetAccount("ACC1");
  order->SetExecutedQuantity(300);
  auto *rows = Doc().Modules().Find<DocumentBlotterRows>();
  auto *module = Doc().Modules().Find<BlotterLogicModule>();
  ASSERT_TRUE(rows && rows->Manager() && module && module->Logic());
  olvItem *row = rows->Manager()->AddOrder(*order);
  ASSERT_NE(row, nullptr);

  std::vector<std::string> refusals;
  size_t customerLines = 0;
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdOk); });
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(CAllocateOrders::kSelectAll);
    for (const char *account : {"ACC2", "ACC3"}) {
      const size_t before = fakes.prompt.shown().size();
      s.Type(CAllocateOrders::kAccount, account);
      s.Type(CAllocateOrders::kAmount, "100");
      s.Click(CAllocateOrders::kAddCustomer);
      refusals.push_back(fakes.prompt.shown().size() > before ? fakes.prompt.last().text : std::string());
    }
    if (const plat::ListSource *shares = s.control(CAllocateOrders::kCustomerList).list)
      customerLines = static_cast<size_t>(shares->RowCount());
    s.Click(plat::kIdCancel);
  });
  module->Logic()->AllocateSelectedOrders({row});
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_EQ(refusals[0], "You cannot allocate to a customer in a different company.");
  EXPECT_EQ(refusals[1], "");
  EXPECT_EQ(customerLines, 1u);
}

} // namespace windows_commands_test
