// Order lists and order-list groups in a headless document logged on to the
// test router on loopback, with the platform clock. The router replays the
// day from a day file; lists are read from and written to ".LST" files of a
// test data folder; what the station sends is recorded by the router and
// checked against the layouts of the list requests.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/lists/ListsModule.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

// A document of branch AB, station ST1, on the test router; the router's
// day file is written by the test before the logon.
class ListsDay : public testkit::RouterDayTest {
protected:
  // The prompts and the lists' folder outlive the document and what it left
  // on the loop.
  ~ListsDay() override {
    m_doc.reset();
    m_router.reset();
    m_loop.RunPending();
  }
  void SetUp() override {
    RouterDayTest::SetUp();
    dov::WriteIniString("Basket", "FilesDirectory", m_data.path());
  }

  // A new order of branch AB as the router copies it back from its queue.
  std::string OrderMessage(const char *queue, int sequence, const std::string &side, const std::string &symbol,
                           int quantity, const std::string &fields) {
    const std::string id = m_letters + "-AB-" + std::to_string(sequence);
    return m_router->MakeMessage(queue, "RTR", 'X',
                                 "<DOVFIX 35=\"D\" 54=\"" + side + "\" 55=\"" + symbol +
                                     "\" 40=\"2\" 59=\"0\" 115=\"ACC1\" 116=\"TR1\" 60=\"" + std::to_string(m_date) +
                                     "-10:00:00\" 11=\"" + id + "\" 38=\"" + std::to_string(quantity) +
                                     "\" 44=\"20\" " + fields + "/>");
  }

  bool Start() {
    qel::tools::TestRouterOptions options = testkit::EncipheredRouterOptions();
    options.record_file = m_env.File("recorded.txt");
    m_router = std::make_unique<qel::tools::TestRouter>(options);
    if (m_router->Start(0) != 0)
      return false;
    return true;
  }
  // The day file, the logon and the lists' start-up steps.
  bool LogOn(const std::vector<std::string> &day) {
    const std::string path = m_env.File("day.txt");
    {
      std::ofstream out(path);
      out << "# the day so far\n";
      // The router numbers the day's messages 1, 2, 3 ...: the header's third
      // word.
      int number = 0;
      for (std::string message : day) {
        const size_t first = message.find(' ');
        const size_t second = message.find(' ', first + 1);
        const size_t third = message.find(' ', second + 1);
        message.replace(second + 1, third - second - 1, std::to_string(++number));
        out << qel::tools::EscapeDayLine(message) << "\n";
      }
    }
    if (m_router->LoadDayFile(path) != static_cast<int>(day.size()))
      return false;
    m_doc = std::make_unique<qel::CBarDoc>();
    m_doc->Modules().RunStep(qel::StartupStep::kMasterSlaveManager);
    m_doc->Modules().RunStep(qel::FilesStep::kLizts, m_data.path());
    m_doc->Modules().RunStep(qel::StartupStep::kOrderLists);
    m_lists = m_doc->Modules().Find<qel::ListsModule>();
    LogOnToRouter("ST1");
    return m_lists != nullptr;
  }

