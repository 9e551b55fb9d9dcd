#include "app/document/DocumentSettings.h"
#include "app/document/StartupTables.h"
#include "app/document/commands/CancelGroupCommands.h"
#include "app/document/commands/ListCommands.h"
#include "app/foundation/DocAccess.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/OrderGroupHooks.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"

#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/OptionPositionAnalyticsDlg.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/windows/BookOrders.h"
#include "app/tools/windows/CrossTickets.h"
#include "app/tools/windows/FillBookOrder.h"
#include "app/trading/windows/AboutBox.h"
#include "app/trading/windows/CancelDialogs.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/trading/windows/OptionSymbolEntry.h"
#include "app/trading/windows/OrderInstructionDialogs.h"
#include "app/trading/windows/PrintToACT.h"
#include "app/trading/windows/TipOfTheDay.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/trading/windows/WindowManager.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/automation/bridge/RtdSocketModule.h"
#include "app/blotter/document/DocumentBlotterLogic.h"
#include "app/blotter/logic/BlotterGroups.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/DocumentWindows.h"
#include "app/document/UserSession.h"
#include "app/document/commands/BlotterSelectionCommands.h"
#include "app/document/commands/CustomerPLCommands.h"
#include "app/document/commands/ExecutionExportModule.h"
#include "app/document/commands/StrategyCommands.h"
#include "app/document/commands/WindowOpenerCommands.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/QvrDialog.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/orders/windows/StopOrderDialogs.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/positions/PositionFileModule.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/QVRDialog.h"
#include "app/trading/windows/RejectPriceDialogs.h"
#include "app/trading/windows/SpreadDialogs.h"
#include "app/trading/windows/TransmitOrder.h"
#include "app/ui/context/ColorChoiceRequests.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/testing/FakeFrame.h"
#include "app/ui/windows/QELLogon.h"
#include "app/ui/windows/StartupDialog.h"
#include "app/ui/windows/TabsAndQuoteLineBar.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/InstanceChannel.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/ScopedRuntimeFolder.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/program/ProgramOnTestPlatform.h"

namespace qel {
namespace {

TEST_F(BarAppTest, UnattendedStartTakesTraderFromSettingsAndPasswordFromTheEnvironment) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniString("Debug", "Password", "in-the-clear");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  EXPECT_TRUE(fakes.dialogs.runs().empty()); // no logon dialog
  EXPECT_EQ(app->Document()->Session().GetTraderName(), "JDOE");
  EXPECT_EQ(replayed, "day.txt");
  EXPECT_EQ(splash.bitmap, 152);
  EXPECT_EQ(splash.destroyed, 1); // start-up waited for the splash
  EXPECT_EQ(surface->GetTitle().rfind("QEL \xE2\x80\x94\xE2\x80\x94>", 0), 0u);
  EXPECT_TRUE(instance.handler != nullptr);
  // Served commands are enabled; the rest stay greyed.
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(kCmdDiagnostics));
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(kCmdWindowLayoutSave));
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(kCmdServerConnectionDetail));
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdServerConnectionDetail, 0), 0);
  EXPECT_NE(fakes.services.windows().FindByKind("ServerConnectionDetail"), 0u);
  // The stock order ticket's command is served once the station has its kind.
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(20014));
  // The settings password was neither used nor logged.
  for (const std::string &line : env.debug_lines)
    EXPECT_EQ(line.find("in-the-clear"), std::string::npos) << line;
}

// The connection window's views answer from the document's own links, as
// the modules that own them offer them to the windows: the time-and-sales
// processor the quotes module made, and the credit session while there is
// one.
TEST_F(BarAppTest, TheLinkViewsReadTheDocumentsTimeAndSalesAndCreditLinks) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  QuoteLinksView *quotes = FindWindowView<QuoteLinksView>(windows);
  CreditLinkView *links = FindWindowView<CreditLinkView>(windows);
  ASSERT_NE(quotes, nullptr);
  ASSERT_NE(links, nullptr);
  CTimeAndSalesProcessor *timeAndSales = app->Document()->Quotes().TimeAndSales();
  ASSERT_NE(timeAndSales, nullptr);
  EXPECT_TRUE(quotes->HasTimeAndSales());
  EXPECT_EQ(quotes->TimeAndSalesMachine(), timeAndSales->GetQuoteMachine());
  EXPECT_EQ(quotes->TimeAndSalesConnected(), timeAndSales->IsConnected());

  EXPECT_FALSE(links->HasCreditLimitProcessor());
  EXPECT_FALSE(links->CreditConnected());
  class OpenSession final : public FakeCreditLimitSession {
  public:
    bool HasServerSession() const override { return true; }
    std::string GetServerName() const override { return "CL1"; }
  };
  auto session = std::make_unique<OpenSession>();
  session->connected = true;
  app->Document()->Credit().AdoptSession(std::move(session));
  EXPECT_TRUE(links->HasCreditLimitProcessor());
  EXPECT_TRUE(links->HasCreditSession());
  EXPECT_EQ(links->CreditServerName(), "CL1");
  EXPECT_TRUE(links->CreditConnected());
  app->Document()->Credit().Drop();
  EXPECT_FALSE(links->HasCreditLimitProcessor());
}

