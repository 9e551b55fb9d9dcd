// RSP quotes on the document logged on to the local test router: the quote
// request goes to "RSPQ", the router's typed "S" answer reaches the window
// that asked, and the order on the quote goes to the quote's name. While the
// credit-limit server is down nothing reaches the router. The window's
// ticket sends a limit order, a window linked to a parent order sends the
// parent's child, and a customer's order pasted for a principal fill is
// printed: its snapshot, the principal fill ("MAN") and the customer's
// report ("AWY") reach the router in that order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/RouteTables.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/trading/RSPManager.h"
#include "app/trading/windows/OrderEntryStation.h"
#include "app/trading/windows/StockPncTradeReportStation.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/StockPointNClickStation.h"
#include "app/trading/windows/testing/OrderBarViewOver.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/StockPncStations.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace {

// Plays the window that asks for a quote. The desk is given it by reference and calls OnQuote only
// when the document handles the router's answer, well after SendQuoteRequest has returned, so the
// object has to live until that answer has been delivered.
class StockTicketRSPWindow : public qel::RSPInfoClient {
public:
  struct Quote {
    std::string id;
    double bid = 0;
    double offer = 0;
  };
  std::vector<Quote> quotes;
  // Copies the id and the two prices out of the message, so the test can read them after the call
  // is over whatever becomes of the message. Answers are kept in order of arrival, and a second
  // answer would show up as a second entry rather than overwrite the first.
  void OnQuote(const dov::CDovFixExt &answer) override {
    quotes.push_back({answer.GetFieldText(dov::tag::kQuoteID), answer.GetFieldDouble(dov::tag::kBidPx),
                      answer.GetFieldDouble(dov::tag::kOfferPx)});
  }
};

// Drives the quote desk directly, with no window surface: a request or order is sent through the
// desk, then read back from what the router received.
class StockTicketRSPTest : public testkit::DocumentOnRouter {
protected:
  // The router's messages go to the station's appliers, as the document's
  // initialisation sets them.
  void SetUp() override {
    // The base goes first because the next line already uses m_doc. Without the appliers
    // installed, the router's answer handed to OnData would have nobody to pass it on to the desk.
    DocumentOnRouter::SetUp();
    m_doc->Side().InstallAppliers();
  }
  // The messages the router received for a destination.
  std::vector<qel::tools::StationMessage> To(const std::string &destination) const {
    // Builds a fresh list of copies on each call, in the order the router received them. That is
    // why it can be polled inside a RunUntil condition, and why index 0 is the first message sent
    // to that destination.
    std::vector<qel::tools::StationMessage> out;
    for (const auto &message : m_router->Received())
      if (message.destination == destination)
        out.push_back(message);
    return out;
  }
  // Parses a message body and returns one field of it. A body that doesn't parse is reported with
  // its text, but the test goes on, so the comparison at the caller usually fails as well.
  static std::string Field(const std::string &body, int tag) {
    dov::CDovFix message;
    EXPECT_GT(message.Parse(body, false), 0) << body;
    // Tag 11, the client order id, is read through the message's own accessor; the other tags are
    // read as plain field text.
    return tag == 11 ? message.GetClOrdID() : message.GetFieldText(tag);
  }
};

} // namespace

TEST_F(StockTicketRSPTest, QuoteRequestAnswerAndOrderTravelThroughTheRouter) {
  qel::RSPQuoteDesk *desk = m_doc->Modules().Find<qel::RSPQuoteDesk>();
  ASSERT_NE(desk, nullptr);
  StockTicketRSPWindow window;
  // The first id the desk hands out is checked at once because the full request id expected below
  // ends in it: "HAAAA" becomes "ABCTRADER1STA1HAAAA".
  const std::string quoteId = desk->GetQuoteID();
  ASSERT_EQ(quoteId, "HAAAA");
  ASSERT_TRUE(desk->SendQuoteRequest(
      window, {.symbol = "VOD", .securityId = "", .exchange = "L", .currency = "GBP", .quantity = 250, .sideCode = "1"},
      quoteId));
  // Sending only starts the message on its way; it arrives while the loop runs. Waiting for
  // exactly one message also makes the index 0 on the next line valid.
  ASSERT_TRUE(RunUntil([&] { return To("RSPQ").size() == 1; }));
  const std::string request = To("RSPQ")[0].body;
  EXPECT_EQ(Field(request, 35), "R");
  // The request id is kept because the answer published below has to repeat it in tag 131. That id
  // is what ties an answer to the window that asked.
  const std::string requestId = Field(request, 131);
  EXPECT_EQ(requestId, "ABCTRADER1STA1HAAAA");
  EXPECT_EQ(Field(request, 55), "VOD");
  EXPECT_EQ(Field(request, 207), "L");
  EXPECT_EQ(Field(request, 38), "250");

  // The provider answers through the router.
  m_router->Publish(m_router->MakeMessage("QUE1", "RTR", 'X',
                                          "<DOVFIX 35=\"S\" 131=\"" + requestId +
                                              "\" 117=\"Q77\" 132=\"10.01\" 133=\"10.05\" 134=\"100\" 135=\"200\"/>"));
  // The station only collects what arrives, so the test hands the message to the document itself.
  // From there it goes through the appliers to the desk and on to the window's OnQuote, all before
  // OnData returns, as the check that follows relies on.
  ASSERT_TRUE(RunUntil([&] { return m_station->got.size() == 1; }));
  m_doc->OnData(m_station->got[0].body, m_station->got[0].header, "");
  ASSERT_EQ(window.quotes.size(), 1u);
  EXPECT_EQ(window.quotes[0].id, "Q77");
  EXPECT_DOUBLE_EQ(window.quotes[0].offer, 10.05);

  // The order names the provider's quote, not the request: "Q77" came in tag 117 of the answer and
  // must go back in tag 117 of the order. The first argument is the destination it is sent to, and
  // the account travels in tag 115.
  ASSERT_TRUE(
      desk->SendOrder("NITERSP", {.symbol = "VOD", .exchange = "L", .quantity = 250, .sideCode = "1"}, "Q77", "ACC1"));
  ASSERT_TRUE(RunUntil([&] { return To("NITERSP").size() == 1; }));
  const std::string order = To("NITERSP")[0].body;
  EXPECT_EQ(Field(order, 35), "D");
  EXPECT_EQ(Field(order, 117), "Q77");
  EXPECT_EQ(Field(order, 115), "ACC1");
  // The first three characters of the client order id are left out of the comparison; only the
  // rest, with the branch ABC in it, is fixed.
  EXPECT_EQ(Field(order, 11).substr(3), "-ABC-!SEQ!");
}

