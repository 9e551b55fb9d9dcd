// The document on the local test router: what the router publishes of the
// trader's prohibited symbols and order rejects reaches the send path's
// list and the trader's screen; the spread and basket cancels reach the
// router.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/document/commands/CancelGroupCommands.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

using Symbols = std::vector<std::string>;

class DocumentCommandsOnRouterTest : public testkit::RouterDayTest {
protected:
  bool Start() {
    m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions());
    if (m_router->Start(0) != 0)
      return false;
    m_doc = std::make_unique<qel::CBarDoc>();
    LogOnToRouter("ST1");
    return true;
  }
  void Publish(char type, const std::string &body) {
    m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", type, body));
  }
  // The trader's customer list names the account; true once applied.
  bool MakeCustomer(const std::string &account) {
    Publish('L', "TC_LCL_MSG AB TR1 " + account);
    return m_loop.RunUntil([&] { return m_doc->Appliers().CustomerSet().count(account) != 0; }, 30'000, 10);
  }
  // A dialect message of 300 IBM at 20 for the account, with the fields given.
  std::string Fix(const std::string &account, const std::string &fields) const {
    return "<DOVFIX 54=\"1\" 55=\"IBM\" 40=\"2\" 59=\"0\" 115=\"" + account + "\" 116=\"TR1\" 60=\"" +
           std::to_string(m_date) + "-10:00:00\" 38=\"300\" 44=\"20\" " + fields + "/>";
  }
  size_t RejectBoxes() const {
    size_t count = 0;
    for (const auto &box : m_ports.notifier.boxes)
      count += box.caption == "Reject";
    return count;
  }
};