// The Help and Layout menus' windows: the tip of the day (modeless, a new
// one each time), the About box and the window manager over the open windows.
TEST_F(BarAppTest, HelpAndLayoutCommandsOpenTheirWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  EXPECT_EQ(fakes.dialogs.OpenSurface(CQelTipOfTheDay::kIdd), nullptr);
  for (int id : {static_cast<int>(kCmdTipOfTheDay), static_cast<int>(kCmdAbout), static_cast<int>(kCmdWindowManager)})
    EXPECT_TRUE(app->Frame()->IsCommandEnabled(id)) << id;

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdTipOfTheDay, 0), 0);
  plat::FakeSurface *tip = fakes.dialogs.OpenSurface(CQelTipOfTheDay::kIdd);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetTitle(), "QEL Tip of the Day");

  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "About QEL (x64)");
    s.Click(plat::kIdOk);
  });
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdAbout, 0), 0);

  const std::string mainTitle = surface->GetTitle();
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    std::vector<std::string> lines;
    for (int i = 0; i < s.GetCount(CWindowManagerDialog::kList); ++i)
      lines.push_back(s.GetItemText(CWindowManagerDialog::kList, i));
    EXPECT_NE(std::find(lines.begin(), lines.end(), mainTitle), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "QEL Tip of the Day"), lines.end());
    // Close All closes the tip and leaves the main window open.
    s.Click(CWindowManagerDialog::kCloseAll);
    s.Click(plat::kIdOk);
  });
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdWindowManager, 0), 0);
  EXPECT_EQ(fakes.dialogs.OpenSurface(CQelTipOfTheDay::kIdd), nullptr);
  EXPECT_FALSE(surface->destroyed());
  ASSERT_EQ(fakes.dialogs.runs().size(), 2u);
  EXPECT_EQ(fakes.dialogs.runs()[0].template_id, CAboutDlg::kIdd);
  EXPECT_EQ(fakes.dialogs.runs()[1].template_id, CWindowManagerDialog::kIdd);
}

TEST_F(BarAppTest, TheTipShowsAtStartUpUnlessTheUserTurnedItOff) {
  struct Case {
    const char *startUp;
    bool shown;
  };
  const Case cases[] = {{"", true}, {"0", true}, {"1", false}};
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.startUp);
    dov::WriteIniString("Tip", "StartUp", c.startUp);
    ASSERT_TRUE(Start());
    plat::FakeSurface *tip = fakes.dialogs.OpenSurface(CQelTipOfTheDay::kIdd);
    EXPECT_EQ(tip != nullptr, c.shown);
    if (tip)
      tip->Click(plat::kIdOk);
    app->ExitInstance();
    app.reset();
  }
}

TEST_F(BarAppTest, ASettingsPasswordAloneDoesNotSkipTheLogon) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniString("Debug", "Password", "pw");
  std::string shown_trader;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    shown_trader = s.GetText(CQELLogon::kTrader);
    s.Type(CQELLogon::kPassword, "typed");
    s.Click(plat::kIdOk);
  });
  ASSERT_TRUE(Start());
  ASSERT_EQ(fakes.dialogs.runs().size(), 1u);
  EXPECT_EQ(fakes.dialogs.runs()[0].template_id, CQELLogon::kIdd);
  EXPECT_EQ(shown_trader, "jdoe");
}

// The end lets go of what start-up built once, however it comes: the
// channel closes, the program no longer reaches the document, and the
// document and the main window are gone; a start that stopped short (the
// logon cancelled, the main window not made) is let go of the same way.
TEST_F(BarAppTest, TheEndReleasesWhatTheStartBuiltOnce) {
  struct Case {
    const char *name;
    bool logon;
    bool window;
  };
  for (const Case &c :
       {Case{"started", true, true}, Case{"logon cancelled", false, true}, Case{"no main window", true, false}}) {
    SCOPED_TRACE(c.name);
    instance.closes = 0;
    dov::WriteIniString("Debug", "Trader", "jdoe");
    env_password = c.logon ? "s3cret" : "";
    AppPlatform started = platform;
    if (!c.window)
      started.create_frame_window = [](CMainFrame &) { return false; };
    app = std::make_unique<CBarApp>(started);
    EXPECT_EQ(app->InitInstance({}), c.logon && c.window);
    if (c.logon && c.window)
      EXPECT_EQ(GetActiveRegisteredDocument(), app->Document());
    app->ExitInstance();
    EXPECT_EQ(instance.closes, 1);
    EXPECT_EQ(GetActiveRegisteredDocument(), nullptr);
    EXPECT_EQ(app->Document(), nullptr);
    EXPECT_EQ(app->Frame(), nullptr);
    app->ExitInstance();
    app.reset();
    EXPECT_EQ(instance.closes, 1);
  }
}

TEST_F(BarAppTest, CancelledLogonOrFirstRunSettingsEndTheProgram) {
  EXPECT_FALSE(Start()); // the logon's script is empty: the user cancels
  EXPECT_EQ(app->ExitCode(), 0);
  app->ExitInstance();
  dov::WriteIniInt("Rir", "NewUserSettingsShown", 0);
  EXPECT_FALSE(Start());
  ASSERT_FALSE(fakes.dialogs.runs().empty());
  EXPECT_NE(fakes.dialogs.runs().back().template_id, CQELLogon::kIdd);
}

TEST_F(BarAppTest, ComSwitchesEndTheProgramWithZero) {
  for (const char *arg : {"/Embedding", "-Automation", "/RegServer", "-UnregServer"}) {
    SCOPED_TRACE(arg);
    EXPECT_FALSE(Start({arg}));
    EXPECT_EQ(app->ExitCode(), 0);
    EXPECT_EQ(app->Document(), nullptr);
  }
  EXPECT_FALSE(CBarApp::IsComSwitch("-optionsonly"));
}

