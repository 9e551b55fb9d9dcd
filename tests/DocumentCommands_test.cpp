// The document on the local test router: what the router publishes of the
// trader's prohibited symbols and order rejects reaches the send path's
// list and the trader's screen; the spread and basket cancels, the list and
// pair account changes and the order-list cancel reach the router.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/document/commands/CancelGroupCommands.h"
#include "app/document/commands/ListCommands.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/tools/lists/ListsModule.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairsModule.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

using Symbols = std::vector<std::string>;

// Fixture for a document logged on to a router in the same process. The document, router, loop and
// port fakes come from RouterDayTest. The derived fixtures below add their own start, because
// their windows have to be handed over at log on.
class DocumentCommandsOnRouterTest : public testkit::RouterDayTest {
protected:
  // The router has to be running before the document logs on to it. A false return means the
  // router did not start, and the tests stop there through ASSERT_TRUE.
  bool Start() {
    m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions());
    if (m_router->Start(0) != 0)
      return false;
    m_doc = std::make_unique<qel::CBarDoc>();
    LogOnToRouter("ST1");
    return true;
  }
  // Returns without waiting for the document to read the message. A test has to run m_loop
  // afterwards until it sees an effect.
  void Publish(char type, const std::string &body) {
    m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", type, body));
  }
  // The trader's customer list names the account; true once applied.
  bool MakeCustomer(const std::string &account, const std::string &branch = "AB") {
    // For AB and ACC1 the body is "TC_LCL_MSG AB TR1 ACC1". The branch has to be the one the
    // document logged on with, so the lists fixture passes BQZ in place of the default.
    Publish('L', "TC_LCL_MSG " + branch + " TR1 " + account);
    // Also serves as a marker in the stream: once the account is in the set, what was published
    // before it has been read too. That lets a test check that a message changed nothing, which
    // cannot be waited for directly.
    return m_loop.RunUntil([&] { return m_doc->Appliers().CustomerSet().count(account) != 0; }, 30'000, 10);
  }
  // A dialect message of 300 IBM at 20 for the account, with the fields given.
  std::string Fix(const std::string &account, const std::string &fields) const {
    // The numbers are FIX tags: 54 side, 55 symbol, 40 order type, 59 time in force, 38 quantity,
    // 44 price, 60 transaction time. The time takes its date from m_date, so the message belongs
    // to the test's day. The caller's fields are pasted in as they are, so they must bring their
    // own quotes and the message type in tag 35.
    return "<DOVFIX 54=\"1\" 55=\"IBM\" 40=\"2\" 59=\"0\" 115=\"" + account + "\" 116=\"TR1\" 60=\"" +
           std::to_string(m_date) + "-10:00:00\" 38=\"300\" 44=\"20\" " + fields + "/>";
  }
  // Counts by caption, so a box of another kind does not disturb the expected number of rejects.
  size_t RejectBoxes() const {
    size_t count = 0;
    for (const auto &box : m_ports.notifier.boxes)
      count += box.caption == "Reject";
    return count;
  }
};