TEST_F(DocumentCommandsOnRouterTest, ProhibitedSymbolsOfThisBranchAndTraderReplaceTheSendPathsList) {
  ASSERT_TRUE(Start());
  const Symbols &list = m_doc->SendState().routerProhibitedSymbols;
  Publish('X', R"(<ProhibitedSymbols Br="AB"><Trader Tr="TR1"><ProhibitedSymbol Symbol="IBM"/>)"
               R"(<ProhibitedSymbol Symbol="A,B"/><ProhibitedSymbol Symbol="MS*"/></Trader></ProhibitedSymbols>)");
  ASSERT_TRUE(m_loop.RunUntil([&] { return !list.empty(); }, 30'000, 10));
  EXPECT_EQ(list, (Symbols{"IBM", "MS*"}));

  // Another branch (letter case counts) and another trader leave it; the
  // customer list after them shows they were read.
  Publish('X', R"(<ProhibitedSymbols Br="ab"><Trader Tr="TR1"/></ProhibitedSymbols>)");
  Publish('X', R"(<ProhibitedSymbols Br="AB"><Trader Tr="TR2"/></ProhibitedSymbols>)");
  ASSERT_TRUE(MakeCustomer("ACC1"));
  EXPECT_EQ(list, (Symbols{"IBM", "MS*"}));

  // This trader with no symbols empties it.
  Publish('X', R"(<ProhibitedSymbols Br="AB"><Trader Tr="TR1"/></ProhibitedSymbols>)");
  EXPECT_TRUE(m_loop.RunUntil([&] { return list.empty(); }, 30'000, 10));
}

TEST_F(DocumentCommandsOnRouterTest, AFreshRejectOfTheTradersAccountPopsUpAndNoOtherDoes) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  const std::string id = m_letters + "-AB-9";
  Publish('X', Fix("ACC1", "35=\"D\" 11=\"" + id + "\""));
  Publish('X', Fix("ACC1", "35=\"8\" 150=\"8\" 39=\"8\" 58=\"REJ-NO %s%n\" 11=\"" + id + "\""));
  ASSERT_TRUE(m_loop.RunUntil([&] { return RejectBoxes() == 1; }, 30'000, 10))
      << ::testing::PrintToString(m_ports.frame.notices);
  const auto &box = m_ports.notifier.boxes.back();
  EXPECT_NE(box.text.find("Reject of order AB-9:"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("REJ-NO %s%n"), std::string::npos) << box.text;

  // A reject of an account that is not the trader's stays in the notices.
  const std::string other = m_letters + "-AB-10";
  Publish('X', Fix("ACC9", "35=\"D\" 11=\"" + other + "\""));
  Publish('X', Fix("ACC9", "35=\"8\" 150=\"8\" 39=\"8\" 58=\"REJ-OTHER\" 11=\"" + other + "\""));
  ASSERT_TRUE(m_loop.RunUntil(
      [&] {
        for (const std::string &notice : m_ports.frame.notices)
          if (notice.find("REJ-OTHER") != std::string::npos)
            return true;
        return false;
      },
      30'000, 10));
  EXPECT_EQ(RejectBoxes(), 1u);
}

class CancelWindows : public qel::FakeDocumentWindows, public qel::CancelSpreadWindow, public qel::CancelBasketWindow {
public:
  qel::CancelSpreadChoice RunCancelSpreadOrder() override { return spread; }
  qel::CancelBasketChoice RunCancelBasket() override { return basket; }
  qel::CancelSpreadChoice spread;
  qel::CancelBasketChoice basket;
};

class DocumentCommandsCancelsOnRouterTest : public DocumentCommandsOnRouterTest {
protected:
  // The document goes before the windows and the spread book it holds.
  ~DocumentCommandsCancelsOnRouterTest() override { m_doc.reset(); }
  bool StartWithCancelWindows() {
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
    m_doc->Side().SetOrderCommandPorts({.spreads = &m_spreads});
    return true;
  }
  // An order of ACC1, branch AB, for 300 IBM on INET in the basket named.
  qel::DotOrder *Add(int32_t sequence, const char *basket, const char *station) {
    qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("AB", sequence, m_date % 1000000, "DAY", nullptr);
    order->SetSide("BUY");
    order->SetQuantity(300);
    order->SetSymbol("IBM");
    order->SetPriceText("20");
    order->SetRoute("INET");
    order->SetAccount("ACC1");
    order->SetClearingCode(basket);
    order->SetDeliverTo("DOV");
    order->SetCapacityLetter('A');
    order->GetOrderData()->itemS = station;
    order->GetOrderData()->trader = "TR1";
    return order;
  }
  std::vector<qel::tools::StationMessage> SentTo(const std::string &destination, size_t from) const {
    std::vector<qel::tools::StationMessage> out;
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      if (received[i].destination == destination)
        out.push_back(received[i]);
    return out;
  }

  // The boxes shown and what the router received from `from` on.
  std::string Seen(size_t from) const {
    std::string all;
    for (const auto &box : m_ports.notifier.boxes)
      all += "[" + box.text + "]";
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      all += "{" + received[i].destination + ":" + received[i].body + "}";
    return all;
  }

  CancelWindows m_windows;
  qel::FakeSpreadBook m_spreads;
};

TEST_F(DocumentCommandsCancelsOnRouterTest, SpreadCancelElementAndTheBasketsSingleCancelsReachTheRouter) {
  ASSERT_TRUE(StartWithCancelWindows());
  // On line with the router, and ACC1 the trader's customer.
  ASSERT_TRUE(MakeCustomer("ACC1"));
  ASSERT_TRUE(m_doc->OnUpdateCancelSpreadOrder());
  ASSERT_TRUE(m_doc->OnUpdateCancelBasket());

  // The spread: one element to its legs' destination, then the legs.
  m_spreads.spreads["B0007"] = {.key = "ST1_B0007", .symbol = "IBM", .destination = "CBOE"};
  m_windows.spread = {.ok = true, .branch = "AB", .station = "ST1", .groupId = "B0007"};
  m_ports.notifier.answers = {plat::kIdYes};
  size_t before = m_router->Received().size();
  m_doc->OnCancelSpreadOrder();
  ASSERT_TRUE(m_loop.RunUntil([&] { return !SentTo("CBOE", before).empty(); }, 30'000, 10)) << Seen(before);
  const auto spread = SentTo("CBOE", before);
  ASSERT_EQ(spread.size(), 1u);
  EXPECT_EQ(spread[0].type, 'X');
  EXPECT_EQ(spread[0].body, m_spreads.BuildCancelMessage("ST1_B0007"));
  EXPECT_EQ(m_spreads.legsCancelled, std::vector<std::string>{"ST1_B0007"});
  ASSERT_FALSE(m_ports.notifier.boxes.empty());
  EXPECT_EQ(m_ports.notifier.boxes.back().text,
            "You are about to CANCEL\n\nSpread B0007 ST1\n\nDo you wish to continue?");

  // The basket AB of ST1: its open order and its back-out order, not those
  // of another basket or station, nor one filled.
  Add(1, "AB", "ST1");
  Add(2, "AC", "ST1");
  Add(3, "AB", "ST2");
  Add(4, "ABB", "ST1");
  Add(5, "AB", "ST1")->SetExecutedQuantity(300);
  m_windows.basket = {.ok = true, .branch = "AB", .station = "ST1", .basketId = "AB", .askFirst = false};
  m_ports.notifier.answers = {plat::kIdYes};
  before = m_router->Received().size();
  m_doc->OnCancelBasket();
  ASSERT_TRUE(m_loop.RunUntil([&] { return SentTo("INET", before).size() >= 2; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  const auto cancels = SentTo("INET", before);
  ASSERT_EQ(cancels.size(), 2u);
  for (size_t i = 0; i < cancels.size(); ++i) {
    const std::string sequence = i == 0 ? "1" : "4";
    EXPECT_EQ(cancels[i].type, 'O');
    EXPECT_NE(cancels[i].body.find("\nCXL BUY\n300 IBM 20\n"), std::string::npos) << cancels[i].body;
    EXPECT_NE(cancels[i].body.find("RE AB " + sequence + "/"), std::string::npos) << cancels[i].body;
  }
  EXPECT_EQ(m_ports.notifier.boxes.back().text, "You are about to CANCEL\n\nBasket ID AB\n\nDo you wish to continue?");
}

} // namespace
