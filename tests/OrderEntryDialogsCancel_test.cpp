// The frame's cancel-all and change-customer dialogs on a real document
// logged on to the local test router: the user's choices in the dialogs as
// the trader makes them on the test surface, and what the router receives.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/logic/BlotterLogicModule.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItemManager.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketsModule.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/lists/ListsModule.h"
#include "app/trading/windows/CancelDialogs.h"
#include "app/trading/windows/ChangeCustomerDialogs.h"
#include "app/trading/windows/SpreadDialogs.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "app/ui/context/OrderDialogRequests.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/TradingDialogRolesOf.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

// The frame's window port as far as these tests need it: the cancel-basket
// and cancel-list kinds of the trading windows, over the frame's dialogs'
// choosers.
class OrderEntryDlgTestWindows : public qel::FakeDocumentWindows {
public:
  // Registers the trading kinds before binding the two handlers, because each handler opens its
  // request through this same registry. Kinds that are not passed to Through get no handler from
  // this class.
  OrderEntryDlgTestWindows() {
    qel::RegisterTradingWindows(m_kinds);
    Through(qel::kCancelBasketKind);
    Through(qel::kCancelLiztKind);
  }
  // Both pointers are borrowed and stay null until the fixture's Start sets them. The handlers
  // read them at the time of a request, so the port can be given to the document before the
  // dialogs exist.
  qel::TradingDialogs *dialogs = nullptr;
  plat::WindowServices *services = nullptr;

private:
  // Binds one window kind to a handler that opens it in m_kinds. Request and Result are deduced
  // from the kind, so the same code serves baskets and lists. The handler keeps its own copy of
  // the kind but holds a plain pointer to this object, which must therefore outlive any request.
  template <class Request, class Result> void Through(const qel::WindowKind<Request, Result> &kind) {
    Answer(kind, {[this, kind](const Request &request) {
             if (!dialogs || !services)
               return qel::WindowAnswer<Result>{};
             // The context is built afresh for each request and offers both choosers, whichever
             // kind is opened. Before Start has set the pointers, the handler has already returned
             // an empty answer and does not get here.
             qel::WindowContext context(*services);
             context.Offer<qel::BasketChooserView>(&dialogs->BasketChooser());
             context.Offer<qel::LiztChooserView>(&dialogs->LiztChooser());
             return m_kinds.Open(kind, context, request);
           }});
  }
  // Private registry behind the handlers, separate from the one the reject pop-up test builds for
  // itself.
  qel::WindowKinds m_kinds;
};

// Shared fixture: a local router, a document logged on to it, and the trading dialogs on fake
// windows. Nothing is started by construction; each test calls Start first and asserts its result.
// The three aliases below give the tests separate suite names over this one class.
class OrderEntryDialogsOnRouter : public testkit::RouterDayTest {
protected:
  // Takes the document down while the objects it points to still exist. The document was given the
  // addresses of m_windows and of the dialogs, and members of this class are destroyed before
  // those of its base, so waiting for the base to release m_doc would leave it with dangling
  // pointers. The logic's dialogs are cleared first, because m_logic is reached through the
  // document and must not be used after the reset.
  ~OrderEntryDialogsOnRouter() override {
    if (m_logic)
      m_logic->SetActionDialogs(nullptr);
    m_doc.reset();
  }