TEST_F(StockTicketRSPTest, NothingReachesTheRouterWhileTheCreditServerIsDown) {
  qel::RSPQuoteDesk *desk = m_doc->Modules().Find<qel::RSPQuoteDesk>();
  ASSERT_NE(desk, nullptr);
  // The connection is dropped after the document has started, so the refusals below come from the
  // state at the time of sending and not from a failed start.
  m_credit->connected = false;
  StockTicketRSPWindow window;
  // The router may already hold messages from the logon. Counting them here lets the loop below
  // look only at what came after the two refused sends.
  const size_t before = m_router->Received().size();
  EXPECT_FALSE(desk->SendQuoteRequest(window, {.symbol = "IBM", .exchange = "N", .quantity = 100}, "HAAAA"));
  EXPECT_FALSE(desk->SendOrder("NITERSP", {.symbol = "IBM", .exchange = "N", .quantity = 100}, "Q1", "ACC1"));
  m_loop.RunPending();
  // Whatever the station would have sent has had time to arrive.
  (void)RunUntil([] { return false; }, 200);
  // The first three letters catch "RSPQ" and other destinations beginning with "RSP". "NITERSP"
  // begins with "NIT" and would slip past this test, so it is looked up by its full name
  // afterwards.
  for (size_t i = before; i < m_router->Received().size(); ++i)
    EXPECT_NE(m_router->Received()[i].destination.substr(0, 3), "RSP") << m_router->Received()[i].body;
  EXPECT_TRUE(To("NITERSP").empty());
}

// ---- The window's ticket on the document: typed orders reach the router.

namespace {

// What the window reads of the book: nothing but the ticket's view.
class StockTicketWindowBook final : public qel::StockPointNClickView {
public:
  // Keeps a plain reference to a ticket it doesn't own, so the ticket must be made before the
  // book.
  explicit StockTicketWindowBook(qel::StockPncTicketView &ticket) : m_ticket(ticket) {}
  // Reports that there is no book, so the window has no levels to take prices from or to sweep.
  // Prices in these tests therefore come from typing, from a prefill or from a linked parent.
  bool ReadBook(const std::string &, const std::string &, qel::StockPncBookInput &) override { return false; }
  bool IsNasdaqSymbol(const std::string &) override { return false; }
  std::string QuoteLine(const std::string &) override { return ""; }
  void Subscribe(const std::string &, const std::string &, plat::WindowId) override {}
  void Unsubscribe(const std::string &, const std::string &, plat::WindowId, bool) override {}
  qel::StockPncTnsService *TimeAndSales() override { return nullptr; }
  // A fixed time keeps the results from depending on the hour at which the tests run.
  uint32_t NewYorkTimeOfDay() override { return 100000; }
  qel::StockPncBookColours BookColours() override { return {}; }
  std::string DefaultAccount(const std::string &) override { return "ACC1"; }
  bool HasFirstRouterMessage() override { return true; }
  qel::StockPncTicketView *TicketView() override { return &m_ticket; }

private:
  qel::StockPncTicketView &m_ticket;
};

// Opens one IBM window over a real document joined to the test router. Typing and clicking go to
// the window's fake surface, the ticket sends through the document, and the tests read the outcome
// from the router's received orders. The more specialised fixtures below add one station each to
// the ticket and take it away again before this TearDown runs.
class StockTicketWindowTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    // A fatal assertion in the base SetUp only returns from that function. Without this check the
    // lines below would go on with a document that may not be there. The derived fixtures repeat
    // the test after calling their own base for the same reason.
    if (HasFatalFailure())
      return;
    // The order checks are replaced by steps that pass, so a refusal seen in these tests comes
    // from the ticket and not from a check further down the send path.
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    // The quote is in place before the window opens. The prices the tests type, 25.45 and 25.5,
    // lie within its 25.40 to 25.50.
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|}"));
    // The station is given the addresses of the two scripted dialogs and the bar view, which this
    // fixture owns. They are declared above m_entry, so they are still there when it is destroyed.
    m_entry = std::make_unique<qel::OrderEntryStation>(
        qel::OrderEntryStation::FindRoles(qel::FindWindowAreaRoles(*m_doc)),
        qel::OrderEntryStation::Links{
            .entryDialogs = &m_entryDialogs, .commandDialogs = &m_dialogs, .bar = &m_barView});
    // The branch is set before the routes are announced, since each line names the branch it is
    // for. For NYSE the loop builds "OUTQ_LCL_MSG ABC NYSE NYSE S", and a line that isn't taken
    // stops the set-up.
    m_doc->Appliers().Destinations().SetBranch("ABC");
    for (const char *route : {"NYSE", "ARCA"})
      ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues(std::string("OUTQ_LCL_MSG ABC ") + route + " " +
                                                                   route + " S"));
    // The order of these two follows from what they hold: the ticket works over the order entry
    // station, and the book holds a reference to the ticket.
    m_ticket = qel::stockpnc::MakeStockPncTicket(*m_doc, *m_entry, nullptr);
    m_book = std::make_unique<StockTicketWindowBook>(*m_ticket);
    // The window's services run on the test's own loop, so work the window puts off is carried out
    // while RunUntil waits.
    m_fakes.services.SetLoop(&m_loop);
    dov::WriteIniString("Rir", "ShowPointNClick", "1");
    // With the confirmation off, one click on Send goes straight through.
    // ADeclinedCrossLeavesOnlyItsSnapshot turns it on for its own run.
    dov::WriteIniString("Rir", "ConfirmOrderTransmit", "0");
    // The book and the list of windows have to be offered before Open, because opening by kind
    // gets the context and the symbol and nothing else to find them by.
    m_context.Offer<qel::StockPointNClickView>(m_book.get()).Offer<qel::CStockPointNClickVector>(&m_windows);
    qel::RegisterStockPointNClickWindow(m_kinds);
    m_kinds.Open(qel::kStockPointNClickKind, m_context, std::string("IBM"));
    // Must be fatal: taking back() of an empty list on the next line would be undefined.
    ASSERT_EQ(m_windows.size(), 1u);
    m_window = m_windows.Windows().back();
  }
  // Takes things down from the user to the used: the windows work through the ticket, the ticket
  // through the order entry station, and that through the document the base removes. Fixtures that
  // closed the windows earlier come through here with an empty list.
  void TearDown() override {
    m_windows.CloseAll();
    m_ticket.reset();
    m_entry.reset();
    DocumentOnRouter::TearDown();
  }
  // The cast is unchecked. It holds because the window was opened on the fake window services,
  // whose surfaces are of this type. It may not be called once the windows are closed, as m_window
  // then points at nothing.
  plat::FakeSurface &S() { return static_cast<plat::FakeSurface &>(m_window->Surface()); }
  // Picks the route by its text, since its position depends on which routes were announced. The
  // first match wins; if there is none, the failure is recorded and the test carries on with the
  // route it had.
  void ChooseRoute(const std::string &route) {
    for (int i = 0; i < S().GetCount(qel::StockPncTicketPane::kRoute); ++i)
      if (S().GetItemText(qel::StockPncTicketPane::kRoute, i) == route)
        return S().Choose(qel::StockPncTicketPane::kRoute, i);
    ADD_FAILURE() << "no route " << route;
  }
  // Returns a message object even when the body doesn't parse, so callers may dereference it
  // without a check; the failed parse has then been reported together with the body.
  std::unique_ptr<dov::CZovevFIX> Parse(const std::string &body) {
    auto message = std::make_unique<dov::CZovevFIX>(dov::CZovevFIX::kOrder);
    EXPECT_GT(message->Parse(body, false), 0) << body;
    return message;
  }
  static std::string Field(const dov::CZovevFIX &order, int tag) {
    // An absent field comes back as a null pointer, from which a std::string can't be built. It is
    // turned into an empty text, so a missing field fails a comparison instead of crashing the
    // test.
    const char *text = order.GetFieldText(tag);
    return text ? text : "";
  }

  qel::PassingCheckSteps m_checkSteps;
  qel::ScriptedOrderCommandDialogs m_dialogs;
  qel::ScriptedOrderEntryDialogs m_entryDialogs;
  // There are two prompts. The guard below installs this one for code that asks through the scoped
  // service, while m_fakes.prompt belongs to the window's services and is where the tests read the
  // window's own notices. A test that expects a notice has to look at the right one.
  plat::ScriptedPromptService m_prompt;
  plat::ScopedPromptService m_scopedPrompt{m_prompt};
  qel::COrderBar m_bar;
  qel::OrderBarViewOver m_barView{m_bar};
  std::unique_ptr<qel::OrderEntryStation> m_entry;
  std::unique_ptr<qel::StockPncOrderTicketStation> m_ticket;
  std::unique_ptr<StockTicketWindowBook> m_book;
  plat::FakeWindowServices m_fakes;
  qel::CStockPointNClickVector m_windows;
  qel::WindowKinds m_kinds;
  qel::WindowContext m_context{m_fakes.services};
  // Not owned: the window belongs to m_windows, and this pointer is stale after CloseAll.
  qel::CStockPointNClick *m_window = nullptr;

  // The window's crosses on the document's, TAL the crossing venue and NBBO
  // the default cross type; without parents a master's side cannot go.
  void InstallCrosses(qel::MasterOrderLookup *parents) {
    // The window is already open when TAL is announced, so the route is also added to its ticket
    // by hand below; otherwise ChooseRoute would not find it.
    ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues("OUTQ_LCL_MSG ABC TAL TAL S"));
    m_cross = qel::stockpnc::MakeStockPncCrosses(*m_doc, parents);
    m_ticket->SetCrosses(m_cross.get());
    m_window->Ticket().AddRoute("TAL");
    // The view command is run only if the books aren't regional yet, and the assertion after it
    // checks that the window is in that state however it got there.
    if (!m_window->Books().regional)
      m_window->RunViewCommand(qel::CStockPointNClick::kCmdRegional);
    ASSERT_TRUE(m_window->Books().regional);
    dov::WriteIniString("PointNClick", "DefaultCrossType", "NBBO");
  }
  // The windows are closed while the crosses still exist, and the ticket's pointer is cleared
  // before the object behind it is destroyed. The ticket is tested because a SetUp that stopped
  // early may not have made one.
  void RemoveCrosses() {
    m_windows.CloseAll();
    if (m_ticket)
      m_ticket->SetCrosses(nullptr);
    m_cross.reset();
  }
  // The ticket holds only a plain pointer to this, so it has to be cleared there, as RemoveCrosses
  // does, before this is reset.
  std::unique_ptr<qel::StockPncCrossStation> m_cross;
};

} // namespace

