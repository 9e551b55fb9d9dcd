// The blotter's order actions on the local test router: a day with open
// orders, the rows of the document's registry selected directly and acted on
// through the document's blotter logic; what the router received is read
// back field by field.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/blotter/logic/BlotterLogicModule.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItemManager.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentBlotterRows.h"
#include "app/document/DocumentModules.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

class BlotterActionsOnRouterTest : public testkit::RouterDayTest {
protected:
  ~BlotterActionsOnRouterTest() override { m_doc.reset(); }

  bool Start() {
    m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions("TR1_BQZ"));
    if (m_router->Start(0) != 0)
      return false;
    m_doc = std::make_unique<qel::CBarDoc>();
    testkit::LogOnDocument(*m_doc, qel::DocumentPorts{&m_ports.notifier, &m_ports.frame, nullptr},
                           {.trader = "TR1",
                            .branch = "BQZ",
                            .station = "ST1",
                            .queue = "ORDERS",
                            .password = "pw",
                            .portOffset = m_router->GetPortOffset()});
    qel::BlotterLogicModule *module = m_doc->Modules().Find<qel::BlotterLogicModule>();
    m_logic = module ? module->Logic() : nullptr;
    if (!m_logic || !Rows())
      return false;
    m_logic->SetActionDialogs(&m_dialogs);
    return true;
  }
  void Publish(char type, const std::string &body) {
    m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", type, body));
  }
  bool MakeCustomer(const std::string &account) {
    Publish('L', "TC_LCL_MSG BQZ TR1 " + account);
    return m_loop.RunUntil([&] { return m_doc->Appliers().CustomerSet().count(account) != 0; }, 30'000, 10);
  }
  // An open order of ACC1 for 300 IBM at 20 on INET, with its blotter row.
  qel::olvItem *OpenOrder(int32_t sequence, const std::string &symbol = "IBM", const std::string &route = "INET") {
    qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("BQZ", sequence, m_date % 1000000, "DAY", nullptr);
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
    if (!Rows()->FindItemByOrder(order))
      m_doc->Modules().Find<qel::DocumentBlotterRows>()->AddOrder(*order);
    return Rows()->FindItemByOrder(order);
  }
  // The registry as it stands: the document builds it again once the day's
  // start-up is over.
  qel::olvItemManager *Rows() const {
    qel::DocumentBlotterRows *rows = m_doc->Modules().Find<qel::DocumentBlotterRows>();
    return rows ? rows->Manager() : nullptr;
  }
  std::vector<qel::tools::StationMessage> SentTo(const std::string &destination, size_t from) const {
    std::vector<qel::tools::StationMessage> out;
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      if (received[i].destination == destination)
        out.push_back(received[i]);
    return out;
  }
  std::string Seen(size_t from) const {
    std::string all;
    for (const auto &box : m_ports.notifier.boxes)
      all += "[" + box.text + "]";
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      all += "{" + received[i].destination + ":" + received[i].body + "}";
    return all;
  }
  static bool Cancels(const qel::tools::StationMessage &message, int sequence) {
    return message.type == 'O' && message.body.find("\nCXL BUY\n300 IBM 20\n") != std::string::npos &&
           message.body.find("RE BQZ " + std::to_string(sequence) + "/") != std::string::npos;
  }

  qel::olvBusinessLogic *m_logic = nullptr;
  qel::BlotterActionDialogs m_dialogs;
};

