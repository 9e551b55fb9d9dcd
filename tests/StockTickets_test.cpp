// The stock tickets on the local test router: the locate window run as a
// trader would over the frame's station, its request read back at the
// router's "SLLOCATE" destination, and the desk's answers published by the
// router moving the request's status; a request left waiting expires on
// the loop's virtual time. Spray and ping orders filed by the blotter and
// cancelled as a whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/foundation/DocumentRoles.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/PingRoute.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/trading/RouteGroupOrders.h"
#include "app/trading/StockLocateMgr.h"
#include "app/trading/windows/ChildOrderTicketStation.h"
#include "app/trading/windows/LinkedStockTickets.h"
#include "app/trading/windows/OrderEntryStation.h"
#include "app/trading/windows/StockLocateDlg.h"
#include "app/trading/windows/StockLocateStation.h"
#include "app/trading/windows/StockOrderBar.h"
#include "app/trading/windows/StockOrderBarsStation.h"
#include "app/trading/windows/StockOrderExtended.h"
#include "app/trading/windows/StockOrderTicketStation.h"
#include "app/trading/windows/testing/OrderBarViewOver.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/XmlElement.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/BlotterActionsStation.h"
#include "tests/StockTicketRolesOf.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace {

// The fixture runs a real locate window over a document connected to the test router. A click
// leaves through the station for the router, while answers come back only when a test publishes
// them, so the request book in m_locates changes exactly when the test says so.
class StockTicketsLocate : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    // The station's appliers take the router's elements, as after start-up.
    m_doc->Side().InstallAppliers();
    // The window's timers run on the test's own loop from here on, which is what lets AdvanceMs
    // expire a request without real waiting.
    m_fakes.services.SetLoop(&m_loop);
    m_roles = std::make_unique<qel::FrameDocumentRoles>(qel::FindFrameDocumentRoles(*m_doc));
    m_locates = m_doc->Modules().Find<qel::StockLocateMgr>();
    // A fatal failure here leaves m_window null, and TearDown still runs after a failed SetUp,
    // hence its null check.
    ASSERT_NE(m_locates, nullptr);
    m_entry =
        std::make_unique<qel::OrderEntryStation>(qel::OrderEntryStation::FindRoles(qel::FindWindowAreaRoles(*m_doc)),
                                                 qel::OrderEntryStation::Links{.bar = &m_orderBarView});
    // The view works through the entry station and the request book, so both must exist before it
    // and outlive the window built on top.
    m_view = std::make_unique<qel::StockLocateStation>(
        qel::testing_roles::StockTicketRolesOf(qel::FindWindowAreaRoles(*m_doc)), *m_entry, m_locates);
    m_window = std::make_unique<qel::CStockLocateDlg>(m_fakes.services, *m_view);
    ASSERT_TRUE(m_window->Create(0));
  }
  // The window is closed and freed before the base fixture takes the document down, since its
  // station reaches into that document.
  void TearDown() override {
    if (m_window && m_window->HasSurface())
      m_window->DestroyWindow();
    m_window.reset();
    DocumentOnRouter::TearDown();
  }
  // Finds the surface by the dialog's id and dereferences it at once, so the window must be open
  // when this is called.
  plat::FakeSurface &Surface() { return *m_fakes.dialogs.OpenSurface(qel::CStockLocateDlg::kIdd); }
  // The router publishes the element; the document applies what reached its
  // client.
  void Publish(const std::string &body) {
    // The count taken before publishing marks where the new messages begin. Without it, the wait
    // could end on an old message and earlier answers would be applied a second time.
    const size_t before = m_station->got.size();
    m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'X', body));
    ASSERT_TRUE(RunUntil([&] { return m_station->got.size() > before; }));
    // More than one message may arrive during the wait, so everything past the mark is applied, in
    // order of arrival.
    for (size_t i = before; i < m_station->got.size(); ++i)
      m_doc->OnData(m_station->got[i].body, m_station->got[i].header, "");
  }
  // The requests the router received at the locate desk, parsed.
  std::vector<std::unique_ptr<dov::XmlElement>> LocateRequests() const {
    // The list is rebuilt from the router's whole log on each call, so its size counts the locate
    // requests since the router started, not since the last call.
    std::vector<std::unique_ptr<dov::XmlElement>> out;
    for (const auto &m : m_router->Received())
      if (m.destination == "SLLOCATE")
        out.push_back(dov::XmlElement::Parse(m.body));
    return out;
  }
  // The router echoes the last request back to the station.
  void EchoLastRequest() {
    // The loop runs to the end of the log so that the latest request wins. With no request
    // received the body stays empty, so callers first wait until LocateRequests shows one.
    std::string body;
    for (const auto &m : m_router->Received())
      if (m.destination == "SLLOCATE")
        body = m.body;
    Publish(body);
  }
  // Answers -1 when the book holds no request under the id, which lets a test tell a request not
  // yet filed from one that has a status.
  int Status(const std::string &clOrdId) const {
    const qel::StockLocateRequest *request = m_locates->FindRequest(clOrdId);
    return request ? request->status : -1;
  }
  // Fills the form for the fixed account ACC1 and clicks. The request reaches the router only as
  // the loop runs, so callers follow this with RunUntil.
  void Request(const char *symbol, const char *quantity) {
    plat::FakeSurface &s = Surface();
    s.SetText(qel::CStockLocateDlg::kSymbol, symbol);
    s.SetText(qel::CStockLocateDlg::kCustomer, "ACC1");
    s.SetText(qel::CStockLocateDlg::kQuantity, quantity);
    s.Click(qel::CStockLocateDlg::kRequest);
  }

  plat::FakeWindowServices m_fakes;
  std::unique_ptr<qel::FrameDocumentRoles> m_roles;
  // Borrowed from the document's modules and not owned here, so it is good only until the base
  // TearDown.
  qel::StockLocateMgr *m_locates = nullptr;
  // Declared ahead of its view, which is built over it; the entry station in turn keeps a pointer
  // to that view.
  qel::COrderBar m_orderBar;
  qel::OrderBarViewOver m_orderBarView{m_orderBar};
  std::unique_ptr<qel::OrderEntryStation> m_entry;
  std::unique_ptr<qel::StockLocateStation> m_view;
  std::unique_ptr<qel::CStockLocateDlg> m_window;
};