// The real socket: another program's typed entry reaches the order-entry bar,
// and a second start finds the first, asks it to restore and ends.
TEST_F(BarAppTest, OverTheSocketTypedEntryReachesTheBarAndASecondStartEnds) {
  testkit::ScopedRuntimeFolder runtime;
  plat::SetLoop(&loop); // the socket is watched through the program's loop
  struct LoopGuard {
    plat::MessageLoop *loop;
    ~LoopGuard() { plat::ClearLoop(loop); }
  } loop_guard{&loop};
  std::unique_ptr<SingleInstance> channel = MakePlatformSingleInstance();
  RecordingOrderBar bar;
  platform.instance = channel.get();
  platform.order_bar = &bar;
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());

  bar.FocusField(COrderBar::kSideWord);
  std::vector<plat::InstanceRecord> entry = {{kMsgTypeInstruction, 'B', 0}};
  for (char c : std::string("IBM"))
    entry.push_back({kMsgTypeSymbol, static_cast<uint32_t>(c), 0});
  entry.push_back({kMsgSetQuantity, 0, 300});
  entry.push_back({kMsgFinishEntry, 0, 0});
  ASSERT_TRUE(plat::InstanceChannel::Send("ZRVBAR32", entry));
  for (int i = 0; i < 50 && bar.m_strSymbol.empty(); ++i) {
    loop.PollSockets(5);
    loop.AdvanceMs(10);
  }
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSideWord), "BUY");
  EXPECT_EQ(bar.m_strSymbol, "IBM");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kQuantity), "300");

  std::unique_ptr<SingleInstance> second_channel = MakePlatformSingleInstance();
  AppPlatform second_platform = platform;
  second_platform.instance = second_channel.get();
  second_platform.order_bar = nullptr;
  CBarApp second(second_platform);
  EXPECT_FALSE(second.InitInstance({}));
  EXPECT_EQ(fakes.prompt.last().text, "QEL is already running.");

  app->ExitInstance();
  app.reset();
}

// Digits typed through the socket: no record types into the quantity, and
// the side record's field takes side letters only, so "1", "0", "0" typed
// there change neither the side nor the quantity (the field refuses them as
// it refuses them from the keyboard); the quantity record sets the whole
// number.
TEST_F(BarAppTest, OverTheSocketDigitsTypedIntoTheSideLeaveTheQuantityToTheQuantityRecord) {
  testkit::ScopedRuntimeFolder runtime;
  plat::SetLoop(&loop);
  struct LoopGuard {
    plat::MessageLoop *loop;
    ~LoopGuard() { plat::ClearLoop(loop); }
  } loop_guard{&loop};
  std::unique_ptr<SingleInstance> channel = MakePlatformSingleInstance();
  RecordingOrderBar bar;
  platform.instance = channel.get();
  platform.order_bar = &bar;
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());

  const auto send = [&](const std::vector<plat::InstanceRecord> &records, const std::function<bool()> &done) {
    ASSERT_TRUE(plat::InstanceChannel::Send("ZRVBAR32", records));
    for (int i = 0; i < 50 && !done(); ++i) {
      loop.PollSockets(5);
      loop.AdvanceMs(10);
    }
  };
  bar.FocusField(COrderBar::kSideWord);
  std::vector<plat::InstanceRecord> typed = {{kMsgTypeInstruction, 'B', 0}};
  for (char c : std::string("100"))
    typed.push_back({kMsgTypeInstruction, static_cast<uint32_t>(c), 0});
  // The symbol record's last letter shows when every record before it was taken.
  typed.push_back({kMsgTypeSymbol, 'X', 0});
  send(typed, [&] { return bar.GetFieldText(COrderBar::kSymbol) == "X"; });
  ASSERT_EQ(bar.GetFieldText(COrderBar::kSymbol), "X");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSideWord), "BUY");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kQuantity), "0");

  send({{kMsgSetQuantity, 0, 100}}, [&] { return bar.GetFieldText(COrderBar::kQuantity) != "0"; });
  EXPECT_EQ(bar.GetFieldText(COrderBar::kQuantity), "100");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSideWord), "BUY");

  app->ExitInstance();
  app.reset();
}

// The news link over the real socket: a news record shows its symbol only
// while "Provider" of "News" is the news program; with the provider off the
// record closes its connection like any record the station does not take.
TEST_F(BarAppTest, OverTheSocketNewsSymbolsReachThePointAndClickWindowOnlyFromTheNewsProgram) {
  testkit::ScopedRuntimeFolder runtime;
  plat::SetLoop(&loop);
  struct LoopGuard {
    plat::MessageLoop *loop;
    ~LoopGuard() { plat::ClearLoop(loop); }
  } loop_guard{&loop};
  std::unique_ptr<SingleInstance> channel = MakePlatformSingleInstance();
  platform.instance = channel.get();
  std::vector<std::string> shown;
  platform.show_news_symbol = [&](const std::string &window, const std::string &symbol, const std::string &link) {
    shown.push_back(window + "|" + symbol + "|" + link);
    return true;
  };
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  auto send = [&](const std::string &text) {
    shown.clear();
    EXPECT_TRUE(plat::InstanceChannel::Send("ZRVBAR32", plat::MakeCopyDataRecord(2, text)));
    for (int i = 0; i < 20; ++i)
      loop.PollSockets(5);
    return shown;
  };
  using Shown = std::vector<std::string>;
  EXPECT_EQ(send("NewsEdgev8,IBM"), Shown{}); // the default provider: off
  dov::WriteIniString("News", "Provider", "NewsEdge");
  EXPECT_EQ(send("NewsEdgev8,NewsLinkID3,IBM"), Shown{"NewsWindow3|IBM|NewsLinkID3"});
  EXPECT_EQ(send("NewsEdgev8,IBM"), Shown{"|IBM|"});
  EXPECT_EQ(send("NewsEdgev8,L1,BRK.B"), Shown{});
  EXPECT_EQ(send("Other,IBM"), Shown{});
  app->ExitInstance();
  app.reset();
}

