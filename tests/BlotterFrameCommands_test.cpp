// The station as it runs, on the test surface and logged on to the test
// router with the credit server beside it: the blotter's selection commands
// reach the frame's blotter host and through it the document. Change Order
// Details runs its dialog and cancels the order first; Order Details and a
// double click open the order's windows; the Shift forms give one street
// fill ticket per order; a bust of a fill the router echoed goes back to the
// router; selecting an order-list row enables "Cancel Order List..."; the
// report window's filter follows the blotter's column filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The frame first: its tab names would be taken for the blotter rows' ones
// once those are declared.
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"

#include "app/blotter/document/BlotterCurrentGroups.h"
#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/windows/OrderDetailsDlg.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/blotter/windows/ReporterFrame.h"
#include "app/blotter/windows/ReporterListView.h"
#include "app/blotter/windows/ReporterStation.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentWindows.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/windows/ChangeDialogs.h"
#include "app/orders/windows/StreetFillDialogs.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CreditSessionModule.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/OrderList.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"
#include "tests/testkit/document/RouterDay.h"
#include "tools/peers/credit/CreditServer.h"
#include "tools/peers/router/TestRouter.h"

namespace blotter_frame_commands_test {

using namespace qel;

class FrameCommandsInstance : public SingleInstance {
public:
  bool ActivatePreviousInstance() override { return false; }
  bool Listen(Handler) override { return true; }
  void Close() override {}
};

class FrameCommandsSplash : public SplashHost {
public:
  bool Create(int, plat::Size &size) override {
    size = {10, 10};
    return true;
  }
  bool CanFade() const override { return true; }
  bool SetOpacity(int) override { return true; }
  void Destroy() override {}
};

class BlotterFrameCommands : public ::testing::Test {
protected:
  BlotterFrameCommands() { plat::SetLoop(&m_loop); }
  ~BlotterFrameCommands() override {
    if (m_app)
      m_app->ExitInstance();
    m_app.reset();
    if (m_credit)
      m_credit->Stop();
    m_credit.reset();
    m_router.reset();
    m_loop.RunPending();
    plat::SetLoop(nullptr);
  }

  // The program started over its own settings, logged on to the router,
  // with the trader's account, the routes the router announces and the
  // account's limits from the credit-limit server.
  void Start() {
    testkit::BeginRouterDay();
    qel::tools::TestRouterOptions options = testkit::EncipheredRouterOptions("TR1_BQZ");
    options.answer_branch = "BQZ";
    m_router = std::make_unique<qel::tools::TestRouter>(options);
    ASSERT_EQ(m_router->Start(0), 0);

    dov::WriteIniInt("Rir", "NewUserSettingsShown", 1);
    dov::WriteIniString("Rir", "Branch", "BQZ");
    dov::WriteIniString("Rir", "StationID", "ST1");
    dov::WriteIniString("Rir", "QueToView", "ORDERS");
    dov::WriteIniInt("Rir", "Splash_Delay", 0);
    dov::WriteIniString("Debug", "Trader", "TR1");
    dov::WriteIniString("Router", "RTR_MACHINE", "127.0.0.1");
    dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "127.0.0.1");
    dov::WriteIniInt("Router", "OrderRtrPortNumber", m_router->GetPort());
    dov::WriteIniString("Basket", "FilesDirectory", m_data.path());
    // No quote server here: the price filter would have no quote to check.
    dov::WriteIniInt("Input", "PriceFilterOn", 0);

    const std::string limits = m_data.File("credit.txt");
    std::ofstream(limits) << "account ACC1 integer 106 50000000\naccount ACC1 integer 108 50000000\n"
                             "account ACC1 integer 107 100000\nclock 1\n";
    m_credit = std::make_unique<qel::tools::CreditServer>(qel::tools::CreditServerOptions{});
    std::string error;
    ASSERT_TRUE(m_credit->LoadDataFile(limits, error)) << error;
    m_credit->AddUser("TR1_BQZ", "pw");
    ASSERT_EQ(m_credit->Start(0), 0);
    for (const char *key :
         {"PRIMARY_CREDITLIMIT_MACHINE", "BACKUP_CREDITLIMIT_MACHINE", "TERTIARY_CREDITLIMIT_MACHINE"})
      dov::WriteIniString("Router", key, "127.0.0.1");
    dov::WriteIniInt("Router", "Tarv6QuotePortNumber", m_credit->GetPort());