TEST_F(StockTicketsLocate, ARequestReachesTheDeskAndItsAnswersMoveItsStatus) {
  Request("IBM", "500");
  // If the window refuses the entries nothing arrives, and the last prompt's text then says why
  // the wait ran out.
  ASSERT_TRUE(RunUntil([&] { return LocateRequests().size() == 1; })) << m_fakes.prompt.last().text;
  const auto requests = LocateRequests();
  ASSERT_TRUE(requests[0]);
  const dov::XmlElement &sent = *requests[0];
  EXPECT_EQ(sent.GetName(), "StockLocate");
  // Acct, Sym and Qty are what Request typed; the other values are supplied on the way out.
  // STA1LAAA is the id of the first request in a fresh fixture, and the answers published below
  // depend on it.
  const std::pair<const char *, const char *> expected[] = {
      {"Type", "REQ"}, {"ClOrdID", "STA1LAAA"}, {"Acct", "ACC1"},   {"Sym", "IBM"},
      {"Qty", "500"},  {"SID", "STA1"},         {"ReplyTo", "ABC"}, {"Tr", "ABC.TRADER1"},
  };
  for (const auto &[name, value] : expected) {
    // The fatal check stops the test before a missing attribute is dereferenced on the next step.
    const std::string *attribute = sent.GetAttribute(name);
    ASSERT_NE(attribute, nullptr) << name;
    EXPECT_EQ(*attribute, value) << name;
  }
  EXPECT_EQ(Status("STA1LAAA"), -1) << "the book waits for the router's echo";

  // The book files the request from the echo, not from the click. The desk's answers name the
  // request by its id, so the echo has to come first.
  EchoLastRequest();
  ASSERT_TRUE(RunUntil([&] { return Status("STA1LAAA") == qel::kLocateRequestSent; }));
  Publish(R"(<StockLocate ClOrdID="STA1LAAA" LocCode="R7" ExecTyp="0" LastQty="500" Qty="500" Pr="0.05" )"
          R"(OrderID="OID9" Type="RESP" />)");
  // The answer reserves the full 500 asked for, and Accept becomes available with it. The test
  // does not click Accept: the confirmation published next moves the status by itself.
  ASSERT_TRUE(RunUntil([&] { return Status("STA1LAAA") == qel::kLocateQuantityReserved; }));
  EXPECT_TRUE(Surface().control(qel::CStockLocateDlg::kAccept).enabled);
  Publish(R"(<StockLocate ClOrdID="STA1LAAA" Sym="IBM" Qty="500" Pr="0.05" CumQty="500" Type="CONF" />)");
  ASSERT_TRUE(RunUntil([&] { return Status("STA1LAAA") == qel::kLocateConfirmed; }));
  // The list in the window has to follow the book, so the status text is read from the first row
  // as well.
  EXPECT_EQ(m_window->List().GetItemText(0, 7), "Confirmed");
}