TEST_F(DocumentCommandsOnRouterTest, ProhibitedSymbolsOfThisBranchAndTraderReplaceTheSendPathsList) {
  ASSERT_TRUE(Start());
  // A reference, not a copy, so the waits below look at the document's live list each time they
  // run.
  const Symbols &list = m_doc->SendState().routerProhibitedSymbols;
  Publish('X', R"(<ProhibitedSymbols Br="AB"><Trader Tr="TR1"><ProhibitedSymbol Symbol="IBM"/>)"
               R"(<ProhibitedSymbol Symbol="A,B"/><ProhibitedSymbol Symbol="MS*"/></Trader></ProhibitedSymbols>)");
  ASSERT_TRUE(m_loop.RunUntil([&] { return !list.empty(); }, 30'000, 10));
  // Three symbols went in and two come out: "A,B", with a comma in it, is left out, while the
  // trailing star of "MS*" is kept as text.
  EXPECT_EQ(list, (Symbols{"IBM", "MS*"}));

  // Another branch (letter case counts) and another trader leave it; the
  // customer list after them shows they were read.
  Publish('X', R"(<ProhibitedSymbols Br="ab"><Trader Tr="TR1"/></ProhibitedSymbols>)");
  Publish('X', R"(<ProhibitedSymbols Br="AB"><Trader Tr="TR2"/></ProhibitedSymbols>)");
  ASSERT_TRUE(MakeCustomer("ACC1"));
  EXPECT_EQ(list, (Symbols{"IBM", "MS*"}));

  // This trader with no symbols empties it.
  Publish('X', R"(<ProhibitedSymbols Br="AB"><Trader Tr="TR1"/></ProhibitedSymbols>)");
  // The list still held two symbols just before, so it can become empty only through this last
  // message.
  EXPECT_TRUE(m_loop.RunUntil([&] { return list.empty(); }, 30'000, 10));
}

TEST_F(DocumentCommandsOnRouterTest, AFreshRejectOfTheTradersAccountPopsUpAndNoOtherDoes) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  // The box names the order "AB-9", so the letters in front of the branch are expected to be left
  // off for the screen.
  const std::string id = m_letters + "-AB-9";
  // The new order (35=D) goes first under the same ID, so that the reject after it refers to an
  // order already published.
  Publish('X', Fix("ACC1", "35=\"D\" 11=\"" + id + "\""));
  // An execution report (35=8) whose execution type and order status are both 8, rejected. The
  // percent signs in tag 58 have to reach the box exactly as sent; a text used as a printf format
  // would not come out that way.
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
  // Waiting for the notice proves the second reject was handled. Without it the count below would
  // still be 1 simply because nothing had arrived yet.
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

// Stands in for the document's windows and for the spread cancel window in one object. A test
// fills in spread or basket before it runs the command, and the command gets that as the user's
// choice.
class CancelWindows : public qel::FakeDocumentWindows, public qel::CancelSpreadWindow {
public:
  CancelWindows() {
    OfferSelf<qel::CancelSpreadWindow>(this);
    // The lambda holds this and reads basket when the window is run, so a choice set after
    // construction is the one returned. The window closes with code 1 when basket.ok is set and
    // with 2 otherwise.
    Answer(qel::kCancelBasketKind, {[this](const qel::NoWindowRecord &) {
             return qel::WindowAnswer<qel::CancelBasketChoice>{
                 .opened = true, .code = basket.ok ? 1 : 2, .output = basket};
           }});
  }
  qel::CancelSpreadChoice RunCancelSpreadOrder() override { return spread; }
  qel::CancelSpreadChoice spread;
  qel::CancelBasketChoice basket;
};

class DocumentCommandsCancelsOnRouterTest : public DocumentCommandsOnRouterTest {
protected:
  // The document goes before the windows and the spread book it holds.
  ~DocumentCommandsCancelsOnRouterTest() override { m_doc.reset(); }
  // Used in place of Start, since the document takes m_windows among its ports at log on. True
  // means the router started and the log on was made; the test still calls MakeCustomer to know
  // that messages flow.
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
    // Set after the log on and before any command, so that the spread cancel finds its spreads in
    // m_spreads.
    m_doc->Side().SetOrderCommandPorts({.spreads = &m_spreads});
    return true;
  }
  // An order of ACC1, branch AB, for 300 IBM on INET in the basket named.
  qel::DotOrder *Add(int32_t sequence, const char *basket, const char *station) {
    // The remainder drops the century from a yyyymmdd date: 20240315 % 1000000 gives 240315.
    qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("AB", sequence, m_date % 1000000, "DAY", nullptr);
    order->SetSide("BUY");
    order->SetQuantity(300);
    order->SetSymbol("IBM");
    order->SetPriceText("20");
    order->SetRoute("INET");
    order->SetAccount("ACC1");
    // The basket is carried in the clearing code, and the station in itemS below. The basket
    // cancel tells its orders from others by these two, so a test varies them to make an order
    // that must be left alone.
    order->SetClearingCode(basket);
    order->SetDeliverTo("DOV");
    order->SetCapacityLetter('A');
    order->GetOrderData()->itemS = station;
    order->GetOrderData()->trader = "TR1";
    return order;
  }
  // Gives copies of the messages for one destination, starting at index from. A caller notes
  // Received().size() before a command, so earlier traffic is not counted as the command's result.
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
    // Goes into the failure message of a wait, where the boxes and the traffic show how far the
    // command got.
    std::string all;
    for (const auto &box : m_ports.notifier.boxes)
      all += "[" + box.text + "]";
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      all += "{" + received[i].destination + ":" + received[i].body + "}";
    return all;
  }

  // These members are destroyed before the base class's m_doc, while the document still holds
  // pointers to them. That is why the destructor above resets the document first.
  CancelWindows m_windows;
  qel::FakeSpreadBook m_spreads;
};

TEST_F(DocumentCommandsCancelsOnRouterTest, SpreadCancelElementAndTheBasketsSingleCancelsReachTheRouter) {
  ASSERT_TRUE(StartWithCancelWindows());
  // On line with the router, and ACC1 the trader's customer.
  ASSERT_TRUE(MakeCustomer("ACC1"));
  // The update handlers tell whether the commands are enabled, so they are checked only after the
  // customer list has been applied.
  ASSERT_TRUE(m_doc->OnUpdateCancelSpreadOrder());
  ASSERT_TRUE(m_doc->OnUpdateCancelBasket());

  // The spread: one element to its legs' destination, then the legs.
  m_spreads.spreads["B0007"] = {
      .key = "ST1_B0007", .symbol = "IBM", .destination = "CBOE", .branch = "AB", .station = "ST1", .groupId = "B0007"};
  m_windows.spread = {.ok = true, .branch = "AB", .station = "ST1", .groupId = "B0007"};
  // One answer for the one question the spread cancel asks.
  m_ports.notifier.answers = {plat::kIdYes};
  size_t before = m_router->Received().size();
  m_doc->OnCancelSpreadOrder();
  ASSERT_TRUE(m_loop.RunUntil([&] { return !SentTo("CBOE", before).empty(); }, 30'000, 10)) << Seen(before);
  const auto spread = SentTo("CBOE", before);
  ASSERT_EQ(spread.size(), 1u);
  EXPECT_EQ(spread[0].type, 'X');
  EXPECT_EQ(spread[0].body, R"(<Spread MTy="X" Brn="AB" Sta="ST1" Grp="B0007" /> x)");
  // The legs are cancelled through the book under the spread's key, ST1_B0007, and not under the
  // bare group ID the window returned.
  EXPECT_EQ(m_spreads.legsCancelled, std::vector<std::string>{"ST1_B0007"});
  ASSERT_FALSE(m_ports.notifier.boxes.empty());
  EXPECT_EQ(m_ports.notifier.boxes.back().text,
            "You are about to CANCEL\n\nSpread B0007 ST1\n\nDo you wish to continue?");

  // The basket AB of ST1: its open order and its back-out order, not those
  // of another basket or station, nor one filled.
  Add(1, "AB", "ST1");
  Add(2, "AC", "ST1");
  Add(3, "AB", "ST2");
  // ABB is the basket ID with a B added, which marks the back-out order of basket AB. It has to be
  // cancelled with the basket, so the match cannot be on the exact ID alone.
  Add(4, "ABB", "ST1");
  // 300 of 300 executed leaves nothing open, so no cancel may go out for it. Of the five orders,
  // only 1 and 4 remain to be cancelled.
  Add(5, "AB", "ST1")->SetExecutedQuantity(300);
  m_windows.basket = {.ok = true, .branch = "AB", .station = "ST1", .basketId = "AB", .askFirst = false};
  m_ports.notifier.answers = {plat::kIdYes};
  before = m_router->Received().size();
  m_doc->OnCancelBasket();
  ASSERT_TRUE(m_loop.RunUntil([&] { return SentTo("INET", before).size() >= 2; }, 30'000, 10)) << Seen(before);
  // The wait ends at the second cancel. Running what is still pending gives a wrong third one the
  // chance to arrive before the exact count is checked.
  m_loop.RunPending();
  const auto cancels = SentTo("INET", before);
  ASSERT_EQ(cancels.size(), 2u);
  for (size_t i = 0; i < cancels.size(); ++i) {
    // The cancels are expected in the order the orders were added. The slash after the number in
    // the check below keeps 1 from matching a sequence such as 10.
    const std::string sequence = i == 0 ? "1" : "4";
    EXPECT_EQ(cancels[i].type, 'O');
    EXPECT_NE(cancels[i].body.find("\nCXL BUY\n300 IBM 20\n"), std::string::npos) << cancels[i].body;
    EXPECT_NE(cancels[i].body.find("RE AB " + sequence + "/"), std::string::npos) << cancels[i].body;
  }
  // The basket's question is the last box, so no further question followed it for the single
  // orders.
  EXPECT_EQ(m_ports.notifier.boxes.back().text, "You are about to CANCEL\n\nBasket ID AB\n\nDo you wish to continue?");
}

// Gives the account change commands their choices from list and pair. ChangePairAccount only
// records the pair ID, so the orders of a pair cause no router traffic in these tests.
class ListWindows : public qel::FakeDocumentWindows, public qel::LiztChangeCustWindow, public qel::ArbChangeCustWindow {
public:
  ListWindows() { OfferSelf<qel::LiztChangeCustWindow, qel::ArbChangeCustWindow>(this); }
  qel::ListCustomerChoice RunLiztChangeCust(const std::optional<qel::ListKey> &) override { return list; }
  qel::PairCustomerChoice RunArbChangeCust() override { return pair; }
  void ChangePairAccount(const qel::PairCustomerChoice &choice) override { pairsMoved.push_back(choice.pairId); }
  qel::ListCustomerChoice list;
  qel::PairCustomerChoice pair;
  std::vector<std::string> pairsMoved;
};

// A house desk branch passes the credit-server gate without a credit
// server.
class DocumentCommandsListsOnRouterTest : public DocumentCommandsOnRouterTest {
protected:
  // m_windows goes before the base class's m_doc otherwise, and the document holds a pointer to
  // it.
  ~DocumentCommandsListsOnRouterTest() override { m_doc.reset(); }
  // False when the router does not start, when the document reports the feature as not available,
  // or when the customer list is not applied in time. The modules' steps run after the log on and
  // before a test looks up its collections.
  bool StartWithListWindows() {
    // The name joins the trader and branch that the log on below uses, TR1 and BQZ.
    m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions("TR1_BQZ"));
    if (m_router->Start(0) != 0)
      return false;
    m_doc = std::make_unique<qel::CBarDoc>();
    testkit::LogOnDocument(*m_doc, qel::DocumentPorts{&m_ports.notifier, &m_ports.frame, &m_windows},
                           {.trader = "TR1",
                            .branch = "BQZ",
                            .station = "ST1",
                            .queue = "ORDERS",
                            .password = "pw",
                            .portOffset = m_router->GetPortOffset()});
    // The collections the start-up steps make, the lists' files in the
    // station's folder.
    m_doc->Modules().RunStep(qel::FilesStep::kLizts, m_env.path() + "/");
    m_doc->Modules().RunStep(qel::StartupStep::kOrderLists);
    m_doc->Modules().RunStep(qel::StartupStep::kArbTemplates);
    m_doc->Modules().RunStep(qel::StartupStep::kArbs);
    // On line with the router once the trader's customer list is applied.
    return m_doc->IsTarv6Available() && MakeCustomer("ACC1", "BQZ");
  }
  qel::DotOrder *Add(int32_t sequence, const char *symbol, const char *listId) {
    qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("BQZ", sequence, m_date % 1000000, "DAY", nullptr);
    order->SetSide("BUY");
    order->SetQuantity(300);
    order->SetSymbol(symbol);
    order->SetPriceText("20");
    order->SetRoute("INET");
    order->SetAccount("ACC1");
    // The list ID travels in the clearing code, as a basket ID does. The order-list test passes an
    // empty one and sets the list ID on the order instead.
    order->SetClearingCode(listId);
    order->SetDeliverTo("DOV");
    order->SetCapacityLetter('A');
    order->GetOrderData()->itemS = "ST1";
    order->GetOrderData()->trader = "TR1";
    return order;
  }
  // What the router received from `from` on, the station's identity left
  // out.
  std::vector<qel::tools::StationMessage> From(size_t from) const {
    // The tests compare exact message counts, and a "QelID" message falling after the starting
    // index would upset them.
    std::vector<qel::tools::StationMessage> out;
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      if (received[i].destination != "QelID")
        out.push_back(received[i]);
    return out;
  }
  std::string Seen(size_t from) const {
    std::string all;
    for (const auto &box : m_ports.notifier.boxes)
      all += "[" + box.text + "]";
    for (const auto &message : From(from))
      all += "{" + message.destination + ":" + message.body + "}";
    return all;
  }
  // The text of a change of customer: the ticket stamp line of the firm and
  // branch, the body, the time and the tail.
  static void ExpectChangeText(const qel::tools::StationMessage &message, const std::string &body) {
    EXPECT_EQ(message.destination, "AWY");
    EXPECT_EQ(message.type, 'L');
    // rfind with position 0 can match only at the start, so this checks the beginning of the body.
    EXPECT_EQ(message.body.rfind("KTW BQZ xxxx R ", 0), 0u) << message.body;
    const size_t header = message.body.find("\n\nCC_LCL_MSG " + body);
    EXPECT_NE(header, std::string::npos) << message.body;
    // The 13 is the length of "\n\nCC_LCL_MSG ": two line ends, ten characters and a blank. EXPECT
    // does not stop the function, so this line also runs when the header was not found. The sum
    // then wraps round to a small number, and the min keeps the start within the body, so substr
    // does not throw.
    const std::string tail = message.body.substr(std::min(message.body.size(), header + 13 + body.size()));
    // "hhmmss.ms " then the tail.
    EXPECT_EQ(tail.size(), 10u + std::string("TABLE 0.0000 NOREP").size()) << message.body;
    // The time is six digits, a point, two digits and a blank, ten characters in all, so the point
    // stands at index 6.
    EXPECT_EQ(tail.substr(6, 1), ".") << message.body;
    EXPECT_TRUE(tail.ends_with(" TABLE 0.0000 NOREP")) << message.body;
  }

  ListWindows m_windows;
};

TEST_F(DocumentCommandsListsOnRouterTest, ListAndPairAccountChangesReachTheRouterListFirst) {
  ASSERT_TRUE(StartWithListWindows());
  ASSERT_TRUE(m_doc->OnUpdateChangeListAccount());
  ASSERT_TRUE(m_doc->OnUpdateChangePairAccount());

  // The list NA of ST1 with two of its orders; an order of another list
  // stays where it is.
  qel::LiztCollection *lizts = m_doc->Modules().Find<qel::ListsModule>()->Lizts();
  ASSERT_NE(lizts, nullptr);
  auto made = std::make_unique<qel::Lizt>(lizts, &lizts->Station());
  made->m_Branch = "BQZ";
  made->m_StationID = "ST1";
  made->m_ListID = "NA";
  made->m_ListName = "Tech";
  made->m_Customer = "ACC1";
  made->m_ListDate = m_date;
  // The pointer returned by Add is the one to use from here on; the customer is read through it
  // after the change.
  qel::Lizt *list = lizts->Add(made);
  ASSERT_NE(list, nullptr);
  // The blank in "BRK B" is there on purpose. The text message separates its fields with blanks,
  // so the symbol has to go out as BRK_B.
  Add(1, "BRK B", "NA");
  Add(2, "IBM", "NB");
  Add(3, "MSFT", "NA");

  m_windows.list = {.ok = true, .branch = "BQZ", .station = "ST1", .listId = "NA", .customer = "NEW9"};
  size_t before = m_router->Received().size();
  m_doc->OnChangeListAccount();
  // Five messages: one text for the list, then a text and a CUSTCHG element for each of its two
  // orders, 1 + 2 * 2. Order 2, in list NB, adds none.
  ASSERT_TRUE(m_loop.RunUntil([&] { return From(before).size() >= 5; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  const auto sent = From(before);
  ASSERT_EQ(sent.size(), 5u) << Seen(before);
  const std::string date = std::to_string(m_date);
  // The list itself goes first, with sequence 0, a name made of List, its ID and its station, and
  // the date in eight digits.
  ExpectChangeText(sent[0], "BQZ 0 List_NA_ST1 " + date + " NEW9 NOEXCUST ");
  // An order's text has the date without the century, 240315 for 20240315, while the element for
  // the same order below has all eight digits.
  ExpectChangeText(sent[1], "BQZ 1 BRK_B " + date.substr(2) + " NEW9 NOEXCUST ");
  EXPECT_EQ(sent[2].destination, "INET");
  EXPECT_EQ(sent[2].type, 'X');
  EXPECT_EQ(sent[2].body, "<CUSTCHG BR=\"BQZ\" SEQ=\"1\" SYM=\"BRK_B\" DT=\"" + date +
                              "\" CU=\"NEW9\" EXCU=\"NOEXCUST\" BAS=\"TABLE\" COM=\"0.0000\" REP=\"NOREP\"  /> x");
  ExpectChangeText(sent[3], "BQZ 3 MSFT " + date.substr(2) + " NEW9 NOEXCUST ");
  EXPECT_EQ(sent[4].body.rfind("<CUSTCHG BR=\"BQZ\" SEQ=\"3\" SYM=\"MSFT\" DT=\"" + date + "\" CU=\"NEW9\"", 0), 0u);
  // The list in the collection has to change as well as the router being told.
  EXPECT_EQ(list->m_Customer, "NEW9");
  // No box at all: this change goes through without asking the user.
  EXPECT_TRUE(m_ports.notifier.boxes.empty()) << Seen(before);

  // The pair AC of ST1, with no creation time: its text, then its orders
  // move through the pair windows.
  qel::ArbCollection *pairs = m_doc->Modules().Find<qel::PairsModule>()->Engine()->Collection();
  ASSERT_NE(pairs, nullptr);
  auto pair = std::make_unique<qel::Arb>(pairs, nullptr);
  pair->m_branch = "BQZ";
  pair->m_stationID = "ST1";
  pair->m_arbID = "AC";
  ASSERT_NE(pairs->Add(pair), nullptr);
  m_windows.pair = {.ok = true, .branch = "BQZ", .station = "ST1", .pairId = "AC", .customer = "NEW9"};
  before = m_router->Received().size();
  m_doc->OnChangePairAccount();
  ASSERT_TRUE(m_loop.RunUntil([&] { return !From(before).empty(); }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  // One message only, since the pair's orders are left to ChangePairAccount, which the fake merely
  // records.
  ASSERT_EQ(From(before).size(), 1u) << Seen(before);
  // Without a creation time the date field is filled with eight zeros, so the fields after it keep
  // their places.
  ExpectChangeText(From(before)[0], "BQZ 0 Pair_AC_ST1 00000000 NEW9 NOEXCUST ");
  EXPECT_EQ(m_windows.pairsMoved, std::vector<std::string>{"AC"});
}

TEST_F(DocumentCommandsListsOnRouterTest, OrderListCancelSendsTheGroupsRequestThenCancelsItsOpenOrders) {
  ASSERT_TRUE(StartWithListWindows());
  qel::DotOrder *order = Add(7, "IBM", "");
  // The list ID has to be on the order before FindOrCreateForOrder, which makes the list from the
  // order.
  order->SetListId("IAAB");
  m_doc->Modules().Find<qel::ListsModule>()->FindOrCreateForOrder(*order);
  // The list already exists here, so it is the missing current list alone that keeps the command
  // disabled.
  EXPECT_FALSE(m_doc->OnUpdateListsCancelOrderList()) << "no current order list yet";
  m_doc->SetCurrentOrderList("BQZ", "ST1", "IAAB");
  ASSERT_TRUE(m_doc->OnUpdateListsCancelOrderList());

  m_ports.notifier.answers = {plat::kIdYes};
  const size_t before = m_router->Received().size();
  m_doc->OnListsCancelOrderList();
  ASSERT_TRUE(m_loop.RunUntil([&] { return From(before).size() >= 2; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  const auto sent = From(before);
  ASSERT_EQ(sent.size(), 2u) << Seen(before);
  EXPECT_EQ(sent[0].destination, "INET");
  EXPECT_EQ(sent[0].type, 'X');
  // 35=K is the FIX list cancel request and 66 the list ID. The request for the whole group has to
  // come before the single cancel of order 7, which is why the messages are checked by position.
  EXPECT_NE(sent[0].body.find("35=\"K\""), std::string::npos) << sent[0].body;
  EXPECT_NE(sent[0].body.find("66=\"IAAB\""), std::string::npos) << sent[0].body;
  EXPECT_EQ(sent[1].destination, "INET");
  EXPECT_EQ(sent[1].type, 'O');
  EXPECT_NE(sent[1].body.find("\nCXL BUY\n300 IBM 20\n"), std::string::npos) << sent[1].body;
  ASSERT_FALSE(m_ports.notifier.boxes.empty());
  // The first box is the question. It joins the branch, station and list ID given to
  // SetCurrentOrderList with underscores.
  EXPECT_EQ(m_ports.notifier.boxes.front().text,
            "You are about to CANCEL\n\nOrder List ID BQZ_ST1_IAAB\n\nDo you wish to continue?");
}

} // namespace
