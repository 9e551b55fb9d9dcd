// The station as it runs, on the test surface and logged on to the test
// router, which books what it sends: a list goes out from the List Analysis
// window as parent orders to "MASTER"; once the router's acknowledgements
// have filed them under the list's items, the window's Send opens the child
// ticket through the blotter, and the child the trader types there reaches
// the router and counts against its parent.
#include "tests/testkit/program/ProgramOnRouterDay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/windows/SlaveSendMultiOrder.h"
#include "app/orders/windows/SlaveSendSingleOrder.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CreditSessionModule.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/windows/LiztAnalysis.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/TreeControl.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"
#include "tests/testkit/document/RouterDay.h"
#include "tools/peers/credit/CreditServer.h"
#include "tools/peers/router/TestRouter.h"

namespace list_analysis_child_orders_test {

using namespace qel;

// Run with the router's copy of a booked order on the station's queue
// (false) and on its destination's (true, as "MASTER" for the parents): the
// parents are filed and the children counted either way.
class ListAnalysisChildOrders : public ProgramOnRouterDayTest, public ::testing::WithParamInterface<bool> {
protected:
  ~ListAnalysisChildOrders() override {
    ExitProgram();
    app.reset();
    if (m_credit)
      m_credit->Stop();
    m_credit.reset();
  }