TEST_F(StockTicketsLocate, ARequestLeftWaitingExpiresOnTheWindowsTimer) {
  Request("MSFT", "200");
  ASSERT_TRUE(RunUntil([&] { return LocateRequests().size() == 1; })) << m_fakes.prompt.last().text;
  EchoLastRequest();
  // The wait for the sent status comes before the clock is moved, because a request that is not
  // yet in the book has nothing to expire.
  ASSERT_TRUE(RunUntil([&] { return Status("STA1LAAA") == qel::kLocateRequestSent; }));
  // The window's timer runs every 10 s: its second run finds the request
  // more than 15 s old.
  m_loop.AdvanceMs(10'000);
  EXPECT_EQ(Status("STA1LAAA"), qel::kLocateRequestSent) << "10 s: still waiting";
  // Nothing is published between the two advances, so the expiry is the timer's work alone: at 10
  // s the request is under the 15 s limit, at 20 s it is over.
  m_loop.AdvanceMs(10'000);
  EXPECT_EQ(Status("STA1LAAA"), qel::kLocateExpired);
  EXPECT_EQ(m_window->List().GetItemText(0, 7), "Expired");
  // A later answer still counts: the desk reserved the shares after all.
  Publish(R"(<StockLocate ClOrdID="STA1LAAA" LocCode="R7" ExecTyp="0" Pr="0.05" Type="RESP" />)");
  // Expired is therefore not a final status. This answer carries no quantity at all and still
  // moves the request to reserved, found by its ClOrdID.
  ASSERT_TRUE(RunUntil([&] { return Status("STA1LAAA") == qel::kLocateQuantityReserved; }));
}

} // namespace

namespace {

// Spray and ping orders of the day in the blotter: children filed by their
// group, and a cancel of the whole order, asked once, that reaches the
// router for the children still open and passes over the others.
class StockTicketsSprayPing : public testkit::BlotterActionsOnRouterTest {
protected:
  // An open order of the group, filed as the blotter refreshes it.
  qel::DotOrder *GroupOrder(int32_t sequence, const char *group) {
    // A null row is handed on as a null order, so the tests check all their orders together before
    // using one.
    qel::olvItem *row = OpenOrder(sequence);
    if (!row)
      return nullptr;
    qel::DotOrder *order = row->GetOrder();
    // The group goes onto the order data before the update, because the update is what files the
    // order under its group's row. The facts passed with it are empty, so the group comes from the
    // order alone.
    order->GetOrderData()->itemG = group;
    m_doc->Modules().Find<qel::DocumentBlotterRows>()->OnOrderUpdate(*order, qel::OrderGroupFacts{});
    return order;
  }
};

TEST_F(StockTicketsSprayPing, ACancelOfTheWholeOrderReachesTheOpenChildrenOnly) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  // Three children share the spray group and one forms the ping group. Their sequence numbers 1 to
  // 4 are what the cancels are matched against later.
  qel::DotOrder *open = GroupOrder(1, "KAAAB");
  qel::DotOrder *done = GroupOrder(2, "KAAAB");
  qel::DotOrder *cancelling = GroupOrder(3, "KAAAB");
  qel::DotOrder *ping = GroupOrder(4, "FAAAC");
  ASSERT_TRUE(open && done && cancelling && ping);
  // Each child is for 300, so 300 executed leaves nothing open on the second, and 300 already
  // pending cancel leaves nothing to ask for on the third. Only the first can still be cancelled.
  done->SetExecutedQuantity(300);
  cancelling->SetPendingCancelQuantity(300);
  qel::RouteGroupBook *book = m_doc->Modules().Find<qel::RouteGroupBook>();
  ASSERT_NE(book, nullptr);
  // The book's key is the station and the group joined by an underscore, here ST1 and KAAAB.
  const qel::SprayOrder *spray = book->FindSprayOrder("ST1_KAAAB");
  ASSERT_NE(spray, nullptr);
  // The total is 3 x 300: the executed child and the one being cancelled still count towards the
  // size of the spray.
  EXPECT_EQ(spray->GetQuantity(), 900);

  qel::BlotterLogicHost *host = m_doc->Modules().Find<qel::BlotterLogicHost>();
  ASSERT_NE(host, nullptr);
  // No: nothing goes.
  m_ports.notifier.answers = {plat::kIdNo};
  // Marks the end of the router's log, so that the checks below look only at what arrives after
  // the question.
  size_t before = m_router->Received().size();
  host->ConfirmCancelSpray("ST1_KAAAB");
  // Whatever the answer may have queued is run first; otherwise an empty log would prove nothing.
  m_loop.RunPending();
  EXPECT_EQ(m_ports.notifier.boxes.back().text, "Cancel Spray order?");
  EXPECT_TRUE(SentTo("INET", before).empty()) << Seen(before);

  // Yes: the open child alone, without its own question.
  const size_t boxes = m_ports.notifier.boxes.size();
  m_ports.notifier.answers = {plat::kIdYes};
  // The mark taken before the refused cancel still serves here, as that one sent nothing.
  host->ConfirmCancelSpray("ST1_KAAAB");
  ASSERT_TRUE(m_loop.RunUntil([&] { return !SentTo("INET", before).empty(); }, 30'000, 10)) << Seen(before);
  // The wait ends at the first cancel. Running the rest of the loop gives a wrong second one the
  // chance to show before the count is checked.
  m_loop.RunPending();
  auto sent = SentTo("INET", before);
  ASSERT_EQ(sent.size(), 1u) << Seen(before);
  EXPECT_TRUE(Cancels(sent[0], 1)) << sent[0].body;
  // One box more than before: the question is put once for the whole order, and the child's cancel
  // does not ask again.
  EXPECT_EQ(m_ports.notifier.boxes.size(), boxes + 1);

  // The ping order the same way.
  m_ports.notifier.answers = {plat::kIdYes};
  // The mark moves past the spray's cancel, so that only the ping's own message is counted.
  before = m_router->Received().size();
  host->ConfirmCancelPing("ST1_FAAAC");
  ASSERT_TRUE(m_loop.RunUntil([&] { return !SentTo("INET", before).empty(); }, 30'000, 10)) << Seen(before);
  EXPECT_EQ(m_ports.notifier.boxes.back().text, "Cancel Ping order?");
  sent = SentTo("INET", before);
  ASSERT_EQ(sent.size(), 1u) << Seen(before);
  EXPECT_TRUE(Cancels(sent[0], 4)) << sent[0].body;
}

// A change of customer of a spray or ping row moves every child the rules
// let move; a child whose change did not leave keeps its own account, and
// a running ping route takes the new account for the destinations to come.
TEST_F(StockTicketsSprayPing, AChangeOfCustomerOfTheRowMovesOnlyTheChildrenWhoseChangeLeft) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  ASSERT_TRUE(MakeCustomer("ACC2"));
  qel::DotOrder *first = GroupOrder(1, "KAAAB");
  qel::DotOrder *allocated = GroupOrder(2, "KAAAB");
  qel::DotOrder *third = GroupOrder(3, "KAAAB");
  qel::DotOrder *ping = GroupOrder(4, "FAAAC");
  ASSERT_TRUE(first && allocated && third && ping);
  // The match text is what holds this child back: it gets no message and stays on ACC1, while its
  // two siblings move.
  allocated->SetMatchText("A123");
  // Group rows are found by kind and by the same station and group key as in the order book.
  qel::olvItem *sprayRow = Rows()->FindGroupItem(qel::kOlvSpray, "ST1_KAAAB");
  qel::olvItem *pingRow = Rows()->FindGroupItem(qel::kOlvPing, "ST1_FAAAC");
  ASSERT_NE(sprayRow, nullptr);
  ASSERT_NE(pingRow, nullptr);
  EXPECT_EQ(ping->GetBlotterItem()->GetParent(), pingRow);
  // The row carries the two halves of its key in separate columns, and joined they must give the
  // key it was found by.
  EXPECT_EQ(sprayRow->GetText(qel::olvColumn::kStation) + "_" + sprayRow->GetText(qel::olvColumn::kID), "ST1_KAAAB");
  EXPECT_EQ(pingRow->GetText(qel::olvColumn::kStation) + "_" + pingRow->GetText(qel::olvColumn::kID), "ST1_FAAAC");

  qel::ChangeCustomerMultiResult answer{.account = "ACC2", .basis = "Cents/Share", .rep = "JS", .commission = "0.02"};
  std::vector<bool> askedAllOptions;
  // The callback reads the answer by reference, so changing answer.rep later changes what the next
  // dialog returns. It also records how it was asked, to show how often the trader saw the dialog.
  m_dialogs.changeCustomerMulti = [&](bool allOptions) {
    askedAllOptions.push_back(allOptions);
    return std::optional<qel::ChangeCustomerMultiResult>(answer);
  };
  size_t before = m_router->Received().size();
  m_logic->ChangeCustomerOnOrders({sprayRow}, true);
  ASSERT_TRUE(m_loop.RunUntil([&] { return SentTo("AWY", before).size() >= 2; }, 30'000, 10)) << Seen(before);
  // Two messages are expected, so the loop is drained after the second in case a third, for the
  // allocated child, is still on its way.
  m_loop.RunPending();
  // A single entry means one dialog for the whole row rather than one per child, and its
  // all-options flag was off.
  EXPECT_EQ(askedAllOptions, std::vector<bool>{false});
  auto sent = SentTo("AWY", before);
  ASSERT_EQ(sent.size(), 2u) << Seen(before);
  // The messages name orders 1 and 3, in filing order, with the allocated order 2 passed over. The
  // space after the number keeps 1 from matching 10.
  EXPECT_NE(sent[0].body.find("BQZ 1 IBM "), std::string::npos) << sent[0].body;
  EXPECT_NE(sent[1].body.find("BQZ 3 IBM "), std::string::npos) << sent[1].body;
  for (const auto &message : sent) {
    // The spaces around the text make the account match as a whole word of the message.
    EXPECT_NE(message.body.find(" ACC2 NOEXCUST "), std::string::npos) << message.body;
    EXPECT_NE(message.body.find(" Cents/Share 0.02 JS"), std::string::npos) << message.body;
  }
  EXPECT_EQ(first->GetAccount(), "ACC2");
  EXPECT_EQ(third->GetAccount(), "ACC2");
  EXPECT_EQ(allocated->GetAccount(), "ACC1");

  // The ping route still running under the group id.
  qel::StationRole *station = m_doc->Modules().Find<qel::StationRole>();
  ASSERT_NE(station, nullptr);
  auto running = std::make_unique<qel::PingRouteOrder>();
  running->request.SetCustomer("ACC1");
  // Ownership moves to the station's routes on the next step, so a plain pointer is kept for
  // checking the customer afterwards.
  qel::PingRouteOrder *route = running.get();
  station->PingRoutes().AddOrder("FAAAC", std::move(running));

  // A change the router could not read leaves nothing and moves nothing.
  answer.rep = "J<S";
  before = m_router->Received().size();
  m_logic->ChangeCustomerOnOrders({pingRow}, true);
  m_loop.RunPending();
  // The rep now contains a "<". The change stops before the router, and the child's account stays
  // with it, so an account moves only when its message has left.
  EXPECT_TRUE(SentTo("AWY", before).empty()) << Seen(before);
  EXPECT_EQ(ping->GetAccount(), "ACC1");

  answer.rep = "JS";
  before = m_router->Received().size();
  m_logic->ChangeCustomerOnOrders({pingRow}, true);
  ASSERT_TRUE(m_loop.RunUntil([&] { return !SentTo("AWY", before).empty(); }, 30'000, 10)) << Seen(before);
  sent = SentTo("AWY", before);
  ASSERT_EQ(sent.size(), 1u) << Seen(before);
  EXPECT_NE(sent[0].body.find("BQZ 4 IBM "), std::string::npos) << sent[0].body;
  EXPECT_EQ(ping->GetAccount(), "ACC2");
  // Besides the child already placed, the running route's own request has to change, because later
  // destinations are served from it.
  EXPECT_EQ(route->request.GetCustomer(), "ACC2");
  // The routes owned the order, so the route pointer must not be used after this.
  station->PingRoutes().RemoveOrder("FAAAC");
}

} // namespace

// ---- the stock order bar on the router

namespace {

// The fixture opens order bars through the window registry, as the program does, and sends from
// them to the test router. Dialogs and prompts are scripted, so a confirmation is answered from a
// list and counted instead of waiting for a person.
class StockTicketsBar : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before the document is used.
    if (HasFatalFailure())
      return;
    // The send path runs the fixture's check steps instead of the document's own, so what a test
    // sees comes from the bar and the order itself.
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    // IBM is quoted around the 25.5 the tests trade at, before any bar looks the symbol up.
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|}"));
    m_fakes.services.SetLoop(&m_loop);
    m_roles = std::make_unique<qel::FrameDocumentRoles>(qel::FindFrameDocumentRoles(*m_doc));
    m_entry = std::make_unique<qel::OrderEntryStation>(
        qel::OrderEntryStation::FindRoles(qel::FindWindowAreaRoles(*m_doc)),
        qel::OrderEntryStation::Links{
            .entryDialogs = &m_entryDialogs, .commandDialogs = &m_dialogs, .bar = &m_orderBarView});
    // The branch is set before the queues are announced, and each announcement names the same
    // branch.
    m_doc->Appliers().Destinations().SetBranch("ABC");
    // For NYSE the text built is "OUTQ_LCL_MSG ABC NYSE NYSE S". These announcements give the bar
    // the routes that ChooseRoute picks from.
    for (const char *route : {"NYSE", "ARCA"})
      ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues(std::string("OUTQ_LCL_MSG ABC ") + route + " " +
                                                                   route + " S"));
    m_view = std::make_unique<qel::StockOrderBarsStation>(
        qel::testing_roles::StockTicketRolesOf(qel::FindWindowAreaRoles(*m_doc)), qel::OrderEntryRoles::Of(*m_entry),
        m_fakes.services);
    // A bar opened by kind takes its view and the list that tracks it from this context, so both
    // offers must be in place before Open is called.
    m_context.Offer<qel::StockOrderBarView>(m_view.get());
    m_context.Offer<qel::CStockOrderBarVector>(&m_bars);
    qel::RegisterStockOrderBarWindow(m_kinds);
  }
  // Taken down from the outside in: the bars use the view, the view was built from the entry
  // station, and both reach into the document that the base takes down last.
  void TearDown() override {
    m_bars.CloseAll();
    m_view.reset();
    m_entry.reset();
    DocumentOnRouter::TearDown();
  }
  // Opening yields no bar directly, so the list's size is compared before and after. Null means
  // that no bar was added.
  qel::CStockOrderBar *Open(const qel::StockOrderBarFill &fill = {}) {
    const size_t before = m_bars.Bars().size();
    m_kinds.Open(qel::kStockOrderBarKind, m_context, fill);
    return m_bars.Bars().size() > before ? m_bars.Bars().back() : nullptr;
  }
  // The cast holds because the bars are created through the fake window services.
  static plat::FakeSurface &SurfaceOf(qel::CStockOrderBar &bar) {
    return static_cast<plat::FakeSurface &>(bar.Surface());
  }
  // A limit order typed as the trader types it.
  void Type(qel::CStockOrderBar &bar, const std::string &side, const std::string &quantity, const std::string &price) {
    using Bar = qel::CStockOrderBar;
    plat::FakeSurface &s = SurfaceOf(bar);
    s.SetText(Bar::kSide, side);
    s.SetText(Bar::kQuantity, quantity);
    s.SetText(Bar::kSymbol, "IBM");
    // The handlers are called by hand after the text is set. The price goes in after the symbol's
    // handler has run, so nothing the handler writes can replace it.
    bar.OnSymbolChanged();
    s.SetText(Bar::kPrice, price);
    s.SetText(Bar::kAccount, "ACC1");
    bar.OnAccountTyped();
    ChooseRoute(bar, "NYSE");
  }
  // Picks the route by its text, as its place in the list depends on what was announced. A route
  // that is not listed leaves the choice as it was.
  static void ChooseRoute(qel::CStockOrderBar &bar, const std::string &route) {
    plat::FakeSurface &s = SurfaceOf(bar);
    for (int i = 0; i < s.GetCount(qel::CStockOrderBar::kRoute); ++i)
      if (s.GetItemText(qel::CStockOrderBar::kRoute, i) == route)
        s.Choose(qel::CStockOrderBar::kRoute, i);
  }
  std::unique_ptr<dov::CZovevFIX> Parse(const std::string &body) {
    auto message = std::make_unique<dov::CZovevFIX>(dov::CZovevFIX::kOrder);
    // A fatal check cannot be used in a function that returns a value, so a body that does not
    // parse is reported and the message is returned anyway.
    EXPECT_GT(message->Parse(body, false), 0) << body;
    return message;
  }
  // What the bar and the send path told the trader.
  std::string Shown() const {
    // Two prompt services are read because the bar speaks through its window services while the
    // send path uses the scoped one.
    std::string text;
    for (const auto &box : m_fakes.prompt.shown())
      text += box.text + "|";
    for (const auto &box : m_prompt.shown())
      text += box.text + "|";
    return text + " confirmations " + std::to_string(m_dialogs.confirmed.size());
  }
  // A missing tag becomes empty text, so a comparison fails with a readable message instead of
  // reading through null.
  static std::string Field(const dov::CZovevFIX &order, int tag) {
    const char *text = order.GetFieldText(tag);
    return text ? text : "";
  }

  qel::PassingCheckSteps m_checkSteps;
  qel::ScriptedOrderCommandDialogs m_dialogs;
  qel::ScriptedOrderEntryDialogs m_entryDialogs;
  plat::ScriptedPromptService m_prompt;
  // Puts the scripted prompts in force for the life of the fixture; it is declared after m_prompt
  // so that it is released first.
  plat::ScopedPromptService m_scopedPrompt{m_prompt};
  plat::FakeWindowServices m_fakes;
  std::unique_ptr<qel::FrameDocumentRoles> m_roles;
  qel::COrderBar m_orderBar;
  qel::OrderBarViewOver m_orderBarView{m_orderBar};
  std::unique_ptr<qel::OrderEntryStation> m_entry;
  std::unique_ptr<qel::StockOrderBarsStation> m_view;
  qel::CStockOrderBarVector m_bars;
  qel::WindowKinds m_kinds;
  qel::WindowContext m_context{m_fakes.services};
};

TEST_F(StockTicketsBar, ALimitOrderReachesTheRouterWithItsItems) {
  qel::CStockOrderBar *bar = Open();
  ASSERT_NE(bar, nullptr);
  Type(*bar, "SL", "300", "25.5");
  SurfaceOf(*bar).SetText(qel::CStockOrderBar::kExtra, "NOTE1");
  ASSERT_TRUE(bar->OnSend()) << Shown();
  ASSERT_TRUE(RunUntil([&] { return Orders().size() == 1; }));
  const auto orders = Orders();
  auto order = Parse(orders[0].body);
  // SL typed on the bar goes out as FIX side 2, a sell, and the typed price makes it order type 2,
  // a limit.
  EXPECT_EQ(Field(*order, dov::tag::kSide), "2");
  EXPECT_EQ(Field(*order, dov::tag::kOrderQty), "300");
  EXPECT_EQ(Field(*order, dov::tag::kSymbol), "IBM");
  EXPECT_EQ(Field(*order, dov::tag::kOrdType), "2");
  // Compared as a number, so 25.5 and 25.50 are equally good.
  EXPECT_DOUBLE_EQ(std::stod(Field(*order, dov::tag::kPrice)), 25.5);
  EXPECT_NE(orders[0].body.find("ACC1"), std::string::npos) << orders[0].body;
  EXPECT_NE(orders[0].body.find("NOTE1"), std::string::npos) << orders[0].body;
  EXPECT_EQ(m_dialogs.confirmed.size(), 1u);
  // The entries stay for the next order.
  EXPECT_EQ(SurfaceOf(*bar).GetText(qel::CStockOrderBar::kSymbol), "IBM");
}

TEST_F(StockTicketsBar, NoRouteAwayAndAPrefilledBarThatClosesAfterItsOrder) {
  // Side, symbol, quantity and account come from the fill, which leaves only the price, the route
  // and the check box to set by hand.
  qel::CStockOrderBar *bar =
      Open(qel::StockOrderBarFill{.side = "Sell", .symbol = "IBM", .quantity = 200, .account = "ACC1"});
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  s.SetText(qel::CStockOrderBar::kPrice, "25.5");
  ChooseRoute(*bar, "NYSE");
  s.SetCheck(qel::CStockOrderBar::kNoRouteAway, 1);
  // A cancelled confirmation sends nothing and keeps the bar open.
  m_dialogs.transmit = {2};
  EXPECT_FALSE(bar->OnSend());
  EXPECT_EQ(m_bars.Bars().size(), 1u);
  // The scripted answer 2 cancelled the first confirmation; 1 lets this one through.
  m_dialogs.transmit = {1};
  ASSERT_TRUE(bar->OnSend()) << Shown();
  // The bar has closed itself, so neither bar nor s may be used after this point.
  EXPECT_TRUE(m_bars.Bars().empty()) << "a prefilled bar closes once its order went";
  // The count covers the whole test, so exactly one order also shows that the cancelled attempt
  // sent nothing.
  ASSERT_TRUE(RunUntil([&] { return Orders().size() == 1; }));
  const std::string body = Orders()[0].body;
  // The ticked no-route-away box travels in the order as the item Z-G.
  EXPECT_NE(body.find("Z-G"), std::string::npos) << body;
  EXPECT_EQ(Field(*Parse(body), dov::tag::kOrderQty), "200");
}

// A bar the blotter opens for a parent order the station works by hand:
// the frame's own child tickets answer it from the document's parent, and
// Send makes the parent's child, which reaches the router at the chosen
// route carrying its parent's name; a child above what the parent has left
// is refused and nothing goes.
TEST_F(StockTicketsBar, ALinkedBarsChildReachesTheRouterForItsParent) {
  // The trading right below arrives as a router message, and the document takes it only once its
  // appliers are installed.
  m_doc->Side().InstallAppliers();
  // The trader may trade the parent's account.
  dov::RouterMessageHeader header;
  header.queue_name = "QUE1";
  header.number = 1;
  header.type = 'L';
  // The right is given before the bar is opened, and the last argument repeats the header's queue
  // and number.
  m_doc->OnData("TC_LCL_MSG ABC TRADER1 ACC1", header, "QUE1-1");
  qel::ChildOrderTicketStation children(
      qel::testing_roles::StockTicketRolesOf(qel::FindWindowAreaRoles(*m_doc)),
      qel::ChildOrderTicketStation::Links{.services = m_fakes.services,
                                          .parents = m_doc->Modules().Find<qel::ParentOrderManagerSource>()});
  m_view->SetParents(&children);
  qel::MasterSlaveManager *manager = m_doc->GetMasterSlaveManager();
  ASSERT_NE(manager, nullptr);
  // A parent buying 1,000 IBM at 26 for ACC1 on the desk's parent route.
  qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("ABC", 20, 260105, "DAY", nullptr);
  order->SetSide("BUY");
  order->SetQuantity(1000);
  order->SetSymbol("IBM");
  order->SetPriceText("26");
  order->SetRoute("DESKMASTER");
  order->SetAccount("ACC1");
  // The order gets its side, quantity, symbol, route and account first, since the manager makes
  // the parent from the order as it stands.
  qel::MasterOrder *parent = manager->GetMasterOrder(*order);
  ASSERT_NE(parent, nullptr);

  // The fill carries nothing but the parent's key, so the texts checked below can only have come
  // from the parent.
  qel::CStockOrderBar *bar = Open(qel::StockOrderBarFill{.fromOrder = true, .parentKey = parent->GetKey()});
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsLinked());
  plat::FakeSurface &s = SurfaceOf(*bar);
  EXPECT_EQ(s.GetText(qel::CStockOrderBar::kSide), "BUY");
  EXPECT_EQ(s.GetText(qel::CStockOrderBar::kSymbol), "IBM");
  EXPECT_EQ(s.GetText(qel::CStockOrderBar::kPrice), "26");
  // The parent has room for 1,000, but the bar starts at its initial quantity of 500, the smaller
  // of the two.
  EXPECT_EQ(s.GetText(qel::CStockOrderBar::kQuantity), "500");

  // One share above the parent's 1,000 is the smallest quantity that must be refused, and the
  // refusal comes before a child is made.
  s.SetText(qel::CStockOrderBar::kQuantity, "1001");
  EXPECT_FALSE(bar->OnSend());
  EXPECT_TRUE(parent->GetSlaves().empty());

  s.SetText(qel::CStockOrderBar::kQuantity, "200");
  s.SetText(qel::CStockOrderBar::kPrice, "25.5");
  ChooseRoute(*bar, "NYSE");
  ASSERT_TRUE(bar->OnSend()) << Shown();
  // The child hangs under its parent as soon as OnSend returns, before the router has received it.
  ASSERT_EQ(parent->GetSlaves().size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return Orders().size() == 1; })) << Shown();
  const auto orders = Orders();
  // The child goes to the route chosen on the bar, not to the parent's DESKMASTER.
  EXPECT_EQ(orders[0].destination, "NYSE");
  auto sent = Parse(orders[0].body);
  EXPECT_EQ(Field(*sent, dov::tag::kSide), "1");
  EXPECT_EQ(Field(*sent, dov::tag::kOrderQty), "200");
  EXPECT_EQ(Field(*sent, dov::tag::kSymbol), "IBM");
  EXPECT_DOUBLE_EQ(std::stod(Field(*sent, dov::tag::kPrice)), 25.5);
  // Padding the field with a space at both ends lets the item be matched whole even when it stands
  // first or last.
  const std::string extra = " " + Field(*sent, dov::tag::kCustomerExtra) + " ";
  EXPECT_NE(extra.find(" Y-" + parent->GetSlaves().front()->GetName() + " "), std::string::npos) << extra;
  EXPECT_EQ(m_bars.Bars().size(), 1u) << "a linked bar stays open for the next child";

  // The parent moved: Clear goes back to its price as it stands and to the
  // smaller of its room and the initial quantity, on the parent's account.
  order->SetPriceText("25.75");
  // Changing the parent does not need a new bar: Clear reads the parent again. The child took 200
  // of 1,000, and the remaining 800 is still above 500, so the quantity returns to 500.
  s.Click(qel::CStockOrderBar::kClear);
  EXPECT_EQ(s.GetText(qel::CStockOrderBar::kPrice), "25.75");
  EXPECT_EQ(s.GetText(qel::CStockOrderBar::kQuantity), "500");
  EXPECT_EQ(s.GetText(qel::CStockOrderBar::kSide), "BUY");
  EXPECT_EQ(s.GetText(qel::CStockOrderBar::kAccount), "ACC1");
  // The child tickets live only in this test body, while the bar stays open until TearDown, so the
  // view must let go of them here.
  m_view->SetParents(nullptr);
}

} // namespace