TEST_F(StockTicketWindowTest, ALimitBuyTypedIntoTheWindowReachesTheRouter) {
  ChooseRoute("NYSE");
  S().Click(qel::StockPncTicketPane::kBuy);
  S().Type(qel::StockPncTicketPane::kQuantity, "300");
  S().Type(qel::StockPncTicketPane::kPrice, "25.5");
  S().Type(qel::StockPncTicketPane::kAccount, "ACC1");
  S().Click(qel::StockPncTicketPane::kSend);
  // A refused order would leave a notice in the window's prompt, so its text is printed if the
  // wait runs out.
  ASSERT_TRUE(RunUntil([&] { return Orders().size() == 1; })) << m_fakes.prompt.last().text;
  const auto orders = Orders();
  EXPECT_EQ(orders[0].destination, "NYSE");
  auto order = Parse(orders[0].body);
  EXPECT_EQ(Field(*order, dov::tag::kSide), "1");
  EXPECT_EQ(Field(*order, dov::tag::kOrderQty), "300");
  EXPECT_EQ(Field(*order, dov::tag::kSymbol), "IBM");
  // Prices are compared as numbers, so the test doesn't depend on whether the message writes 25.5
  // or 25.50.
  EXPECT_DOUBLE_EQ(std::stod(Field(*order, dov::tag::kPrice)), 25.5);
  EXPECT_NE(orders[0].body.find("ACC1"), std::string::npos) << orders[0].body;
}

TEST_F(StockTicketWindowTest, ARefusedTicketSendsNothing) {
  ChooseRoute("NYSE");
  S().Type(qel::StockPncTicketPane::kQuantity, "300");
  S().Type(qel::StockPncTicketPane::kPrice, "25.5");
  const size_t before = m_router->Received().size();
  // Each refusal is set up by a single wrong entry: first the side is missing while quantity and
  // price are good, then the side is chosen and the quantity becomes -300. The notice therefore
  // shows which entry was refused.
  S().Click(qel::StockPncTicketPane::kSend); // no side
  EXPECT_EQ(m_fakes.prompt.last().text, "Invalid Instruction.");
  S().Click(qel::StockPncTicketPane::kBuy);
  S().Type(qel::StockPncTicketPane::kQuantity, "-300");
  S().Click(qel::StockPncTicketPane::kSend);
  EXPECT_EQ(m_fakes.prompt.last().text, "Invalid Quantity.");
  (void)RunUntil([] { return false; }, 200);
  // Orders() counts orders only. The loop after it looks through everything received since the
  // first click, so a message of another sort that mentions IBM would be noticed too.
  EXPECT_TRUE(Orders().empty());
  for (size_t i = before; i < m_router->Received().size(); ++i)
    EXPECT_EQ(m_router->Received()[i].body.find("IBM"), std::string::npos) << m_router->Received()[i].body;
}

