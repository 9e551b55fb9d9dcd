// The time-and-sales window in the whole program on its peers, over the
// program's own time-and-sales service against the local generation-5 quote
// server: the Show query loads the history of its range into the list, the
// window goes live and takes the server's prints on top, the rows go to the
// clipboard, and the trade filter hides rows and its clearing shows them
// again. The program's security status alerts window over its own stock feed
// on the local generation-3 quote server: a followed symbol's row follows
// its halt and its resume. And the price alerts' manager over a stock feed
// of that server into a securities collection of the test's.
#include "tests/testkit/program/ProgramOnRouterDay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentWindows.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/alerts/StockAlertManager.h"
#include "app/marketdata/alerts/testing/FakeAlertQuotes.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/timesales/TimeAndSalesEngine.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/windows/PriceAlertViews.h"
#include "app/marketdata/windows/PriceSizeRangeFilter.h"
#include "app/marketdata/windows/SecurityStatusAlerts.h"
#include "app/marketdata/windows/StockAlertNotify.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/marketdata/windows/TimeAndSalesViews.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/TimeAndSalesOnServer5.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace {

using TNS = qel::CTimeAndSalesDlg;

// The whole program logged on to its peers at 10:00 New York time, its own
// time-and-sales service logged on to a local generation-5 server with the
// history of IBM's morning, and its own time-and-sales windows. A case runs
// it as an object of its own: the suite holds plain cases too.
class TimeSalesWindowsDesk final : public qel::ProgramWindowsOnPeersTest {
public:
  explicit TimeSalesWindowsDesk(const std::string &history) {
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15});
    server = std::make_unique<qel::tools::QuoteServer5>(qel::tools::QuoteServer5Options{});
    testkit::AdmitStationToServer5(*server, env);
    const std::string path = env.File("history.txt");
    std::ofstream(path) << history;
    std::string error;
    EXPECT_LT(0, server->LoadHistoryFile(path, error)) << error;
    EXPECT_EQ(0, server->Start(0));
    dov::WriteIniInt("Router", "TimeAndSalesPortNumber", server->GetPort());
    const ::testing::AssertionResult started = StartOnPeers();
    EXPECT_TRUE(started);
    if (!started)
      return;
    processor = app->Document()->Quotes().TimeAndSales();
    open = Offered<qel::CTimeAndSalesDlgVector>();
    ready = processor && open && RunUntil([&] { return testkit::ReadyForIbm(*processor); });
  }
  // The program, and the windows with it, end before the server its service
  // reads.
  ~TimeSalesWindowsDesk() override {
    ExitProgram();
    app.reset();
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 10000) {
    return loop.RunUntil(done, virtualMs, 5);
  }
  // The trader opens a window, checks "Keep Current", types IBM and presses
  // Enter; the history is in once the window is live.
  TNS *OpenLiveIbm() {
    if (!windows->Open(qel::kTimeAndSalesKind, std::string()).opened || open->Windows().empty())
      return nullptr;
    surface = fakes.dialogs.OpenSurface(TNS::kIdd);
    if (!surface)
      return nullptr;
    TNS *window = open->Windows().back();
    surface->Click(TNS::kKeepCurrent);
    surface->Type(TNS::kSymbol, "IBM");
    surface->PressKey(plat::kVkReturn);
    return RunUntil([&] { return window->Engine().IsLive(); }) ? window : nullptr;
  }
  // The list from its top: "time size price".
  std::vector<std::string> Rows(TNS &window) {
    std::vector<std::string> out;
    for (int row = 0; row < window.Rows().RowCount(); ++row)
      out.push_back(window.Rows().CellText(row, TNS::kColTime).substr(0, 8) + " " +
                    window.Rows().CellText(row, TNS::kColSize) + " " + window.Rows().CellText(row, TNS::kColPrice));
    return out;
  }

private:
  void TestBody() override {}

  plat::ScopedCryptContainers m_containers;

public:
  // The program's fake window services: its menus, dialogs and clipboard.
  using qel::ProgramWindowsTest::fakes;
  std::unique_ptr<qel::tools::QuoteServer5> server;
  qel::CTimeAndSalesProcessor *processor = nullptr;
  qel::CTimeAndSalesDlgVector *open = nullptr;
  bool ready = false;
  plat::FakeSurface *surface = nullptr;
};