    UseFakeFramePlatform(m_platform, m_fakes, m_loop, m_surface);
    m_platform.splash = &m_splash;
    m_platform.instance = &m_instance;
    m_platform.logon_password_from_environment = [] { return std::string("pw"); };
    m_app = std::make_unique<CBarApp>(m_platform);
    ASSERT_TRUE(m_app->InitInstance({}));
    m_doc = m_app->Document();
    ASSERT_NE(m_doc, nullptr);

    for (const char *line : {"TC_LCL_MSG BQZ TR1 ACC1", "OUTQ_LCL_MSG BQZ DEFAULT INET S",
                             "OUTQ_LCL_MSG BQZ INET INET S", "OUTQ_LCL_MSG BQZ MAN MAN S"})
      m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'L', line));
    ASSERT_TRUE(RunUntil([&] {
      return m_doc->ResolveDestination("INET", "IBM", false, false, false, false, false) == "INET" &&
             m_doc->IsTarv6Available() && AccountLimitsKnown() && m_doc->Appliers().CustomerSet().count("ACC1") != 0 &&
             !m_doc->Router().IsStartupMode();
    })) << m_router->SessionCount()
        << " router sessions";
    m_date = testkit::TodayDateKey();
  }

  bool AccountLimitsKnown() {
    auto *processor = dynamic_cast<CCreditLimitProcessor *>(m_doc->Credit().Session());
    dov::CCreditLimitCheck *engine = processor ? processor->GetEngine() : nullptr;
    dov::CreditCheckAccount *account = engine ? engine->FindAccount("ACC1") : nullptr;
    const dov::CTarv6Account *record = account ? account->GetServerAccount() : nullptr;
    return record && dov::tarv6read::GetMaxOrderQuantity(*record) == 100000;
  }

  bool RunUntil(const std::function<bool()> &done, uint64_t ms = 30'000) { return m_loop.RunUntil(done, ms, 10); }

  olvItemManager *Rows() const {
    DocumentBlotterRows *rows = m_doc->Modules().Find<DocumentBlotterRows>();
    return rows ? rows->Manager() : nullptr;
  }
  COrderListView &Blotter() { return m_app->Frame()->Blotter(); }

  // An open order of ACC1 for 300 of the symbol at 20 on the route, shown
  // in the blotter's open tab.
  // parent: a parent order, worked through child orders.
  DotOrder *OpenOrder(int32_t sequence, const std::string &route = "INET", const std::string &symbol = "IBM",
                      const std::string &listId = "", bool parent = false) {
    DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("BQZ", sequence, m_date, "DAY", nullptr);
    order->SetSide("BUY");
    order->SetQuantity(300);
    order->SetSymbol(symbol.c_str());
    order->SetPriceText("20");
    order->SetRoute(route.c_str());
    order->SetAccount("ACC1");
    order->SetDeliverTo("DOV");
    order->SetCapacityLetter('A');
    order->GetOrderData()->itemS = "ST1";
    order->GetOrderData()->trader = "TR1";
    if (!listId.empty()) {
      order->SetListId(listId);
      ListBooks *lists = m_doc->Modules().Find<ListBooks>();
      OrderListCollection *groups = lists ? lists->OrderLists() : nullptr;
      EXPECT_NE(groups, nullptr);
      if (groups)
        EXPECT_NE(groups->FindOrCreateForOrder(*order), nullptr);
    }
    if (parent) {
      ParentOrderManagerSource *parents = m_doc->Modules().Find<ParentOrderManagerSource>();
      MasterSlaveManager *manager = parents ? parents->Manager() : nullptr;
      EXPECT_NE(manager, nullptr);
      if (MasterOrder *master = manager ? manager->GetMasterOrder(*order) : nullptr; master && !order->GetMasterOrder())
        order->SetMasterOrder(master);
    }
    if (!order->GetBlotterItem())
      m_doc->Modules().Find<DocumentBlotterRows>()->AddOrder(*order);
    Rows()->LayOutAll();
    return order;
  }
  static int LineOf(olvItem *row) { return row ? row->GetDisplayLine() : -1; }
  // Left presses and releases on the rows, as the list reports them; the
  // first alone, the others with Ctrl.
  void Select(const std::vector<olvItem *> &rows) {
    unsigned keys = 0;
    for (olvItem *row : rows) {
      const int line = LineOf(row);
      ASSERT_GE(line, 0);
      Blotter().OnRowPress(line, true, keys);
      Blotter().OnRowRelease(line, true, keys, false, 200, 5);
      keys = plat::kMkControl;
    }
  }
  void Command(int id) { m_app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(id, 0), 0); }
  size_t RunsOf(int templateId) const {
    size_t count = 0;
    for (const auto &run : m_fakes.dialogs.runs())
      count += run.template_id == templateId ? 1 : 0;
    return count;
  }
  std::vector<qel::tools::StationMessage> SentTo(const std::string &destination, size_t from) const {
    std::vector<qel::tools::StationMessage> out;
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      if (received[i].destination == destination)
        out.push_back(received[i]);
    return out;
  }
  static bool CancelsOf(const qel::tools::StationMessage &message, int sequence) {
    return message.type == 'O' && message.body.find("\nCXL BUY\n") != std::string::npos &&
           message.body.find("RE BQZ " + std::to_string(sequence) + "/") != std::string::npos;
  }

  testkit::StationEnv m_env;
  plat::ManualLoop m_loop{m_env.clock};
  testkit::TempDir m_data;
  plat::FakeWindowServices m_fakes;
  FrameCommandsInstance m_instance;
  FrameCommandsSplash m_splash;
  AppPlatform m_platform;
  std::unique_ptr<plat::FakeSurface> m_surface;
  std::unique_ptr<qel::tools::TestRouter> m_router;
  std::unique_ptr<qel::tools::CreditServer> m_credit;
  std::unique_ptr<CBarApp> m_app;
  CBarDoc *m_doc = nullptr;
  int m_date = 0;
};