// Once the document is up the station serves spreadsheets and scripts on its
// socket; the socket goes with the document.
TEST_F(BarAppTest, TheStationServesItsSocketOnceUpAndRemovesItAtTheEnd) {
  plat::SetLoop(&loop);
  platform.serve_rtd_socket = true;
  platform.rtd_socket_path = env.File("rtd/rtd.sock");
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  const RtdSocketModule *socket = app->Document()->Modules().Find<RtdSocketModule>();
  ASSERT_NE(socket, nullptr);
  EXPECT_TRUE(socket->IsListening());
  EXPECT_TRUE(std::filesystem::is_socket(platform.rtd_socket_path));
  app->ExitInstance();
  app.reset();
  EXPECT_FALSE(std::filesystem::exists(platform.rtd_socket_path));
  plat::SetLoop(nullptr);
}

TEST_F(BarAppTest, TheDocumentModulesCommandsReachTheFrame) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  const std::vector<int> ids = app->Document()->Modules().CommandIds();
  ASSERT_NE(std::find(ids.begin(), ids.end(), PositionFileModule::kCmdLoadPositions), ids.end());
  // Before, the frame knew none of them: the menu greyed every one.
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(PositionFileModule::kCmdSavePositions));
  // The frame enables what the document's enablers say, the blotter's
  // selection commands too: the frame greys none of them on its own.
  std::set<int> orderCommands;
  for (const DocumentCommandEntry &entry : app->Document()->Side().OrderCommandEntries())
    orderCommands.insert(entry.id);
  for (int id : ids)
    if (!orderCommands.count(id))
      EXPECT_EQ(app->Frame()->IsCommandEnabled(id), app->Document()->Modules().IsCommandEnabled(id)) << id;
  // With nothing selected: "Strategy Commentary..." and the verbs of the
  // list rows' menu are always enabled, the two that apply a strategy too
  // now that the frame has the apply window.
  for (int id : {20243, 20366, 20367, 20368, 20369, 20370, 20371, 20372, 20307, 20374, 20375, 20376}) {
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_TRUE(app->Document()->Modules().IsCommandEnabled(id)) << id;
    EXPECT_TRUE(app->Frame()->IsCommandEnabled(id)) << id;
  }
  EXPECT_TRUE(app->Frame()->Blotter().GetSelectedItems().empty());
}

// A position typed into the option analytics window is the document's
// adjustment: the trader confirms it, with an average price, before the
// customer's position moves; a cancelled box moves nothing.
TEST_F(BarAppTest, TheOptionAnalyticsPositionEntryIsConfirmedAndAdjustsThePosition) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  CBarDoc &doc = *app->Document();
  auto *positions = doc.Modules().Find<CustomerPositionCollection>();
  ASSERT_NE(positions, nullptr);
  ASSERT_NE(doc.Ports().windows, nullptr);
  OptionAnalyticsStation *found = doc.Ports().windows->Find<OptionAnalyticsStation>();
  ASSERT_NE(found, nullptr);
  OptionAnalyticsStation &station = *found;

  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  station.AdjustCustomerPosition("ACC1", "IBM", 100);
  const CustomerPosition *account = positions->FindPosition("ACC1");
  EXPECT_TRUE(!account || !account->FindItem("IBM")) << "cancelled: nothing moves";

  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(CPandLAdjust::kAccount), "ACC1");
    EXPECT_EQ(s.GetText(CPandLAdjust::kSymbol), "IBM");
    EXPECT_EQ(s.GetText(CPandLAdjust::kPositionChange), "100");
    s.SetText(CPandLAdjust::kAveragePrice, "25");
    s.Click(plat::kIdOk);
  });
  station.AdjustCustomerPosition("ACC1", "IBM", 100);
  account = positions->FindPosition("ACC1");
  ASSERT_NE(account, nullptr);
  EXPECT_NE(account->FindItem("IBM"), nullptr);

  // "Option" builds the series in the option symbol entry, which the box
  // shows with blanks.
  std::string shown;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(CPandLAdjust::kOption);
    shown = s.GetText(CPandLAdjust::kSymbol);
    s.Click(plat::kIdCancel);
  });
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(COptionSymbolEntry::kSymbol, "IBM");
    s.Type(COptionSymbolEntry::kStrike, "150");
    s.Click(COptionSymbolEntry::kCall);
    s.Click(plat::kIdOk);
  });
  station.AdjustCustomerPosition("ACC1", "IBM", 2);
  EXPECT_EQ(shown.rfind("IBM CALL ", 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 4), " 150") << shown;
}

TEST_F(BarAppTest, ASecondCopyRestoresTheFirst) {
  instance.other_copy = true;
  EXPECT_FALSE(Start());
  EXPECT_EQ(fakes.prompt.last().text, "QEL is already running.");
  EXPECT_EQ(instance.activations, 1);
  // With "AllowMulti" the second copy runs, without a channel of its own.
  dov::WriteIniInt("Admin", "AllowMulti", 1);
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  EXPECT_TRUE(Start({"-OptionsOnlyPlease"}));
  EXPECT_EQ(instance.activations, 2);
  EXPECT_TRUE(instance.handler == nullptr);
  EXPECT_TRUE(app->OptionsOnly());
}

TEST_F(BarAppTest, ASecondCopyWithoutADisplaySaysSoAndFails) {
  instance.other_copy = true;
  platform.headless = true;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Start());
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Nobody could click a box away: none is shown, and the start fails.
  EXPECT_TRUE(fakes.prompt.shown().empty());
  EXPECT_EQ(said, "qel: QEL is already running.\n");
  EXPECT_NE(app->ExitCode(), 0);
  EXPECT_EQ(instance.activations, 1);
}

