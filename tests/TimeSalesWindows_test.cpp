// The time-and-sales window over a real time-and-sales service against the
// local generation-5 quote server: the Show query loads the history of its
// range into the list, the window goes live and takes the server's prints
// on top, the rows go to the clipboard, and the trade filter hides rows and
// its clearing shows them again. And the security status alerts window over
// the stock feed of the local generation-3 quote server: a followed
// symbol's row follows its halt and its resume.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/timesales/TimeAndSalesEngine.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSales.h"
#include "app/marketdata/windows/PriceSizeRangeFilter.h"
#include "app/marketdata/windows/SecurityStatusAlerts.h"
#include "app/marketdata/windows/SecurityStatusAlertsViews.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/marketdata/windows/TimeAndSalesViews.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/TimeAndSalesOnServer5.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace {

using TNS = qel::CTimeAndSalesDlg;

class TimeSalesWindowsStation final : public qel::TimeAndSalesStation {
public:
  qel::TimeAndSalesFeed *TimeAndSalesService() override { return feed.get(); }
  qel::Securities *TimeAndSalesSecurities() override { return nullptr; }
  std::string TimeAndSalesUnderlying(const std::string &) override { return {}; }
  void SendTimeAndSalesHotKey(const std::string &, const std::string &) override {}
  std::optional<std::string> ChooseTimeAndSalesExportFile(const std::string &, plat::WindowId) override {
    return exportPath;
  }
  std::unique_ptr<qel::ProcessorTimeAndSalesFeed> feed;
  std::optional<std::string> exportPath;
};