// "Change Order Details..." runs the details dialog over the selected order
// and, once OK, cancels the order at its route (the replacement follows the
// router's "UR OUT"); "Order Details..." opens the details window.
TEST_F(BlotterFrameCommands, ChangeDetailsAndOrderDetailsReachTheSelectedOrder) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  DotOrder *order = OpenOrder(1);
  olvItem *row = order->GetBlotterItem();
  ASSERT_NE(row, nullptr);
  Select({row});

  bool ran = false;
  m_fakes.dialogs.QueueScript([&ran](plat::FakeSurface &s, plat::CDialogModel &) {
    ran = true;
    s.Type(CChangeOrderDetails::kQuantity, "200");
    s.Click(plat::kIdOk);
  });
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  const size_t before = m_router->Received().size();
  Command(20331);
  EXPECT_TRUE(ran) << "no Change Order Details dialog";
  ASSERT_TRUE(RunUntil([&] { return !SentTo("INET", before).empty(); }))
      << m_router->Received().size() << " messages reached the router";
  EXPECT_TRUE(CancelsOf(SentTo("INET", before).front(), 1)) << SentTo("INET", before).front().body;

  EXPECT_EQ(m_fakes.dialogs.OpenSurface(COrderDetailsDlg::kIdd), nullptr);
  Select({row});
  Command(20359);
  EXPECT_NE(m_fakes.dialogs.OpenSurface(COrderDetailsDlg::kIdd), nullptr) << "no order details window";
}