// The station closes by itself at 23:59 New York time: one started after
// that, or signed on after it, says so and ends before it logs on.
TEST_F(BarAppTest, AStartAfterTheDaysEndTellsTheTraderAndLogsNothingOn) {
  const std::string said = "QEL closes at 23:59 New York time.  Please start it again after midnight.";
  // New York is five hours behind UTC in January: 23:58:50 on the 5th.
  const auto newYork = [this](int minute, int second) {
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026,
                                      .wMonth = 1,
                                      .wDay = 6,
                                      .wHour = 4,
                                      .wMinute = static_cast<uint16_t>(minute),
                                      .wSecond = static_cast<uint16_t>(second)});
  };
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  newYork(59, 54);
  EXPECT_FALSE(Start());
  EXPECT_EQ(app->ExitCode(), 0);
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().text, said);
  EXPECT_EQ(replayed, "") << "no logon went out";
  app->ExitInstance();

  // Unattended: no box, the reason on the error stream, and a failed start.
  platform.headless = true;
  fakes.prompt.Clear();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Start());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "qel: " + said + "\n");
  EXPECT_TRUE(fakes.prompt.shown().empty());
  EXPECT_NE(app->ExitCode(), 0);
  app->ExitInstance();
  platform.headless = false;

  // Started at 23:58:50, signed on 30 seconds later, past the day's end.
  newYork(58, 50);
  env_password.clear();
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(CQELLogon::kPassword, "typed");
    env.clock.AdvanceMs(30'000);
    s.Click(plat::kIdOk);
  });
  EXPECT_FALSE(Start());
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().text, said);
  EXPECT_EQ(replayed, "");
  app->ExitInstance();

  // Signed on in time, the station starts.
  newYork(58, 0);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(CQELLogon::kPassword, "typed");
    s.Click(plat::kIdOk);
  });
  EXPECT_TRUE(Start());
  EXPECT_EQ(replayed, "day.txt");
  EXPECT_EQ(fakes.prompt.shown().size(), 1u);
}

TEST_F(BarAppTest, ChannelRecordsReachTheFrameOnlyWhenAccepted) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  instance.handler(kMsgSetQuantity, 0, static_cast<uint32_t>(-5));
  instance.handler(0x0010, 0, 0); // a close request from outside is refused
  loop.RunPending();
  EXPECT_FALSE(surface->destroyed());
  EXPECT_TRUE(fakes.prompt.shown().empty());
  struct Case {
    uint32_t message, wparam, lparam;
    bool accepted;
  };
  for (const Case &c :
       {Case{0x81F5, 'B', 0, true}, Case{0x81FA, 'x', 0, true}, Case{0x81F4, 1, 0, false}, Case{0x81FB, 0, 0, false},
        Case{0x0112, 0xF120, 0, true}, Case{0x0112, 0xF060, 0, false}, Case{0x0112, 0xF120, 1, false}}) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(IsAcceptedInstanceRecord(c.message, c.wparam, c.lparam), c.accepted);
  }
}

// The frame's adapters read the document through the roles its modules
// offer: the whole document offers each, the areas it may lack included, and
// the settings the reject pop-ups switch off are the document's own.
TEST(FrameDocumentRolesTest, TheDocumentOffersEveryRoleTheFrameReads) {
  testkit::StationEnv env;
  CBarDoc doc;
  const FrameDocumentRoles roles = FindFrameDocumentRoles(doc);
  EXPECT_NE(roles.blotterLogic, nullptr);
  EXPECT_NE(roles.baskets, nullptr);
  EXPECT_NE(roles.lists, nullptr);
  EXPECT_EQ(&roles.settings, &doc.Settings());
  EXPECT_EQ(&roles.tables, &doc.Tables());
  EXPECT_EQ(&roles.mainOrders, static_cast<DotOrderCollection *>(&doc.Desk().MainOrders()));
}

TEST(WindowNotifier, PasswordQuestionsHideTheirText) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  WindowNotifier notifier(fakes.services);
  for (const char *prompt : {"Password", "Trader"}) {
    SCOPED_TRACE(prompt);
    uint32_t style = 0;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      style = s.control(CAskLineDialog::kAnswer).tmpl.style;
      s.Type(CAskLineDialog::kAnswer, "typed");
      s.Click(plat::kIdOk);
    });
    std::string answer;
    EXPECT_TRUE(notifier.AskLine("QEL Logon", prompt, answer));
    EXPECT_EQ(answer, "typed");
    EXPECT_EQ((style & plat::kCsPassword) != 0, std::string(prompt) == "Password");
  }
  std::string answer = "kept";
  EXPECT_FALSE(notifier.AskLine("QEL Logon", "Trader", answer)); // no script: the user cancels
  EXPECT_EQ(answer, "kept");
}

TEST(ChooseSplashBitmap, PrivateLabelsNeedTheGateCode) {
  testkit::StationEnv env;
  EXPECT_EQ(CBarApp::ChooseSplashBitmap(), 152);
  EXPECT_EQ(dov::GetIniInt("Rir", "Splash_ID", 0), 152);
  dov::WriteIniString("Rir", "PrivateLabel", "TELVORA");
  EXPECT_EQ(CBarApp::ChooseSplashBitmap(), 152);
  dov::WriteIniString("Rir", "ShowCustomerPopup", "4K,7P#W6");
  EXPECT_EQ(CBarApp::ChooseSplashBitmap(), 20414);
  dov::WriteIniString("Rir", "PrivateLabel", "telvora");
  dov::WriteIniInt("Rir", "Splash_ID", 777);
  EXPECT_EQ(CBarApp::ChooseSplashBitmap(), 777);
}

