// Allocations as the router echoes them to a headless document logged on to
// the test router on loopback: a day file of orders, their fills, a text
// allocation's order-line and share records and an account group; then a
// dialect allocation in two Append parts (the second first) whose executions
// are split over its accounts into the positions, a change of customer and
// the deletes. The deletes the store sends are checked as the router records
// them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocAccess.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/allocations/Allocations.h"
#include "app/tools/allocations/AllocationsModule.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/RouterDay.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

class AllocationIntakeTest : public testkit::RouterDayTest {
protected:
  ~AllocationIntakeTest() override {
    m_doc.reset();
    qel::SetActiveDocumentSource({});
  }

  void SetUp() override {
    dov::SetBugOutTraceLevel(1);
    RouterDayTest::SetUp();
    qel::tools::TestRouterOptions options = testkit::EncipheredRouterOptions();
    options.record_file = m_env.File("recorded.txt");
    m_router = std::make_unique<qel::tools::TestRouter>(options);
    ASSERT_EQ(m_router->Start(0), 0);
  }

  std::string Fix(int sequence, const std::string &fields) const {
    return "<DOVFIX 54=\"1\" 55=\"IBM\" 40=\"2\" 59=\"0\" 115=\"ACC1\" 116=\"TR1\" 60=\"" + std::to_string(m_date) +
           "-10:00:00\" 11=\"" + m_letters + "-AB-" + std::to_string(sequence) + "\" 38=\"300\" 44=\"20\" " + fields +
           "/>";
  }
  // An order of 300 IBM and one fill of the given shares.
  std::vector<std::pair<char, std::string>> FilledOrder(int sequence, int shares) const {
    return {{'X', Fix(sequence, "35=\"D\"")},
            {'X', Fix(sequence, "35=\"8\" 150=\"1\" 39=\"1\" 31=\"20\" 32=\"" + std::to_string(shares) + "\" 17=\"E" +
                                    std::to_string(sequence) + "\"")}};
  }
  // A text record as a station of branch AB writes it.
  std::string Record(const std::string &name, const std::string &id, const std::vector<std::string> &lines) const {
    std::string text = "KTW AB xxxx R 121626 1015\n" + name + " " + std::to_string(m_date) + "\n" + id +
                       "\nAB TR2 S  " + std::to_string(lines.size()) + "\n";
    for (const std::string &line : lines)
      text += line + "\n";
    return text;
  }

  void WriteDayFile(const std::vector<std::pair<char, std::string>> &messages) {
    const std::string path = m_env.File("allocation_day.txt");
    std::ofstream out(path);
    int number = 0;
    for (const auto &[type, body] : messages) {
      std::string message = m_router->MakeMessage("ORDERS", "RTR", type, body);
      const size_t first = message.find(' ', message.find(' ') + 1) + 1;
      message.replace(first, message.find(' ', first) - first, std::to_string(++number));
      out << qel::tools::EscapeDayLine(message) << "\n";
    }
    out.close();
    ASSERT_EQ(m_router->LoadDayFile(path), static_cast<int>(messages.size()));
  }

  void StartDocument() {
    m_doc = std::make_unique<qel::CBarDoc>();
    qel::SetActiveDocumentSource([this]() -> qel::FoundationHost * { return &m_doc->Foundation(); },
                                 [this] { return m_doc.get(); });
    // The store is made at its start-up step, before the logon replays the
    // day.
    m_doc->Modules().RunStep(qel::StartupStep::kAllocations);
    LogOnToRouter("STA1", [](qel::RouterSettings &settings) { settings.insertPrinterTickets = true; });
  }

