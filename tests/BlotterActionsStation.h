#pragma once
// The blotter's order actions on the local test router: a document logged on
// to it with the blotter logic's dialogs as slots the test fills, the credit
// server with a few accounts, open orders of ACC1 with their blotter rows,
// and what the router received read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/blotter/document/DocumentBlotterLogic.h"
#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/blotter/logic/BlotterLogicModule.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItemManager.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocumentRoles.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CreditSessionModule.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketsModule.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairsModule.h"
#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/settings/SessionKeys.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WndModel.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DocumentFixture.h"
#include "tests/testkit/document/DocumentLogon.h"
#include "tests/testkit/document/RouterDay.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/credit/CreditServer.h"
#include "tools/peers/router/TestRouter.h"

namespace testkit {

// The credit server's accounts: each order of at most 500 shares; ACC4 is
// stopped (attributes 0x800), which an allocation's reduced check still
// refuses (it leaves out the size limits).
inline constexpr char kBlotterActionsCreditData[] = "clock 0.05\n"
                                                    "account ACC2 integer 106 1000000000\n"
                                                    "account ACC2 integer 108 1000000000\n"
                                                    "account ACC2 integer 107 500\n"
                                                    "account ACC3 integer 106 1000000000\n"
                                                    "account ACC3 integer 108 1000000000\n"
                                                    "account ACC3 integer 107 500\n"
                                                    "account ACC4 integer 106 1000000000\n"
                                                    "account ACC4 integer 108 1000000000\n"
                                                    "account ACC4 word 119 2048\n";

class BlotterActionsOnRouterTest : public testkit::RouterDayTest {
protected:
  ~BlotterActionsOnRouterTest() override {
    m_doc.reset();
    if (m_credit)
      m_credit->Stop();
  }

  bool Start() {
    m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions("TR1_BQZ"));
    if (m_router->Start(0) != 0)
      return false;
    // No quotes are served here: the price filter would decline every
    // change for want of one.
    dov::WriteIniInt("Input", "PriceFilterOn", 0);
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
    // The send confirmation, answered OK.
    qel::OrderCommandPorts ports;
    ports.dialogs = &m_commandDialogs;
    m_doc->Side().SetOrderCommandPorts(ports);
    return true;
  }
  // The credit server on loopback with the accounts above, and the
  // document's credit-limit processor logged on to it, as the program
  // connects it once start-up is over.
  bool ConnectCredit() {
    const dov::CreditLogonConstants defaults;
    m_credit = std::make_unique<qel::tools::CreditServer>(
        qel::tools::CreditServerOptions{defaults, dov::MakeDateKeyWordNow()});
    qel::tools::CreditServerData data;
    std::string error;
    if (!qel::tools::ReadCreditServerData(kBlotterActionsCreditData, data, error) || (m_credit->SetData(data), false) ||
        m_credit->Start(0) != 0)
      return false;
    m_credit->AddUser("TR1_BQZ", "pw");
    dov::WriteIniInt(qel::kCreditPortSection, qel::kCreditPortKey, m_credit->GetPort());
    dov::WriteIniString(dov::kSecuritySection, dov::kCreditLogonKeyWordAKey, "0x" + ToHex(defaults.key_word_a));
    qel::CBarDoc *doc = m_doc.get();
    // The session is made once the router is connected and the day's
    // replay is over.
    qel::RouterRole *router = doc->Modules().Find<qel::RouterRole>();
    if (!router ||
        !m_loop.RunUntil([&] { return router->IsOrderRouterConnected() && !router->IsStartupMode(); }, 30'000, 10))
      return false;
    doc->Side().UseCreditLimitProcessor();
    doc->Credit().SetFactory([doc]() -> std::unique_ptr<qel::CreditLimitSession> {
      qel::CreditProcessorSetup setup;
      setup.primaryHost = "127.0.0.1";
      setup.traderId = doc->Session().GetTraderName();
      setup.branch = doc->Session().GetBranch();
      setup.password = [doc] { return doc->Router().GetPassword(); };
      setup.makeClient = qel::MakeStationCreditClient;
      return std::make_unique<qel::CCreditLimitProcessor>(std::move(setup));
    });
    doc->ConnectCreditLimitServer();
    const bool connected = WaitReal([&] {
      const qel::CreditLimitSession *session = doc->Credit().Session();
      return m_credit->LoggedOnCount() == 1 && session && session->IsServerConnected();
    });
    if (!connected)
      ADD_FAILURE() << "credit server: " << ::testing::PrintToString(m_credit->Events()) << " session "
                    << (doc->Credit().Session() != nullptr);
    // The accounts' limits reach the session's engine after the logon, on
    // its worker: a check made before they are there has nothing to refuse.
    const bool limits = connected && WaitReal([&] {
                          std::string name;
                          qel::CreditLimitSession *session = doc->Credit().Session();
                          if (!session || !session->FindAccount("ACC2", name) || !session->FindAccount("ACC3", name) ||
                              !session->FindAccount("ACC4", name))
                            return false;
                          // Every record is there once ACC2's order within
                          // its size passes, one past it is refused and the
                          // stopped ACC4's is refused.
                          const auto verdict = [&](const char *account, int32_t quantity) {
                            qel::CreditLimitSession::OrderCheck order{
                                .account = account, .symbol = "IBM", .quantity = quantity, .priceInDollars = 20};
                            dov::CreditCheckResult result;
                            std::string text;
                            return session->CheckOrder(order, result, text);
                          };
                          return verdict("ACC2", 100) == 1 && verdict("ACC2", 600) != 1 && verdict("ACC4", 100) != 1;
                        });
    if (connected && !limits)
      ADD_FAILURE() << "credit server: the limits of ACC2, ACC3 and ACC4 never reached the session";
    return limits;
  }
  static std::string ToHex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
  }
  // The credit worker runs in real time: the loop's timers run along while
  // it works.
  bool WaitReal(const std::function<bool()> &done) {
    for (int i = 0; i < 2000; ++i) {
      m_loop.AdvanceMs(100);
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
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
    for (const auto &notice : m_ports.frame.notices)
      all += "(" + notice + ")";
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      all += "{" + received[i].destination + ":" + received[i].body + "}";
    return all;
  }
  static bool Cancels(const qel::tools::StationMessage &message, int sequence) {
    return message.type == 'O' && message.body.find("\nCXL BUY\n300 IBM 20\n") != std::string::npos &&
           message.body.find("RE BQZ " + std::to_string(sequence) + "/") != std::string::npos;
  }

  // A router text of the day: its own header line (today's date), then the
  // lines given.
  std::string RouterText(int number, char kind, const std::string &lines) const {
    char date[16];
    std::snprintf(date, sizeof date, "%02d%02d%02d", m_date / 100 % 100, m_date % 100, m_date / 10000 % 100);
    return "NYSE RTR " + std::to_string(number) + " " + kind + " " + date + " 0930" + std::to_string(10 + number) +
           "\n" + lines;
  }

  qel::olvBusinessLogic *m_logic = nullptr;
  qel::BlotterActionDialogs m_dialogs;
  std::unique_ptr<qel::tools::CreditServer> m_credit;
  qel::ScriptedOrderCommandDialogs m_commandDialogs;
  // The send path's own boxes.
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
};

} // namespace testkit