// ---- the stock order ticket on the router

namespace {

// The fixture keeps one order ticket open from SetUp. The ticket deletes itself on closing, so the
// tests learn of its end from the order bar switch, which the station turns off while a ticket is
// open and on again afterwards.
class StockTicketsExtended : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|}"));
    m_fakes.services.SetLoop(&m_loop);
    m_roles = std::make_unique<qel::FrameDocumentRoles>(qel::FindFrameDocumentRoles(*m_doc));
    m_entry = std::make_unique<qel::OrderEntryStation>(
        qel::OrderEntryStation::FindRoles(qel::FindWindowAreaRoles(*m_doc)),
        qel::OrderEntryStation::Links{
            .entryDialogs = &m_entryDialogs, .commandDialogs = &m_dialogs, .bar = &m_orderBarView});
    m_doc->Appliers().Destinations().SetBranch("ABC");
    for (const char *route : {"NYSE", "ARCA", "LIQUID"})
      ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues(std::string("OUTQ_LCL_MSG ABC ") + route + " " +
                                                                   route + " S"));
    // The callback records the order bar's state in m_orderBarOn, which m_closed reads to tell
    // whether the ticket is still there.
    m_view = std::make_unique<qel::StockOrderTicketStation>(
        qel::testing_roles::StockTicketRolesOf(qel::FindWindowAreaRoles(*m_doc)), qel::OrderEntryRoles::Of(*m_entry),
        m_fakes.services, [this](bool enable) { m_orderBarOn = enable; });
    // A plain new is right here, as auto delete makes the ticket free itself when it closes.
    // m_ticket is then stale and must not be used.
    m_ticket = new qel::CStockOrderExtended(m_fakes.services, qel::StockOrderExtendedRoles::Of(*m_view));
    m_ticket->SetAutoDelete(true);
    ASSERT_TRUE(m_ticket->Create(0));
  }
  void TearDown() override {
    // Cancelling a ticket that has already gone would touch freed memory. A SetUp that stopped
    // early leaves the switch on, so the null ticket is passed over too.
    if (!m_closed())
      m_ticket->OnCancel();
    m_view.reset();
    m_entry.reset();
    DocumentOnRouter::TearDown();
  }
  plat::FakeSurface &S() { return static_cast<plat::FakeSurface &>(m_ticket->Surface()); }
  // Unlike the bar's route choice, a text that is not in the list fails the test, though without
  // stopping it.
  void Choose(int id, const std::string &text) {
    for (int i = 0; i < S().GetCount(id); ++i)
      if (S().GetItemText(id, i) == text)
        return S().Choose(id, i);
    ADD_FAILURE() << text << " is no entry of " << id;
  }
  // Sell 300 IBM at 25.5 for ACC1, as the trader types it.
  void Type(const std::string &route) {
    using T = qel::CStockOrderExtended;
    S().Click(T::kSell);
    S().Type(T::kQuantity, "300");
    S().Type(T::kSymbol, "IBM");
    // Leaving the field makes the ticket take up the symbol before the price, account and route
    // are entered.
    S().LeaveFocus(T::kSymbol);
    S().Type(T::kPrice, "25.5");
    S().Type(T::kAccount, "ACC1");
    Choose(T::kRoute, route);
  }
  std::unique_ptr<dov::CZovevFIX> Parse(const std::string &body) {
    auto message = std::make_unique<dov::CZovevFIX>(dov::CZovevFIX::kOrder);
    EXPECT_GT(message->Parse(body, false), 0) << body;
    return message;
  }
  static std::string Field(const dov::CZovevFIX &order, int tag) {
    const char *text = order.GetFieldText(tag);
    return text ? text : "";
  }
  std::string Shown() const {
    std::string text;
    for (const auto &box : m_fakes.prompt.shown())
      text += box.text + "|";
    for (const auto &box : m_prompt.shown())
      text += box.text + "|";
    return text;
  }
  // Held as a function so that a test which opens a second ticket can replace it, because the
  // switch then no longer speaks for the fixture's own ticket alone.
  std::function<bool()> m_closed = [this] { return m_orderBarOn; };

  qel::PassingCheckSteps m_checkSteps;
  qel::ScriptedOrderCommandDialogs m_dialogs;
  qel::ScriptedOrderEntryDialogs m_entryDialogs;
  plat::ScriptedPromptService m_prompt;
  plat::ScopedPromptService m_scopedPrompt{m_prompt};
  plat::FakeWindowServices m_fakes;
  std::unique_ptr<qel::FrameDocumentRoles> m_roles;
  qel::COrderBar m_orderBar;
  qel::OrderBarViewOver m_orderBarView{m_orderBar};
  std::unique_ptr<qel::OrderEntryStation> m_entry;
  std::unique_ptr<qel::StockOrderTicketStation> m_view;
  qel::CStockOrderExtended *m_ticket = nullptr;
  // Starts on, meaning that no ticket is open yet.
  bool m_orderBarOn = true;
};