  void Publish(char type, const std::string &body) {
    m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", type, body));
  }
  qel::CAllocations *Store() {
    qel::AllocationsModule *module = m_doc->Modules().Find<qel::AllocationsModule>();
    return module ? module->Store() : nullptr;
  }
  qel::DotOrder *Order(int sequence) {
    return m_doc->Desk().MainOrders().FindOrderByDateKey(m_date % 1000000, "AB", sequence);
  }
  size_t BookedFills(const std::string &account) {
    qel::CustomerPosition *position = m_doc->Positions().FindCustomer(account.c_str());
    qel::CustomerPositionItem *item = position ? position->FindItem("IBM") : nullptr;
    return item ? item->CountAllocations() : 0;
  }
  std::vector<std::pair<std::string, int32_t>> Fills(int sequence) {
    std::vector<std::pair<std::string, int32_t>> fills;
    qel::DotOrder *order = Order(sequence);
    for (int32_t i = 0; order && i < order->GetAllocationEntryCount(); ++i)
      fills.emplace_back(order->GetAllocationEntry(i)->account, order->GetAllocationEntry(i)->quantity);
    return fills;
  }
  bool RunUntil(const std::function<bool()> &done) { return m_loop.RunUntil(done, 60'000, 10); }
};

using Fill = std::pair<std::string, int32_t>;

TEST_F(AllocationIntakeTest, TheDaysAllocationsAttachSplitBookAndGo) {
  std::vector<std::pair<char, std::string>> day;
  for (const auto &[sequence, shares] : std::vector<std::pair<int, int>>{{1, 100}, {2, 50}, {3, 50}, {4, 10}}) {
    for (auto &message : FilledOrder(sequence, shares))
      day.push_back(std::move(message));
  }
  const std::string date = std::to_string(m_date);
  day.push_back({'L', Record("LCL_MSG_ALOC_CS", "TRD01,5", {"ACCT1 60 0.01 REP1 1 NOEX", "ACCT2 40"})});
  day.push_back({'L', Record("LCL_MSG_ALOC_OL", "TRD01,5", {"AB 1 IBM " + date})});
  day.push_back({'X', R"(<AllocAcctGrp MSTR="MSTR1" SUBA="SUB1 SUB2"/>)"});
  WriteDayFile(day);
  StartDocument();
  ASSERT_TRUE(RunUntil([&] {
    return Order(4) && Order(4)->GetExecutedQuantity() == 10 && Store() && Store()->IsMasterAccount("MSTR1");
  }));

  // The text allocation: its shares came first, its order joined it.
  qel::CAllocations &store = *Store();
  ASSERT_EQ(store.TextAllocations().count("TRD01,5"), 1u);
  const qel::CAllocation &text = *store.TextAllocations().find("TRD01,5")->second;
  EXPECT_EQ(text.m_shares.size(), 2u);
  EXPECT_EQ(text.m_orders, std::vector<qel::DotOrder *>{Order(1)});
  EXPECT_EQ(Order(1)->GetMatchText(), "TRD01,5");
  EXPECT_TRUE(store.Contains("SUB2"));

  // A dialect allocation in two parts, the second first.
  const std::string head = R"(<Allocation AllocID="AB-STA1-7" Symbol="IBM" Br="AB" Tr="TR2" AllocType="S" )";
  Publish('X', head +
                   R"(Append="2OF2"><AllocAcct Acct="B" Qty="40" Ratio="0.4" CommType="CPS" Comm="0.02"/>)"
                   R"(<Order Name=")" +
                   Order(3)->GetOrderKey() + R"("/></Allocation>)");
  Publish('X', head +
                   R"(Append="1OF2"><AllocAcct Acct="A" Qty="60" Ratio="0.6" CommType="Total" Comm="5"/>)"
                   R"(<Order Name=")" +
                   Order(2)->GetOrderKey() + R"("/></Allocation>)");
  ASSERT_TRUE(RunUntil([&] { return BookedFills("A") == 2; }));
  EXPECT_EQ(Fills(3), (std::vector<Fill>{{"B", 20}, {"A", 30}}));
  EXPECT_EQ(Fills(2), (std::vector<Fill>{{"A", 30}, {"B", 20}}));
  EXPECT_EQ(BookedFills("B"), 2u);
  EXPECT_TRUE(Order(2)->HasSeveralAllocationParts());
  // The received id pulls this station's counter forward.
  EXPECT_EQ(dov::GetIniString("Allocation", "AllocSequenceTypeX", ""), "7");
  EXPECT_EQ(store.NextSequence(true), "AB-STA1-8");

  // A change of customer moves the order.
  Publish('X', R"(<Allocation AllocID="AB-STA2-3" Symbol="IBM" Br="AB" Tr="TR2" AllocType="S" ChgCust="Y" )"
               R"(PrevCust="ACC1"><AllocAcct Acct="NEW1" Comm="1.5" CommType="Total"/><Order Name=")" +
                   Order(4)->GetOrderKey() + R"("/></Allocation>)");
  ASSERT_TRUE(RunUntil([&] { return Order(4)->GetAccount() == "NEW1"; }));
  EXPECT_EQ(Order(4)->GetNumberText(), "1.5");

  // The deletes the manager sends, as the router records them.
  const size_t before = m_router->Received().size();
  ASSERT_TRUE(store.SendDelete(&text));
  const qel::TypeXAllocation &typeX = *store.TypeXAllocations().find("AB-STA1-7")->second;
  ASSERT_TRUE(store.SendTypeXDelete(&typeX));
  ASSERT_TRUE(RunUntil([&] { return m_router->Received().size() >= before + 2; }));
  const qel::tools::StationMessage &deleteRecord = m_router->Received()[before];
  EXPECT_EQ(deleteRecord.destination, "AWY");
  EXPECT_EQ(deleteRecord.type, 'L');
  const std::string body = deleteRecord.body;
  ASSERT_EQ(body.substr(0, 12), "KTW AB xxxx ");
  EXPECT_EQ(body.substr(body.find('\n') + 1),
            "LCL_MSG_ALOC_DEL " + date + "\nTRD01,5 AB TR1\nAB\n") // the allocation's branch, the sender
      << body;
  const qel::tools::StationMessage &deleteElement = m_router->Received()[before + 1];
  EXPECT_EQ(deleteElement.destination, "ALLOC");
  EXPECT_EQ(deleteElement.type, 'X');
  EXPECT_EQ(deleteElement.body, R"(<Allocation AllocID="AB-STA1-7" Br="AB" Del="Y" Tr="TR1" />)");
  std::stringstream recorded;
  recorded << std::ifstream(m_env.File("recorded.txt")).rdbuf();
  EXPECT_NE(recorded.str().find("ALLOC X <Allocation AllocID=\"AB-STA1-7\""), std::string::npos) << recorded.str();

  // The echoes delete. The text record names the allocation of trader TR2
  // exactly; the one this station sent names its own trader and is refused.
  Publish('L', m_router->Received()[before].body);
  Publish('L', "KTW AB xxxx R 121626 1015\nLCL_MSG_ALOC_DEL " + date + "\nTRD01,5 AB TR2\nAB\n");
  Publish('X', deleteElement.body);
  ASSERT_TRUE(RunUntil([&] { return store.TypeXAllocations().empty() && store.TextAllocations().empty(); }));
  EXPECT_EQ(Order(1)->GetMatchText(), "");
  EXPECT_EQ(BookedFills("A"), 0u);
  EXPECT_EQ(BookedFills("B"), 0u);
  EXPECT_EQ(Order(2)->GetTypeXAllocationId(), "");
}

} // namespace
