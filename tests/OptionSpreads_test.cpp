// Option spreads in a document logged on to the local test router: the
// router's "<Spread" answer and the legs it copies back file one spread, the
// legs' fills give the spread's totals in its blotter row, a spread message
// the station refuses brings none of its legs in, and the cancel-spread
// command sends the spread's cancel element to its route and then cancels
// the open legs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentBlotterRows.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/commands/CancelGroupCommands.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocumentRoles.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/trading/spreads/SpreadCollection.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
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
    m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions());
    if (m_router->Start(0) != 0)
      return false;
    m_doc = std::make_unique<qel::CBarDoc>();
    testkit::LogOnDocument(*m_doc, qel::DocumentPorts{&m_ports.notifier, &m_ports.frame, &m_windows},
                           {.trader = "TR1",
                            .branch = "AB",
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
    Publish('L', "TC_LCL_MSG AB TR1 " + account);
    return m_loop.RunUntil([&] { return m_doc->Appliers().CustomerSet().count(account) != 0; }, 30'000, 10);
  }
  // The router's text of a message of its own queue: its header line, the
  // queue, then the order's branch and sequence and the lines given.
  std::string RouterText(int number, char kind, int sequence, const std::string &lines) const {
    char date[16];
    std::snprintf(date, sizeof date, "%02d%02d%02d", m_date / 100 % 100, m_date % 100, m_date / 10000 % 100);
    return std::string(kQueue) + " RTR " + std::to_string(number) + " " + kind + " " + date + " 1000" +
           std::to_string(10 + number) + "\n" + kQueue + "\nAB " + std::to_string(sequence) + "\n" + lines;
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
    return m_doc->Desk().MainOrders().FindOrderByDateKey(m_date % 1000000, "AB", sequence);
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
    Publish('X', R"(<Spread MTy="N" Brn="AB" Sta="ST1" Grp="BAAC" Qty="10" Prc="-1.25" Cus="ACC1" Tif="DAY"/>)");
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

} // namespace
