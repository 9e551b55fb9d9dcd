// The demo a newcomer runs with scripts/run.sh, in one process: the station
// (application, frame and order-entry bar, on the demo settings of
// resources/sample-day) logs on to the test router replaying the demo day with
// the options run.sh gives it and to the credit-limit server serving the demo
// account's limits. Another program types an order into the bar through the
// station's socket, which sends it once the trader confirms; the router's
// acknowledgement and fill come back: the order is done, its row is on the
// Done tab and the demo account holds the shares.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/WindowOpenerCommands.h"
#include "app/foundation/OptionUtil.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/trading/pnc/StockPncBook.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/TransmitOrder.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/InstanceChannel.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"
#include "tests/testkit/document/RouterDay.h"
#include "tools/peers/credit/CreditServer.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/router/TestRouter.h"

// The rows after the frame: the frame's tab bar names its tabs in a scope of
// its own, which the rows' names would otherwise shadow.
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"

namespace {

// The station's socket lives in the runtime folder: a private one for the
// test, so that no other station (or test) is found there.
class ScopedRuntimeDir {
public:
  ScopedRuntimeDir() {
    chmod(m_dir.path().c_str(), 0700);
    if (const char *old = std::getenv("XDG_RUNTIME_DIR"))
      m_old = old;
    setenv("XDG_RUNTIME_DIR", m_dir.path().c_str(), 1);
  }
  ~ScopedRuntimeDir() {
    if (m_old)
      setenv("XDG_RUNTIME_DIR", m_old->c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }

private:
  testkit::TempDir m_dir;
  std::optional<std::string> m_old;
};

class DemoDayTest : public ::testing::Test {
protected:
  DemoDayTest() : m_loop(m_env.clock) { plat::SetLoop(&m_loop); }
  ~DemoDayTest() override {
    if (m_app)
      m_app->ExitInstance();
    m_app.reset();
    m_instance.reset();
    if (m_credit)
      m_credit->Stop();
    m_credit.reset();
    m_quotes.reset();
    m_router.reset();
    m_loop.RunPending();
    plat::SetLoop(nullptr);
  }

  // The stock quote server as run.sh starts it: the demo's quote user and
  // the day's sample quotes replayed from its start.
  void StartTheStockQuoteServer() {
    m_quotes = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    m_quotes->AddUser("LSR7639", "HB8TN4KM");
    ASSERT_GT(m_quotes->LoadUpdatesFile(QEL_SAMPLE_DAY_DIR "/quotes.txt"), 0);
    ASSERT_EQ(m_quotes->Start(0), 0);
    dov::WriteIniString("Router", "QUOTE_MACHINE", "127.0.0.1");
    dov::WriteIniInt("Router", "StockQuotePortNumber", m_quotes->GetPort());
  }

