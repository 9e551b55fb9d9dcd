// The change dialogs of working orders on a real document logged on to the
// local test router: the trader's entries on the test surface, the frame's
// dialogs answering the document's and the blotter's questions, and what
// the router receives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/blotter/document/BlotterWindowSlots.h"
#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/logic/BlotterLogicModule.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItemManager.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/SlaveOrderParams.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/windows/ChangeDialogs.h"
#include "app/orders/windows/ChangePriceEx.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/TradingDialogRolesOf.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

// Runs the change dialogs of a real document against a local test router and reads the outcome
// from what that router received. Start wires router, document, dialogs and blotter logic together
// and has to return true before the other helpers are used, since they rely on what it sets up.
// OpenOrder then places working orders locally, a script queued in m_fakes.dialogs or a surface
// picked up from it plays the trader, and SentBodies and AwaitSent look only at messages from a
// given index on.
class StreetBookingsChangesTest : public testkit::RouterDayTest {
protected:
  // The document goes first. It belongs to the base class and would otherwise outlive m_dialogs
  // and the fakes declared here, while it still holds a raw pointer to the dialogs and slots that
  // capture this fixture.
  ~StreetBookingsChangesTest() override { m_doc.reset(); }

  // answer: the router books the orders sent and acknowledges them.
  bool Start(bool answer = false) {
    qel::tools::TestRouterOptions options = testkit::EncipheredRouterOptions("TR1_BQZ");
    if (answer)
      options.answer_branch = "BQZ";
    // The router has to be running before the logon below, which takes its port offset from it.
    m_router = std::make_unique<qel::tools::TestRouter>(options);
    if (m_router->Start(0) != 0)
      return false;
    // No quotes are served here: the price filter would decline every
    // change for want of one.
    dov::WriteIniInt("Input", "PriceFilterOn", 0);
    // The changes go without the send confirmation: the dialogs alone are
    // under test.
    dov::WriteIniInt("Rir", "ConfirmOrderTransmit", 0);
    m_doc = std::make_unique<qel::CBarDoc>();
    testkit::LogOnDocument(*m_doc, m_ports.Ports(),
                           {.trader = "TR1",
                            .branch = "BQZ",
                            .station = "ST1",
                            .queue = "ORDERS",
                            .password = "pw",
                            .portOffset = m_router->GetPortOffset()});
    // The credit-limit server is up.
    auto credit = std::make_unique<qel::FakeCreditLimitSession>();
    // Set before the session is handed over, because credit must not be used after the move.
    credit->connected = true;
    m_doc->Credit().AdoptSession(std::move(credit));
    m_fakes.services.SetLoop(&m_loop);
    m_dialogs = std::make_unique<qel::TradingDialogs>(m_fakes.services, qel::TradingDialogRolesOf(*m_doc),
                                                      m_owner.GetSafeHwnd());
    // The document gets a plain pointer; m_dialogs keeps the ownership. The two slots below also
    // reach the dialogs through m_dialogs, so neither path may be used once it has been reset.
    m_doc->Side().SetOrderCommandPorts(qel::OrderCommandPorts{.dialogs = m_dialogs.get()});
    qel::BlotterLogicModule *module = m_doc->Modules().Find<qel::BlotterLogicModule>();
    // Null when the module is not found; the check below turns that into a failed Start, so the
    // tests can use m_logic and Rows() without checking again.
    m_logic = module ? module->Logic() : nullptr;
    qel::BlotterWindowSlots *slots = m_doc->Modules().Find<qel::BlotterWindowSlots>();
    if (!m_logic || !Rows() || !slots)
      return false;
    // The program's start-up fills these slots with the same dialogs.
    slots->SetOrderPriceSlot(
        [this](qel::DotOrder &order, const std::string &current) { return m_dialogs->RunChangePrice(order, current); });
    slots->SetChangePriceExSlot(
        [this](const std::vector<qel::DotOrder *> &orders) { m_dialogs->OpenChangePriceEx(orders); });
    // The branch matches the one in the queue messages that follow. For INET the text is
    // "OUTQ_LCL_MSG BQZ INET INET S", with the route named twice.
    m_doc->Appliers().Destinations().SetBranch("BQZ");
    for (const char *route : {"INET", "ARCA"})
      if (!m_doc->Appliers().Destinations().UpdateOutQueues(std::string("OUTQ_LCL_MSG BQZ ") + route + " " + route +
                                                            " S"))
        return false;
    // ACC1 is the account OpenOrder puts on its orders. The message travels through the router, so
    // Start waits until the document's customer set has it and returns false if that doesn't
    // happen in time.
    Publish('L', "TC_LCL_MSG BQZ TR1 ACC1");
    return m_loop.RunUntil([&] { return m_doc->Appliers().CustomerSet().count("ACC1") != 0; }, 30'000, 10);
  }
  // Addresses the message to ORDERS, the queue the document logged on with.
  void Publish(char type, const std::string &body) {
    m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", type, body));
  }
  // Builds the order directly in the document's main orders, so nothing is sent to the router for
  // it. The date part keeps the last six digits of m_date: 20250314 would give 250314. The tests
  // give each order its own sequence, which is how they recognise it in a message, as in "BQZ
  // 10/".
  qel::DotOrder *OpenOrder(int32_t sequence, const std::string &side, const std::string &price) {
    qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("BQZ", sequence, m_date % 1000000, "DAY", nullptr);
    order->SetSide(side.c_str());
    order->SetQuantity(300);
    order->SetSymbol("IBM");
    order->SetPriceText(price.c_str());
    order->SetRoute("INET");
    order->SetAccount("ACC1");
    order->SetDeliverTo("DOV");
    order->SetCapacityLetter('A');
    order->GetOrderData()->itemS = "ST1";
    order->GetOrderData()->trader = "TR1";
    // The blotter logic is called with rows, not orders, so the order needs a row; one is added
    // only if it has none yet, to avoid a duplicate.
    if (!Rows()->FindItemByOrder(order))
      m_doc->Modules().Find<qel::DocumentBlotterRows>()->AddOrder(*order);
    return order;
  }
  qel::olvItemManager *Rows() const {
    qel::DocumentBlotterRows *rows = m_doc->Modules().Find<qel::DocumentBlotterRows>();
    return rows ? rows->Manager() : nullptr;
  }
  // The order messages the router received from the index on.
  std::vector<std::string> SentBodies(size_t from) const {
    // The index counts messages of every type, while the result holds only types O and X. Callers
    // therefore take their starting point from Received().size() and not from the length of an
    // earlier result. An index at or past the end gives an empty list.
    std::vector<std::string> bodies;
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      if (received[i].type == 'O' || received[i].type == 'X')
        bodies.push_back(received[i].body);
    return bodies;
  }
  // Returns as soon as at least count messages are there, so it doesn't show that no more will
  // follow; a test that needs an exact number has to check the size itself.
  bool AwaitSent(size_t from, size_t count) {
    return m_loop.RunUntil([&] { return SentBodies(from).size() >= count; }, 30'000, 10);
  }
  // Text for failed assertions, with the source shown by the brackets: [] for message boxes, <>
  // for frame notices, {} for router messages as destination:type:body, and () for dialog runs as
  // template:result.
  std::string Seen(size_t from) const {
    std::string all;
    for (const auto &box : m_ports.notifier.boxes)
      all += "[" + box.text + "]";
    for (const std::string &notice : m_ports.frame.notices)
      all += "<" + notice + ">";
    for (const auto &box : m_fakes.prompt.shown())
      all += "[" + box.text + "]";
    for (const auto &box : m_prompt.shown())
      all += "[" + box.text + "]";
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      all += "{" + received[i].destination + ":" + std::string(1, received[i].type) + ":" + received[i].body + "}";
    for (const auto &run : m_fakes.dialogs.runs())
      all += "(" + std::to_string(run.template_id) + ":" + std::to_string(run.result) + ")";
    return all;
  }

  plat::FakeWindowServices m_fakes;
  plat::ScriptedPromptService m_prompt;
  // Built from m_prompt and so declared after it, which also makes it go first on destruction. The
  // same holds for m_owner and m_fakes.
  plat::ScopedPromptService m_scopedPrompt{m_prompt};
  plat::CWndModel m_owner{m_fakes.services};
  std::unique_ptr<qel::TradingDialogs> m_dialogs;
  // Not owned: it comes from a module of the document and is valid only as long as m_doc is.
  qel::olvBusinessLogic *m_logic = nullptr;
};

TEST_F(StreetBookingsChangesTest, QuantityPriceAndDetailsOfAWorkingOrder) {
  ASSERT_TRUE(Start());

  // The leaves lowered from 300 to 200: a cancel of 100 leaving 200.
  qel::DotOrder *lowered = OpenOrder(1, "BUY", "20");
  // Queued ahead of the call that opens the dialog, as the script plays the trader while that call
  // runs.
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(qel::CChangeQuantity::kLeaves), "300");
    EXPECT_FALSE(s.IsEnabled(qel::CChangeQuantity::kNewQuantity));
    s.Type(qel::CChangeQuantity::kLeaves, "200");
    s.Click(plat::kIdOk);
  });
  size_t before = m_router->Received().size();
  m_doc->ChangeOrder(lowered);
  ASSERT_TRUE(AwaitSent(before, 1)) << Seen(before);
  const std::string quantityChange = SentBodies(before)[0];
  // The line breaks on both sides pin the whole line, so a quantity of 1100 or a price of 20.5
  // would not match.
  EXPECT_NE(quantityChange.find("\nCXL BUY\n100 IBM 20\n"), std::string::npos) << quantityChange;
  EXPECT_NE(quantityChange.find("\nLVS 200 DAY\n"), std::string::npos) << quantityChange;

  // A new price and a new related order: the order names the new reference
  // at once, and the change carries the price.
  qel::DotOrder *repriced = OpenOrder(2, "BUY", "20");
  // The reference is held twice, as the related key and as the R- item of the customer extra. Both
  // start at XYZ-3 so that the checks below can tell whether both were changed.
  repriced->SetRelatedOrderKey("XYZ-3");
  repriced->SetCustomerExtra("ACC1.TR1 P-B R-XYZ-3");
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(qel::CChangePrice::kPrice), "20");
    EXPECT_EQ(s.GetText(qel::CChangePrice::kRelated), "XYZ-3");
    s.Type(qel::CChangePrice::kPrice, "20.50");
    s.Type(qel::CChangePrice::kRelated, "ABC-12");
    s.Click(plat::kIdOk);
  });
  before = m_router->Received().size();
  m_logic->ChangeItemPriceWithDialog(Rows()->FindItemByOrder(repriced));
  // Checked before the loop is run for the router, which shows that the order changes without
  // waiting for an answer.
  EXPECT_EQ(repriced->GetRelatedOrderText(), "ABC-12");
  EXPECT_EQ(repriced->GetCustomerExtra(), "ACC1.TR1 P-B R-ABC-12");
  ASSERT_TRUE(AwaitSent(before, 1)) << Seen(before);
  const std::string priceChange = SentBodies(before)[0];
  // Matches both "20.5" and "20.50", so the check doesn't depend on trailing zeros.
  EXPECT_NE(priceChange.find("20.5"), std::string::npos) << priceChange;
  EXPECT_NE(priceChange.find("RE BQZ 2/"), std::string::npos) << priceChange;

  // The details: the route moves to ARCA and the price to 20.10; the cancel
  // goes now and the replacement waits for the router's "UR OUT".
  qel::DotOrder *moved = OpenOrder(3, "BUY", "20");
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    // The position of ARCA is looked up by its text, so the order of the list doesn't matter.
    s.Choose(qel::CChangeOrderDetails::kRoute, s.SelectString(qel::CChangeOrderDetails::kRoute, "ARCA"));
    s.Type(qel::CChangeOrderDetails::kPrice, "20.10");
    s.Click(plat::kIdOk);
  });
  before = m_router->Received().size();
  m_doc->ChangeOrderDetails(moved);
  ASSERT_TRUE(AwaitSent(before, 1)) << Seen(before);
  // The cancel describes the order as it stood, all 300 at 20; the new price of 20.10 is found
  // only in the pending change.
  EXPECT_NE(SentBodies(before)[0].find("\nCXL BUY\n300 IBM 20\n"), std::string::npos) << Seen(before);
  const auto &pending = m_doc->Appliers().CustomChanges();
  ASSERT_EQ(pending.count(moved->GetOrderKey()), 1u);
  EXPECT_EQ(pending.at(moved->GetOrderKey()).route, "ARCA");
  EXPECT_EQ(pending.at(moved->GetOrderKey()).priceText, "20.10");
  // Only route and price were edited, so the quantity change stays zero.
  EXPECT_EQ(pending.at(moved->GetOrderKey()).quantityChange, 0);
}