// A double click on an order's row opens the stock point-and-click window
// on its symbol, and with Shift held the order's details; one on a parent
// order's symbol opens the point-and-click window for the parent.
TEST_F(BlotterFrameCommands, DoubleClicksOpenThePointAndClickWindowOrTheDetails) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  const auto *stockWindows = FindWindowView<CStockPointNClickVector>(m_doc->Ports().windows);
  ASSERT_NE(stockWindows, nullptr);
  olvItem *row = OpenOrder(2)->GetBlotterItem();
  ASSERT_NE(row, nullptr);
  const size_t shown = stockWindows->size();
  Blotter().OnRowDoubleClick(LineOf(row), olvColumn::kOrderName, false);
  EXPECT_EQ(stockWindows->size(), shown + 1) << "no point-and-click window";

  EXPECT_EQ(m_fakes.dialogs.OpenSurface(COrderDetailsDlg::kIdd), nullptr);
  m_fakes.keyboard.shift = true;
  Blotter().OnRowDoubleClick(LineOf(row), olvColumn::kOrderName, false);
  m_fakes.keyboard.shift = false;
  EXPECT_NE(m_fakes.dialogs.OpenSurface(COrderDetailsDlg::kIdd), nullptr) << "no order details window";
  EXPECT_EQ(stockWindows->size(), shown + 1);

  DotOrder *parent = OpenOrder(3, "MASTER", "MSFT", "", true);
  olvItem *parentRow = parent->GetBlotterItem();
  ASSERT_NE(parentRow, nullptr);
  ASSERT_EQ(parentRow->GetKind(), kOlvMasterOrder);
  Blotter().OnRowDoubleClick(LineOf(parentRow), olvColumn::kSymbol, false);
  EXPECT_EQ(stockWindows->size(), shown + 2) << "no point-and-click window for the parent";
}

// With Shift held, "Fill Order on the Street..." shows one ticket per
// selected order; without it one ticket for them all. The fill the router
// echoes back shows in the report window as the blotter's filter allows,
// and is then busted through "Bust Order on the Street...".
TEST_F(BlotterFrameCommands, StreetFillTicketsFollowShiftAndTheEchoedFillIsFilteredAndBusted) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  std::vector<olvItem *> rows;
  for (int32_t sequence : {11, 12, 13})
    rows.push_back(OpenOrder(sequence, "MAN")->GetBlotterItem());
  Select(rows);

  m_fakes.keyboard.shift = true;
  Command(20084);
  m_fakes.keyboard.shift = false;
  EXPECT_EQ(RunsOf(CFillOrderOnTheStreet::kIdd), 3u);

  std::string branchSeq;
  m_fakes.dialogs.QueueScript([&branchSeq](plat::FakeSurface &s, plat::CDialogModel &) {
    branchSeq = s.GetText(CFillOrderOnTheStreet::kBranchSeq);
  });
  Select(rows);
  Command(20084);
  EXPECT_EQ(RunsOf(CFillOrderOnTheStreet::kIdd), 4u);
  EXPECT_EQ(branchSeq, "<MULTIPLE>");

  // One order filled on the street: the ticket's report goes to the router,
  // which books it and echoes it to the station.
  DotOrder *order = rows[0]->GetOrder();
  m_fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(CFillOrderOnTheStreet::kQuantity, "100");
    s.Type(CFillOrderOnTheStreet::kPrice, "20");
    s.Type(CFillOrderOnTheStreet::kContra, "GSCO");
    s.Click(CFillOrderOnTheStreet::kSend);
  });
  size_t before = m_router->Received().size();
  Select({rows[0]});
  Command(20084);
  // The report, then the commission's customer-change record.
  ASSERT_TRUE(RunUntil([&] { return SentTo("AWY", before).size() >= 2; }));
  const std::string fill = SentTo("AWY", before).front().body;
  m_router->Publish(m_router->MakeMessage("ORDERS", "MAN", 'R', fill));
  ASSERT_TRUE(RunUntil([&] { return order->GetExecutedQuantity() == 100; })) << fill;

  // The report window shows the fill while the blotter shows its order: a
  // column filter that hides the order hides the report, and clearing it
  // brings the report back.
  ASSERT_NE(m_app->Reporter(), nullptr);
  ASSERT_NE(m_app->Reporter()->Window(), nullptr);
  const CReporterListView &reports = m_app->Reporter()->Window()->List();
  ASSERT_TRUE(RunUntil([&] { return reports.ShownTickets().size() == 1; }));
  Blotter().OnHeaderFilterChange(olvColumn::kSymbol, "MSFT");
  m_loop.RunPending();
  EXPECT_TRUE(reports.ShownTickets().empty());
  Blotter().OnHeaderFilterChange(olvColumn::kSymbol, "");
  m_loop.RunPending();
  EXPECT_EQ(reports.ShownTickets().size(), 1u);

  m_fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(CBustOrderOnTheStreet::kQuantity, "100");
    s.Type(CBustOrderOnTheStreet::kPrice, "20");
    s.Click(plat::kIdOk);
  });
  before = m_router->Received().size();
  Blotter().MarkSelectionStale();
  Select({rows[0]});
  Command(20083);
  EXPECT_EQ(RunsOf(CBustOrderOnTheStreet::kIdd), 1u);
  ASSERT_TRUE(RunUntil([&] { return !SentTo("AWY", before).empty(); }));
  const qel::tools::StationMessage bust = SentTo("AWY", before).front();
  EXPECT_EQ(bust.type, 'L');
  dov::ZovevAdmin admin;
  ASSERT_EQ(dov::ParseZovevAdmin(bust.body, admin), 0) << bust.body;
  EXPECT_EQ(admin.sequence, 11);
  EXPECT_EQ(std::abs(admin.quantity), 100);
  EXPECT_EQ(admin.leaves, 300);
}