TEST_F(StockTicketWindowTest, APlainNoRouteAwayOrderGoesAsOrderTextWithItsItems) {
  ChooseRoute("NYSE");
  S().Click(qel::StockPncTicketPane::kSell);
  S().Type(qel::StockPncTicketPane::kQuantity, "400");
  S().Type(qel::StockPncTicketPane::kPrice, "25.5");
  S().Type(qel::StockPncTicketPane::kAccount, "ACC1");
  S().SetCheck(qel::StockPncTicketPane::kNoRouteAway, 1);
  // One click: no transmit confirmation.
  const qel::StockTicketSendResult result = m_window->Ticket().SendOrder(true);
  // The ticket is called directly instead of through the Send button to get at the result, which
  // tells how the send ended even before anything has reached the router.
  EXPECT_EQ(result.end, qel::StockTicketSendEnd::kSent) << m_prompt.last().text;
  ASSERT_TRUE(RunUntil([&] { return Orders().size() == 1; })) << m_prompt.last().text;
  const std::string body = Orders()[0].body;
  // This order travels as order text, so its parts are looked for in the body instead of being
  // parsed as fields.
  EXPECT_NE(body.find("IBM"), std::string::npos) << body;
  EXPECT_NE(body.find("Z-G"), std::string::npos) << body;
  EXPECT_NE(body.find("SOC"), std::string::npos) << body; // the no-route-away header
}

// The pop-up ticket (" New Order") of a window whose ticket is not embedded:
// it takes the window's symbol and account and sends through the same steps.
TEST_F(StockTicketWindowTest, APopUpLimitOrderReachesTheRouterAndARefusedOneSendsNothing) {
  // Written while the window is already open: the setting has to count when the ticket is
  // prefilled, not only when the window is made. It is put back to "1" at the end so that later
  // tests find the ticket embedded.
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "0");
  S().Type(qel::StockPncTicketPane::kAccount, "ACC1");
  // The pop-up's surface is taken before anything is shown in it. Whether the ticket is up is
  // therefore told by its visibility, which the test checks after the prefill, after the refusal
  // and after the send.
  plat::FakeSurface &popUp = *m_fakes.dialogs.OpenSurface(qel::CPopUpOrder::kIdd);
  qel::StockTicketPrefill order;
  order.sideText = "BUY";
  order.routeName = "NYSE";
  order.quantity = 0;
  order.priceText = "25.5";
  // Refused: no quantity. The notice box only; the ticket stays up.
  m_window->PrefillTicket(order);
  ASSERT_TRUE(popUp.IsWindowVisible());
  const size_t before = m_router->Received().size();
  popUp.Click(qel::StockPncTicketPane::kSend);
  EXPECT_EQ(m_fakes.prompt.last().text, "Invalid Quantity.");
  (void)RunUntil([] { return false; }, 200);
  EXPECT_TRUE(Orders().empty());
  for (size_t i = before; i < m_router->Received().size(); ++i)
    EXPECT_EQ(m_router->Received()[i].body.find("IBM"), std::string::npos) << m_router->Received()[i].body;
  EXPECT_TRUE(popUp.IsWindowVisible());

  // The same prefill is given again with only the quantity changed from 0 to 300, which shows that
  // the quantity alone held the first one back and that a ticket still up accepts new contents.
  order.quantity = 300;
  m_window->PrefillTicket(order);
  popUp.Click(qel::StockPncTicketPane::kSend);
  ASSERT_TRUE(RunUntil([&] { return Orders().size() == 1; })) << m_fakes.prompt.last().text;
  const auto orders = Orders();
  EXPECT_EQ(orders[0].destination, "NYSE");
  auto sent = Parse(orders[0].body);
  EXPECT_EQ(Field(*sent, dov::tag::kSide), "1");
  EXPECT_EQ(Field(*sent, dov::tag::kOrderQty), "300");
  EXPECT_EQ(Field(*sent, dov::tag::kSymbol), "IBM");
  EXPECT_DOUBLE_EQ(std::stod(Field(*sent, dov::tag::kPrice)), 25.5);
  EXPECT_NE(orders[0].body.find("ACC1"), std::string::npos) << orders[0].body;
  // A sent order hides the pop-up, whereas the refused one left it up for correction.
  EXPECT_FALSE(popUp.IsWindowVisible());
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "1");
}

// An order shown in the window through the document's opener fills the
// ticket with its minimum quantity, which goes with the new order.
TEST_F(StockTicketWindowTest, AnOrderShownInTheWindowLendsTheTicketItsMinimumQuantity) {
  ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues("OUTQ_LCL_MSG ABC TAL TAL S"));
  m_window->Ticket().AddRoute("TAL");
  // An order already on the desk, as the source to copy from. It isn't sent itself: the one order
  // the router receives below is the new one made by the ticket.
  qel::DotOrder *shown = m_doc->Desk().MainOrders().AddNewOrder("ABC", 31, 260105, "DAY", nullptr);
  shown->SetSide("BUY");
  shown->SetQuantity(500);
  shown->SetSymbol("IBM");
  shown->SetPriceText("25.45");
  shown->SetRoute("TAL");
  shown->SetAccount("ACC1");
  // The minimum quantity is carried in this text as "MQ-200". The ticket shows the bare 200 in its
  // box and writes "MQ-200" again into the order it sends, so the value is followed both ways.
  shown->SetCustomerExtra("MQ-200");
  qel::StockPointNClickOpenWindows opener(m_fakes.services, *m_book, m_windows);
  opener.SetRoutes(&m_doc->Appliers().Destinations());
  // The window is named by its handle, and prefill is what copies the order into the ticket.
  // Bringing it to the top is turned off, as it plays no part here.
  opener.Show(m_window->GetSafeHwnd(), {.bringToTop = false, .order = shown, .prefill = true});
  EXPECT_EQ(S().GetText(qel::StockPncTicketPane::kRoute), "TAL");
  ASSERT_TRUE(S().IsVisible(qel::StockPncTicketPane::kMinQuantity));
  EXPECT_EQ(S().GetText(qel::StockPncTicketPane::kMinQuantity), "200");
  S().Click(qel::StockPncTicketPane::kSend);
  ASSERT_TRUE(RunUntil([&] { return Orders().size() == 1; })) << m_fakes.prompt.last().text;
  EXPECT_EQ(Orders()[0].destination, "TAL");
  EXPECT_NE(Orders()[0].body.find("MQ-200"), std::string::npos) << Orders()[0].body;
}

namespace {

// Booth routing on: the floor's booth id is asked for and goes in the order
// text's header.
class StockTicketBoothTest : public StockTicketWindowTest {
protected:
  void SetUp() override {
    // Written before the base SetUp because the order entry station, the ticket and the window are
    // all made there.
    dov::WriteIniString("Route", "BoothRouting", "1");
    dov::WriteIniString("Route", "MessageToBooth", "0");
    StockTicketWindowTest::SetUp();
    if (HasFatalFailure())
      return;
    // The document's side gets the same scripted dialogs as the order entry station, so a question
    // for the booth is answered from one script whichever of the two asks it.
    m_doc->Side().SetOrderEntryDialogs(&m_entryDialogs);
    m_entryDialogs.routingCode.result = 1;
    m_entryDialogs.routingCode.code = "B12";
    m_entryDialogs.routingCode.exchange = "NYSE";
    m_entry->SettingsChanged();
  }
  void TearDown() override {
    // The dialogs are members of this fixture, so the document must let go of them while both
    // still exist. The document itself may be missing if SetUp failed.
    if (m_doc)
      m_doc->Side().SetOrderEntryDialogs(nullptr);
    StockTicketWindowTest::TearDown();
  }
};

} // namespace