// A ticket a stock point-and-click window opens linked under its key:
// captioned with the key, its symbol, account and branch fixed, prefilled
// again by the key's fills; a fill naming a parent that is not there
// changes nothing; the ticket forgets itself when it goes.
TEST_F(StockTicketsExtended, ALinkedTicketTakesItsFillsAndIsForgottenWhenItGoes) {
  using T = qel::CStockOrderExtended;
  qel::StockOrderBarsStation parents(qel::testing_roles::StockTicketRolesOf(qel::FindWindowAreaRoles(*m_doc)),
                                     qel::OrderEntryRoles::Of(*m_entry), m_fakes.services);
  // The linked tickets are built over the fixture's view, so they move the same order bar switch
  // as the fixture's ticket.
  qel::LinkedStockTickets tickets(m_fakes.services, qel::StockOrderExtendedRoles::Of(*m_view), parents, {});
  const qel::CompanionWindowId id = tickets.CreateTicket("Window3");
  // Zero is the id for no ticket.
  ASSERT_NE(id, 0u);
  qel::CStockOrderExtended *linked = tickets.Find(id);
  ASSERT_NE(linked, nullptr);
  auto &s = static_cast<plat::FakeSurface &>(linked->Surface());
  EXPECT_EQ(s.GetTitle(), "Stock Order - Linked ID Window3");
  // These controls are closed to the trader only; the fills below still write into them.
  for (int control : {T::kSymbol, T::kAccount, T::kBranch})
    EXPECT_FALSE(s.IsEnabled(control)) << control;

  // The fill's third text is what lands in the branch field.
  EXPECT_TRUE(tickets.Prefill(id, {.symbol = "IBM", .account = "ACC1", .thirdText = "ABC", .parentKey = {}}));
  EXPECT_EQ(s.GetText(T::kSymbol), "IBM");
  EXPECT_EQ(s.GetText(T::kAccount), "ACC1");
  EXPECT_EQ(s.GetText(T::kBranch), "ABC");
  // The refusal is complete: neither GE nor ACC2 is taken, and the symbol of the earlier fill
  // stays.
  EXPECT_FALSE(tickets.Prefill(id, {.symbol = "GE", .account = "ACC2", .thirdText = {}, .parentKey = "ABC_GONE"}));
  EXPECT_EQ(s.GetText(T::kSymbol), "IBM");
  EXPECT_TRUE(s.IsEnabled(T::kBuy)) << "no parent: the sides stay free";
  EXPECT_FALSE(tickets.Prefill(id + 1, {.symbol = "GE", .account = {}, .thirdText = {}, .parentKey = {}}));

  // The surface behind s goes with the ticket, so from here on only the id is asked about.
  tickets.DestroyTicket(id);
  EXPECT_EQ(tickets.Find(id), nullptr);
  EXPECT_EQ(tickets.OpenTickets(), 0u);
  EXPECT_FALSE(tickets.Prefill(id, {.symbol = "IBM", .account = {}, .thirdText = {}, .parentKey = {}}));
  // The order bar came back on with the linked ticket's end: the fixture's
  // own ticket is closed here.
  m_ticket->OnCancel();
  // The ticket has just deleted itself, and this keeps TearDown from cancelling it a second time.
  m_closed = [] { return true; };
}