TEST(StartupClock, TwelveHourForm) {
  EXPECT_EQ(FormatStartupClock({13, 5, 9}), ":  01:05:09 PM");
  EXPECT_EQ(FormatStartupClock({0, 0, 0}), ":  12:00:00 AM");
  EXPECT_EQ(FormatStartupClock({12, 30, 0}), ":  12:30:00 PM");
  EXPECT_EQ(CBarApp::ToUtf8Title("A\x97"
                                 "B"),
            "A\xE2\x80\x94"
            "B");
}

// The window sweep of the layout commands: every shown window of the
// registry is counted and handled; a hidden one is left alone, and the main
// window is minimized and restored but never closed.
TEST_F(BarAppTest, TheWindowSweepHandlesShownWindowsAndNeverClosesTheMainWindow) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  plat::WindowRegistry &registry = fakes.services.windows();
  std::vector<std::string> acts;
  auto add = [&](plat::WindowId id, const std::string &title, bool visible) {
    registry.Add(plat::RegisteredWindow{
        .id = id,
        .class_name = "#32770",
        .kind = "",
        .title = [title] { return title; },
        .visible = [visible] { return visible; },
        .close = [&acts, title] { acts.push_back("close " + title); },
        .show = [&acts, title](int cmd) { acts.push_back("show " + title + " " + std::to_string(cmd)); }});
  };
  const plat::WindowId mainWindow = app->Frame()->GetSafeHwnd();
  const std::vector<plat::WindowId> before = registry.Enumerate();
  const bool mainRegistered = std::find(before.begin(), before.end(), mainWindow) != before.end();
  if (!mainRegistered)
    add(mainWindow, "QEL main", true);
  // The sweep handles shown windows: the frame's hidden taskbar pop-up is not one.
  const int others = static_cast<int>(std::count_if(
      before.begin(), before.end(), [&](plat::WindowId id) { return id != mainWindow && registry.IsVisible(id); }));
  add(90001, "Quote IBM", true);
  add(90002, "Parked", false);
  acts.clear();
  EXPECT_EQ(windows->SweepWindows(WindowSweepMode::kClose), 2 + others);
  EXPECT_NE(std::find(acts.begin(), acts.end(), "close Quote IBM"), acts.end());
  EXPECT_EQ(std::find(acts.begin(), acts.end(), "close Parked"), acts.end());
  EXPECT_EQ(std::count_if(acts.begin(), acts.end(), [](const std::string &a) { return a == "close QEL main"; }), 0);
  acts.clear();
  windows->SweepWindows(WindowSweepMode::kMinimize);
  EXPECT_NE(std::find(acts.begin(), acts.end(), "show Quote IBM " + std::to_string(plat::kSwShowMinimized)),
            acts.end());
  EXPECT_EQ(std::find(acts.begin(), acts.end(), "show Parked " + std::to_string(plat::kSwShowMinimized)), acts.end());
  registry.Remove(90001);
  registry.Remove(90002);
  if (!mainRegistered)
    registry.Remove(mainWindow);
}

// The recent customer P/L windows end the main window's "&P/L" menu,
// newest first, and each entry reopens its window.
TEST_F(BarAppTest, TheRecentPLWindowsEndThePLMenu) {
  RecordingChrome chrome;
  platform.chrome = &chrome;
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  auto *opening = app->Document()->Modules().Find<CustomerPLOpening>();
  ASSERT_NE(opening, nullptr);
  opening->AddCustomerPLToMRU("ACC1");
  opening->AddCustomerPLToMRU("ACC2 ACC3");
  const std::vector<std::pair<int, std::string>> tail = {{0, ""}, {20446, "ACC2 ACC3..."}, {20445, "ACC1..."}};
  EXPECT_EQ(chrome.menu_tails["&P/L"], tail);
  EXPECT_TRUE(app->Document()->Modules().OnCommand(20445));
  EXPECT_NE(fakes.dialogs.OpenSurface(CCustomerPL2::kIdd), nullptr);
}