constexpr const char *kTimeSalesWindowsHistory = "trade IBM center=N price=149.5 volume=50 time=95600 cond=@ flags=16\n"
                                                 "trade IBM center=N price=150 volume=100 time=95700 cond=@ flags=16\n"
                                                 "trade IBM center=N price=151 volume=200 time=95800 cond=@ flags=16\n";

TEST(TimeSalesChartWindows, TimeAndSalesQueriesGoesLiveAndExports) {
  TimeSalesWindowsDesk desk(kTimeSalesWindowsHistory);
  ASSERT_TRUE(desk.ready);
  TNS *window = desk.OpenLiveIbm();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(desk.surface->IsEnabled(TNS::kShowButton));
  EXPECT_EQ(desk.Rows(*window),
            (std::vector<std::string>{"09:58:00 200    151.00", "09:57:00 100    150.00", "09:56:00 50    149.50"}));
  EXPECT_EQ(desk.surface->GetText(TNS::kTotalVolume), "350");

  // A live print after the end picker's time comes in on top.
  ASSERT_TRUE(desk.server->Publish("trade IBM center=N price=152 volume=10 time=100130 cond=@ flags=16"));
  ASSERT_TRUE(desk.RunUntil([&] { return window->Rows().RowCount() == 4; }));
  EXPECT_EQ(desk.Rows(*window)[0], "10:01:30 10    152.00");
  EXPECT_EQ(desk.surface->GetText(TNS::kTotalVolume), "360");

  // Save > Clipboard: the rows oldest first, one CR LF line each.
  desk.fakes.menus.picks.push_back(TNS::kCmdSaveClipboard);
  desk.surface->Click(TNS::kMenuSave);
  std::string text;
  ASSERT_TRUE(desk.fakes.clipboard.GetText(text));
  EXPECT_EQ(text.rfind("09:56:00.000\tN\t  \t149.50\t\t50\tReg\tTrade\r\n", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}

TEST(TimeSalesChartWindows, TimeAndSalesFilterHidesAndShowsRows) {
  TimeSalesWindowsDesk desk(kTimeSalesWindowsHistory);
  ASSERT_TRUE(desk.ready);
  TNS *window = desk.OpenLiveIbm();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->Rows().RowCount(), 3);
  // Sizes of at least 100: the query runs again through the filter.
  desk.fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(qel::CPriceSizeRangeFilter::kSizeOn);
    s.Type(qel::CPriceSizeRangeFilter::kSize1, "100");
    s.Click(plat::kIdOk);
  });
  desk.fakes.menus.picks.push_back(TNS::kCmdConfigureFilter);
  desk.surface->Click(TNS::kMenuTradeFilter);
  EXPECT_EQ(desk.surface->GetTitle(), "IBM - Time And Sales Sz G= 100 ");
  ASSERT_TRUE(desk.RunUntil([&] { return window->Engine().IsLive(); }));
  EXPECT_EQ(desk.Rows(*window), (std::vector<std::string>{"09:58:00 200    151.00", "09:57:00 100    150.00"}));
  // A live print the filter drops never shows.
  ASSERT_TRUE(desk.server->Publish("trade IBM center=N price=152 volume=10 time=100130 cond=@ flags=16"));
  ASSERT_TRUE(desk.server->Publish("trade IBM center=N price=153 volume=500 time=100131 cond=@ flags=16"));
  ASSERT_TRUE(desk.RunUntil([&] { return window->Rows().RowCount() == 3; }));
  EXPECT_EQ(desk.Rows(*window)[0], "10:01:31 500    153.00");

  // Clear: the whole range again, the live prints of the server included.
  desk.fakes.menus.picks.push_back(TNS::kCmdClearFilter);
  desk.surface->Click(TNS::kMenuTradeFilter);
  EXPECT_EQ(desk.surface->GetTitle(), "IBM - Time And Sales");
  ASSERT_TRUE(desk.RunUntil([&] { return window->Engine().IsLive() && window->Rows().RowCount() >= 3; }));
  EXPECT_EQ(desk.Rows(*window).back(), "09:56:00 50    149.50");
}