TEST_F(StockTicketsExtended, AnAlgorithmOrderReachesTheRouterWithItsItemsAndTimes) {
  using T = qel::CStockOrderExtended;
  EXPECT_FALSE(m_orderBarOn) << "the order bar is off while the ticket is open";
  // The chosen route decides whether the algorithm control can be used, so it is chosen before the
  // algorithm entries are made.
  Type("LIQUID");
  ASSERT_TRUE(S().IsEnabled(T::kAlgorithm));
  // Both choices are made by position, so they depend on the order of the entries in the lists.
  S().Choose(T::kAlgorithm, 3);      // H2O
  S().Choose(T::kAggressiveness, 3); // High
  S().Type(T::kMinVolume, "10");
  S().Type(T::kMaxVolume, "25");
  // The time's box is clicked before its picker is set, and the same is done for the end time.
  S().Click(T::kStartTime);
  plat::SystemTime start{};
  start.wYear = 2026;
  start.wMonth = 1;
  start.wDay = 5;
  start.wHour = 9;
  start.wMinute = 30;
  ASSERT_TRUE(S().SetDateTime(T::kStartPicker, &start));
  S().Click(T::kEndTime);
  // The end copies the start, so the two share the date and differ only in the time.
  plat::SystemTime end = start;
  end.wHour = 15;
  end.wMinute = 45;
  ASSERT_TRUE(S().SetDateTime(T::kEndPicker, &end));
  S().Click(T::kDiscretion);
  S().Type(T::kDiscretionCents, "5");
  S().Type(T::kDiscretionQuantity, "100");
  // After a successful send the ticket is gone, so S() must not be called again in this test.
  ASSERT_EQ(m_ticket->OnSend(), qel::StockOrderExtendedEnd::kSent) << Shown();
  EXPECT_TRUE(m_orderBarOn) << "the ticket closed after its order";
  ASSERT_TRUE(RunUntil([&] { return Orders().size() == 1; }));
  const std::string body = Orders()[0].body;
  auto order = Parse(body);
  EXPECT_EQ(Field(*order, dov::tag::kSide), "2");
  EXPECT_EQ(Field(*order, dov::tag::kOrderQty), "300");
  EXPECT_EQ(Field(*order, dov::tag::kSymbol), "IBM");
  EXPECT_DOUBLE_EQ(std::stod(Field(*order, dov::tag::kPrice)), 25.5);
  // The typed values can be followed into the items: volumes 10 and 25 give PM-10 and PN-25, 9:30
  // and 15:45 give F-093000 and E-154500, and 5 cents on 100 shares gives I-5Q100. The order of
  // the items in the body is left open.
  for (const char *item : {"FC-H2", "PM-10", "PN-25", "ES-10", "E-154500", "F-093000", "I-5Q100"})
    EXPECT_NE(body.find(item), std::string::npos) << item << " in " << body;
}

TEST_F(StockTicketsExtended, ARefusedOrderSendsNothingAndKeepsTheTicket) {
  using T = qel::CStockOrderExtended;
  Type("ARCA");
  S().Click(T::kDiscretion);
  S().Type(T::kDiscretionCents, "5");
  // One share above the 300 that Type enters, the smallest discretion quantity that is too large.
  S().Type(T::kDiscretionQuantity, "301");
  ASSERT_EQ(m_ticket->OnSend(), qel::StockOrderExtendedEnd::kRefused);
  EXPECT_EQ(m_fakes.prompt.last().text, "Discretion quantity cannot be greater than total quantity");
  // The focus lands on the field at fault, so the trader can correct it at once.
  EXPECT_EQ(S().GetFocus(), T::kDiscretionQuantity);
  EXPECT_FALSE(m_orderBarOn) << "the ticket stays open";
  // The wait is expected to run out: the loop gets time to deliver an order, and none may come.
  EXPECT_FALSE(RunUntil([&] { return !Orders().empty(); }, 2000));
  EXPECT_EQ(S().GetText(T::kDiscretionQuantity), "301") << "the entries stay";
}

} // namespace