TEST_F(StockTicketBoothTest, ABoothOrderGoesAsOrderTextWithTheBoothHeader) {
  ChooseRoute("NYSE");
  ASSERT_TRUE(S().IsVisible(qel::StockPncTicketPane::kBooth));
  S().Click(qel::StockPncTicketPane::kSell);
  S().Type(qel::StockPncTicketPane::kQuantity, "400");
  S().Type(qel::StockPncTicketPane::kPrice, "25.5");
  S().Type(qel::StockPncTicketPane::kAccount, "ACC1");
  S().SetCheck(qel::StockPncTicketPane::kBooth, 1);
  const qel::StockTicketSendResult result = m_window->Ticket().SendOrder(true);
  EXPECT_EQ(result.end, qel::StockTicketSendEnd::kSent) << m_prompt.last().text;
  // The booth is asked for exactly once for one order. The scripted answer "B12" then goes out as
  // "B-B12" in the booth field, and the exchange NYSE goes out as "NY".
  EXPECT_EQ(m_entryDialogs.routingCodeRuns, 1);
  ASSERT_TRUE(RunUntil([&] { return Orders().size() == 1; })) << m_prompt.last().text;
  auto sent = Parse(Orders()[0].body);
  EXPECT_EQ(Field(*sent, dov::tag::kSymbol), "IBM");
  EXPECT_EQ(Field(*sent, dov::tag::kSide), "2");
  EXPECT_EQ(Field(*sent, dov::tag::kSecurityExchange), "NY");
  EXPECT_EQ(Field(*sent, dov::tag::kRoutingID), "OVR");
  EXPECT_EQ(Field(*sent, dov::tag::kBoothCode), "B-B12");
}

// "DEFAULT" in the window's route box: the order options follow what the
// station resolves it to for the symbol, not the route text the class's
// out-queue gives.
TEST_F(StockTicketBoothTest, TheWindowsOptionsFollowTheSymbolsOwnRouteOnDefault) {
  // IBM routed on its own (the trader's per-symbol route, NYSE) while the
  // route class "DEFAULT" goes to INET.
  AnnounceRoutes({"DEFAULT INET S"});
  // Routes are announced by a helper that can fail fatally without stopping this test, so the
  // failure has to be asked for.
  ASSERT_FALSE(HasFatalFailure());
  qel::FindFrameDocumentRoles(*m_doc).tables.routeOverrides["IBM"] = "NYSE";
  // ARCA comes first to hide the booth box. When it is visible later, that is the effect of
  // choosing DEFAULT and not something left from before.
  ChooseRoute("ARCA");
  ASSERT_FALSE(S().IsVisible(qel::StockPncTicketPane::kBooth));
  ChooseRoute("DEFAULT");
  // Shows the two answers really differ: the destination text is not an NYSE or AMEX route, yet
  // the boxes below appear. Only the override set for IBM can explain that, so options taken from
  // the destination text would fail here.
  ASSERT_FALSE(qel::IsNyseOrAmexRoute(m_window->Ticket().Destination())) << m_window->Ticket().Destination();
  EXPECT_TRUE(S().IsVisible(qel::StockPncTicketPane::kBooth));
  EXPECT_TRUE(S().IsVisible(qel::StockPncTicketPane::kNoRouteAway));
  EXPECT_TRUE(S().IsVisible(qel::StockPncTicketPane::kMaxShow));
}

namespace {

// The window linked to a parent order the station works by hand: the
// frame's view of the document lists the parent, and Send makes its child.
class StockTicketMasterTest : public StockTicketWindowTest {
protected:
  void SetUp() override {
    StockTicketWindowTest::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Side().InstallAppliers();
    // The trader may trade the parent's account.
    dov::RouterMessageHeader header;
    // The account permission arrives as a router message would: the header is filled in by hand
    // and the text goes through OnData. The appliers must be installed before it, or the
    // permission for ACC1 would not be recorded.
    header.queue_name = "QUE1";
    header.number = 1;
    header.type = 'L';
    m_doc->OnData("TC_LCL_MSG ABC TRADER1 ACC1", header, "QUE1-1");
    m_masters = qel::stockpnc::MakeStockPncMasters(*m_doc);
    m_ticket->SetMasters(m_masters.get());
  }
  // Same order as for the crosses: windows first, then the ticket's plain pointer, then the
  // station it pointed to, and the base last.
  void TearDown() override {
    m_windows.CloseAll();
    if (m_ticket)
      m_ticket->SetMasters(nullptr);
    m_masters.reset();
    StockTicketWindowTest::TearDown();
  }
  // A parent buying 1,000 IBM at 26 for ACC1.
  qel::MasterOrder *Parent() {
    // Without a manager there can be no parent, and null is returned for the caller to assert on.
    qel::MasterSlaveManager *manager = m_doc->GetMasterSlaveManager();
    if (!manager)
      return nullptr;
    // The branch and the number 20 make up the name under which the parent is listed in the
    // window, "ABC-20".
    qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("ABC", 20, 260105, "DAY", nullptr);
    order->SetSide("BUY");
    order->SetQuantity(1000);
    order->SetSymbol("IBM");
    order->SetPriceText("26");
    order->SetRoute("DESKMASTER");
    order->SetAccount("ACC1");
    // Bound as the document's order updates bind a parent-queue order.
    qel::MasterOrder *parent = manager->GetMasterOrder(*order);
    order->SetMasterOrder(parent);
    return parent;
  }

  std::unique_ptr<qel::StockPncMasterStation> m_masters;
};

} // namespace