  // Brings up the whole setup and returns false at the first part that fails, so a test can stop
  // at ASSERT_TRUE(Start()). The order matters: the router runs before the logon, which needs its
  // port offset, and the document exists before the dialogs, whose roles are taken from it.
  bool Start() {
    m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions("TR1_BQZ"));
    if (m_router->Start(0) != 0)
      return false;
    m_doc = std::make_unique<qel::CBarDoc>();
    // The document receives its ports here, while the window port still has null pointers. A
    // cancel-basket or cancel-list request made during the logon would get the empty answer.
    testkit::LogOnDocument(*m_doc, qel::DocumentPorts{&m_ports.notifier, &m_ports.frame, &m_windows},
                           {.trader = "TR1",
                            .branch = "BQZ",
                            .station = "ST1",
                            .queue = "ORDERS",
                            .password = "pw",
                            .portOffset = m_router->GetPortOffset()});
    // The fake window services share the fixture's loop, so running m_loop also serves the
    // windows.
    m_fakes.services.SetLoop(&m_loop);
    m_dialogs = std::make_unique<qel::TradingDialogs>(m_fakes.services, qel::TradingDialogRolesOf(*m_doc),
                                                      m_owner.GetSafeHwnd());
    // From here the window port can open real choosers. The same dialogs object is then handed to
    // the messages, the order commands and the blotter logic, so every route into a dialog in
    // these tests ends on the surfaces of m_fakes.
    m_windows.dialogs = m_dialogs.get();
    m_windows.services = &m_fakes.services;
    m_doc->Messages().SetDialogs(m_dialogs.get());
    m_doc->Side().SetOrderCommandPorts(qel::OrderCommandPorts{.dialogs = m_dialogs.get()});
    qel::BlotterLogicModule *module = m_doc->Modules().Find<qel::BlotterLogicModule>();
    // Without the blotter logic or its row manager no test here can work, so a missing one makes
    // Start fail instead of leaving a null pointer for later.
    m_logic = module ? module->Logic() : nullptr;
    if (!m_logic || !Rows())
      return false;
    m_logic->SetActionDialogs(&m_dialogs->BlotterDialogs());
    // The router's out-queue announcements give the route list.
    m_doc->Appliers().Destinations().SetBranch("BQZ");
    // Each route announces a queue of its own name: for INET the text is "OUTQ_LCL_MSG BQZ INET
    // INET S". The cancel-all tests later look INET up in the dialog's route list, so a refused
    // announcement fails the start.
    for (const char *route : {"INET", "ARCA"})
      if (!m_doc->Appliers().Destinations().UpdateOutQueues(std::string("OUTQ_LCL_MSG BQZ ") + route + " " + route +
                                                            " S"))
        return false;
    return true;
  }
  // Sends a message from the router to the document's ORDERS queue, the one named at logon. The
  // document sees it only when the loop runs, so callers have to wait for the effect.
  void Publish(char type, const std::string &body) {
    m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", type, body));
  }
  // Publishes the account as the router would and waits until the document's customer set holds
  // it. For ACC1 the body is "TC_LCL_MSG BQZ TR1 ACC1". Returns false if the account does not show
  // up before the wait runs out.
  bool MakeCustomer(const std::string &account) {
    Publish('L', "TC_LCL_MSG BQZ TR1 " + account);
    return m_loop.RunUntil([&] { return m_doc->Appliers().CustomerSet().count(account) != 0; }, 30'000, 10);
  }
  // Puts an order straight into the document's main orders and returns its blotter row, or null if
  // it has none. Nothing is sent to the router, so messages counted afterwards come from the
  // action under test. The order belongs to the document and the row to its manager.
  qel::olvItem *OpenOrder(int32_t sequence, const std::string &account, const std::string &route,
                          const std::string &symbol = "IBM", const std::string &basket = "") {
    // The remainder drops the century from the date number: 20240105 % 1000000 gives 240105.
    qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("BQZ", sequence, m_date % 1000000, "DAY", nullptr);
    order->SetSide("BUY");
    order->SetQuantity(300);
    order->SetSymbol(symbol.c_str());
    order->SetPriceText("20");
    order->SetRoute(route.c_str());
    order->SetAccount(account.c_str());
    // The basket id travels in the clearing code; the default empty string leaves the order
    // outside any basket.
    order->SetClearingCode(basket.c_str());
    order->SetDeliverTo("DOV");
    order->SetCapacityLetter('A');
    // Station and trader match the logon in Start, so the order counts as this user's own.
    order->GetOrderData()->itemS = "ST1";
    order->GetOrderData()->trader = "TR1";
    // Adds a row only if the order has none yet, which avoids a second row for the same order.
    if (!Rows()->FindItemByOrder(order))
      m_doc->Modules().Find<qel::DocumentBlotterRows>()->AddOrder(*order);
    return Rows()->FindItemByOrder(order);
  }
  qel::olvItemManager *Rows() const {
    qel::DocumentBlotterRows *rows = m_doc->Modules().Find<qel::DocumentBlotterRows>();
    return rows ? rows->Manager() : nullptr;
  }
  // Baskets of branch BQZ and station ST1 in the collection as the
  // document's start-up makes it, over an empty folder.
  qel::BasketCollection *MakeBaskets(std::initializer_list<const char *> ids) {
    // This start-up step creates the collection, so it has to run before the collection is asked
    // for. A null result means that either the step made none or a basket was refused.
    m_doc->Modules().RunStep(qel::FilesStep::kBaskets, m_env.path());
    qel::BasketCollection *collection = m_doc->GetBasketCollection();
    if (!collection)
      return nullptr;
    for (const char *id : ids) {
      // Branch, station, id and date are filled in before Add takes ownership, and FindByParts
      // later looks a basket up by these same four values. The ids keep their order, which lets
      // tests expect AA at index 0 and AB at index 1.
      std::unique_ptr<qel::Basket> basket = collection->MakeBasket();
      basket->SetBranch("BQZ");
      basket->SetStationId("ST1");
      basket->SetBasketId(id);
      basket->SetBasketDate(m_date);
      if (!collection->Add(std::move(basket)))
        return nullptr;
    }
    return collection;
  }
  // Builds the text printed when an expectation fails: message boxes in square brackets, then the
  // router's messages from index "from" on as {destination:body}. Boxes shown through
  // m_fakes.prompt are not included.
  std::string Seen(size_t from) const {
    std::string all;
    for (const auto &box : m_ports.notifier.boxes)
      all += "[" + box.text + "]";
    for (const auto &box : m_prompt.shown())
      all += "[" + box.text + "]";
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      all += "{" + received[i].destination + ":" + received[i].body + "}";
    return all;
  }
  // The sequence numbers of the order cancels the router received.
  std::vector<int> CancelledSequences(size_t from) const {
    // Reads the router's messages from index "from" on and keeps the arrival order, so comparisons
    // with an expected vector check the sequence as well as the numbers.
    std::vector<int> sequences;
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i) {
      const std::string &body = received[i].body;
      const size_t at = body.find("RE BQZ ");
      // A cancel is a message of type 'O' with a line starting "CXL " and a reference "RE BQZ ".
      // Other traffic is skipped, and the test for npos also protects the substr below.
      if (received[i].type != 'O' || body.find("\nCXL ") == std::string::npos || at == std::string::npos)
        continue;
      // "RE BQZ " is seven characters long, so the number starts at at + 7 and stoi stops at the
      // first character after the digits. "RE BQZ 12 " gives 12.
      sequences.push_back(std::stoi(body.substr(at + 7)));
    }
    return sequences;
  }
  // Finds a list entry by its exact text, so tests need not rely on the order of the routes.
  // Returns -1 when the text is absent.
  static int IndexOf(const plat::FakeSurface &s, int id, const std::string &text) {
    for (int i = 0, n = s.GetCount(id); i < n; ++i)
      if (s.GetItemText(id, i) == text)
        return i;
    return -1;
  }

  // Declaration order matters for this block, since members are destroyed in reverse: the dialogs
  // go before the owner window and the services they were built on, and the scoped prompt goes
  // before the service it refers to.
  OrderEntryDlgTestWindows m_windows;
  plat::FakeWindowServices m_fakes;
  plat::ScriptedPromptService m_prompt;
  plat::ScopedPromptService m_scopedPrompt{m_prompt};
  plat::CWndModel m_owner{m_fakes.services};
  std::unique_ptr<qel::TradingDialogs> m_dialogs;
  // Borrowed from the document's blotter module; null until Start finds it.
  qel::olvBusinessLogic *m_logic = nullptr;
};