  // List NB of branch BQZ, station ST1, for ACC1: IBM bought 1000 at 20 and
  // MSFT sold 400 at 30.
  void WriteList() {
    const std::string path = m_data.File("BQZ_ST1_NB.LST");
    {
      std::ofstream out(path, std::ios::binary);
      out << "ListName=BQZ_ST1_NB.LST\r\nDescription=Tech\r\nCustomer=ACC1\r\nBranch=BQZ\r\nStationID=ST1\r\n"
             "ListID=NB\r\nListDate=0\r\nIndexArb=0\r\nIOriginatedThisList=1\r\n\r\nCopyright=x\r\nSaved=x\r\n\r\n\r\n"
             "Symbol; side; targetQuantity\r\nIBM; B;1000;20;0;0;0;0;0;;;0;0;;0\r\n"
             "MSFT; S;400;30;0;0;0;0;0;;;0;0;;0\r\n";
    }
    // Written today, so that the day's scan reads it.
    const int64_t now = plat::UnixSecondsFromFileTime(env.clock.UtcNow());
    const struct timespec times[2] = {{now, 0}, {now, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  // The program started over its own settings, logged on to the router,
  // with the trader's account and the routes the router announces.
  void Start() {
    WriteList();
    dov::WriteIniString("Basket", "FilesDirectory", m_data.path());
    // No quote server here: the price filter would have no quote to check.
    dov::WriteIniInt("Input", "PriceFilterOn", 0);

    // The account's limits come from the credit-limit server, whose clock
    // tells the station it is alive.
    ASSERT_TRUE(testkit::StartProgramCreditServer(m_credit, "account ACC1 integer 106 50000000\n"
                                                            "account ACC1 integer 108 50000000\n"
                                                            "account ACC1 integer 107 100000\nclock 1\n"));

    RouterDayDesk desk = PeersRouterDayDesk();
    desk.router.copy_under_destination = GetParam();
    ASSERT_TRUE(StartOnRouterDay("", desk));
    m_doc = app->Document();
    ASSERT_NE(m_doc, nullptr);

    for (const char *line : {"TC_LCL_MSG BQZ TR1 ACC1", "OUTQ_LCL_MSG BQZ DEFAULT INET S",
                             "OUTQ_LCL_MSG BQZ INET INET S", "OUTQ_LCL_MSG BQZ ARCA ARCA S"})
      router->Publish(router->MakeMessage("ORDERS", "RTR", 'L', line));
    ASSERT_TRUE(RunUntil([&] {
      return m_doc->ResolveDestination("INET", "IBM", false, false, false, false, false) == "INET" &&
             m_doc->IsTarv6Available() && AccountLimitsKnown() && m_doc->Appliers().CustomerSet().count("ACC1") != 0;
    })) << router->SessionCount()
        << " router sessions";
  }

  bool AccountLimitsKnown() {
    auto *processor = dynamic_cast<CCreditLimitProcessor *>(m_doc->Credit().Session());
    dov::CCreditLimitCheck *engine = processor ? processor->GetEngine() : nullptr;
    dov::CreditCheckAccount *account = engine ? engine->FindAccount("ACC1") : nullptr;
    const dov::CTarv6Account *record = account ? account->GetServerAccount() : nullptr;
    return record && dov::tarv6read::GetMaxOrderQuantity(*record) == 100000;
  }

  // The List Analysis window on the list, its items sent to "MASTER" and
  // each filed with its booked parent order.
  CLiztAnalysis *SendTheListToMaster() {
    DocumentWindows *windows = m_doc->Ports().windows;
    if (!windows)
      return nullptr;
    const auto shown = windows->Open(kLiztAnalysisKind, {.listKey = "BQZ_ST1_NB", .sendAll = true});
    EXPECT_TRUE(shown.opened);
    EXPECT_EQ(shown.code, 1);
    const auto *slot = FindWindowView<LiztAnalysisSlot>(windows);
    CLiztAnalysis *window = slot ? slot->window : nullptr;
    if (!window || !window->CurrentList())
      return nullptr;
    const bool filed = RunUntil([&] {
      for (const char *symbol : {"IBM", "MSFT"}) {
        LiztItem *item = window->CurrentList()->FindItem(symbol);
        if (!item || item->m_orders.empty() || !item->m_orders.front()->GetMasterOrder())
          return false;
      }
      return true;
    });
    EXPECT_TRUE(filed) << router->Received().size() << " messages reached the router";
    // The window's next tick shows them.
    loop.AdvanceMs(CLiztAnalysis::kTimerPeriodMs);
    return filed ? window : nullptr;
  }

  // The child orders the router received: to a route, not to "MASTER".
  std::vector<qel::tools::StationMessage> Children() const {
    std::vector<qel::tools::StationMessage> out;
    for (const auto &m : router->Received())
      if (m.destination != "NOTICE" && m.destination.find("MASTER") == std::string::npos &&
          m.body.find("35=") != std::string::npos)
        out.push_back(m);
    return out;
  }

  static std::string Tag(dov::CZovevFIX &order, int32_t tag) {
    const char *text = order.GetFieldText(tag);
    return text ? text : "";
  }

  testkit::TempDir m_data;
  std::unique_ptr<qel::tools::CreditServer> m_credit;
  CBarDoc *m_doc = nullptr;
};

TEST_P(ListAnalysisChildOrders, SendOnOneItemOpensItsChildTicketAndTheChildReachesTheRouter) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  CLiztAnalysis *window = SendTheListToMaster();
  ASSERT_NE(window, nullptr);
  plat::FakeSurface *analysis = fakes.dialogs.OpenSurface(CLiztAnalysis::kIdd);
  ASSERT_NE(analysis, nullptr);
  EXPECT_TRUE(analysis->IsEnabled(CLiztAnalysis::kSend)) << "every item has its parent order";
  MasterOrder *parent = window->CurrentList()->FindItem("IBM")->m_orders.front()->GetMasterOrder();

  window->Tree().Tree().SelectCaret(window->RowOf("IBM"));
  analysis->Click(CLiztAnalysis::kSend);
  plat::FakeSurface *ticket = fakes.dialogs.OpenSurface(CSlaveSendSingleOrder::kIdd);
  ASSERT_NE(ticket, nullptr) << "the blotter opened no child ticket";
  EXPECT_EQ(ticket->GetTitle(), parent->GetName() + " - Child Order");
  ticket->Choose(CSlaveSendSingleOrder::kRoute, ticket->SelectString(CSlaveSendSingleOrder::kRoute, "INET"));
  ticket->Type(CSlaveSendSingleOrder::kQuantity, "300");
  ticket->Type(CSlaveSendSingleOrder::kPrice, "19.95");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  ticket->Click(CSlaveSendSingleOrder::kSend);
  ASSERT_FALSE(fakes.prompt.shown().empty());
  EXPECT_EQ(fakes.prompt.last().text, "BUY 300 IBM @ 19.95\n\nContinue?");

  ASSERT_TRUE(RunUntil([&] { return !Children().empty(); }))
      << router->Received().size() << " messages reached the router";
  const std::vector<qel::tools::StationMessage> children = Children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0].destination, "INET");
  dov::CZovevFIX sent(dov::CZovevFIX::kOrder);
  ASSERT_GT(sent.Parse(children[0].body, false), 0) << children[0].body;
  EXPECT_EQ(Tag(sent, dov::tag::kSymbol), "IBM");
  EXPECT_EQ(Tag(sent, dov::tag::kSide), "1");
  EXPECT_EQ(Tag(sent, dov::tag::kOrderQty), "300");
  EXPECT_EQ(Tag(sent, dov::tag::kOnBehalfOfCompID), "ACC1");
  ASSERT_EQ(parent->GetSlaves().size(), 1u);
  const SlaveOrder &child = *parent->GetSlaves().front();
  const std::string extra = " " + Tag(sent, dov::tag::kCustomerExtra) + " ";
  EXPECT_NE(extra.find(" Y-" + child.GetName() + " "), std::string::npos) << extra;