TEST_F(StockTicketMasterTest, ALinkedWindowSendsTheMastersChildAndANewSymbolDropsTheLink) {
  qel::MasterOrder *parent = Parent();
  ASSERT_NE(parent, nullptr);
  S().Click(qel::StockPncTicketPane::kLink);
  // Link only fills the list of parents; choosing an entry makes the link. The choice then brings
  // the parent's account and price into the ticket.
  ASSERT_EQ(S().GetCount(qel::StockPncTicketPane::kMasterList), 1) << m_fakes.prompt.last().text;
  EXPECT_EQ(S().GetItemText(qel::StockPncTicketPane::kMasterList, 0), "ABC-20");
  S().Choose(qel::StockPncTicketPane::kMasterList, 0);
  ASSERT_TRUE(m_window->Ticket().IsLinked());
  EXPECT_EQ(S().GetText(qel::StockPncTicketPane::kAccount), "ACC1");
  EXPECT_EQ(S().GetText(qel::StockPncTicketPane::kPrice), "26");

  // No side is clicked: the buy expected in the message comes from the parent. The quantity and
  // price are typed over, so the child is 200 at 25.5 under a parent of 1,000 at 26.
  ChooseRoute("NYSE");
  S().Type(qel::StockPncTicketPane::kQuantity, "200");
  S().Type(qel::StockPncTicketPane::kPrice, "25.5");
  S().Click(qel::StockPncTicketPane::kSend);
  ASSERT_TRUE(RunUntil([&] { return Orders().size() == 1; })) << m_fakes.prompt.last().text;
  const auto orders = Orders();
  EXPECT_EQ(orders[0].destination, "NYSE");
  auto order = Parse(orders[0].body);
  EXPECT_EQ(Field(*order, dov::tag::kSide), "1");
  EXPECT_EQ(Field(*order, dov::tag::kOrderQty), "200");
  EXPECT_EQ(Field(*order, dov::tag::kSymbol), "IBM");
  // The child is counted on the parent in the station, which shows that the order was sent as its
  // child and not merely with the same symbol and side.
  EXPECT_EQ(parent->GetSlaves().size(), 1u);

  // A new symbol drops the link and tells the router.
  dov::WriteIniString("PointNClick", "AlertOnClearLink", "1");
  // The messages received so far are skipped, and the wait searches the new ones by text instead
  // of counting them, since other traffic may arrive in between.
  const size_t before = m_router->Received().size();
  m_window->EnterSymbol("MSFT");
  EXPECT_FALSE(m_window->Ticket().IsLinked());
  EXPECT_EQ(m_fakes.prompt.last().text, "Link to master order '" + parent->GetName() + "' cleared!");
  ASSERT_TRUE(RunUntil([&] {
    for (size_t i = before; i < m_router->Received().size(); ++i)
      if (m_router->Received()[i].body.find("cleared!") != std::string::npos)
        return true;
    return false;
  }));
  dov::WriteIniString("PointNClick", "AlertOnClearLink", "0");
}

namespace {

// A cross typed into the window on a crossing venue: the document's crosses
// give its id, and the snapshot, the cross message and both orders reach the
// router in that order.
class StockTicketCrossTest : public StockTicketWindowTest {
protected:
  void SetUp() override {
    StockTicketWindowTest::SetUp();
    if (HasFatalFailure())
      return;
    // No parent lookup is given, as these crosses have two plain customers and no master's side.
    InstallCrosses(nullptr);
  }
  void TearDown() override {
    RemoveCrosses();
    StockTicketWindowTest::TearDown();
  }
};

} // namespace

TEST_F(StockTicketCrossTest, ACrossSendsItsSnapshotMessageAndBothOrdersInOrder) {
  ChooseRoute("TAL");
  ASSERT_TRUE(S().IsEnabled(qel::StockPncTicketPane::kCross));
  S().Click(qel::StockPncTicketPane::kCross);
  S().Type(qel::StockPncTicketPane::kQuantity, "300");
  S().Type(qel::StockPncTicketPane::kPrice, "25.45");
  S().Type(qel::StockPncTicketPane::kCrossBuyCustomer, "ACC1");
  S().Type(qel::StockPncTicketPane::kCrossSellCustomer, "ACC2");
  S().Click(qel::StockPncTicketPane::kSend);
  // Four messages make up one cross. Their positions are checked below: 0 the snapshot, 1 the
  // cross, 2 the buy and 3 the sell.
  ASSERT_TRUE(RunUntil([&] { return Orders().size() == 4; })) << m_fakes.prompt.last().text;
  const auto sent = Orders();
  for (const auto &message : sent)
    EXPECT_EQ(message.destination, "TAL") << message.body;
  // Searching backwards from position 0 can only match at the very start, so this asks whether the
  // body begins with the text.
  EXPECT_EQ(sent[0].body.rfind("<CrossSnapshot", 0), 0u) << sent[0].body;
  EXPECT_NE(sent[0].body.find("Sym=\"IBM\""), std::string::npos) << sent[0].body;
  EXPECT_EQ(sent[1].body.rfind("<Cross MTy=\"N\" Qty=\"300\" Prc=\"25.45\"", 0), 0u) << sent[1].body;
  // The group id is generated, so it is read from the cross message: Grp=" is five characters
  // long, which makes the position plus 5 the start of the four-character id. The snapshot and the
  // buy order are then searched for that id.
  const std::string group = sent[1].body.substr(sent[1].body.find("Grp=\"") + 5, 4);
  EXPECT_NE(sent[0].body.find("Grp=\"" + group + "\""), std::string::npos) << sent[0].body;
  auto buy = Parse(sent[2].body);
  auto sell = Parse(sent[3].body);
  EXPECT_EQ(Field(*buy, dov::tag::kSide), "H");
  EXPECT_EQ(Field(*sell, dov::tag::kSide), "I");
  for (const auto *order : {buy.get(), sell.get()}) {
    EXPECT_EQ(Field(*order, dov::tag::kOrderQty), "300");
    EXPECT_EQ(Field(*order, dov::tag::kSymbol), "IBM");
    EXPECT_DOUBLE_EQ(std::stod(Field(*order, dov::tag::kPrice)), 25.45);
  }
  EXPECT_NE(sent[2].body.find("ACC1"), std::string::npos) << sent[2].body;
  EXPECT_NE(sent[3].body.find("ACC2"), std::string::npos) << sent[3].body;
  EXPECT_NE(sent[2].body.find("CB-N"), std::string::npos) << sent[2].body;
  EXPECT_NE(sent[2].body.find(group), std::string::npos) << sent[2].body;
}

TEST_F(StockTicketCrossTest, ADeclinedCrossLeavesOnlyItsSnapshot) {
  dov::WriteIniString("Rir", "ConfirmOrderTransmit", "1");
  ChooseRoute("TAL");
  S().Click(qel::StockPncTicketPane::kCross);
  S().Type(qel::StockPncTicketPane::kQuantity, "300");
  S().Type(qel::StockPncTicketPane::kPrice, "25.45");
  S().Type(qel::StockPncTicketPane::kCrossBuyCustomer, "ACC1");
  S().Type(qel::StockPncTicketPane::kCrossSellCustomer, "ACC2");
  // The answer has to be waiting before Send is clicked, because the question is asked and
  // answered within the click.
  m_fakes.prompt.QueueAnswer(plat::kIdNo);
  S().Click(qel::StockPncTicketPane::kSend);
  // The first wait is for the snapshot, which goes out even when the trader declines. The second
  // gives a wrongly sent cross or order time to arrive, so that the count of one below means
  // something.
  ASSERT_TRUE(RunUntil([&] { return !Orders().empty(); })) << m_fakes.prompt.last().text;
  (void)RunUntil([] { return false; }, 200);
  const auto sent = Orders();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body.rfind("<CrossSnapshot", 0), 0u) << sent[0].body;
  EXPECT_NE(sent[0].body.find("Notes=\"Declined;\""), std::string::npos) << sent[0].body;
  dov::WriteIniString("Rir", "ConfirmOrderTransmit", "0");
}

