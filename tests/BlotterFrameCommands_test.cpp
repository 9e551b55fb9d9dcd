// The station as it runs, on the test surface and logged on to the test
// router with the credit server beside it: the blotter's selection commands
// reach the frame's blotter host and through it the document. Change Order
// Details runs its dialog and cancels the order first; Order Details and a
// double click open the order's windows; the Shift forms give one street
// fill ticket per order; a bust of a fill the router echoed goes back to the
// router; selecting an order-list row enables "Cancel Order List..."; the
// report window's filter follows the blotter's column filter.
#include "tests/testkit/program/ProgramOnRouterDay.h"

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

class BlotterFrameCommands : public ProgramOnRouterDayTest {
protected:
  ~BlotterFrameCommands() override {
    ExitProgram();
    app.reset();
    if (m_credit)
      m_credit->Stop();
    m_credit.reset();
  }

  // The program started over its own settings, logged on to the router,
  // with the trader's account, the routes the router announces and the
  // account's limits from the credit-limit server.
  void Start() {
    dov::WriteIniString("Basket", "FilesDirectory", m_data.path());
    // No quote server here: the price filter would have no quote to check.
    dov::WriteIniInt("Input", "PriceFilterOn", 0);

    ASSERT_TRUE(testkit::StartProgramCreditServer(m_credit, "account ACC1 integer 106 50000000\n"
                                                            "account ACC1 integer 108 50000000\n"
                                                            "account ACC1 integer 107 100000\nclock 1\n"));

    ASSERT_TRUE(StartOnRouterDay("", PeersRouterDayDesk()));
    m_doc = app->Document();
    ASSERT_NE(m_doc, nullptr);

    for (const char *line : {"TC_LCL_MSG BQZ TR1 ACC1", "OUTQ_LCL_MSG BQZ DEFAULT INET S",
                             "OUTQ_LCL_MSG BQZ INET INET S", "OUTQ_LCL_MSG BQZ MAN MAN S"})
      router->Publish(router->MakeMessage("ORDERS", "RTR", 'L', line));
    ASSERT_TRUE(RunUntil([&] {
      return m_doc->ResolveDestination("INET", "IBM", false, false, false, false, false) == "INET" &&
             m_doc->IsTarv6Available() && AccountLimitsKnown() && m_doc->Appliers().CustomerSet().count("ACC1") != 0 &&
             !m_doc->Router().IsStartupMode();
    })) << router->SessionCount()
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

  olvItemManager *Rows() const {
    DocumentBlotterRows *rows = m_doc->Modules().Find<DocumentBlotterRows>();
    return rows ? rows->Manager() : nullptr;
  }
  COrderListView &Blotter() { return app->Frame()->Blotter(); }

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
  void Command(int id) { app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(id, 0), 0); }
  size_t RunsOf(int templateId) const {
    size_t count = 0;
    for (const auto &run : fakes.dialogs.runs())
      count += run.template_id == templateId ? 1 : 0;
    return count;
  }
  std::vector<qel::tools::StationMessage> SentTo(const std::string &destination, size_t from) const {
    std::vector<qel::tools::StationMessage> out;
    const auto &received = router->Received();
    for (size_t i = from; i < received.size(); ++i)
      if (received[i].destination == destination)
        out.push_back(received[i]);
    return out;
  }
  static bool CancelsOf(const qel::tools::StationMessage &message, int sequence) {
    return message.type == 'O' && message.body.find("\nCXL BUY\n") != std::string::npos &&
           message.body.find("RE BQZ " + std::to_string(sequence) + "/") != std::string::npos;
  }

  testkit::TempDir m_data;
  std::unique_ptr<qel::tools::CreditServer> m_credit;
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
  fakes.dialogs.QueueScript([&ran](plat::FakeSurface &s, plat::CDialogModel &) {
    ran = true;
    s.Type(CChangeOrderDetails::kQuantity, "200");
    s.Click(plat::kIdOk);
  });
  fakes.prompt.QueueAnswer(plat::kIdYes);
  const size_t before = router->Received().size();
  Command(20331);
  EXPECT_TRUE(ran) << "no Change Order Details dialog";
  ASSERT_TRUE(RunUntil([&] { return !SentTo("INET", before).empty(); }))
      << router->Received().size() << " messages reached the router";
  EXPECT_TRUE(CancelsOf(SentTo("INET", before).front(), 1)) << SentTo("INET", before).front().body;

