// The batch allocation import on the local test router and credit server:
// rows pasted into the window, matched against the day's finished orders,
// checked as one group by the credit server, and sent as the dialect
// element to "ALLOC" and the order and customer records to "AWY", as the
// router receives them. The window reads the document through the
// allocation windows' station on the document's roles, as the program's area
// builds it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/FoundationHost.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/DeskNotices.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CreditSessionModule.h"
#include "app/tools/allocations/AllocationStoreSource.h"
#include "app/tools/windows/AllocationImportDialog.h"
#include "app/tools/windows/AllocationWindowsStation.h"
#include "app/ui/frame/testing/SpreadStationOverDocument.h"
#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/settings/SessionKeys.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/document/DocumentLogon.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/credit/CreditServer.h"
#include "tools/peers/router/TestRouter.h"

namespace {

// The credit server's accounts; ACC4 is stopped (attributes 0x800), which
// the group check of an allocation still refuses. Branch BR1 is no house
// desk: a refusal stops the send.
constexpr char kAllocationWindowsImportCreditData[] = "clock 0.05\n"
                                                      "account ACC2 integer 106 1000000000\n"
                                                      "account ACC2 integer 108 1000000000\n"
                                                      "account ACC2 integer 107 1000\n"
                                                      "account ACC3 integer 106 1000000000\n"
                                                      "account ACC3 integer 108 1000000000\n"
                                                      "account ACC3 integer 107 1000\n"
                                                      "account ACC4 integer 106 1000000000\n"
                                                      "account ACC4 integer 108 1000000000\n"
                                                      "account ACC4 word 119 2048\n";

class AllocationWindowsImportStation : public testkit::RouterDayTest {
protected:
  ~AllocationWindowsImportStation() override {
    m_station.reset();
    m_spreads.reset();
    m_doc.reset();
    if (m_credit)
      m_credit->Stop();
  }

  bool Start() {
    m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions("TR1_BR1"));
    if (m_router->Start(0) != 0)
      return false;
    m_doc = std::make_unique<qel::CBarDoc>();
    testkit::LogOnDocument(*m_doc, qel::DocumentPorts{&m_ports.notifier, &m_ports.frame, nullptr},
                           {.trader = "TR1",
                            .branch = "BR1",
                            .station = "ST1",
                            .queue = "ORDERS",
                            .password = "pw",
                            .portOffset = m_router->GetPortOffset()});
    return ConnectCredit() && MakeCustomer("ACC1");
  }