// Selecting an order-list row makes its group the document's current order
// list: "Cancel Order List..." is enabled, and after the question cancels
// the group's open orders at their route. Selecting a plain order clears it.
TEST_F(BlotterFrameCommands, CancelOrderListFollowsTheSelectedListRow) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  DotOrder *first = OpenOrder(21, "INET", "IBM", "ZQ7");
  DotOrder *second = OpenOrder(22, "INET", "MSFT", "ZQ7");
  DotOrder *plain = OpenOrder(23);
  olvItem *listRow = first->GetBlotterItem() ? first->GetBlotterItem()->GetParent() : nullptr;
  ASSERT_NE(listRow, nullptr);
  ASSERT_EQ(listRow->GetKind(), kOlvOrderList);
  EXPECT_FALSE(m_app->Frame()->IsCommandEnabled(21225));

  Select({listRow});
  EXPECT_TRUE(m_app->Frame()->IsCommandEnabled(21225));
  Select({plain->GetBlotterItem()});
  EXPECT_FALSE(m_app->Frame()->IsCommandEnabled(21225));

  Select({listRow});
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  const size_t boxes = m_fakes.prompt.shown().size();
  const size_t before = m_router->Received().size();
  Command(21225);
  ASSERT_GT(m_fakes.prompt.shown().size(), boxes);
  EXPECT_NE(m_fakes.prompt.last().text.find("Order List ID"), std::string::npos) << m_fakes.prompt.last().text;
  ASSERT_TRUE(RunUntil([&] {
    const auto sent = SentTo("INET", before);
    return std::any_of(sent.begin(), sent.end(), [](const auto &m) { return CancelsOf(m, 21); }) &&
           std::any_of(sent.begin(), sent.end(), [](const auto &m) { return CancelsOf(m, 22); });
  })) << m_router->Received().size()
      << " messages reached the router";
  for (const auto &message : SentTo("INET", before))
    EXPECT_FALSE(CancelsOf(message, 23)) << message.body;
  (void)second;
}

} // namespace blotter_frame_commands_test