  EXPECT_EQ(fakes.dialogs.OpenSurface(COrderDetailsDlg::kIdd), nullptr);
  Select({row});
  Command(20359);
  EXPECT_NE(fakes.dialogs.OpenSurface(COrderDetailsDlg::kIdd), nullptr) << "no order details window";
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

  EXPECT_EQ(fakes.dialogs.OpenSurface(COrderDetailsDlg::kIdd), nullptr);
  fakes.keyboard.shift = true;
  Blotter().OnRowDoubleClick(LineOf(row), olvColumn::kOrderName, false);
  fakes.keyboard.shift = false;
  EXPECT_NE(fakes.dialogs.OpenSurface(COrderDetailsDlg::kIdd), nullptr) << "no order details window";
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

  fakes.keyboard.shift = true;
  Command(20084);
  fakes.keyboard.shift = false;
  EXPECT_EQ(RunsOf(CFillOrderOnTheStreet::kIdd), 3u);

  std::string branchSeq;
  fakes.dialogs.QueueScript([&branchSeq](plat::FakeSurface &s, plat::CDialogModel &) {
    branchSeq = s.GetText(CFillOrderOnTheStreet::kBranchSeq);
  });
  Select(rows);
  Command(20084);
  EXPECT_EQ(RunsOf(CFillOrderOnTheStreet::kIdd), 4u);
  EXPECT_EQ(branchSeq, "<MULTIPLE>");

  // One order filled on the street: the ticket's report goes to the router,
  // which books it and echoes it to the station.
  DotOrder *order = rows[0]->GetOrder();
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(CFillOrderOnTheStreet::kQuantity, "100");
    s.Type(CFillOrderOnTheStreet::kPrice, "20");
    s.Type(CFillOrderOnTheStreet::kContra, "GSCO");
    s.Click(CFillOrderOnTheStreet::kSend);
  });
  size_t before = router->Received().size();
  Select({rows[0]});
  Command(20084);
  // The report, then the commission's customer-change record.
  ASSERT_TRUE(RunUntil([&] { return SentTo("AWY", before).size() >= 2; }));
  const std::string fill = SentTo("AWY", before).front().body;
  router->Publish(router->MakeMessage("ORDERS", "MAN", 'R', fill));
  ASSERT_TRUE(RunUntil([&] { return order->GetExecutedQuantity() == 100; })) << fill;

  // The report window shows the fill while the blotter shows its order: a
  // column filter that hides the order hides the report, and clearing it
  // brings the report back.
  ASSERT_NE(app->Reporter(), nullptr);
  ASSERT_NE(app->Reporter()->Window(), nullptr);
  const CReporterListView &reports = app->Reporter()->Window()->List();
  ASSERT_TRUE(RunUntil([&] { return reports.ShownTickets().size() == 1; }));
  Blotter().OnHeaderFilterChange(olvColumn::kSymbol, "MSFT");
  loop.RunPending();
  EXPECT_TRUE(reports.ShownTickets().empty());
  Blotter().OnHeaderFilterChange(olvColumn::kSymbol, "");
  loop.RunPending();
  EXPECT_EQ(reports.ShownTickets().size(), 1u);

  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(CBustOrderOnTheStreet::kQuantity, "100");
    s.Type(CBustOrderOnTheStreet::kPrice, "20");
    s.Click(plat::kIdOk);
  });
  before = router->Received().size();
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
  EXPECT_FALSE(app->Frame()->IsCommandEnabled(21225));

  Select({listRow});
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(21225));
  Select({plain->GetBlotterItem()});
  EXPECT_FALSE(app->Frame()->IsCommandEnabled(21225));

  Select({listRow});
  fakes.prompt.QueueAnswer(plat::kIdYes);
  const size_t boxes = fakes.prompt.shown().size();
  const size_t before = router->Received().size();
  Command(21225);
  ASSERT_GT(fakes.prompt.shown().size(), boxes);
  EXPECT_NE(fakes.prompt.last().text.find("Order List ID"), std::string::npos) << fakes.prompt.last().text;
  ASSERT_TRUE(RunUntil([&] {
    const auto sent = SentTo("INET", before);
    return std::any_of(sent.begin(), sent.end(), [](const auto &m) { return CancelsOf(m, 21); }) &&
           std::any_of(sent.begin(), sent.end(), [](const auto &m) { return CancelsOf(m, 22); });
  })) << router->Received().size()
      << " messages reached the router";
  for (const auto &message : SentTo("INET", before))
    EXPECT_FALSE(CancelsOf(message, 23)) << message.body;
  (void)second;
}

} // namespace blotter_frame_commands_test