using OrderEntryDialogsCancelTest = OrderEntryDialogsOnRouter;
using OrderEntryDialogsCustomerTest = OrderEntryDialogsOnRouter;
using OrderEntryDialogsRejectTest = OrderEntryDialogsOnRouter;

// The five orders differ in one or two fields each, so every filter has something to leave out. In
// the first case order 2 fails on the account and order 3 on the route, leaving 1, 4 and 5. In the
// second, order 1 is below the starting sequence, 3 has the wrong route and 4 the wrong symbol,
// leaving 2 and 5.
TEST_F(OrderEntryDialogsCancelTest, CancelAllWithFiltersSendsTheMatchingCancelsOnly) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  ASSERT_TRUE(MakeCustomer("ACC2"));
  ASSERT_TRUE(OpenOrder(1, "ACC1", "INET"));
  ASSERT_TRUE(OpenOrder(2, "ACC2", "INET"));
  ASSERT_TRUE(OpenOrder(3, "ACC1", "ARCA"));
  ASSERT_TRUE(OpenOrder(4, "ACC1", "INET", "MSFT"));
  ASSERT_TRUE(OpenOrder(5, "ACC1", "INET"));

  struct Case {
    const char *name;
    std::string route;
    std::string account;
    std::string symbol;
    std::string from;
    std::vector<int> cancelled;
  };
  // Each case cancels from a fresh book: the orders stay open on the router
  // side until it answers, so the filters alone pick the cancels.
  const Case cases[] = {
      {"route and account", "INET", "ACC1", "*", "1", {1, 4, 5}},
      {"symbol and sequence range", "INET", "*", "IBM", "2", {2, 5}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The script is queued before the command because the dialog runs inside OnCancelAll. It
    // refers to the loop's current case, so it must be used up within the same pass.
    m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Choose(qel::CCancelAll::kRoute, IndexOf(s, qel::CCancelAll::kRoute, c.route));
      s.Type(qel::CCancelAll::kAccount, c.account);
      s.Type(qel::CCancelAll::kSymbol, c.symbol);
      s.Type(qel::CCancelAll::kSeqFrom, c.from);
      s.Type(qel::CCancelAll::kTrader, "*");
      // One question for the whole cancel: no question per order.
      if (s.GetCheck(qel::CCancelAll::kConfirmEach) == plat::kBstChecked)
        s.Click(qel::CCancelAll::kConfirmEach);
      s.Click(plat::kIdOk);
    });
    // Yes is prepared both on the document's notifier and on the prompt service, so the question
    // is answered whichever of them puts it.
    m_ports.notifier.answers = {plat::kIdYes};
    m_prompt.QueueAnswer(plat::kIdYes);
    // The router's list keeps growing over the cases; remembering its size limits each check to
    // the messages of its own cancel.
    const size_t before = m_router->Received().size();
    m_doc->OnCancelAll();
    // The wait ends as soon as enough cancels have arrived. Pending work is then run before the
    // exact comparison, so that a surplus cancel already waiting in the loop would show up as a
    // failure.
    ASSERT_TRUE(m_loop.RunUntil([&] { return CancelledSequences(before).size() >= c.cancelled.size(); }, 30'000, 10))
        << Seen(before);
    m_loop.RunPending();
    EXPECT_EQ(CancelledSequences(before), c.cancelled) << Seen(before);
    m_prompt.Clear();
  }
}