  // Booked by the router, the child counts against its parent.
  ASSERT_TRUE(RunUntil([&] { return child.GetOrder() != nullptr; }));
  EXPECT_EQ(parent->GetAvailableQuantity(), 700);
}

// Send on both items runs the multi child ticket, modally, over their two
// parents: half of each at its parent's limit reaches the router.
TEST_P(ListAnalysisChildOrders, SendOnBothItemsRunsTheMultiTicketOverTheirParents) {
  using M = CSlaveSendMultiOrder;
  Start();
  ASSERT_FALSE(HasFatalFailure());
  CLiztAnalysis *window = SendTheListToMaster();
  ASSERT_NE(window, nullptr);
  plat::FakeSurface *analysis = fakes.dialogs.OpenSurface(CLiztAnalysis::kIdd);
  ASSERT_NE(analysis, nullptr);

  for (const char *symbol : {"IBM", "MSFT"})
    window->Tree().SelectItem(window->RowOf(symbol), plat::kTvisSelected, plat::kTvisSelected);
  bool ran = false;
  fakes.dialogs.QueueScript([&ran](plat::FakeSurface &s, plat::CDialogModel &) {
    ran = true;
    s.Type(M::kPercent, "50");
    s.Click(M::kLot100);
    s.Click(M::kLimit);
    s.Choose(M::kRoute, s.SelectString(M::kRoute, "INET"));
    s.Click(M::kSend);
  });
  fakes.prompt.QueueAnswer(plat::kIdYes);
  analysis->Click(CLiztAnalysis::kSend);
  ASSERT_TRUE(ran) << "the blotter ran no multi child ticket";

  ASSERT_TRUE(RunUntil([&] { return Children().size() >= 2; }))
      << router->Received().size() << " messages reached the router";
  const std::vector<qel::tools::StationMessage> children = Children();
  ASSERT_EQ(children.size(), 2u);
  struct Expected {
    const char *symbol, *side, *quantity, *price;
  } const kExpected[] = {{"IBM", "1", "500", "20"}, {"MSFT", "2", "200", "30"}};
  for (const Expected &want : kExpected) {
    SCOPED_TRACE(want.symbol);
    const auto child = std::find_if(children.begin(), children.end(), [&](const qel::tools::StationMessage &m) {
      dov::CZovevFIX order(dov::CZovevFIX::kOrder);
      return order.Parse(m.body, false) > 0 && Tag(order, dov::tag::kSymbol) == want.symbol;
    });
    ASSERT_NE(child, children.end());
    EXPECT_EQ(child->destination, "INET");
    dov::CZovevFIX sent(dov::CZovevFIX::kOrder);
    ASSERT_GT(sent.Parse(child->body, false), 0) << child->body;
    EXPECT_EQ(Tag(sent, dov::tag::kSide), want.side);
    EXPECT_EQ(Tag(sent, dov::tag::kOrderQty), want.quantity);
    EXPECT_EQ(Tag(sent, dov::tag::kPrice).rfind(want.price, 0), 0u) << Tag(sent, dov::tag::kPrice);
    MasterOrder *parent = window->CurrentList()->FindItem(want.symbol)->m_orders.front()->GetMasterOrder();
    ASSERT_EQ(parent->GetSlaves().size(), 1u);
    const std::string extra = " " + Tag(sent, dov::tag::kCustomerExtra) + " ";
    EXPECT_NE(extra.find(" Y-" + parent->GetSlaves().front()->GetName() + " "), std::string::npos) << extra;
  }
}

INSTANTIATE_TEST_SUITE_P(CopyQueues, ListAnalysisChildOrders, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? "CopyUnderTheDestination" : "CopyUnderTheStation";
                         });

} // namespace list_analysis_child_orders_test