namespace {

// A window linked to a master order sends a cross: the master's side goes
// as the master's child and carries the cross's group id as the other side
// does.
class StockTicketMasterCrossTest : public StockTicketMasterTest {
protected:
  void SetUp() override {
    StockTicketMasterTest::SetUp();
    if (HasFatalFailure())
      return;
    // Here the crosses do get the document's parent lookup; with null, as in the plain cross
    // tests, the side belonging to a master could not be sent.
    InstallCrosses(m_doc->Modules().Find<qel::MasterOrderLookup>());
  }
  void TearDown() override {
    RemoveCrosses();
    StockTicketMasterTest::TearDown();
  }
};

} // namespace

TEST_F(StockTicketMasterCrossTest, TheMastersSideOfALinkedCrossGoesAsItsChildWithTheCrossId) {
  qel::MasterOrder *parent = Parent();
  ASSERT_NE(parent, nullptr);
  S().Click(qel::StockPncTicketPane::kLink);
  ASSERT_EQ(S().GetCount(qel::StockPncTicketPane::kMasterList), 1) << m_fakes.prompt.last().text;
  S().Choose(qel::StockPncTicketPane::kMasterList, 0);
  ASSERT_TRUE(m_window->Ticket().IsLinked());
  ChooseRoute("TAL");
  ASSERT_TRUE(S().IsEnabled(qel::StockPncTicketPane::kCross));
  S().Click(qel::StockPncTicketPane::kCross);
  // The parent is a buy for ACC1, so the link has filled the buying customer. Only the other side,
  // ACC2, has to be typed.
  EXPECT_EQ(S().GetText(qel::StockPncTicketPane::kCrossBuyCustomer), "ACC1");
  S().Type(qel::StockPncTicketPane::kQuantity, "300");
  S().Type(qel::StockPncTicketPane::kPrice, "25.45");
  S().Type(qel::StockPncTicketPane::kCrossSellCustomer, "ACC2");
  S().Click(qel::StockPncTicketPane::kSend);
  ASSERT_TRUE(RunUntil([&] { return Orders().size() == 4; })) << m_fakes.prompt.last().text;
  const auto sent = Orders();
  const std::string group = sent[1].body.substr(sent[1].body.find("Grp=\"") + 5, 4);
  // Guards the searches below: with an empty id they would look for "G-" alone and could pass
  // without the id being there.
  ASSERT_EQ(group.size(), 4u) << sent[1].body;
  auto buy = Parse(sent[2].body);
  auto sell = Parse(sent[3].body);
  EXPECT_EQ(Field(*buy, dov::tag::kSide), "H");
  EXPECT_EQ(Field(*sell, dov::tag::kSide), "I");
  // Both orders carry the same id, which is what holds the cross together. Only the buy is checked
  // for the parent's name, and the parent gains one child, not two, because the sell is an
  // ordinary customer's order.
  EXPECT_NE(sent[2].body.find("G-" + group), std::string::npos) << sent[2].body;
  EXPECT_NE(sent[3].body.find("G-" + group), std::string::npos) << sent[3].body;
  EXPECT_NE(sent[2].body.find("Y-" + parent->GetName()), std::string::npos) << sent[2].body;
  EXPECT_EQ(parent->GetSlaves().size(), 1u);
}

namespace {

// A customer's order pasted into the window by the document's fill opener,
// printed on a "SWPPRNT" route: the snapshot, the principal fill and the
// customer's report reach the router in that order, and the put-out waits
// for the principal fill's execution.
class StockTicketPrintTest : public StockTicketCrossTest {
protected:
  void SetUp() override {
    StockTicketCrossTest::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues("OUTQ_LCL_MSG ABC SWPPRNT SWPPRNT S"));
    m_window->Ticket().AddRoute("SWPPRNT");
    const qel::FrameDocumentRoles roles = qel::FindFrameDocumentRoles(*m_doc);
    // One object serves the paste station in two of its roles, so it must outlive it. It is
    // declared before m_paste and reset after it in TearDown.
    m_tradeReport = std::make_unique<qel::StockPncTradeReportStation>(&roles.appliers);
    m_paste = qel::stockpnc::MakeStockPncPaste(*m_doc, *m_tradeReport, *m_tradeReport);
    m_ticket->SetPaste(m_paste.get());
  }
  void TearDown() override {
    m_windows.CloseAll();
    if (m_ticket)
      m_ticket->SetPaste(nullptr);
    m_paste.reset();
    m_tradeReport.reset();
    StockTicketCrossTest::TearDown();
  }
  // A customer's working buy of 500 IBM at 25.50 on the print route.
  qel::DotOrder *CustomerOrder() {
    // The number 42 and the limit 25.50 come back in the customer's report, which refers to this
    // order as "ABC 42" and "ON 25.50 LMT".
    qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("ABC", 42, 260105, "DAY", nullptr);
    order->SetSide("BUY");
    order->SetQuantity(500);
    order->SetSymbol("IBM");
    order->SetPriceText("25.50");
    order->SetRoute("SWPPRNT");
    order->SetAccount("ACC1");
    return order;
  }

  std::unique_ptr<qel::StockPncTradeReportStation> m_tradeReport;
  std::unique_ptr<qel::StockPncPasteStation> m_paste;
};

} // namespace