// Order 1 belongs to basket AA and orders 2 and 3 to AB. With AB made current, the dialog should
// open on index 1, and plain OK should then cancel 2 and 3 and leave 1 alone.
TEST_F(OrderEntryDialogsCancelTest, CancelBasketListsTheCollectionsBasketsAndCancelsThePickedOnesOrders) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  qel::BasketCollection *collection = MakeBaskets({"AA", "AB"});
  ASSERT_NE(collection, nullptr);
  ASSERT_TRUE(OpenOrder(1, "ACC1", "INET", "IBM", "AA"));
  ASSERT_TRUE(OpenOrder(2, "ACC1", "INET", "IBM", "AB"));
  ASSERT_TRUE(OpenOrder(3, "ACC1", "INET", "IBM", "AB"));
  ASSERT_TRUE(m_doc->OnUpdateCancelBasket());
  // The senders' current basket is the one offered.
  qel::DocumentBaskets *engine = m_doc->Modules().Find<qel::BasketsModule>()->Engine();
  ASSERT_NE(engine, nullptr);
  // Set before the dialog opens, since the script makes no choice of its own and relies on the
  // preselected entry.
  engine->Book().SetCurrentBasket(collection->FindByParts("BQZ", m_date, "ST1", "AB"));
  ASSERT_NE(engine->Book().GetCurrentBasket(), nullptr);
  std::vector<std::string> listed;
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    for (int i = 0, n = s.GetCount(qel::CCancelBasket::kBasketList); i < n; ++i)
      listed.push_back(s.GetItemText(qel::CCancelBasket::kBasketList, i));
    EXPECT_EQ(s.GetCurSel(qel::CCancelBasket::kBasketList), 1);
    s.Click(plat::kIdOk);
  });
  m_ports.notifier.answers = {plat::kIdYes};
  m_prompt.QueueAnswer(plat::kIdYes);
  const size_t before = m_router->Received().size();
  m_doc->OnCancelBasket();
  ASSERT_TRUE(m_loop.RunUntil([&] { return CancelledSequences(before).size() >= 2; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  const std::string date = std::to_string(m_date);
  // The entries are compared after the dialog has closed. An empty vector here would also reveal
  // that the script never ran.
  EXPECT_EQ(listed, (std::vector<std::string>{"BQZ   ST1 AA   " + date, "BQZ   ST1 AB   " + date}));
  EXPECT_EQ(CancelledSequences(before), (std::vector<int>{2, 3})) << Seen(before);
  // The dialog's holds are given back: the collection keeps both baskets.
  EXPECT_EQ(collection->Count(), 2u);
}

// "Cancel List..." from a list row's menu: the row makes its list the
// document's current one and the cancel window opens with it chosen.
TEST_F(OrderEntryDialogsCancelTest, CancelListFromAListRowOpensTheWindowWithThatListChosen) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  // The lists module gets its collection from this step, and the orders below need it to find or
  // make their lists.
  m_doc->Modules().RunStep(qel::FilesStep::kLizts, m_env.path());
  qel::ListsModule *lists = m_doc->Modules().Find<qel::ListsModule>();
  ASSERT_TRUE(lists && lists->Lizts());
  // Orders of the lists PA and PQ, each list made from its first order as
  // the appliers make it.
  const auto listOrder = [&](int32_t sequence, const char *list) {
    qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("BQZ", sequence, m_date % 1000000, "DAY", nullptr);
    order->SetSide("BUY");
    order->SetQuantity(300);
    order->SetSymbol("IBM");
    order->SetPriceText("20");
    order->SetRoute("INET");
    order->SetAccount("ACC1");
    order->SetClearingCode(list);
    order->GetOrderData()->itemS = "ST1";
    // The list is made before the row is added, so that it exists when the row is placed. The test
    // then expects the order's row to have a list row as its parent.
    lists->FindOrLoadForOrder(*order);
    m_doc->Modules().Find<qel::DocumentBlotterRows>()->AddOrder(*order);
    return Rows()->FindItemByOrder(order);
  };
  ASSERT_TRUE(listOrder(1, "PA"));
  qel::olvItem *row = listOrder(2, "PQ");
  ASSERT_TRUE(row && row->GetParent());
  qel::olvItem *listRow = row->GetParent();
  ASSERT_EQ(listRow->GetKind(), qel::kOlvLizt);
  // The row's menu posts the command to the main window, which runs it.
  const size_t posts = m_ports.frame.posts.size();
  // The list row itself is passed, not its orders. The logic is expected to answer with one posted
  // command instead of sending cancels directly.
  m_logic->CancelOrders({listRow});
  ASSERT_EQ(m_ports.frame.posts.size(), posts + 1);
  ASSERT_EQ(m_ports.frame.posts.back().wparam, static_cast<plat::WParam>(qel::kCmdCancelList));
  ASSERT_TRUE(m_doc->Modules().IsCommandEnabled(qel::kCmdCancelList));
  std::vector<std::string> listed;
  // Starts at -1, a value that cannot pass the check for index 1 below if the script does not run.
  int chosen = -1;
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    for (int i = 0, n = s.GetCount(qel::CCancelLizt::kListList); i < n; ++i)
      listed.push_back(s.GetItemText(qel::CCancelLizt::kListList, i));
    chosen = s.GetCurSel(qel::CCancelLizt::kListList);
    s.Click(plat::kIdCancel);
  });
  const size_t before = m_router->Received().size();
  // The fake frame just records the post, so the test plays the main window's part and runs the
  // recorded command on the document.
  ASSERT_TRUE(m_doc->Modules().OnCommand(static_cast<int>(m_ports.frame.posts.back().wparam)));
  m_loop.RunPending();
  ASSERT_EQ(listed, (std::vector<std::string>{"BQZ   ST1 PA", "BQZ   ST1 PQ"}));
  EXPECT_EQ(chosen, 1);
  // Closed without a choice: nothing is cancelled.
  EXPECT_TRUE(CancelledSequences(before).empty()) << Seen(before);
}