  // The grants run.sh adds after the day, and its option and currency routes.
  void PublishTheRunShGrants() {
    for (const char *route : {"OPTION CBOE O", "CBOE CBOE O", "FXTRADE FXTRADE"})
      m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'L', std::string("OUTQ_LCL_MSG QX ") + route + "\n"));
    m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'X',
                                            "<QuoteAuth><User Br=\"QX\" Tr=\"DEMO\" QF=\"0SPAIOFXQ\"/></QuoteAuth>\n"));
  }

  // What scripts/run.sh starts, with the options it gives.
  void StartTheDemo(const std::function<void()> &beforeTheStation = {}) {
    std::filesystem::copy_file(QEL_SAMPLE_DAY_DIR "/qel.INI", dov::GetIniPath(),
                               std::filesystem::copy_options::overwrite_existing);
    qel::tools::TestRouterOptions router = testkit::DemoDayRouterOptions();
    router.answer_branch = "QX";
    router.first_order = 7;
    router.fill_all = true;
    router.ping_seconds = 30;
    router.books_file = m_env.File("test-router.books");
    m_router = std::make_unique<qel::tools::TestRouter>(router);
    ASSERT_EQ(m_router->LoadDayFile(QEL_SAMPLE_DAY_DIR "/day.txt"), 24);
    ASSERT_EQ(m_router->LoadQueueDayFile("QXBOOK", QEL_SAMPLE_DAY_DIR "/desk-book.txt"), 4);
    ASSERT_EQ(m_router->Start(0), 0);

    // Its cipher's constants are the run folder's settings, as the station's.
    m_credit = std::make_unique<qel::tools::CreditServer>(qel::tools::CreditServerOptions{});
    std::string error;
    ASSERT_TRUE(m_credit->LoadDataFile(QEL_SAMPLE_DAY_DIR "/credit.txt", error)) << error;
    m_credit->AddUser("DEMO_QX", "demo");
    ASSERT_EQ(m_credit->Start(0), 0);

    // The hosts and ports run.sh writes into the run folder's settings.
    dov::WriteIniInt("Router", "OrderRtrPortNumber", m_router->GetPort());
    for (const char *key :
         {"PRIMARY_CREDITLIMIT_MACHINE", "BACKUP_CREDITLIMIT_MACHINE", "TERTIARY_CREDITLIMIT_MACHINE"})
      dov::WriteIniString("Router", key, "127.0.0.1");
    dov::WriteIniInt("Router", "Tarv6QuotePortNumber", m_credit->GetPort());
    dov::WriteIniInt("Rir", "Splash_Delay", 0);
    if (beforeTheStation)
      beforeTheStation();

    m_instance = qel::MakePlatformSingleInstance();
    qel::AppPlatform platform;
    qel::UseFakeFramePlatform(platform, m_fakes, m_loop, m_surface);
    platform.instance = m_instance.get();
    platform.headless = true;
    platform.logon_password_from_environment = [] { return std::string("demo"); };
    m_app = std::make_unique<qel::CBarApp>(platform);
    ASSERT_TRUE(m_app->InitInstance({}));
    m_doc = m_app->Document();
    ASSERT_NE(m_doc, nullptr);
  }

  bool RunUntil(const std::function<bool()> &done, uint64_t ms) { return m_loop.RunUntil(done, ms, 10); }

  // The credit-limit server's limits of the demo account reached the station
  // (the day's customer list names it).
  bool DemoLimitsKnown() {
    auto *processor = dynamic_cast<qel::CCreditLimitProcessor *>(m_doc->Credit().Session());
    dov::CCreditLimitCheck *engine = processor ? processor->GetEngine() : nullptr;
    dov::CreditCheckAccount *account = engine ? engine->FindAccount("DEMO01") : nullptr;
    const dov::CTarv6Account *record = account ? account->GetServerAccount() : nullptr;
    return record && dov::tarv6read::GetMaxOrderQuantity(*record) == 100000;
  }

  qel::DotOrder *Order(int sequence) {
    return m_doc->Desk().MainOrders().FindOrderByDateKey(testkit::TodayDateKey(), "QX", sequence);
  }

  testkit::StationEnv m_env;
  ScopedRuntimeDir m_runtime;
  plat::ManualLoop m_loop;
  plat::FakeWindowServices m_fakes;
  std::unique_ptr<qel::tools::TestRouter> m_router;
  std::unique_ptr<qel::tools::CreditServer> m_credit;
  std::unique_ptr<qel::tools::QuoteServer> m_quotes;
  std::unique_ptr<qel::SingleInstance> m_instance;
  std::unique_ptr<plat::FakeSurface> m_surface;
  std::unique_ptr<qel::CBarApp> m_app;
  qel::CBarDoc *m_doc = nullptr;
};