TEST_F(StockTicketPrintTest, APrintBooksThePrincipalFillOnManThenTheCustomersReportOnAwy) {
  qel::DotOrder *order = CustomerOrder();
  const std::string key = order->GetOrderKey();
  qel::StockPointNClickOpenWindows opener(m_fakes.services, *m_book, m_windows);
  opener.SetRoutes(&m_doc->Appliers().Destinations());
  opener.Show(m_window->GetSafeHwnd(), {.bringToTop = false, .order = order, .embedOrder = true, .prefill = true});
  // The customer buys, so the firm's side of the print is the sell. The customer's account sits on
  // the buying side and is locked, leaving the selling side for the firm's account.
  EXPECT_EQ(m_window->Ticket().SideText(), "SL CROSS");
  EXPECT_EQ(S().GetText(qel::StockPncTicketPane::kRoute), "SWPPRNT");
  EXPECT_EQ(S().GetText(qel::StockPncTicketPane::kCrossBuyCustomer), "ACC1");
  EXPECT_FALSE(S().IsEnabled(qel::StockPncTicketPane::kCrossBuyCustomer));
  S().Type(qel::StockPncTicketPane::kCrossSellCustomer, "FIRM1");
  // The window has no book to sweep here: the print is exempt.
  S().SetCheck(qel::StockPncTicketPane::kRegNmsExempt, 1);
  // The print price replaces the customer's limit in the ticket. The two then appear apart in the
  // report: 500 filled at 25.45 on an order limited at 25.50.
  S().Type(qel::StockPncTicketPane::kPrice, "25.45");
  S().Click(qel::StockPncTicketPane::kSend);
  // Waiting for at least three and then asserting exactly three lets a surplus message show up as
  // a wrong count instead of a wait that runs out.
  ASSERT_TRUE(RunUntil([&] { return Orders().size() >= 3; })) << m_fakes.prompt.last().text;
  const auto sent = Orders();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].destination, "XSNAP");
  EXPECT_EQ(sent[0].body.rfind("<CrossSnapshot", 0), 0u) << sent[0].body;
  EXPECT_NE(sent[0].body.find("Notes=\"NoSweep;\""), std::string::npos) << sent[0].body;
  EXPECT_EQ(sent[1].destination, "MAN");
  EXPECT_EQ(sent[1].type, 'O');
  EXPECT_NE(sent[1].body.find("\nABC !SEQ!\nFILL_ORDER ACC1\nSL\n500 IBM 25.45\nDAY P\n\nFIRM1."), std::string::npos)
      << sent[1].body;
  // The principal fill carries the customer's order key after "X-". The same key is looked up
  // below among the trade reports that are still waiting.
  EXPECT_NE(sent[1].body.find(" X-" + key + " G-"), std::string::npos) << sent[1].body;
  EXPECT_EQ(sent[2].destination, "AWY");
  EXPECT_EQ(sent[2].type, 'L');
  EXPECT_NE(sent[2].body.find(" MAN xxxx R "), std::string::npos) << sent[2].body;
  EXPECT_NE(sent[2].body.find("\nABC 42\nBOT\n500 IBM 25.45\nON 25.50 LMT\nFILLS DAY\n"), std::string::npos)
      << sent[2].body;
  // The put-out waits for the principal fill's execution report.
  EXPECT_EQ(qel::FindFrameDocumentRoles(*m_doc).appliers.WaitingTradeReports().count(key), 1u);
  // The whole remaining quantity was filled: the window closes.
  ASSERT_TRUE(RunUntil([&] { return m_windows.size() == 0; }));
}

namespace {

// The window in RSP mode on the document: its quote request reaches "RSPQ",
// the router's answer names the quote in the route box, and the order on it
// goes to the quote's name.
class StockTicketWindowRspTest : public StockTicketWindowTest {
protected:
  void SetUp() override {
    StockTicketWindowTest::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Side().InstallAppliers();
    // The ticket gets a plain pointer to the desk, which the document's modules own; TearDown
    // clears it after closing the windows and before the base removes the document.
    m_ticket->SetRspDesk(m_doc->Modules().Find<qel::RSPQuoteDesk>());
  }
  void TearDown() override {
    m_windows.CloseAll();
    if (m_ticket)
      m_ticket->SetRspDesk(nullptr);
    StockTicketWindowTest::TearDown();
  }
  std::vector<qel::tools::StationMessage> To(const std::string &destination) const {
    std::vector<qel::tools::StationMessage> out;
    for (const auto &message : m_router->Received())
      if (message.destination == destination)
        out.push_back(message);
    return out;
  }
  static std::string Text(const dov::CDovFix &message, int tag) {
    // As with Field in the base fixture, an absent field reads as empty text instead of a null
    // pointer.
    const char *text = message.GetFieldText(tag);
    return text ? text : "";
  }
};

} // namespace

TEST_F(StockTicketWindowRspTest, TheWindowsQuoteRequestAnswerAndOrderTravelThroughTheRouter) {
  // The exchange is part of the typed symbol: "VOD-L" goes out as symbol VOD in tag 55 and
  // exchange L in tag 207.
  ASSERT_TRUE(m_window->EnterSymbol("VOD-L"));
  ASSERT_TRUE(S().IsEnabled(qel::StockPncTicketPane::kRsp));
  // In this mode the Send button has two uses. With no quote chosen it sends the quote request,
  // for which neither route nor account is needed; once a quote is picked in the route box it
  // sends the order.
  S().Click(qel::StockPncTicketPane::kRsp);
  S().Click(qel::StockPncTicketPane::kBuy);
  S().Type(qel::StockPncTicketPane::kQuantity, "250");
  S().Click(qel::StockPncTicketPane::kSend);
  ASSERT_TRUE(RunUntil([&] { return To("RSPQ").size() == 1; })) << m_fakes.prompt.last().text;
  dov::CDovFix request;
  ASSERT_GT(request.Parse(To("RSPQ")[0].body, false), 0);
  EXPECT_EQ(Text(request, 35), "R");
  EXPECT_EQ(Text(request, 55), "VOD");
  EXPECT_EQ(Text(request, 207), "L");
  EXPECT_EQ(Text(request, 38), "250");
  // The window made this id itself, so the test can learn it only from the request. The answer
  // must repeat it to find its way back to the window.
  const std::string requestId = Text(request, 131);

  m_router->Publish(
      m_router->MakeMessage("QUE1", "RTR", 'X',
                            "<DOVFIX 35=\"S\" 131=\"" + requestId +
                                "\" 117=\"Q77\" 132=\"10.01\" 133=\"10.05\" 134=\"100\" 135=\"200\" 15=\"GBP\"/>"));
  ASSERT_TRUE(RunUntil([&] { return m_station->got.size() == 1; }));
  m_doc->OnData(m_station->got[0].body, m_station->got[0].header, "");
  // The answer in the security's currency names its quote in the route box.
  ASSERT_EQ(S().GetCount(qel::StockPncTicketPane::kRoute), 1);
  EXPECT_EQ(S().GetItemText(qel::StockPncTicketPane::kRoute, 0), "NITERSP");

  // Choosing the quote's name gives the order both its destination and its quote: "Q77" is not
  // typed anywhere, yet it has to appear in tag 117.
  S().Choose(qel::StockPncTicketPane::kRoute, 0);
  S().Type(qel::StockPncTicketPane::kAccount, "ACC1");
  S().Click(qel::StockPncTicketPane::kSend);
  ASSERT_TRUE(RunUntil([&] { return To("NITERSP").size() == 1; })) << m_fakes.prompt.last().text;
  dov::CDovFix order;
  ASSERT_GT(order.Parse(To("NITERSP")[0].body, false), 0);
  EXPECT_EQ(Text(order, 35), "D");
  EXPECT_EQ(Text(order, 117), "Q77");
  EXPECT_EQ(Text(order, 115), "ACC1");
}