// All the conditions for a cancel are met, with an open order and its route chosen, so the Cancel
// button is the one thing that keeps the router's list free of cancels.
TEST_F(OrderEntryDialogsCancelTest, CancelAllCancelledInTheDialogSendsNothing) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  ASSERT_TRUE(OpenOrder(1, "ACC1", "INET"));
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Choose(qel::CCancelAll::kRoute, IndexOf(s, qel::CCancelAll::kRoute, "INET"));
    s.Click(plat::kIdCancel);
  });
  const size_t before = m_router->Received().size();
  m_doc->OnCancelAll();
  m_loop.RunPending();
  EXPECT_TRUE(CancelledSequences(before).empty()) << Seen(before);
}

// The option symbol holds a space in the order but an underscore in the message: "IBM
// 240119C00150000" goes out as "IBM_240119C00150000".
TEST_F(OrderEntryDialogsCustomerTest, ChangeCustomerOnAnOptionOrderSendsItsCustChg) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  ASSERT_TRUE(MakeCustomer("ACC2"));
  qel::olvItem *option = OpenOrder(8, "ACC1", "ISPX", "IBM 240119C00150000");
  ASSERT_NE(option, nullptr);
  // OpenOrder sets no instrument letter, so the order is marked as an option here, before the
  // dialog looks at it.
  option->GetOrder()->SetInstrumentLetter('C');
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(qel::CChangeCustOnOrder::kOrderText), "BQZ 8");
    EXPECT_EQ(s.GetText(qel::CChangeCustOnOrder::kCurrentAccount), "ACC1");
    s.Type(qel::CChangeCustOnOrder::kNewAccount, "ACC2");
    s.Click(qel::CChangeCustOnOrder::kClose);
    s.Click(plat::kIdOk);
  });
  m_ports.notifier.answers = {plat::kIdOk, plat::kIdOk};
  const size_t before = m_router->Received().size();
  m_logic->ChangeCustomerOnOrders({option}, true);
  ASSERT_TRUE(m_loop.RunUntil([&] { return m_router->Received().size() > before; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  const auto &received = m_router->Received();
  // Exactly one new message is allowed; the wait above would also be satisfied by more.
  ASSERT_EQ(received.size(), before + 1) << Seen(before);
  EXPECT_EQ(received[before].type, 'X');
  const std::string &element = received[before].body;
  // rfind with position 0 tests whether the element starts with this text. The date's value is
  // left out of the comparison.
  EXPECT_EQ(element.rfind("<CUSTCHG BR=\"BQZ\" SEQ=\"8\" SYM=\"IBM_240119C00150000\" DT=\"", 0), 0u) << element;
  EXPECT_NE(element.find("ACC2"), std::string::npos) << element;
}

// The day's one spread over leg orders of the test, as the frame's spread
// source would list it from the spread engine.
class OrderEntryDlgTestSpreads : public qel::SpreadDialogSource, public qel::AccountChangeSpread {
public:
  // Builds the listing anew on each call from the current legs, so legs added after construction
  // are included. The object plays both parts: it lists the spread and, through FindAccountChange,
  // is also the spread to be changed.
  std::vector<qel::SpreadListing> ListSpreads() override {
    qel::SpreadListing spread{.key = "ST1_BAAA",
                              .branch = "BQZ",
                              .station = "ST1",
                              .groupId = "BAAA",
                              .customer = "ACC1",
                              .leaves = 1,
                              .current = true};
    // A leg counts as an option when its instrument letter is 'C' or 'P'. The test sets 'C' on
    // both legs, so both get an open/close entry.
    for (qel::DotOrder *leg : legs)
      spread.legs.push_back({.symbol = leg->GetDisplaySymbol(),
                             .openClose = leg->GetOpenClose(),
                             .option = leg->GetInstrumentLetter() == 'C' || leg->GetInstrumentLetter() == 'P'});
    return {spread};
  }
  bool IsMyBranch(const std::string &branch) override { return branch == "BQZ"; }
  bool CanTradeAccount(const std::string &) override { return false; }
  // Answers to the key of the listing above and gives null for any other. The pointer is to this
  // object itself, so the caller must not delete it.
  qel::AccountChangeSpread *FindAccountChange(const std::string &key) override {
    return key == "ST1_BAAA" ? this : nullptr;
  }
  std::string GetBranch() const override { return "BQZ"; }
  std::string GetStation() const override { return "ST1"; }
  std::string GetGroupId() const override { return "BAAA"; }
  int32_t GetDateNumber() const override { return 20240105; }
  std::vector<qel::DotOrder *> GetLegs() override { return legs; }

  // Borrowed pointers; the orders belong to the document.
  std::vector<qel::DotOrder *> legs;
};

// The spread's account change: the change record of the spread, then each
// option leg's "<CUSTCHG" with the open/close chosen in the dialog (Shift
// sets every option leg at once).
TEST_F(OrderEntryDialogsCustomerTest, SpreadAccountChangeMovesEveryLegWithItsOpenClose) {
  // Two legs start as open. One edit in the dialog, made with Shift held, should turn both to
  // close, and OK should produce three messages: the spread's change record followed by one
  // element per leg.
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  ASSERT_TRUE(MakeCustomer("ACC2"));
  OrderEntryDlgTestSpreads spreads;
  for (int32_t sequence : {21, 22}) {
    qel::olvItem *row = OpenOrder(sequence, "ACC1", "ISPX", "IBM");
    ASSERT_NE(row, nullptr);
    qel::DotOrder *leg = row->GetOrder();
    leg->SetInstrumentLetter('C');
    leg->SetOptionDescription(sequence == 21 ? "CALL 19JAN18 150" : "CALL 19JAN18 160");
    leg->SetOpenClose('O');
    spreads.legs.push_back(leg);
  }
  m_dialogs->SetSpreads(&spreads);
  // Shift is held from before the dialog opens until the command has returned, then released so it
  // does not affect later steps.
  m_fakes.keyboard.shift = true;
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &model) {
    // The cast to a reference throws if some other dialog has opened, so the script cannot go on
    // with the wrong one.
    auto &dialog = dynamic_cast<qel::CSpreadChangeCust &>(model);
    EXPECT_EQ(s.GetText(qel::CSpreadChangeCust::kCustomer), "ACC1");
    qel::CEmbedCtrlsListCtrl &list = dialog.LegList();
    // A failure here leaves the script, not the whole test; the steps below it, including OK, are
    // then not run.
    ASSERT_EQ(list.GetItemCount(), 2);
    // The edit is made on row 1 and checked on row 0, which shows that Shift carried the choice to
    // the other leg.
    list.OnLButtonDown(1, qel::CSpreadChangeCust::kOpenCloseColumn, false, false);
    list.OnComboKillFocus(std::string("Close"));
    EXPECT_EQ(list.GetItemText(0, qel::CSpreadChangeCust::kOpenCloseColumn), "Close");
    s.Type(qel::CSpreadChangeCust::kCustomer, "ACC2");
    s.Click(plat::kIdOk);
  });
  const size_t before = m_router->Received().size();
  m_doc->OnChangeSpreadAccount();
  m_fakes.keyboard.shift = false;
  ASSERT_TRUE(m_loop.RunUntil([&] { return m_router->Received().size() >= before + 3; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  const auto &received = m_router->Received();
  ASSERT_EQ(received.size(), before + 3) << Seen(before);
  EXPECT_EQ(received[before].destination, "AWY");
  // The record names the spread with group id before station, "Spread_BAAA_ST1", the reverse of
  // the key "ST1_BAAA". The date is the one given by GetDateNumber.
  EXPECT_NE(received[before].body.find("BQZ 0 Spread_BAAA_ST1 20240105 ACC2 NOEXCUST"), std::string::npos)
      << received[before].body;
  for (size_t i = 1; i <= 2; ++i) {
    const std::string &element = received[before + i].body;
    // The legs follow in order: i = 1 must be sequence 21 and i = 2 sequence 22.
    EXPECT_EQ(element.rfind("<CUSTCHG BR=\"BQZ\" SEQ=\"" + std::to_string(20 + i) + "\"", 0), 0u) << element;
    EXPECT_NE(element.find("ACC2"), std::string::npos) << element;
    // The legs were opened with 'O', so a "C" here can only have come from the choice in the
    // dialog.
    EXPECT_NE(element.find(" OC=\"C\""), std::string::npos) << element;
  }
}

TEST_F(OrderEntryDialogsCustomerTest, BasketAccountChangeSendsTheBasketsChangeRecord) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  ASSERT_TRUE(MakeCustomer("ACC2"));
  qel::BasketCollection *collection = MakeBaskets({"AA", "AB"});
  ASSERT_NE(collection, nullptr);
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    // Index 1 is basket AB, the second id given to MakeBaskets, and the record is expected to name
    // it.
    s.Choose(qel::CBasketChangeCust::kBasketList, 1);
    s.Type(qel::CBasketChangeCust::kNewCustomer, "ACC2");
    s.Click(plat::kIdOk);
  });
  const size_t before = m_router->Received().size();
  m_doc->OnChangeBasketAccount();
  ASSERT_TRUE(m_loop.RunUntil([&] { return m_router->Received().size() > before; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  const auto &received = m_router->Received();
  // More than one message is accepted here; the checks below look at the first.
  ASSERT_GT(received.size(), before);
  EXPECT_EQ(received[before].destination, "AWY");
  EXPECT_EQ(received[before].type, 'L');
  EXPECT_NE(received[before].body.find("BQZ 0 Basket_AB_ST1 "), std::string::npos) << received[before].body;
  EXPECT_NE(received[before].body.find(" ACC2 NOEXCUST"), std::string::npos) << received[before].body;
}

// The router's customer-change line of a basket names it by its id: the
// basket of that id takes the new account, its sibling keeps its own.
TEST_F(OrderEntryDialogsCustomerTest, RoutersBasketAccountChangeReachesTheBasketOfTheId) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  qel::BasketCollection *collection = MakeBaskets({"AA", "AB"});
  ASSERT_NE(collection, nullptr);
  qel::Basket *aa = collection->FindByParts("BQZ", m_date, "ST1", "AA");
  qel::Basket *ab = collection->FindByParts("BQZ", m_date, "ST1", "AB");
  ASSERT_NE(aa, nullptr);
  ASSERT_NE(ab, nullptr);
  // Read before the message is published. The sibling is compared with this value after the wait,
  // when the change has been applied to AB and a wrong match on AA would be visible.
  const std::string before = aa->GetCustomer();
  Publish('L',
          "KTW BQZ xxxx R 031226 1030\n\nCC_LCL_MSG BQZ 0 Basket_AB_ST1 " + std::to_string(m_date) + " ACC2 NOEXCUST ");
  ASSERT_TRUE(m_loop.RunUntil([&] { return ab->GetCustomer() == "ACC2"; }, 30'000, 10)) << ab->GetCustomer();
  EXPECT_EQ(aa->GetCustomer(), before);
}

TEST_F(OrderEntryDialogsCustomerTest, RefusedCommissionKeepsTheDialogOpenAndSendsNothing) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  ASSERT_TRUE(MakeCustomer("ACC2"));
  qel::olvItem *row = OpenOrder(9, "ACC1", "INET");
  ASSERT_NE(row, nullptr);
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(qel::CChangeCustOnOrder::kNewAccount, "ACC2");
    s.Click(qel::CChangeCustOnOrder::kBasisTotal);
    // "1e3" would be a valid number in exponent notation, but the field refuses it because of the
    // letter.
    s.Type(qel::CChangeCustOnOrder::kCommission, "1e3");
    s.Click(plat::kIdOk);
    // OK must leave the dialog running after the refusal. The script then has to cancel it, which
    // is what ends the modal dialog.
    EXPECT_FALSE(s.modal_ended());
    s.Click(plat::kIdCancel);
  });
  const size_t before = m_router->Received().size();
  m_logic->ChangeCustomerOnOrders({row}, true);
  m_loop.RunPending();
  EXPECT_EQ(m_router->Received().size(), before) << Seen(before);
  // The refusal appears on the prompt of the fake window services, not on the fixture's m_prompt.
  EXPECT_EQ(m_fakes.prompt.last().text, "The Commission field can only contain numbers.");
}

TEST_F(OrderEntryDialogsRejectTest, ANewRejectReplacesThePopUpAndCloseWritesTheCheckedSwitch) {
  ASSERT_TRUE(Start());
  // The pop-up's kind as the frame registers it, over the dialogs' view of
  // the document.
  qel::WindowKinds kinds;
  // This registry is local and separate from the window port's. It is declared after the fixture's
  // members and so goes away while the dialogs it shows are still there.
  qel::RegisterTradingWindows(kinds);
  qel::WindowContext context(m_fakes.services);
  context.Offer<qel::RejectLocateView>(m_dialogs.get());
  const auto show = [&](const qel::RejectWithLocateArgs &args) {
    return kinds.Open(qel::kRejectWithLocateKind, context, args).opened;
  };
  const qel::RejectWithLocateArgs first{.text = "REJ: BQZ 1 no shares to borrow",
                                        .title = "Reject",
                                        .button = "See Msgs tab for Details",
                                        .account = "ACC1",
                                        .symbol = "IBM",
                                        .quantity = 300};
  ASSERT_TRUE(show(first));
  plat::FakeSurface *popup = m_fakes.dialogs.OpenSurface(qel::CRejectWithLocate::kIdd);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetText(qel::CRejectWithLocate::kMessage), first.text);

  // Copies the first reject and changes the text alone, so the message is what tells the two
  // pop-ups apart.
  qel::RejectWithLocateArgs second = first;
  second.text = "REJ: BQZ 2 no shares to borrow";
  ASSERT_TRUE(show(second));
  // The old surface can still be asked about its state after its window is destroyed. Exactly one
  // pop-up stays open, and its surface has to be fetched again because the pointer still refers to
  // the old one.
  EXPECT_TRUE(popup->destroyed());
  EXPECT_EQ(m_fakes.dialogs.OpenCount(), 1u);
  popup = m_fakes.dialogs.OpenSurface(qel::CRejectWithLocate::kIdd);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetText(qel::CRejectWithLocate::kMessage), second.text);

  popup->Click(qel::CRejectWithLocate::kNoPopups);
  popup->Click(plat::kIdCancel);
  EXPECT_EQ(m_fakes.dialogs.OpenCount(), 0u);
  // The fallback value is 1, so reading 0 proves that the switch was written. For the locate
  // switch below, 1 is also what an absent entry gives.
  EXPECT_EQ(dov::GetIniInt("Input", "ShowRejPopUp", 1), 0);
  EXPECT_EQ(dov::GetIniInt("Input", "ShowLocateOnReject", 1), 1);
  // The document stops showing them now, not only from the next start.
  EXPECT_EQ(m_doc->Settings().showRejPopUp, 0);
  EXPECT_EQ(m_doc->Settings().showLocateOnReject, 1);
  // The pop-up is gone: the kinds going destroy no "open one".
}

} // namespace