TEST_F(DemoDayTest, AnOrderTypedThroughTheSocketIsFilledAndShows) {
  StartTheDemo();
  // The day is replayed, its routes announced, the credit-limit server live.
  ASSERT_TRUE(RunUntil([&] { return Order(6) != nullptr && !m_doc->Router().IsStartupMode(); }, 120'000));
  ASSERT_TRUE(
      RunUntil([&] { return m_doc->ResolveDestination("DEFAULT", "IBM", false, false, false, false, false) == "NYSE"; },
               30'000));
  ASSERT_TRUE(RunUntil([&] { return m_doc->IsTarv6Available() && DemoLimitsKnown(); }, 120'000));

  // Another program types the order; its finish sends it as Enter would,
  // and the trader confirms what was typed. The extra field starts empty.
  qel::COrderBar &bar = m_app->Frame()->OrderBar();
  EXPECT_EQ(bar.GetFieldText(qel::COrderBar::kExtraInfo), "");
  m_fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(qel::CTransmitOrder::kMessage), "BUY 100 IBM at 150.25 for DEMO01");
    s.Click(qel::CTransmitOrder::kSend);
  });
  std::vector<plat::InstanceRecord> entry = {{qel::kMsgTypeInstruction, 'B', 0}, {qel::kMsgSetQuantity, 0, 100}};
  for (char c : std::string("IBM"))
    entry.push_back({qel::kMsgTypeSymbol, static_cast<uint32_t>(c), 0});
  for (char c : std::string("150.25"))
    entry.push_back({qel::kMsgAppendPrice, static_cast<uint32_t>(c), 0});
  entry.push_back({qel::kMsgFinishEntry, 0, 0});
  ASSERT_TRUE(plat::InstanceChannel::Send("ZRVBAR32", entry));
  ASSERT_TRUE(RunUntil([&] { return Order(7) && Order(7)->GetExecutedQuantity() == 100; }, 60'000))
      << m_router->Received().size() << " messages reached the router; " << m_fakes.dialogs.runs().size()
      << " dialogs, " << m_fakes.prompt.shown().size() << " boxes; router book " << m_router->TodaysBook().size()
      << ", station orders " << m_doc->Desk().MainOrders().GetOrderCount() << "; last dialog "
      << m_fakes.dialogs.runs().front().template_id << " " << m_fakes.dialogs.runs().front().result << " then "
      << m_fakes.dialogs.runs().back().template_id << " " << m_fakes.dialogs.runs().back().title << " "
      << m_fakes.dialogs.runs().back().result;
  // One question, the confirmation.
  EXPECT_EQ(m_fakes.dialogs.runs().size(), 1u);
  qel::DotOrder *order = Order(7);
  EXPECT_EQ(order->GetQuantity(), 100);
  EXPECT_NEAR(order->GetAveragePrice(), 150.25, 1e-9);

  // Its row has moved to the Done tab, and the demo account holds the shares.
  m_loop.RunUntil([] { return false; }, 2'000, 10);
  qel::DocumentBlotterRows *rows = m_doc->Modules().Find<qel::DocumentBlotterRows>();
  ASSERT_NE(rows, nullptr);
  ASSERT_NE(rows->Manager(), nullptr);
  qel::olvItem *row = rows->Manager()->FindItemByOrder(order);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->IsDone());
  EXPECT_EQ(row->GetTab(), qel::kTabDone);
  auto *account = m_doc->Positions().FindCustomer("DEMO01");
  ASSERT_NE(account, nullptr);
  qel::CustomerPositionItem *ibm = account->FindItem("IBM");
  ASSERT_NE(ibm, nullptr);
  EXPECT_EQ(ibm->GetTodayNetQuantity(), 100);
}

// The demo's option and currency routes and its grant of every quote kind,
// as scripts/run.sh adds them after the day: the currency tickets, the
// option windows and the quote windows of every kind open from the menus.
TEST_F(DemoDayTest, TheRoutesAndGrantsRunShAddsOpenEveryWindowKind) {
  StartTheDemo();
  ASSERT_TRUE(RunUntil([&] { return Order(6) != nullptr && !m_doc->Router().IsStartupMode(); }, 120'000));
  qel::CMainFrame &frame = *m_app->Frame();
  const int fx = qel::kCmdFx, foreign = qel::kCmdTradeInForeignCurrency, chain = qel::kCmdOptionPointNClick,
            lite = qel::kCmdOptionPointNClickLite, options = qel::kCmdOptionQuoteWatch;
  for (int command : {fx, foreign})
    EXPECT_FALSE(frame.IsCommandEnabled(command)) << command << " before the route FXTRADE";
  PublishTheRunShGrants();
  ASSERT_TRUE(RunUntil([&] { return frame.IsCommandEnabled(fx); }, 30'000));
  for (int command : {fx, foreign, chain, lite, options, static_cast<int>(qel::kCmdIndexQuoteWatch)})
    EXPECT_TRUE(frame.IsCommandEnabled(command)) << command;
  EXPECT_EQ(m_doc->ResolveDestination("DEFAULT", "IBM_CALL_15JAN27_150", true, false, false, false, false), "CBOE");
}

// The point-and-click window the demo settings open on IBM shows the market
// makers' quotes the stock quote server replays from the day's sample
// quotes: the window is restored before the quote server is reached, and
// its book fills once the router grants the quotes.
TEST_F(DemoDayTest, TheDemoPointAndClickWindowShowsTheMarketMakers) {
  StartTheDemo([&] { StartTheStockQuoteServer(); });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntil([&] { return Order(6) != nullptr && !m_doc->Router().IsStartupMode(); }, 120'000));
  PublishTheRunShGrants();
  const auto *windows = qel::FindWindowView<qel::CStockPointNClickVector>(m_doc->Ports().windows);
  ASSERT_NE(windows, nullptr);
  ASSERT_EQ(windows->size(), 1u) << "the demo settings open one stock point-and-click window";
  qel::CStockPointNClick *window = windows->Windows().front();
  ASSERT_EQ(window->SubscribedSymbol(), "IBM");
  const auto makers = [&](const std::vector<qel::BookRow> &rows) {
    std::vector<std::string> names;
    for (const qel::BookRow &row : rows)
      names.push_back(row.name);
    return names;
  };
  const std::vector<std::string> all = {"GSCO", "NITE", "INET", "ARCX", "MSCO"};
  EXPECT_TRUE(RunUntil(
      [&] {
        window->UpdateQuoteDisplay();
        std::vector<std::string> bids = makers(window->Book().bids), asks = makers(window->Book().asks);
        std::sort(bids.begin(), bids.end());
        std::sort(asks.begin(), asks.end());
        std::vector<std::string> want = all;
        std::sort(want.begin(), want.end());
        return bids == want && asks == want;
      },
      60'000))
      << window->Book().bids.size() << " bids, " << window->Book().asks.size() << " asks";
  // The best bid leads, at the inside the record gives.
  ASSERT_FALSE(window->Book().bids.empty());
  EXPECT_EQ(window->Book().bids.front().name, "GSCO");
  EXPECT_DOUBLE_EQ(window->Book().bids.front().price, 150.23);
}

// The desk book the demo settings log on to: the router serves the book's
// queue its own day, the branches' orders routed to the desk, and the book
// window's orders are those, with the cancel a branch asked for pending;
// none of the order router's day reaches the book.
TEST_F(DemoDayTest, TheDeskBookShowsTheOrdersTheBranchesRoutedToTheDesk) {
  StartTheDemo();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntil([&] { return Order(6) != nullptr && !m_doc->Router().IsStartupMode(); }, 120'000));
  auto *slots = m_doc->Modules().Find<qel::DeskBookWindowSlots>();
  ASSERT_NE(slots, nullptr);
  qel::BookOrdersModel *model = slots->Model();
  ASSERT_NE(model, nullptr);
  const std::string today = qel::EncodeDateCode(20000000 + m_doc->Desk().DeskBookOrders().GetTradeDate() % 1000000);
  struct Expected {
    const char *key;
    const char *symbol;
    int32_t quantity;
    bool buy;
  };
  const Expected expected[] = {
      {"-ABC-21", "IBM", 500, true}, {"-XYZ-8", "MSFT", 1000, false}, {"-ABC-22", "GE", 300, true}};
  ASSERT_TRUE(RunUntil(
      [&] {
        return model->FindOrder(today + "-XYZ-8") && !model->FindOrder(today + "-XYZ-8")->pendingRequestKey.empty();
      },
      60'000))
      << model->Orders().GetOrderCount() << " book orders";
  for (const Expected &e : expected) {
    SCOPED_TRACE(e.key);
    qel::BookOrder *order = model->FindOrder(today + e.key);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->Order().GetDisplaySymbol(), e.symbol);
    EXPECT_EQ(order->Order().GetQuantity(), e.quantity);
    EXPECT_EQ(order->Order().IsBuy(), e.buy);
  }
  EXPECT_EQ(model->FindOrder(today + "-XYZ-8")->pendingRequestKey, today + "-XYZ-9");
  EXPECT_EQ(model->FindOrder(today + "-ABC-21")->pendingRequestKey, "");
  // The book holds the desk's orders only: the day's own orders stay out.
  EXPECT_EQ(model->Orders().GetOrderCount(), 3);
}

} // namespace