// The book window's actions are the desk's over the program: a branch's
// request reaches the book, and the window's reject asks the station's reason
// dialog and its free form out the station's cancel dialog.
TEST_F(BarAppTest, TheBookWindowsActionsAskThroughTheStationsDialogs) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  dov::WriteIniString("Rir", "Branch", "BQZ");
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) {
    doc.SetHomeBranch("BQZ");
    // The station's appliers, as the router's logon installs them.
    doc.Side().InstallAppliers();
  };
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  CBarDoc &doc = *app->Document();
  DeskBookWindowSlots *slots = doc.Modules().Find<DeskBookWindowSlots>();
  ASSERT_NE(slots, nullptr);
  ASSERT_NE(slots->Model(), nullptr);
  const std::string name = EncodeDateCode(20000000 + doc.Desk().DeskBookOrders().GetTradeDate()) + "-ABC-12";
  const std::string request =
      "<DOVFIX 11=\"" + name + "\" 35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"25.5\" 528=\"A\" />";
  plat::SystemTime now{};
  dov::GetNewYorkSystemTime(now);
  dov::RouterMessageHeader header;
  header.queue_name = "BRANCHQ";
  header.sender_name = "STA1BOOK";
  header.number = 1;
  header.year = now.wYear % 100;
  header.month = now.wMonth;
  header.day = now.wDay;
  header.type = 'X';
  doc.OnBookData(request, header);
  // The desk's acceptance, back from the book, puts the order in the window.
  header.number = 2;
  doc.OnBookData("<BookUpdate>\r\n<DOVFIX 11=\"" + name +
                     "\" 35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"500\" 44=\"25.5\" 5358=\"JDOE_BQZ\" "
                     "/>\r\n</BookUpdate>",
                 header);
  BookOrder *order = slots->Model()->FindOrder(name);
  ASSERT_NE(order, nullptr);
  ASSERT_TRUE(order->accepted);

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdBookQueue, 0), 0);
  plat::FakeSurface *surface = fakes.dialogs.OpenSurface(CBookOrders::kIdd);
  ASSERT_NE(surface, nullptr);
  auto *window = dynamic_cast<CBookOrders *>(surface->model());
  ASSERT_NE(window, nullptr);
  window->SelectOrder(*order);
  ASSERT_GE(window->Orders().FindName(name), 0);
  plat::PressRow(*surface, CBookOrders::kOrders, window->Orders().FindName(name));
  ASSERT_EQ(window->Orders().SelectedRows().size(), 1u);
  for (const plat::PopupMenuItem &item : window->ContextMenu())
    if (item.id == CBookOrders::kIdReject || item.id == CBookOrders::kIdFreeformOut)
      EXPECT_FALSE(item.grayed) << item.id;

  // Cancelled, the reason dialog sends nothing and the order stays open.
  std::string prompt, initial;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    prompt = s.GetText(CUserInputDlg::kPrompt);
    initial = s.GetText(CUserInputDlg::kEdit);
  });
  window->OnMenuCommand(CBookOrders::kIdReject);
  ASSERT_FALSE(fakes.dialogs.runs().empty());
  EXPECT_EQ(fakes.dialogs.runs().back().template_id, CUserInputDlg::kIdd);
  EXPECT_EQ(fakes.dialogs.runs().back().title, "Reject");
  EXPECT_EQ(prompt, "Enter reject reason");
  EXPECT_EQ(initial, "Please call KTW for assistance");
  EXPECT_FALSE(order->rejected);

  // The fill dialog shows the order as the desk book and the document give it.
  std::vector<std::string> fillTexts;
  Security *security = order->Order().GetSecurity();
  ASSERT_NE(security, nullptr);
  const std::vector<Security::Listener> listenersBefore = security->Listeners();
  size_t listenersWhileOpen = 0;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    listenersWhileOpen = security->Listeners().size();
    for (const int id : {CFillBookOrder::kOrderName, CFillBookOrder::kInstruction, CFillBookOrder::kQuantity,
                         CFillBookOrder::kSymbol, CFillBookOrder::kPrice})
      fillTexts.push_back(s.GetText(id));
  });
  window->OnMenuCommand(CBookOrders::kIdFill);
  EXPECT_EQ(fakes.dialogs.runs().back().template_id, CFillBookOrder::kIdd);
  EXPECT_EQ(fillTexts, (std::vector<std::string>{name, "BOT", "500", "IBM", "25.50"}));
  // Its quote line listens to the order's security while it is open, and
  // only then.
  EXPECT_EQ(listenersWhileOpen, listenersBefore.size() + 1);
  EXPECT_EQ(security->Listeners(), listenersBefore);

  // The free form cancel offers the document's routes.
  fakes.dialogs.QueueScript([](plat::FakeSurface &, plat::CDialogModel &) {});
  window->OnMenuCommand(CBookOrders::kIdFreeformOut);
  EXPECT_EQ(fakes.dialogs.runs().back().template_id, CFreeCancel::kIdd);
  app->ExitInstance();
  app.reset();
}

// Forward to Market of one order opens it for the trader: an option order in
// the option chain window on its underlying with the order's series, side,
// quantity and price, a leg of a cross the cross ticket with both legs.
TEST_F(BarAppBookTest, ForwardToMarketOpensAnOptionInTheChainAndACrossLegInTheCrossTicket) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  StartDesk();
  BookOrder *option = Accept(
      1,
      "54=\"1\" 55=\"IBM\" 38=\"7\" 40=\"2\" 44=\"2.5\" 115=\"CUST1\" 167=\"OPT\" 201=\"1\" 200=\"202603\" 205=\"20\" "
      "202=\"100\" 77=\"O\"");
  BookOrder *buyLeg =
      Accept(2, "54=\"1\" 55=\"MSFT\" 38=\"400\" 40=\"2\" 44=\"40.25\" 115=\"BUYER1\" 11000=\"S-ST9 G-C12\"");
  BookOrder *sellLeg =
      Accept(3, "54=\"2\" 55=\"MSFT\" 38=\"400\" 40=\"2\" 44=\"40.25\" 115=\"SELLER1\" 11000=\"S-ST9 G-C12\"");
  ASSERT_TRUE(option && buyLeg && sellLeg);
  ASSERT_TRUE(option->Order().IsOption());
  CBookOrders *window = OpenBook();
  ASSERT_NE(window, nullptr);
  const int32_t stationOrders = app->Document()->Desk().MainOrders().GetOrderCount();
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);

  SelectOnly(*window, *option);
  window->OnMenuCommand(CBookOrders::kIdForward);
  auto *chains = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(chains && chains->size() == 1u) << "the chain window, not the order bar";
  COptionPointNClick &chain = *chains->Windows()[0];
  EXPECT_EQ(chain.SubscribedSymbol(), "IBM");
  const plat::ControlSurface &ticket = chain.Surface();
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kQuantity), "7");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kPrice), "2.50");
  EXPECT_EQ(ticket.GetCheck(COptionPointNClick::kBuy), plat::kBstChecked);

  SelectOnly(*window, *sellLeg);
  window->OnMenuCommand(CBookOrders::kIdForward);
  plat::FakeSurface *cross = fakes.dialogs.OpenSurface(CStockCrossDlg::kIdd);
  ASSERT_NE(cross, nullptr) << "the stock cross ticket";
  EXPECT_EQ(cross->GetText(CCrossTicket::kBuyCustomer), "BUYER1");
  EXPECT_EQ(cross->GetText(CCrossTicket::kSellCustomer), "SELLER1");
  EXPECT_EQ(cross->GetText(CCrossTicket::kPrice), "40.25");
  EXPECT_EQ(app->Document()->Desk().MainOrders().GetOrderCount(), stationOrders) << "opened, nothing sent";
  app->ExitInstance();
  app.reset();
}