  qel::DotOrder *Find(int sequence) {
    return m_doc->Desk().MainOrders().FindOrderByDateKey(m_date % 1000000, "AB", sequence);
  }
  void SetWrittenNow(const std::string &path) {
    const int64_t now = plat::UnixSecondsFromFileTime(m_env.clock.UtcNow());
    const struct timespec times[2] = {{now, 0}, {now, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  testkit::TempDir m_data;
  qel::ListsModule *m_lists = nullptr;
};

class ListFiles : public ListsDay {};
class OrderListGroups : public ListsDay {};

TEST_F(ListFiles, OrdersWithListIdsRefreshListsReadFromTheirFiles) {
  ASSERT_TRUE(Start());
  // List NB was saved earlier today with a target for IBM and MSFT.
  const std::string file = m_data.File("AB_ST1_NB.LST");
  {
    std::ofstream out(file, std::ios::binary);
    out << "ListName=AB_ST1_NB.LST\r\nDescription=Tech\r\nCustomer=ACC1\r\nBranch=AB\r\nStationID=ST1\r\n"
           "ListID=NB\r\nListDate=0\r\nIndexArb=0\r\nIOriginatedThisList=1\r\n\r\nCopyright=x\r\nSaved=x\r\n\r\n\r\n"
           "Symbol; side; targetQuantity\r\nIBM; B;1000;-1;0;0;20;0;0;;;0;0;;0\r\nMSFT; "
           "S;400;30;0;0;0;0;0;;;0;0;;0\r\n";
  }
  SetWrittenNow(file);
  ASSERT_TRUE(LogOn({
      // IBM of list NB, a sale of MSFT on it, and a parent of list NC with
      // one child.
      OrderMessage("ORDERS", 1, "1", "IBM", 300, "7468=\"NB\" 11000=\"S-ST1\""),
      OrderMessage("ORDERS", 2, "2", "MSFT", 100, "7468=\"NB\" 11000=\"S-ST1\""),
      OrderMessage("NYMASTER", 3, "1", "ORCL", 500, "7468=\"NC\" 11000=\"S-ST1\""),
      OrderMessage("ORDERS", 4, "1", "ORCL", 200, "7468=\"NC\" 11000=\"S-ST1 Y-AB-3\""),
      // A call of list NB.
      OrderMessage("ORDERS", 6, "1", "IBM", 10,
                   "167=\"OPT\" 201=\"1\" 200=\"201501\" 205=\"17\" 202=\"120\" 77=\"O\" 7468=\"NB\" "
                   "11000=\"S-ST1\""),
  }));
  ASSERT_TRUE(m_loop.RunUntil([&] { return Find(1) && Find(2) && Find(3) && Find(4) && Find(6); }, 30'000, 10));

  qel::LiztCollection *lists = m_lists->Lizts();
  qel::Lizt *nb = lists->Find("AB", "ST1", "NB");
  ASSERT_NE(nb, nullptr);
  EXPECT_EQ(nb->m_Description, "Tech") << "read from its file";
  const qel::LiztItem *ibm = nb->FindItem("IBM");
  ASSERT_NE(ibm, nullptr);
  EXPECT_DOUBLE_EQ(ibm->m_targetQuantity, 1000) << "a list of this station keeps its targets";
  EXPECT_EQ(ibm->m_todayQuanSent, 300);
  EXPECT_EQ(ibm->m_openQuan, 300);
  EXPECT_EQ(nb->FindItem("MSFT")->m_todayQuanSent, 100);
  EXPECT_FALSE(nb->m_sideConflict);
  qel::DotOrder *call = Find(6);
  ASSERT_TRUE(call->IsOption());
  const qel::LiztItem *option = nb->FindItem(call->GetDisplaySymbol());
  ASSERT_NE(option, nullptr) << call->GetDisplaySymbol();
  EXPECT_EQ(option->m_todayQuanSent, 10);
  EXPECT_EQ(option->m_side, 'B');

  // The parent's list: made from its orders, the child counted through it.
  qel::Lizt *nc = lists->Find("AB", "ST1", "NC");
  ASSERT_NE(nc, nullptr);
  EXPECT_EQ(nc->m_Description, "AB_ST1_NC");
  EXPECT_EQ(nc->m_Customer, "ACC1");
  const qel::LiztItem *orcl = nc->FindItem("ORCL");
  ASSERT_NE(orcl, nullptr);
  EXPECT_EQ(orcl->m_orders.size(), 2U);
  EXPECT_EQ(orcl->m_netOrderedQuan, 500);

  // Saved once, the list is written again by the timer after a change.
  ASSERT_EQ(nb->Save({}), 0);
  const plat::FileTime saved = nb->m_lastSaved;
  m_router->Publish(OrderMessage("ORDERS", 5, "1", "IBM", 50, "7468=\"NB\" 11000=\"S-ST1\""));
  ASSERT_TRUE(m_loop.RunUntil([&] { return Find(5) != nullptr; }, 30'000, 10));
  EXPECT_EQ(ibm->m_todayQuanSent, 350);
  m_env.clock.AdvanceMs(11'000);
  m_doc->Modules().OnTimer(qel::DocumentRouter::kRouterTimer);
  EXPECT_GT(nb->m_lastSaved, saved);
  qel::Lizt reread(nullptr, nullptr);
  ASSERT_EQ(reread.Load(file), 0);
  EXPECT_EQ(reread.FindItem("IBM")->m_todayQuanSent, 350);
  EXPECT_EQ(reread.m_Description, "Tech");
}

TEST_F(OrderListGroups, TagSixtySixBuildsGroupsWhoseRequestsTheRouterRecords) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(LogOn({
      m_router->MakeMessage("ORDERS", "RTR", 'X', R"(<DOVFIX 35="L" 66="AB-ST1-IAAA"/>)"),
      OrderMessage("R1", 1, "1", "IBM", 100, "66=\"G1\" 11000=\"S-ST1\""),
      OrderMessage("R2", 2, "1", "IBM", 200, "66=\"G1\" 11000=\"S-ST1\""),
      OrderMessage("R1", 3, "2", "MSFT", 50, "66=\"G1\" 11000=\"S-ST1\""),
  }));
  ASSERT_TRUE(m_loop.RunUntil([&] { return Find(1) && Find(2) && Find(3); }, 30'000, 10));
  qel::OrderListCollection *groups = m_lists->OrderLists();
  EXPECT_NE(groups->FindByName("AB-ST1-IAAA"), nullptr) << "the list message names a group";
  qel::OrderList *group = groups->Find("AB", "ST1", "G1");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetDestinations(), "R1;R2");
  EXPECT_EQ(group->m_title, "ORDER LIST - 3 ORDERS");
  EXPECT_EQ(group->FindItem("IBM")->m_todayQuanSent, 300);

  ASSERT_TRUE(groups->SendExecuteRequest(*group));
  ASSERT_TRUE(groups->SendCancelRequest(*group));
  ASSERT_TRUE(m_loop.RunUntil(
      [&] {
        int lists = 0;
        for (const qel::tools::StationMessage &message : m_router->Received())
          lists += message.destination == "R1;R2" ? 1 : 0;
        return lists == 2;
      },
      30'000, 10));
  std::vector<std::string> types;
  for (const qel::tools::StationMessage &message : m_router->Received()) {
    if (message.destination != "R1;R2")
      continue;
    EXPECT_EQ(message.type, 'X');
    dov::CZovevFIX request;
    ASSERT_GT(request.ParseOrder(message.body, false, true), 0) << message.body;
    types.emplace_back(request.GetFieldText(dov::tag::kMsgType));
    EXPECT_STREQ(request.GetFieldText(dov::tag::kListID), "G1");
    // "YYYYMMDD-HH:MM:SS" of New York time now.
    const std::string sent = request.GetFieldText(dov::tag::kTransactTime);
    ASSERT_EQ(sent.size(), 17U) << sent;
    EXPECT_EQ(sent.substr(0, 8), std::to_string(m_date));
    EXPECT_EQ(sent[8], '-');
    EXPECT_EQ(std::string(request.GetFieldText(dov::tag::kClOrdID)).substr(3, 4), "-AB-");
  }
  EXPECT_EQ(types, (std::vector<std::string>{"L", "K"}));

  // The group's open orders are cancelled one by one through the document.
  m_doc->Appliers().OnTraderCustomerListMessage("TRCUST AB TR1 ALL");
  const size_t before = m_router->Received().size();
  groups->CancelOrderList(group);
  ASSERT_TRUE(m_loop.RunUntil([&] { return m_router->Received().size() >= before + 3; }, 30'000, 10));
  std::vector<std::string> cancelled;
  for (size_t i = before; i < m_router->Received().size(); ++i) {
    dov::CZovevFIX cancel;
    ASSERT_GT(cancel.ParseOrder(m_router->Received()[i].body, false, true), 0);
    EXPECT_STREQ(cancel.GetFieldText(dov::tag::kMsgType), "F");
    cancelled.push_back(m_router->Received()[i].destination + " " + cancel.GetFieldText(dov::tag::kOrigClOrdID));
  }
  EXPECT_EQ(cancelled, (std::vector<std::string>{"R1 " + m_letters + "-AB-1", "R2 " + m_letters + "-AB-2",
                                                 "R1 " + m_letters + "-AB-3"}));

  std::ifstream recorded(m_env.File("recorded.txt"));
  const std::string record((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
  EXPECT_NE(record.find("R1;R2"), std::string::npos) << "the router's record keeps the requests";
}

} // namespace