// The stock feed of the local generation-3 quote server into a real
// securities collection, at 10:00 New York time, for the price alerts'
// manager the case builds over it.
class TimeSalesWindowsStockFeed {
public:
  TimeSalesWindowsStockFeed() : loop(env.clock) {
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15});
    plat::SetLoop(&loop);
    fakes.services.SetLoop(&loop);
    host.entitlements.Set(qel::QuoteService::StockLevel1);
    securities.SetEntitlements(&host.entitlements);
    server = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    const std::string users = env.File("users.txt");
    std::ofstream(users) << "LSR7639 HB8TN4KM\n";
    chmod(users.c_str(), 0600);
    std::string error;
    EXPECT_EQ(1, server->LoadUsersFile(users, error)) << error;
    EXPECT_EQ(0, server->Start(0));
    host.port = server->GetPort();
    host.machines = {"127.0.0.1"};
    processor = std::make_unique<qel::CStockQuoteProcessor>(host);
    processor->SetSecuritiesSink(&securities);
    processor->ConnectToPriceServer({});
    connected = RunUntil([&] { return processor->IsConnected(); });
  }
  ~TimeSalesWindowsStockFeed() {
    loop.RunPending();
    processor.reset();
    server.reset();
    plat::ClearLoop(&loop);
  }
  bool RunUntil(const std::function<bool()> &done) { return loop.RunUntil(done, 10000, 5); }
  bool Subscribed(const std::string &symbol) {
    return RunUntil([&] {
      for (const std::string &s : server->SessionSubscriptions())
        if (s.find(symbol) != std::string::npos)
          return true;
      return false;
    });
  }

  testkit::StationEnv env;
  plat::ScopedCryptContainers containers;
  plat::ManualLoop loop;
  plat::FakeWindowServices fakes;
  qel::FakeStockQuoteHost host;
  qel::Securities securities;
  std::unique_ptr<qel::tools::QuoteServer> server;
  std::unique_ptr<qel::CStockQuoteProcessor> processor;
  bool connected = false;
};

// The whole program logged on to its peers at 10:00 New York time, its own
// stock feed on the local generation-3 quote server.
class TimeSalesWindowsProgramFeed final : public qel::ProgramWindowsOnPeersTest {
public:
  TimeSalesWindowsProgramFeed() {
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15});
  }
  ::testing::AssertionResult Start() { return StartOnPeers(); }
  bool RunUntil(const std::function<bool()> &done) { return loop.RunUntil(done, 10000, 5); }
  bool Subscribed(const std::string &symbol) {
    return RunUntil([&] { return peers.QuotesHold(symbol); });
  }
  using qel::ProgramWindowsOnPeersTest::peers;
  using qel::ProgramWindowsTest::fakes;
  using qel::ProgramWindowsTest::loop;
  using qel::ProgramWindowsTest::windows;

private:
  void TestBody() override {}
};

TEST(TimeSalesChartWindows, SecurityStatusAlertRowFollowsAHaltAndResume) {
  TimeSalesWindowsProgramFeed program;
  // The window follows the saved integrated watch "Desk" (IBM).
  dov::WriteIniString("IQW1", "DisplayName", "Desk");
  dov::WriteIniString("IQW1", "Symbols", "IBM|");
  dov::WriteIniInt(qel::CSecurityStatusAlerts::kSection, "EnableScroll", 0);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(program.windows->Open(qel::kSecurityStatusAlertsKind, std::string("Desk")).opened);
  plat::FakeSurface *surface = program.fakes.dialogs.OpenSurface(qel::CSecurityStatusAlerts::kIdd);
  ASSERT_NE(surface, nullptr);
  auto *window = dynamic_cast<qel::CSecurityStatusAlerts *>(surface->model());
  ASSERT_NE(window, nullptr);
  program.loop.AdvanceMs(1000);
  ASSERT_TRUE(program.Subscribed("IBM"));
  auto remark = [&] { return window->List().RowCount() == 1 ? window->List().CellText(0, 1) : std::string(); };

  ASSERT_TRUE(program.peers.Quotes().Publish("IBM={xpss={MDX1={Xsts=50|Xotm=1/5/2026 15:00:00|}}}"));
  ASSERT_TRUE(program.RunUntil([&] { return remark().find("Trading Halt") != std::string::npos; })) << remark();
  EXPECT_EQ(window->List().CellText(0, 0), "IBM");
  ASSERT_TRUE(program.peers.Quotes().Publish("IBM={xpss={MDX1={Xsts=51|Xotm=1/5/2026 15:01:00|}}}"));
  ASSERT_TRUE(program.RunUntil([&] { return remark().find("Resume") != std::string::npos; })) << remark();
  EXPECT_EQ(window->List().RowCount(), 1) << "the symbol's one row is updated in place";
  surface->CloseBox();
}