TEST_F(StreetBookingsChangesTest, ChildPricedOutsideItsParentIsAskedFirst) {
  // The child is really sent here, and its order is awaited below, so the router has to answer.
  ASSERT_TRUE(Start(true));
  qel::MasterSlaveManager *manager = m_doc->GetMasterSlaveManager();
  ASSERT_NE(manager, nullptr);
  // A parent buying 1,000 at 20 and a child of 300 it sent.
  qel::DotOrder *parentOrder = OpenOrder(20, "BUY", "20");
  parentOrder->SetQuantity(1000);
  parentOrder->SetRoute("DESKMASTER");
  qel::MasterOrder *parent = manager->GetMasterOrder(*parentOrder);
  ASSERT_NE(parent, nullptr);
  qel::SlaveOrderParams params{.quantity = 300, .priceText = "20", .route = "INET"};
  qel::SlaveOrder *child = parent->SendNewSlaveOrder(params);
  ASSERT_NE(child, nullptr) << Seen(0);
  ASSERT_TRUE(m_loop.RunUntil([&] { return child->GetOrder() != nullptr; }, 30'000, 10)) << Seen(0);
  qel::DotOrder *childOrder = child->GetOrder();

  struct Case {
    const char *name;
    int answer;
    bool sent;
  };
  // The refusal comes first because it leaves the child as it was; the acceptance leaves a pending
  // change behind under the child's key.
  const Case cases[] = {{"no keeps the dialog open", plat::kIdNo, false}, {"yes goes on", plat::kIdYes, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Both prompts are emptied for each case, since the check below looks at the first box shown
    // and would otherwise find the one from the previous case.
    m_fakes.prompt.Clear();
    m_prompt.Clear();
    // The question may come up through either prompt service, so both are given the answer.
    m_fakes.prompt.QueueAnswer(c.answer);
    m_prompt.QueueAnswer(c.answer);
    bool stayedOpen = false;
    m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &d) {
      for (int i = 0, n = s.GetCount(qel::CChangeOrderDetails::kRoute); i < n; ++i)
        EXPECT_FALSE(s.GetItemText(qel::CChangeOrderDetails::kRoute, i).ends_with("MASTER"));
      s.Type(qel::CChangeOrderDetails::kPrice, "20.10");
      s.Click(plat::kIdOk);
      // OK ends the dialog only if the question was answered with yes. After a no it is still open
      // and is closed with Cancel.
      stayedOpen = !d.Ended();
      if (stayedOpen)
        s.Click(plat::kIdCancel);
    });
    const size_t before = m_router->Received().size();
    m_doc->ChangeOrderDetails(childOrder);
    // The child buys at 20.10 while its parent pays no more than 20, and the question quotes the
    // parent's price.
    const std::string question =
        "Your price is outside the Master Order (20) price, are you sure you want to continue?";
    const bool asked = (!m_fakes.prompt.shown().empty() && m_fakes.prompt.shown().front().text == question) ||
                       (!m_prompt.shown().empty() && m_prompt.shown().front().text == question);
    EXPECT_TRUE(asked) << Seen(before);
    EXPECT_EQ(stayedOpen, !c.sent);
    if (c.sent) {
      ASSERT_TRUE(AwaitSent(before, 1)) << Seen(before);
      // The cancel of the child goes now; its replacement at the new price
      // waits for the router's report.
      dov::CZovevFIX cancel(dov::CZovevFIX::kOrder);
      ASSERT_GT(cancel.Parse(SentBodies(before)[0], false), 0) << Seen(before);
      // In FIX, message type F is an order cancel request and tag 41 names the order it cancels.
      EXPECT_STREQ(cancel.GetFieldText(35), "F");
      EXPECT_EQ(cancel.GetFieldText(41), childOrder->GetOrderKey());
      ASSERT_EQ(m_doc->Appliers().CustomChanges().count(childOrder->GetOrderKey()), 1u);
      EXPECT_EQ(m_doc->Appliers().CustomChanges().at(childOrder->GetOrderKey()).priceText, "20.10");
    } else {
      // Work still queued is run first, so that a message about to go out would be seen by the
      // check.
      m_loop.RunPending();
      EXPECT_TRUE(SentBodies(before).empty()) << Seen(before);
    }
  }
}

TEST_F(StreetBookingsChangesTest, MultiOrderPriceChangeSendsOneChangePerValidOrder) {
  ASSERT_TRUE(Start());
  qel::DotOrder *buy = OpenOrder(10, "BUY", "20");
  qel::DotOrder *done = OpenOrder(11, "BUY", "20");
  // All 300 are executed, leaving nothing to change. This is the order the question names, and the
  // remaining two of three are the "other 2".
  done->SetExecutedQuantity(300);
  qel::DotOrder *sell = OpenOrder(12, "SL", "30");
  std::vector<qel::olvItem *> rows;
  for (qel::DotOrder *order : {buy, done, sell})
    rows.push_back(Rows()->FindItemByOrder(order));
  m_logic->ChangePrice(rows);
  // This window stays open after the call returns, so the test works its surface directly instead
  // of queuing a script.
  plat::FakeSurface *window = m_fakes.dialogs.OpenSurface(qel::CChangePriceEx::kIdd);
  ASSERT_NE(window, nullptr);
  plat::FakeSurface &s = *window;
  // The station's wording: "Up" raises every order.
  EXPECT_EQ(s.GetText(qel::CChangePriceEx::kMore), "Up");
  s.Click(qel::CChangePriceEx::kOrderPrice);
  s.Click(qel::CChangePriceEx::kMore);
  s.Type(qel::CChangePriceEx::kCents, "5");
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  m_prompt.QueueAnswer(plat::kIdYes);
  const size_t before = m_router->Received().size();
  s.Click(plat::kIdOk);
  const std::string skipped = "The following order couldn't be changed due to an invalid price or quantity:\n\n" +
                              done->GetOrderKey() +
                              "\n\nDo you want to continue submitting the other 2 valid changed orders?";
  const bool asked = (!m_fakes.prompt.shown().empty() && m_fakes.prompt.last().text == skipped) ||
                     (!m_prompt.shown().empty() && m_prompt.last().text == skipped);
  EXPECT_TRUE(asked) << Seen(before);
  ASSERT_TRUE(AwaitSent(before, 2)) << Seen(before);
  // The wait above is satisfied by two messages; running the pending work gives a third one the
  // chance to show up before the exact count is checked.
  m_loop.RunPending();
  const std::vector<std::string> sent = SentBodies(before);
  ASSERT_EQ(sent.size(), 2u) << Seen(before);
  // Each change is a replace of its order, both raised by the 5 cents.
  struct Expect {
    int sequence;
    double price;
  };
  // Listed in the order of the selected rows and compared by position, so the changes are expected
  // in that order too: 20 + 0.05 and 30 + 0.05.
  const Expect expected[] = {{10, 20.05}, {12, 30.05}};
  for (size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(sent[i]);
    dov::CZovevFIX change(dov::CZovevFIX::kOrder);
    // The body is read by tag if it parses, and otherwise searched as text. For the search, 20.05
    // becomes "20.050000" and is cut to its first five characters, "20.05".
    if (change.Parse(sent[i], false) > 0) {
      EXPECT_NEAR(std::atof(change.GetFieldText(44)), expected[i].price, 1e-9);
    } else {
      EXPECT_NE(sent[i].find(std::to_string(expected[i].price).substr(0, 5)), std::string::npos);
    }
    // The slash closes the sequence number, so that 12 doesn't match 120.
    EXPECT_NE(sent[i].find("BQZ " + std::to_string(expected[i].sequence) + "/"), std::string::npos);
  }
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(qel::CChangePriceEx::kIdd), nullptr);

  // A window still open when the frame's dialogs go closes with them.
  m_logic->ChangePrice({Rows()->FindItemByOrder(buy)});
  ASSERT_NE(m_fakes.dialogs.OpenSurface(qel::CChangePriceEx::kIdd), nullptr);
  // Has to stay the last step, since the document and the slots still point to these dialogs.
  m_dialogs.reset();
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(qel::CChangePriceEx::kIdd), nullptr);
}

} // namespace
