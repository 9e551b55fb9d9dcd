// Option spreads in a document logged on to the local test router: the
// router's "<Spread" answer and the legs it copies back file one spread, the
// legs' fills give the spread's totals in its blotter row, a spread message
// the station refuses brings none of its legs in, the cancel-spread command
// sends the spread's cancel element to its route and then cancels the open
// legs, and the blotter's re-price waits for the router to take the legs out
// before its credit check.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/logic/BlotterGroups.h"
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/BlotterLogicModule.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/commands/CancelGroupCommands.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/ConditionalOrder.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/trading/spreads/SpreadCollection.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

class SpreadCancelWindows : public qel::FakeDocumentWindows, public qel::CancelSpreadWindow {
public:
  SpreadCancelWindows() { OfferSelf<qel::CancelSpreadWindow>(this); }
  qel::CancelSpreadChoice RunCancelSpreadOrder() override { return spread; }
  qel::CancelSpreadChoice spread;
};

class OptionSpreadsOnRouterTest : public testkit::RouterDayTest {
protected:
  // The document goes before the windows it holds.
  ~OptionSpreadsOnRouterTest() override { m_doc.reset(); }

  bool Start() {
    m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions("TR1_" + m_branch));
    if (m_router->Start(0) != 0)
      return false;
    m_doc = std::make_unique<qel::CBarDoc>();
    testkit::LogOnDocument(*m_doc, qel::DocumentPorts{&m_ports.notifier, &m_ports.frame, &m_windows},
                           {.trader = "TR1",
                            .branch = m_branch,
                            .station = "ST1",
                            .queue = "ORDERS",
                            .password = "pw",
                            .portOffset = m_router->GetPortOffset()});
    // The program hands the order commands its own ports after the
    // document is made: the spread book stays.
    m_doc->Side().SetOrderCommandPorts({});
    qel::RouterRole *router = m_doc->Modules().Find<qel::RouterRole>();
    return router &&
           m_loop.RunUntil([&] { return router->IsOrderRouterConnected() && !router->IsStartupMode(); }, 30'000, 10);
  }
  void Publish(char type, const std::string &body, const std::string &sender = "RTR") {
    m_router->Publish(m_router->MakeMessage("ORDERS", sender, type, body));
  }
  bool MakeCustomer(const std::string &account) {
    Publish('L', "TC_LCL_MSG " + m_branch + " TR1 " + account);
    return m_loop.RunUntil([&] { return m_doc->Appliers().CustomerSet().count(account) != 0; }, 30'000, 10);
  }
  // The router's text of a message of its own queue: its header line, the
  // queue, then the order's branch and sequence and the lines given.
  std::string RouterText(int number, char kind, int sequence, const std::string &lines) const {
    char date[16];
    std::snprintf(date, sizeof date, "%02d%02d%02d", m_date / 100 % 100, m_date % 100, m_date / 10000 % 100);
    return std::string(kQueue) + " RTR " + std::to_string(number) + " " + kind + " " + date + " 1000" +
           std::to_string(10 + number) + "\n" + kQueue + "\n" + m_branch + " " + std::to_string(sequence) + "\n" +
           lines;
  }
  // A leg of spread BAAC as the router copies it back: 10 IBM calls of the
  // strike at the price, bought or sold, for ACC1 of station ST1.
  void PublishLeg(int number, int sequence, const char *side, const char *strike, const char *price) {
    Publish('O',
            RouterText(number, 'O', sequence,
                       std::string("TR1\n\n") + side + " CALL\n10 IBM 15JAN27 " + strike + " " + price +
                           "\nDAY A\n\nACC1 G-BAAC S-ST1\n"),
            kQueue);
  }
  void PublishFill(int number, int sequence, const char *side, int quantity, const char *strike, const char *price) {
    Publish('R',
            RouterText(number, 'R', sequence,
                       std::string(side) + " CALL\n" + std::to_string(quantity) + " IBM 15JAN27 " + strike + " " +
                           price + "\nDAY\n"),
            kQueue);
  }
  qel::DotOrder *Leg(int sequence) {
    return m_doc->Desk().MainOrders().FindOrderByDateKey(m_date % 1000000, m_branch.c_str(), sequence);
  }
  qel::SpreadCollection *Spreads() {
    qel::SpreadCollectionSource *source = m_doc->Modules().Find<qel::SpreadCollectionSource>();
    return source ? source->Spreads() : nullptr;
  }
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
  // Waits until the router has taken count messages to the destination
  // since from. Messages the station wrote in one burst reach the test
  // router's book as it is pumped: each round publishes a customer line.
  bool RouterHas(const std::string &destination, size_t from, size_t count) {
    for (int round = 0; round < 20; ++round) {
      if (m_loop.RunUntil([&] { return SentTo(destination, from).size() >= count; }, 2'000, 10))
        return true;
      Publish('L', "TC_LCL_MSG " + m_branch + " TR1 ACC1");
    }
    return false;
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

  // The spread of ACC1, 10 spreads at a 1.25 debit, and its two legs of
  // 10 calls each, 4 of each filled.
  void WorkingSpreadWithFills() {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(MakeCustomer("ACC1"));
    Publish('X', "<Spread MTy=\"N\" Brn=\"" + m_branch +
                     "\" Sta=\"ST1\" Grp=\"BAAC\" Qty=\"10\" Prc=\"-1.25\" Cus=\"ACC1\" Tif=\"DAY\"/>");
    ASSERT_TRUE(m_loop.RunUntil([&] { return Spreads() && Spreads()->FindByKey("ST1_BAAC"); }, 30'000, 10));
    PublishLeg(1, 31, "BUY", "150", "2.5");
    PublishLeg(2, 32, "SL", "160", "1.25");
    ASSERT_TRUE(m_loop.RunUntil([&] { return Leg(31) && Leg(32); }, 30'000, 10)) << Seen(0);
    PublishFill(3, 31, "BOT", 4, "150", "2.5");
    PublishFill(4, 32, "SLD", 4, "160", "1.25");
    qel::Spread *spread = Spreads()->FindByKey("ST1_BAAC");
    ASSERT_TRUE(m_loop.RunUntil([&] { return spread->LegExecuted() == 8; }, 30'000, 10)) << Seen(0);
    m_loop.RunPending();
  }

  static constexpr const char *kQueue = "CBOEQ";
  // The branch of the document, its spreads and their legs.
  std::string m_branch = "AB";
  SpreadCancelWindows m_windows;
};

TEST_F(OptionSpreadsOnRouterTest, TheRoutersSpreadAnswerAndTheLegsFillsGiveTheRowsTotals) {
  WorkingSpreadWithFills();
  if (HasFatalFailure())
    return;
  qel::Spread &spread = *Spreads()->FindByKey("ST1_BAAC");
  EXPECT_EQ(spread.LegCount(), 2u);
  EXPECT_EQ(spread.GetQuantity(), 10);
  EXPECT_EQ(spread.GetExecutedQuantity(), 4);
  EXPECT_EQ(spread.GetLeavesQuantity(), 6);
  EXPECT_EQ(spread.GetCanceledQuantity(), 0);
  EXPECT_EQ(spread.GetRoute(), kQueue);
  EXPECT_EQ(spread.GetSymbol(), "IBM");
  // 4 spreads bought at 2.50 and sold at 1.25: a 1.25 debit each.
  EXPECT_DOUBLE_EQ(spread.NetPrice(), -1.25);

  ASSERT_NE(Rows(), nullptr);
  qel::olvItem *legRow = Rows()->FindItemByOrder(Leg(31));
  ASSERT_NE(legRow, nullptr);
  qel::olvItem *row = legRow->GetParent();
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->GetKind(), qel::kOlvSpreadOrder);
  EXPECT_EQ(Rows()->FindItemByOrder(Leg(32))->GetParent(), row);
  EXPECT_EQ(row->GetText(qel::olvColumn::kQuan), "10");
  EXPECT_EQ(row->GetText(qel::olvColumn::kAcct), "ACC1");
  EXPECT_EQ(row->GetText(qel::olvColumn::kExQuan), "8");
  EXPECT_EQ(row->GetText(qel::olvColumn::kLvsQuan), "12");
  EXPECT_EQ(row->GetText(qel::olvColumn::kCxlQuan), "");
  EXPECT_NE(row->GetText(qel::olvColumn::kPrice).find("Debit"), std::string::npos)
      << row->GetText(qel::olvColumn::kPrice);
  EXPECT_NE(row->GetText(qel::olvColumn::kExPrice).find("Debit"), std::string::npos)
      << row->GetText(qel::olvColumn::kExPrice);
  EXPECT_EQ(row->GetText(qel::olvColumn::kSymbol).substr(0, 6), "IBM - ") << row->GetText(qel::olvColumn::kSymbol);
  EXPECT_EQ(row->GetOrderDetails(), &spread);
}

// The router's change of customer of the whole spread ("Spread_" group id
// "_" station) moves the spread while it is open; once every leg is done
// the spread keeps its account.
TEST_F(OptionSpreadsOnRouterTest, TheRoutersCustomerChangeMovesTheOpenSpread) {
  WorkingSpreadWithFills();
  if (HasFatalFailure())
    return;
  qel::Spread &spread = *Spreads()->FindByKey("ST1_BAAC");
  const auto change = [&](const char *account) {
    Publish('L', "KTW AB xxxx R 031226 1030\n\nCC_LCL_MSG AB 0 Spread_BAAC_ST1 " + std::to_string(m_date) + " " +
                     account + " NOEXCUST ");
  };
  change("ACC2");
  ASSERT_TRUE(m_loop.RunUntil([&] { return spread.Customer() == "ACC2"; }, 30'000, 10)) << spread.Customer();

  // Both legs filled: the spread is done and stays with ACC2.
  PublishFill(7, 31, "BOT", 6, "150", "2.5");
  PublishFill(8, 32, "SLD", 6, "160", "1.25");
  ASSERT_TRUE(m_loop.RunUntil([&] { return spread.IsClosed(); }, 30'000, 10)) << Seen(0);
  change("ACC3");
  ASSERT_TRUE(MakeCustomer("ACC4")); // the change line was read before it
  EXPECT_EQ(spread.Customer(), "ACC2");
}

TEST_F(OptionSpreadsOnRouterTest, ARefusedSpreadMessageBringsNoneOfItsLegs) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  const std::string leg = "<DOVFIX 35=\"D\" 54=\"1\" 55=\"IBM\" 40=\"2\" 59=\"0\" 115=\"ACC1\" 116=\"TR1\" 60=\"" +
                          std::to_string(m_date) + "-10:00:00\" 11=\"" + m_letters +
                          "-AB-41\" 38=\"300\" 44=\"20\" 11000=\"G-BAAD S-ST1\"/>";
  // A quantity that is no count of spreads: the message and its legs stop.
  Publish('X', R"(<Spread MTy="N" Brn="AB" Sta="ST1" Grp="BAAD" Qty="-3"><Legs>)" + leg + "</Legs></Spread>");
  Publish('X', R"(<Spread MTy="N" Brn="AB" Sta="ST1" Grp="BAAE" Qty="3"/>)");
  ASSERT_TRUE(m_loop.RunUntil([&] { return Spreads()->FindByKey("ST1_BAAE") != nullptr; }, 30'000, 10));
  m_loop.RunPending();
  EXPECT_EQ(Spreads()->FindByKey("ST1_BAAD"), nullptr);
  EXPECT_EQ(Leg(41), nullptr);
}

TEST_F(OptionSpreadsOnRouterTest, CancelSpreadCommandSendsTheCancelTextToTheRouteThenCancelsTheOpenLegs) {
  WorkingSpreadWithFills();
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(m_doc->OnUpdateCancelSpreadOrder());
  m_windows.spread = {.ok = true, .branch = "AB", .station = "ST1", .groupId = "BAAC"};
  m_ports.notifier.answers = {plat::kIdYes};
  const size_t before = m_router->Received().size();
  m_doc->OnCancelSpreadOrder();
  ASSERT_TRUE(m_loop.RunUntil([&] { return SentTo(kQueue, before).size() >= 3; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  const auto sent = SentTo(kQueue, before);
  ASSERT_EQ(sent.size(), 3u) << Seen(before);
  EXPECT_EQ(sent[0].type, 'X');
  EXPECT_EQ(sent[0].body, R"(<Spread MTy="X" Brn="AB" Sta="ST1" Grp="BAAC" /> x)");
  // Then each open leg's cancel request, in the spread's order.
  for (size_t i = 0; i < 2; ++i) {
    const std::string &body = sent[i + 1].body;
    EXPECT_EQ(sent[i + 1].type, 'X') << body;
    EXPECT_NE(body.find("35=\"F\""), std::string::npos) << body;
    EXPECT_NE(body.find("41=\"" + m_letters + "-AB-" + std::to_string(31 + i) + "\""), std::string::npos) << body;
  }
}

// The blotter's re-price of the working spread: its cancel element and the
// legs' cancels go out, and once the router has taken both legs out the
// price change runs the spread credit check before anything of the
// replacement leaves. The in-house desk branch passes the credit server's
// gate; the station's own check finds no credit limit for the account, so
// only its notice reaches the router and the change ends failed. (The sends
// of a replacement that passes are the price change's own tests.)
TEST_F(OptionSpreadsOnRouterTest, APriceChangeWaitsForTheLegsCancelsThenChecksCreditBeforeAnythingLeaves) {
  m_branch = "BQZ";
  WorkingSpreadWithFills();
  if (HasFatalFailure())
    return;
  // The open orders' cancels reach the conditional orders once start-up's
  // positions step has turned their notifications on.
  m_doc->Modules().RunStep(qel::StartupStep::kPositions);
  // The legs' series have a price the credit check counts.
  for (int sequence : {31, 32}) {
    qel::NewOrderRequest request;
    request.FromOrder(*Leg(sequence), qel::RequestSender{.traderId = "TR1", .station = "ST1", .branch = m_branch});
    qel::Security *series =
        m_doc->Quotes().GetSecurities()->FindOrAdd(request.GetSecurityKey(nullptr), "QEL", 0, false);
    ASSERT_NE(series, nullptr);
    series->SetReferencePrice(2.0, "USD");
  }
  qel::BlotterLogicModule *module = m_doc->Modules().Find<qel::BlotterLogicModule>();
  qel::olvBusinessLogic *logic = module ? module->Logic() : nullptr;
  ASSERT_NE(logic, nullptr);
  qel::olvItem *legRow = Rows()->FindItemByOrder(Leg(31));
  ASSERT_NE(legRow, nullptr);
  qel::olvItem *row = legRow->GetParent();
  ASSERT_NE(row, nullptr);
  m_ports.notifier.answers = {plat::kIdYes};
  size_t before = m_router->Received().size();
  logic->SendTextPriceChange(row, "-1.10");
  ASSERT_TRUE(RouterHas(kQueue, before, 3)) << Seen(before);
  m_loop.RunPending();
  auto sent = SentTo(kQueue, before);
  ASSERT_EQ(sent.size(), 3u) << Seen(before);
  EXPECT_EQ(sent[0].body, R"(<Spread MTy="X" Brn="BQZ" Sta="ST1" Grp="BAAC" /> x)");
  ASSERT_EQ(SentTo("ECHO", before).size(), 1u) << Seen(before);
  EXPECT_NE(SentTo("ECHO", before)[0].body.find(R"(NewPrice="-1.10")"), std::string::npos);
  qel::ConditionalOrderManager *manager = m_doc->ConditionalOrders();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->Orders().size(), 1u);
  qel::ConditionalOrder &change = *manager->Orders().begin()->second;
  EXPECT_EQ(change.GetKind(), qel::kCoSpreadPriceChange);

  // The router takes the first leg out: the change still waits.
  before = m_router->Received().size();
  Publish('A', RouterText(5, 'A', 31, "BUY CALL 10 IBM 15JAN27 150 2.5\nUR OUT\nDAY\n"), kQueue);
  ASSERT_TRUE(m_loop.RunUntil([&] { return Leg(31)->GetCancelledQuantity() == 6; }, 30'000, 10));
  EXPECT_EQ(change.GetState(nullptr), qel::kCoActive);
  // Then the second: the credit check refuses, with its notice only.
  Publish('A', RouterText(6, 'A', 32, "SL CALL 10 IBM 15JAN27 160 1.25\nUR OUT\nDAY\n"), kQueue);
  ASSERT_TRUE(m_loop.RunUntil([&] { return change.GetState(nullptr) != qel::kCoActive; }, 30'000, 10));
  ASSERT_TRUE(RouterHas("NOTICE", before, 1)) << Seen(before);
  m_loop.RunPending();
  std::string text;
  EXPECT_EQ(change.GetState(&text), qel::kCoFailed);
  EXPECT_EQ(text, "Could not send spread");
  EXPECT_EQ(Leg(32)->GetCancelledQuantity(), 6);
  EXPECT_TRUE(SentTo(kQueue, before).empty()) << Seen(before);
  EXPECT_NE(SentTo("NOTICE", before)[0].body.find("No credit limit specified."), std::string::npos) << Seen(before);
}

} // namespace