// "ACT Config" of a principal fill: the trade report starts from the
// account's stored defaults, takes the fill's price and quantity and gives
// back what the trader changed; an agency fill has none.
TEST_F(BarAppBookTest, TheFillDialogsActConfigEditsThePrincipalFillsTradeReport) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  StartDesk();
  dov::WriteIniInt("ActConfig_CUST1", "IsValid", 1);
  dov::WriteIniString("ActConfig_CUST1", "Contra", "ABCD");
  dov::WriteIniString("ActConfig_CUST1", "contraGiveUp", "WXYZ");
  BookOrder *principal = Accept(1, "54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"25.5\" 115=\"CUST1\"", "P");
  BookOrder *agency = Accept(2, "54=\"1\" 55=\"IBM\" 38=\"200\" 40=\"2\" 44=\"25.5\" 115=\"CUST1\"", "A");
  ASSERT_TRUE(principal && agency);
  CBookOrders *window = OpenBook();
  ASSERT_NE(window, nullptr);

  bool shown = false;
  std::string contra, contraGiveUp, reportQuantity, reportPrice, quantity, price;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    shown = s.IsVisible(CFillBookOrder::kActConfig);
    s.SetText(CFillBookOrder::kQuantity, "200");
    s.SetText(CFillBookOrder::kPrice, "25.60");
    s.Click(CFillBookOrder::kActConfig);
    quantity = s.GetText(CFillBookOrder::kQuantity);
    price = s.GetText(CFillBookOrder::kPrice);
  });
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    contra = s.GetText(CPrintToACT::kContra);
    contraGiveUp = s.GetText(CPrintToACT::kContraGiveUp);
    reportQuantity = s.GetText(CPrintToACT::kQuantity);
    reportPrice = s.GetText(CPrintToACT::kPrice);
    s.SetText(CPrintToACT::kQuantity, "150");
    s.SetText(CPrintToACT::kPrice, "25.7");
    s.Click(plat::kIdOk);
  });
  SelectOnly(*window, *principal);
  window->OnMenuCommand(CBookOrders::kIdFill);
  EXPECT_TRUE(shown) << "a principal fill has its trade report";
  EXPECT_EQ(contra, "ABCD") << "the account's stored defaults";
  EXPECT_EQ(contraGiveUp, "WXYZ");
  EXPECT_EQ(reportQuantity, "200") << "the fill's figures go in";
  EXPECT_EQ(std::stod(reportPrice), 25.6);
  EXPECT_EQ(quantity, "150") << "and the report's come back";
  EXPECT_EQ(price, "25.70");

  shown = true;
  fakes.dialogs.QueueScript(
      [&](plat::FakeSurface &s, plat::CDialogModel &) { shown = s.IsVisible(CFillBookOrder::kActConfig); });
  SelectOnly(*window, *agency);
  window->OnMenuCommand(CBookOrders::kIdFill);
  EXPECT_FALSE(shown) << "an agency fill reports no trade";
  app->ExitInstance();
  app.reset();
}

// The tickets that stay in the frame read the option spreads' views the
// spreads' area offers, found after the areas connect: the street tickets'
// trader and options right, and the option ticket's options right and
// option routes, answer as the spreads' views do.
TEST_F(BarAppTest, TheFramesTicketsReadTheSpreadsAreasViews) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.SetHomeBranch("NY1"); };
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  auto *spreads = FindWindowView<SpreadTicketWindowView>(windows);
  auto *street = FindWindowView<StreetBookingView>(windows);
  auto *option = FindWindowView<OptionOrderTicketView>(windows);
  ASSERT_NE(spreads, nullptr);
  ASSERT_NE(street, nullptr);
  ASSERT_NE(option, nullptr);
  EXPECT_FALSE(spreads->TicketStation().GetTraderId().empty());
  EXPECT_EQ(street->TraderId(), spreads->TicketStation().GetTraderId());
  EXPECT_EQ(street->MayTradeOptions(), spreads->TicketStation().MayTradeOptions());
  EXPECT_EQ(option->OptionTradingBlocked(), !spreads->TicketStation().MayTradeOptions());
  EXPECT_EQ(option->OptionRouteNames(), spreads->OptionRouteNames());
}

// The quote line, answered by the program: an option made the current
// security is an option to the quote line.
TEST_F(BarAppTest, TheQuoteLineTakesTheCurrentSecurityByItsKind) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  BarDocFrame *frameDoc = app->FrameDocumentOf();
  ASSERT_NE(frameDoc, nullptr);
  struct Case {
    const char *symbol;
    char kind;
  };
  for (const Case c : {Case{"IBM", 'S'}, Case{"IBM_CALL_JAN26_25", 'O'}, Case{"EUR/USD", 'C'}}) {
    app->Document()->SetCurrentSecurity(c.symbol);
    const std::optional<QuoteLineFacts> facts = frameDoc->CurrentSecurity();
    ASSERT_TRUE(facts) << c.symbol;
    EXPECT_EQ(facts->symbol, c.symbol);
    EXPECT_EQ(facts->kind, c.kind) << c.symbol;
  }
}

} // namespace
} // namespace qel