TEST_F(BlotterActionsOnRouterTest, SingleAndGroupCancelsReachTheRouterAfterTheGroupQuestion) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  qel::olvItem *one = OpenOrder(1);
  qel::olvItem *two = OpenOrder(2);
  qel::olvItem *three = OpenOrder(3);
  ASSERT_TRUE(one && two && three);

  // One row: the order's own confirmation, answered Yes.
  m_ports.notifier.answers = {plat::kIdYes};
  size_t before = m_router->Received().size();
  m_logic->CancelOrders({one});
  ASSERT_TRUE(m_loop.RunUntil([&] { return !SentTo("INET", before).empty(); }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  auto sent = SentTo("INET", before);
  ASSERT_EQ(sent.size(), 1u) << Seen(before);
  EXPECT_TRUE(Cancels(sent[0], 1)) << sent[0].body;

  // Two rows: the one group question, then each cancel without its own.
  const size_t boxes = m_ports.notifier.boxes.size();
  m_ports.notifier.answers = {plat::kIdYes};
  before = m_router->Received().size();
  m_logic->CancelOrders({two, three});
  ASSERT_TRUE(m_loop.RunUntil([&] { return SentTo("INET", before).size() >= 2; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  sent = SentTo("INET", before);
  ASSERT_EQ(sent.size(), 2u) << Seen(before);
  EXPECT_TRUE(Cancels(sent[0], 2)) << sent[0].body;
  EXPECT_TRUE(Cancels(sent[1], 3)) << sent[1].body;
  ASSERT_EQ(m_ports.notifier.boxes.size(), boxes + 1);
  EXPECT_EQ(m_ports.notifier.boxes.back().text, "Cancel selected orders?");

  // No to the group question: nothing goes.
  qel::olvItem *four = OpenOrder(4);
  qel::olvItem *five = OpenOrder(5);
  m_ports.notifier.answers = {plat::kIdNo};
  before = m_router->Received().size();
  m_logic->CancelOrders({four, five});
  m_loop.RunPending();
  EXPECT_TRUE(SentTo("INET", before).empty()) << Seen(before);
}

TEST_F(BlotterActionsOnRouterTest, CustomerChangeSendsItsCheckedAllocationAndTheChangeRecord) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  ASSERT_TRUE(MakeCustomer("ACC2"));
  qel::olvItem *row = OpenOrder(7);
  ASSERT_NE(row, nullptr);
  std::vector<qel::ChangeCustOnOrderRequest> asked;
  m_dialogs.changeCustOnOrder = [&](const qel::ChangeCustOnOrderRequest &request) {
    asked.push_back(request);
    return std::optional<qel::ChangeCustOnOrderResult>(
        qel::ChangeCustOnOrderResult{.account = "ACC2", .basis = "Cents/Share", .rep = "JS", .commission = "0.02"});
  };
  m_ports.notifier.answers = {plat::kIdOk, plat::kIdOk};
  size_t before = m_router->Received().size();
  m_logic->ChangeCustomerOnOrders({row}, true);
  ASSERT_TRUE(m_loop.RunUntil([&] { return !SentTo("AWY", before).empty(); }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].orderLabel, "BQZ 7");
  EXPECT_EQ(asked[0].currentAccount, "ACC1");

  // The change form of the allocation element to "ALLOC", then the record.
  const auto allocation = SentTo("ALLOC", before);
  ASSERT_EQ(allocation.size(), 1u) << Seen(before);
  EXPECT_EQ(allocation[0].type, 'X');
  EXPECT_EQ(allocation[0].body.rfind("<Allocation ", 0), 0u) << allocation[0].body;
  EXPECT_NE(allocation[0].body.find("Acct=\"ACC2\""), std::string::npos) << allocation[0].body;
  const auto change = SentTo("AWY", before);
  ASSERT_EQ(change.size(), 1u) << Seen(before);
  EXPECT_EQ(change[0].type, 'L');
  EXPECT_NE(change[0].body.find("CC_LCL_MSG"), std::string::npos) << change[0].body;
  EXPECT_NE(change[0].body.find("BQZ 7 IBM "), std::string::npos) << change[0].body;
  EXPECT_NE(change[0].body.find(" ACC2 "), std::string::npos) << change[0].body;
  EXPECT_NE(change[0].body.find(" Cents/Share 0.02 JS"), std::string::npos) << change[0].body;

  // An option order on an ISP route: the "<CUSTCHG" element to the route,
  // and no change record.
  qel::olvItem *option = OpenOrder(8, "IBM 240119C00150000", "ISPX");
  ASSERT_NE(option, nullptr);
  option->GetOrder()->SetInstrumentLetter('C');
  before = m_router->Received().size();
  m_logic->ChangeCustomerOnOrders({option}, true);
  ASSERT_TRUE(m_loop.RunUntil([&] { return m_router->Received().size() > before; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  const auto &received = m_router->Received();
  ASSERT_EQ(received.size(), before + 1) << Seen(before);
  EXPECT_EQ(received[before].type, 'X');
  const std::string &element = received[before].body;
  EXPECT_EQ(element.rfind("<CUSTCHG BR=\"BQZ\" SEQ=\"8\" SYM=\"IBM_240119C00150000\" DT=\"", 0), 0u) << element;
  EXPECT_NE(element.find("\" CU=\"ACC2\" EXCU=\"NOEXCUST\" BAS=\"Cents/Share\" COM=\"0.02\" REP=\"JS\"  /> x"),
            std::string::npos)
      << element;
  EXPECT_TRUE(SentTo("AWY", before).empty());

  // A field the router would read as markup is refused before anything goes.
  m_dialogs.changeCustOnOrder = [](const qel::ChangeCustOnOrderRequest &) {
    return std::optional<qel::ChangeCustOnOrderResult>(qel::ChangeCustOnOrderResult{.account = "ACC2", .rep = "J<S"});
  };
  before = m_router->Received().size();
  m_logic->ChangeCustomerOnOrders({row}, true);
  m_loop.RunPending();
  EXPECT_EQ(m_router->Received().size(), before) << Seen(before);
}

TEST_F(BlotterActionsOnRouterTest, AllocationSendsItsElementThenTheOrderAndShareRecords) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  qel::olvItem *a = OpenOrder(11);
  qel::olvItem *b = OpenOrder(12);
  ASSERT_TRUE(a && b);
  a->GetOrder()->SetExecutedQuantity(300);
  b->GetOrder()->SetExecutedQuantity(300);
  std::vector<qel::ChooseAllocateRequest> chosen;
  m_dialogs.chooseAllocate = [&](const qel::ChooseAllocateRequest &request) {
    chosen.push_back(request);
    return std::optional<qel::ChooseAllocateResult>(request);
  };
  // Enough accounts that the share record goes in two parts.
  std::vector<std::string> lines;
  for (int i = 0; i < 6; ++i)
    lines.push_back("ACC" + std::to_string(i + 1) + " [100]$0.02(JS)Cents/Share_NOEX");
  m_dialogs.allocateOrders = [&](const qel::ChooseAllocateResult &) {
    return std::optional<qel::AllocateOrdersResult>(qel::AllocateOrdersResult{
        .orders = {a->GetOrder(), b->GetOrder()}, .shareLines = lines, .percentage = 0, .totalQuantity = 600});
  };
  m_ports.notifier.answers = {plat::kIdOk, plat::kIdOk, plat::kIdOk};
  const size_t before = m_router->Received().size();
  m_logic->AllocateSelectedOrders({a, b});
  ASSERT_TRUE(m_loop.RunUntil([&] { return SentTo("AWY", before).size() >= 3; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].branch, "BQZ");
  EXPECT_EQ(chosen[0].side, 'B');
  EXPECT_EQ(chosen[0].symbol, "IBM");

  // The element first, in its parts, to "ALLOC".
  const auto element = SentTo("ALLOC", before);
  ASSERT_FALSE(element.empty()) << Seen(before);
  for (const auto &part : element) {
    EXPECT_EQ(part.type, 'X');
    EXPECT_LE(part.body.size(), 4096u);
  }
  EXPECT_NE(element[0].body.find("<Allocation "), std::string::npos) << element[0].body;

  // The order record, then the share record cut into parts at 176
  // characters, each part counting its own lines.
  const auto records = SentTo("AWY", before);
  ASSERT_EQ(records.size(), 3u) << Seen(before);
  EXPECT_EQ(records[0].type, 'L');
  EXPECT_NE(records[0].body.find("LCL_MSG_ALOC_OL"), std::string::npos) << records[0].body;
  EXPECT_NE(records[0].body.find("\nBQZ TR1 S  2\nBQZ 11 IBM "), std::string::npos) << records[0].body;
  EXPECT_NE(records[0].body.find("\nBQZ 12 IBM "), std::string::npos) << records[0].body;
  const struct {
    const char *count;
    const char *first;
    const char *last;
  } parts[] = {{"\nBQZ TR1 S  5\n", "ACC1 100 0.02 JS 1 NOEX\n", "ACC5 100 0.02 JS 1 NOEX\n"},
               {"\nBQZ TR1 S  1\n", "ACC6 100 0.02 JS 1 NOEX\n", "ACC6 100 0.02 JS 1 NOEX\n"}};
  for (size_t i = 0; i < 2; ++i) {
    const std::string &body = records[i + 1].body;
    EXPECT_NE(body.find("LCL_MSG_ALOC_CS"), std::string::npos) << body;
    EXPECT_NE(body.find(std::string(parts[i].count) + parts[i].first), std::string::npos) << body;
    EXPECT_EQ(body.substr(body.size() - std::string(parts[i].last).size()), parts[i].last) << body;
  }
}

} // namespace