// The server with its history of IBM's morning, the service logged on to
// it, and the window kind on fake window services, at 10:00 New York time.
class TimeSalesWindowsDesk {
public:
  explicit TimeSalesWindowsDesk(const std::string &history) : m_loop(m_env.clock) {
    m_env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15});
    plat::SetLoop(&m_loop);
    fakes.services.SetLoop(&m_loop);
    server = std::make_unique<qel::tools::QuoteServer5>(qel::tools::QuoteServer5Options{});
    testkit::AdmitStationToServer5(*server, m_env);
    const std::string path = m_env.File("history.txt");
    std::ofstream(path) << history;
    std::string error;
    EXPECT_LT(0, server->LoadHistoryFile(path, error)) << error;
    EXPECT_EQ(0, server->Start(0));
    processor = testkit::ConnectTimeAndSales(m_host, *server);
    ready = RunUntil([&] { return testkit::ReadyForIbm(*processor); });
    station.feed = std::make_unique<qel::ProcessorTimeAndSalesFeed>(*processor);
    context.Offer<qel::TimeAndSalesStation>(&station).Offer<qel::CTimeAndSalesDlgVector>(&open);
    qel::RegisterTimeAndSalesWindow(kinds);
  }
  ~TimeSalesWindowsDesk() {
    open.CloseAll();
    m_loop.RunPending();
    processor.reset();
    server.reset();
    plat::ClearLoop(&m_loop);
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 10000) {
    return m_loop.RunUntil(done, virtualMs, 5);
  }
  // The trader opens a window, checks "Keep Current", types IBM and presses
  // Enter; the history is in once the window is live.
  TNS *OpenLiveIbm() {
    if (!kinds.Open(TNS::kKind, context, {.argument = "", .input = {}}).opened)
      return nullptr;
    surface = fakes.dialogs.OpenSurface(TNS::kIdd);
    TNS *window = open.Windows().back();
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
  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  qel::FakeTimeAndSalesHost m_host;

public:
  std::unique_ptr<qel::tools::QuoteServer5> server;
  std::unique_ptr<qel::CTimeAndSalesProcessor> processor;
  bool ready = false;
  TimeSalesWindowsStation station;
  qel::CTimeAndSalesDlgVector open;
  qel::WindowKinds kinds;
  plat::FakeWindowServices fakes;
  qel::WindowContext context{fakes.services};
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

class TimeSalesWindowsStatusStation final : public qel::SecurityStatusAlertsStation {
public:
  explicit TimeSalesWindowsStatusStation(qel::Securities &securities) : m_securities(securities) {}
  qel::Securities *StatusSecurities() override { return &m_securities; }
  plat::ColorRef StatusBackColor() override { return 0xFFFFFF; }
  plat::ColorRef StatusTextColor() override { return 0; }
  void EditStatusColors(plat::WindowId) override {}

private:
  qel::Securities &m_securities;
};

TEST(TimeSalesChartWindows, SecurityStatusAlertRowFollowsAHaltAndResume) {
  testkit::StationEnv env;
  env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15});
  plat::ScopedCryptContainers containers;
  plat::ManualLoop loop(env.clock);
  plat::SetLoop(&loop);
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  qel::FakeStockQuoteHost host;
  host.entitlements.Set(qel::QuoteService::StockLevel1);
  qel::Securities securities;
  securities.SetEntitlements(&host.entitlements);
  auto server = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
  const std::string users = env.File("users.txt");
  std::ofstream(users) << "LSR7639 HB8TN4KM\n";
  chmod(users.c_str(), 0600);
  std::string error;
  ASSERT_EQ(1, server->LoadUsersFile(users, error)) << error;
  ASSERT_EQ(0, server->Start(0));
  host.port = server->GetPort();
  host.machines = {"127.0.0.1"};
  auto processor = std::make_unique<qel::CStockQuoteProcessor>(host);
  processor->SetSecuritiesSink(&securities);
  processor->ConnectToPriceServer({});
  auto runUntil = [&](const std::function<bool()> &done) { return loop.RunUntil(done, 10000, 5); };
  ASSERT_TRUE(runUntil([&] { return processor->IsConnected(); }));

  // The window follows the saved integrated watch "Desk" (IBM).
  dov::WriteIniString("IQW1", "DisplayName", "Desk");
  dov::WriteIniString("IQW1", "Symbols", "IBM|");
  dov::WriteIniInt(qel::CSecurityStatusAlerts::kSection, "EnableScroll", 0);
  TimeSalesWindowsStatusStation station(securities);
  qel::WindowKinds kinds;
  qel::RegisterSecurityStatusAlertsWindow(kinds);
  qel::WindowContext context(fakes.services);
  context.Offer<qel::SecurityStatusAlertsStation>(&station);
  ASSERT_TRUE(kinds.Open(qel::CSecurityStatusAlerts::kKind, context, {.argument = "Desk", .input = {}}).opened);
  plat::FakeSurface *surface = fakes.dialogs.OpenSurface(qel::CSecurityStatusAlerts::kIdd);
  ASSERT_NE(surface, nullptr);
  auto *window = dynamic_cast<qel::CSecurityStatusAlerts *>(surface->model());
  ASSERT_NE(window, nullptr);
  loop.AdvanceMs(1000);
  ASSERT_TRUE(runUntil([&] {
    for (const std::string &s : server->SessionSubscriptions())
      if (s.find("IBM") != std::string::npos)
        return true;
    return false;
  }));
  auto remark = [&] { return window->List().RowCount() == 1 ? window->List().CellText(0, 1) : std::string(); };

  ASSERT_TRUE(server->Publish("IBM={xpss={MDX1={Xsts=50|Xotm=1/5/2026 15:00:00|}}}"));
  ASSERT_TRUE(runUntil([&] { return remark().find("Trading Halt") != std::string::npos; })) << remark();
  EXPECT_EQ(window->List().CellText(0, 0), "IBM");
  ASSERT_TRUE(server->Publish("IBM={xpss={MDX1={Xsts=51|Xotm=1/5/2026 15:01:00|}}}"));
  ASSERT_TRUE(runUntil([&] { return remark().find("Resume") != std::string::npos; })) << remark();
  EXPECT_EQ(window->List().RowCount(), 1) << "the symbol's one row is updated in place";

  surface->CloseBox();
  loop.RunPending();
  processor.reset();
  server.reset();
  plat::ClearLoop(&loop);
}

} // namespace