// The document's price alerts over the same feed, reported to the
// notification window as the frame reports them.
class TimeSalesWindowsAlertDesk final : public qel::StockAlertHost,
                                        public qel::PriceAlertWindowsStation,
                                        public qel::PriceAlertNotification {
public:
  TimeSalesWindowsAlertDesk(plat::WindowServices &windowServices, qel::Securities &collection)
      : services(windowServices), securities(collection) {}
  qel::Security *FindOrAddSecurity(const std::string &symbol) override {
    return securities.FindOrAdd(symbol, nullptr, 0, false);
  }
  bool IsStartupMode() override { return false; }
  qel::StockAlertManager *PriceAlertManager() override { return alerts.get(); }
  bool EditPriceAlert(const std::string &, plat::WindowId) override { return false; }
  qel::Securities *PriceAlertSecurities() override { return &securities; }
  bool ShowOpenWindow() override {
    if (!open->window)
      return false;
    open->window->ShowNormal();
    return true;
  }
  void OpenWindow() override {
    auto *window = new qel::CStockAlertNotify(services, *this, open);
    window->SetAutoDelete(true);
    window->Create(0);
    window->ShowNormal();
  }
  void Beep() override { ++beeps; }
  void AddAlertRow(const std::string &symbol, const std::string &text) override {
    open->window->AddAlertRow(symbol, text);
  }

  plat::WindowServices &services;
  qel::Securities &securities;
  qel::FakeAlertStore store;
  std::unique_ptr<qel::StockAlertManager> alerts;
  std::shared_ptr<qel::StockAlertNotifyOpen> open = std::make_shared<qel::StockAlertNotifyOpen>();
  int beeps = 0;
};

TEST(TimeSalesChartWindows, PriceAlertFiresOnceSnoozesAndFiresAgain) {
  TimeSalesWindowsStockFeed feed;
  ASSERT_TRUE(feed.connected);
  TimeSalesWindowsAlertDesk desk(feed.fakes.services, feed.securities);
  desk.store.entries = {{"IBM", "1,0,0,0,0,0,0,0,0,0,0,0,0,999,999,999,0,0,0,0,0,0,0,190,0,,"}};
  desk.alerts = std::make_unique<qel::StockAlertManager>(desk, desk.store);
  ASSERT_TRUE(feed.Subscribed("IBM"));
  ASSERT_TRUE(feed.server->Publish("IBM={vBp=190.90|vAp=191.10|vLp=191.00|}"));
  ASSERT_TRUE(feed.RunUntil([&] { return feed.securities.Find("IBM", 0)->GetLast() == 191.0; }));

  desk.alerts->CheckAlerts(desk);
  ASSERT_NE(desk.open->window, nullptr);
  EXPECT_EQ(desk.beeps, 1);
  desk.alerts->CheckAlerts(desk);
  EXPECT_EQ(desk.beeps, 1) << "fires once: the open window is shown again";
  EXPECT_EQ(desk.open->window->List().RowCount(), 1);

  // Snoozed for 5 minutes it stays quiet, then fires again with a new window.
  plat::FakeSurface *surface = feed.fakes.dialogs.OpenSurface(qel::CStockAlertNotify::kIdd);
  ASSERT_NE(surface, nullptr);
  plat::PressRow(*surface, qel::CStockAlertNotify::kList, 0);
  surface->Click(qel::CStockAlertNotify::kSnooze);
  feed.loop.RunPending();
  EXPECT_EQ(desk.open->window, nullptr);
  feed.env.clock.AdvanceMs(4 * 60 * 1000);
  desk.alerts->CheckAlerts(desk);
  EXPECT_EQ(desk.open->window, nullptr);
  feed.env.clock.AdvanceMs(61 * 1000);
  desk.alerts->CheckAlerts(desk);
  ASSERT_NE(desk.open->window, nullptr);
  EXPECT_EQ(desk.beeps, 2);
  EXPECT_EQ(desk.open->window->List().CellText(0, qel::CStockAlertNotify::kColAlert),
            "Last Price '191' Greater Than '190'.  ");
  desk.open->window->DestroyWindow();
}

} // namespace