  // The credit server on loopback with the accounts above, and the
  // document's credit-limit processor logged on to it.
  bool ConnectCredit() {
    const dov::CreditLogonConstants defaults;
    m_credit = std::make_unique<qel::tools::CreditServer>(
        qel::tools::CreditServerOptions{defaults, dov::MakeDateKeyWordNow()});
    qel::tools::CreditServerData data;
    std::string error;
    if (!qel::tools::ReadCreditServerData(kAllocationWindowsImportCreditData, data, error) ||
        (m_credit->SetData(data), false) || m_credit->Start(0) != 0)
      return false;
    m_credit->AddUser("TR1_BR1", "pw");
    dov::WriteIniInt(qel::kCreditPortSection, qel::kCreditPortKey, m_credit->GetPort());
    char keyWord[16];
    std::snprintf(keyWord, sizeof keyWord, "0x%08X", defaults.key_word_a);
    dov::WriteIniString(dov::kSecuritySection, dov::kCreditLogonKeyWordAKey, keyWord);
    qel::CBarDoc *doc = m_doc.get();
    qel::RouterRole *router = doc->Modules().Find<qel::RouterRole>();
    if (!router ||
        !m_loop.RunUntil([&] { return router->IsOrderRouterConnected() && !router->IsStartupMode(); }, 30'000, 10))
      return false;
    doc->Side().UseCreditLimitProcessor();
    doc->Credit().SetFactory([doc]() -> std::unique_ptr<qel::CreditLimitSession> {
      qel::CreditProcessorSetup setup;
      setup.primaryHost = "127.0.0.1";
      setup.traderId = "TR1";
      setup.branch = "BR1";
      setup.password = [doc] { return doc->Router().GetPassword(); };
      setup.makeClient = qel::MakeStationCreditClient;
      return std::make_unique<qel::CCreditLimitProcessor>(std::move(setup));
    });
    doc->ConnectCreditLimitServer();
    // The accounts' records reach the session's engine after the logon, on
    // its worker, one field at a time: every one is there once ACC2's and
    // ACC3's orders pass and ACC4's is refused as suspended (before its
    // attributes arrive it is refused as not profiled).
    return WaitReal([&] {
      std::string name;
      qel::CreditLimitSession *session = doc->Credit().Session();
      if (m_credit->LoggedOnCount() != 1 || !session || !session->IsServerConnected() ||
          !session->FindAccount("ACC2", name) || !session->FindAccount("ACC3", name) ||
          !session->FindAccount("ACC4", name))
        return false;
      std::string refusal;
      const auto verdict = [&](const char *account) {
        qel::CreditLimitSession::OrderCheck order{
            .account = account, .symbol = "IBM", .quantity = 100, .priceInDollars = 20};
        dov::CreditCheckResult result;
        return session->CheckOrder(order, result, refusal);
      };
      return verdict("ACC2") == 1 && verdict("ACC3") == 1 && verdict("ACC4") != 1 &&
             refusal.find("has been suspended") != std::string::npos;
    });
  }
  // The credit worker runs in real time: the loop's timers run along.
  bool WaitReal(const std::function<bool()> &done) {
    for (int i = 0; i < 2000; ++i) {
      m_loop.AdvanceMs(100);
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool MakeCustomer(const std::string &account) {
    m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'L', "TC_LCL_MSG BR1 TR1 " + account));
    return m_loop.RunUntil([&] { return m_doc->Appliers().CustomerSet().count(account) != 0; }, 30'000, 10);
  }
  // A finished order of the block account ACC1.
  qel::DotOrder *Finished(int32_t sequence, const std::string &side, int32_t quantity, const std::string &symbol) {
    qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("BR1", sequence, m_date % 1000000, "DAY", nullptr);
    order->SetSide(side.c_str());
    order->SetQuantity(quantity);
    order->SetSymbol(symbol.c_str());
    order->SetPriceText("20");
    order->SetRoute("INET");
    order->SetAccount("ACC1");
    order->SetExecutedQuantity(quantity);
    order->SetAveragePrice(20);
    return order;
  }
  // The station over the document's roles, as the program's area makes it.
  qel::AllocationWindowsStation &Station() {
    if (!m_station) {
      m_spreads = std::make_unique<qel::SpreadStationViews>(qel::SpreadStationRolesOf(*m_doc));
      qel::DocumentModules &modules = m_doc->Modules();
      m_station = std::make_unique<qel::AllocationWindowsStation>(
          qel::AllocationWindowsStation::Roles{.station = qel::SpreadStationRole<qel::StationRole>(modules),
                                               .rights = qel::SpreadStationRole<qel::CustomerTradingRights>(modules),
                                               .orders = qel::SpreadStationRole<qel::MainOrderBook>(modules),
                                               .quotes = qel::SpreadStationRole<qel::QuoteSources>(modules),
                                               .foundation = qel::SpreadStationRole<qel::FoundationHost>(modules),
                                               .send = qel::SpreadStationRole<qel::SendRole>(modules),
                                               .notices = qel::SpreadStationRole<qel::DeskNoticeSender>(modules),
                                               .credit = qel::SpreadStationRole<qel::CreditSessionLink>(modules),
                                               .spreads = *m_spreads,
                                               .blotterLogic = modules.Find<qel::BlotterLogicSource>(),
                                               .store = modules.Find<qel::AllocationStoreSource>()});
    }
    return *m_station;
  }
  // The window run over the station: the rows pasted, then Allocate.
  bool PasteAndAllocate(const std::string &rows) {
    qel::CAllocationImportDialog dialog(m_fakes.services, Station());
    bool ended = false;
    m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      m_fakes.clipboard.SetText(rows);
      s.Click(qel::CAllocationImportDialog::kPaste);
      s.Click(qel::CAllocationImportDialog::kAllocate);
      ended = s.modal_ended();
    });
    dialog.DoModal();
    return ended;
  }
  std::vector<qel::tools::StationMessage> SentTo(const std::string &destination, size_t from) const {
    std::vector<qel::tools::StationMessage> out;
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      if (received[i].destination == destination)
        out.push_back(received[i]);
    return out;
  }
  std::string Boxes() const {
    std::string all;
    for (const auto &box : m_fakes.prompt.shown())
      all += "[" + box.caption + ": " + box.text + "]";
    return all;
  }

  std::unique_ptr<qel::tools::CreditServer> m_credit;
  std::unique_ptr<qel::SpreadStationViews> m_spreads;
  std::unique_ptr<qel::AllocationWindowsStation> m_station;
  plat::FakeWindowServices m_fakes;
};

using AllocationWindowsImport = AllocationWindowsImportStation;

TEST_F(AllocationWindowsImport, AnImportedBatchGoesAsTheElementAndTheRecordsOfEachGroup) {
  ASSERT_TRUE(Start());
  qel::DotOrder *ibm = Finished(101, "BUY", 300, "IBM");
  qel::DotOrder *msft = Finished(102, "SELL", 200, "MSFT");
  ASSERT_TRUE(ibm && msft);
  const size_t before = m_router->Received().size();
  ASSERT_TRUE(PasteAndAllocate("buy;100;IBM;ACC2\nbuy;200;ibm;ACC3;12.5\nsell;200;MSFT;ACC2\n")) << Boxes();
  ASSERT_TRUE(m_loop.RunUntil([&] { return SentTo("AWY", before).size() >= 4; }, 30'000, 10)) << Boxes();
  m_loop.RunPending();
  EXPECT_EQ(Boxes(), "[QEL: Allocation completed.]");

  // One element per group, by shares, with the group's accounts and order.
  const auto elements = SentTo("ALLOC", before);
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].type, 'X');
  for (const char *part : {"<Allocation ", "AllocType=\"S\"", "TotQty=\"300\"", "Acct=\"ACC2\"", "Acct=\"ACC3\"",
                           "Qty=\"200\"", "Comm=\"12.5"})
    EXPECT_NE(elements[0].body.find(part), std::string::npos) << part << " in " << elements[0].body;
  EXPECT_NE(elements[1].body.find("TotQty=\"200\""), std::string::npos) << elements[1].body;

  // Each group's order record, then its customer record.
  const auto records = SentTo("AWY", before);
  ASSERT_EQ(records.size(), 4u);
  char date[16];
  std::snprintf(date, sizeof date, "%08d", m_date);
  const struct {
    const char *record;
    std::string tail;
  } expected[] = {
      {"LCL_MSG_ALOC_OL", "\nBR1 TR1 S 1\nBR1 101 IBM " + std::string(date) + "\n"},
      {"LCL_MSG_ALOC_CS", "\nBR1 TR1 S 2\nACC2 100 00 TR1 2 NOEX\nACC3 200 12.50 TR1 0 NOEX\n"},
      {"LCL_MSG_ALOC_OL", "\nBR1 TR1 S 1\nBR1 102 MSFT " + std::string(date) + "\n"},
      {"LCL_MSG_ALOC_CS", "\nBR1 TR1 S 1\nACC2 200 00 TR1 2 NOEX\n"},
  };
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].type, 'L');
    EXPECT_NE(records[i].body.find(expected[i].record), std::string::npos) << records[i].body;
    ASSERT_GE(records[i].body.size(), expected[i].tail.size());
    EXPECT_EQ(records[i].body.substr(records[i].body.size() - expected[i].tail.size()), expected[i].tail);
  }
}

TEST_F(AllocationWindowsImport, TheCreditServersGroupCheckRefusesTheWholeBatch) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Finished(103, "BUY", 300, "IBM"));
  const size_t before = m_router->Received().size();
  EXPECT_FALSE(PasteAndAllocate("buy;100;IBM;ACC2\nbuy;200;IBM;ACC4\n"));
  m_loop.RunPending();
  ASSERT_EQ(m_fakes.prompt.shown().size(), 1u) << Boxes();
  EXPECT_EQ(m_fakes.prompt.shown()[0].caption, qel::CAllocationImportDialog::kCreditFailedCaption);
  // The whole batch is checked under each account in turn: ACC2's check
  // already meets the stopped ACC4.
  const std::string &text = m_fakes.prompt.shown()[0].text;
  EXPECT_EQ(text.rfind("Tarv6 (QEL) GROUP ORDER Credit Check Error ACC2 ", 0), 0u) << Boxes();
  EXPECT_NE(text.find("ACC4 has been suspended"), std::string::npos) << Boxes();
  EXPECT_TRUE(SentTo("ALLOC", before).empty());
  EXPECT_TRUE(SentTo("AWY", before).empty());
}

} // namespace
