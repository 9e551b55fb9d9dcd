// Messages about orders already out leave a real document for the local test
// router on loopback: street busts in the text and dialect forms, the three
// account changes and the strategy completion notice. The recorded bodies
// are read back as the router reads them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/OrderFills.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/testing/RecordingApplierHooks.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/orders/transmission/testing/FakeOrderMessages.h"
#include "app/tools/testing/FakeBasketLists.h"
#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/session/RouterClient.h"
#include "libdov/session/SessionRegistry.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/XmlElement.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tools/peers/router/TestRouter.h"

using namespace qel;

namespace {

// A strategy parent with fixed answers for the completion notice: the base name comes back in its
// Br attribute and the customer in its Cust. The order is held by plain pointer and not owned, so
// it must outlive this object.
class StrategyParentOf : public StrategyParent {
public:
  explicit StrategyParentOf(DotOrder *order) : m_order(order) {}
  DotOrder *GetOrder() override { return m_order; }
  std::string GetBaseName() const override { return "VWAP1"; }
  std::string GetCustomer() const override { return "ACC1"; }

private:
  DotOrder *m_order;
};

// The shared fixture: a document connected to the test router, a fixed clock and scripted dialogs.
// A test adds orders, sets the dialog's answer, calls the document's command and then reads what
// the router recorded. The answer must be set before the command, which asks for it while it runs.
class OrderMessagesTest : public testkit::DocumentOnRouter {
protected:
  // GoogleTest builds the fixture before it calls SetUp, so the clock already stands at this time
  // when the document starts. New York is on daylight time by 12 March, four hours behind UTC:
  // 14:30 becomes the 1030 of the expected stamps.
  OrderMessagesTest() {
    plat::SystemTime utc;
    utc.wYear = 2026;
    utc.wMonth = 3;
    utc.wDay = 12;
    utc.wHour = 14; // 10:30 in New York
    utc.wMinute = 30;
    m_env.clock.SetUtc(utc);
  }
  void SetUp() override {
    DocumentOnRouter::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone. Without this check the
    // code below would go on to use a document that may not have been made.
    if (HasFatalFailure())
      return;
    // The firm and branch of the messages' stamp, as Init hands them on.
    m_doc->Messages().Configure({.firmOnHeader = "KTW", .branchCode = "ABC"});
    m_doc->Messages().SetDialogs(&m_dialogs);
    // With the recorder in place, the order changes of a spread or a cross land in m_changes and
    // not on the router. A derived fixture has to clear the flag in its constructor, since SetUp
    // reads it once, here.
    if (m_recordCustomerChanges)
      m_doc->Messages().SetCustomerChangeSender(&m_changes);
  }

  // Puts an order of 12 March 2026 into the main collection. Branch, date and sequence identify
  // it, so a test gives its orders different sequences.
  DotOrder *AddOrder(int32_t sequence, const std::string &symbol, const std::string &account, int32_t executed) {
    auto d = std::make_unique<OrderData>();
    d->branch = "ABC";
    d->sequence = sequence;
    d->orderYear = 26;
    d->orderMonth = 3;
    d->orderDay = 12;
    d->sideWord = "SL";
    d->quantity = 500;
    d->symbol = symbol;
    d->priceText = "31.25";
    d->timeInForce = "DAY";
    d->account = account;
    d->itemS = "STA1";
    // Comes back as the GrpID of the strategy completion notice.
    d->itemG = "FAAAB";
    d->targetLocation = "NYSE";
    d->destinationFirm = "DOV";
    d->executed = executed;
    DotOrder *order = m_doc->Desk().MainOrders().AddOrder(std::move(d));
    // AddFill does not move the executed quantity, so the record's count and this fill are set
    // separately and have to agree.
    if (executed > 0) {
      auto fill = std::make_unique<OrderFill>();
      fill->quantity = executed;
      fill->price = 31.25;
      order->AddFill(std::move(fill));
    }
    return order;
  }

  // Scripts the bust dialog: result 1 is OK, and price and quantity are texts, as typed. The
  // answer stays in force until the next call replaces it.
  void AnswerBust(const char *price, const char *quantity) {
    m_dialogs.bust.result = 1;
    m_dialogs.bust.price = price;
    m_dialogs.bust.quantity = quantity;
  }

  // The cross and basket account changes, the dialog answering OK.
  void ChangeCrossAccount(FakeCross &cross, const std::string &account) {
    m_dialogs.cross.result = 1;
    m_dialogs.cross.cross = &cross;
    m_dialogs.cross.account = account;
    m_doc->OnChangeCrossAccount();
  }
  void ChangeBasketAccount(FakeBasket &basket, const std::string &account) {
    m_dialogs.basket.result = 1;
    m_dialogs.basket.basket = &basket;
    m_dialogs.basket.account = account;
    m_doc->OnChangeBasketAccount();
  }

  ScriptedMessageDialogs m_dialogs;
  RecordingCustomerChanges m_changes;
  // False: each order's change goes by the document's own sender, the blotter's.
  bool m_recordCustomerChanges = true;
};

// Leaves the recorder out, so that the orders' own changes travel to the router and can be read
// there.
class AccountChangesThroughTheBlotterTest : public OrderMessagesTest {
protected:
  AccountChangesThroughTheBlotterTest() { m_recordCustomerChanges = false; }
};

TEST_F(OrderMessagesTest, StreetBustInTheTextAndTheDialectForms) {
  DotOrder *manual = AddOrder(21, "IBM", "ACC1", 300);
  AnswerBust("31.25", "300");
  ASSERT_EQ(m_doc->SendBustOnTheStreet(manual), 1);
  ASSERT_TRUE(Received(1));
  const qel::tools::StationMessage &text = m_router->Received()[0];
  EXPECT_EQ(text.destination, "AWY");
  EXPECT_EQ(text.type, 'L');
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
  // The order's side SL appears as SLD in a bust.
  EXPECT_EQ(text.body.rfind("KTW MAN xxxx A 031226 1030\nABC 21\nBUSTED SLD\n", 0), 0u) << text.body;
  dov::ZovevAdmin bust;
  ASSERT_EQ(dov::ParseZovevAdmin(text.body, bust), 0) << text.body;
  // The parser may give a busted quantity a minus sign, so the size is compared without it.
  EXPECT_EQ(std::abs(bust.quantity), 300);
  EXPECT_DOUBLE_EQ(bust.priceType.limit, 31.25);
  // 500 ordered and 300 executed; with all 300 busted, the full 500 are open again.
  EXPECT_EQ(bust.leaves, 500);

  DotOrder *fromDialect = AddOrder(22, "GE", "ACC1", 200);
  // This flag decides the form: the first order, without it, went as a text of type L, while this
  // one goes as a dialect admin message of type X.
  fromDialect->SetFromOrderMessage(true);
  AnswerBust("31.25", "200");
  ASSERT_EQ(m_doc->SendBustOnTheStreet(fromDialect), 1);
  ASSERT_TRUE(Received(2));
  const qel::tools::StationMessage &admin = m_router->Received()[1];
  EXPECT_EQ(admin.destination, "NYSE;ABC;HOME");
  EXPECT_EQ(admin.type, 'X');
  dov::CAdminFIX message;
  ASSERT_GT(message.Parse(admin.body, false), 0) << admin.body;
  EXPECT_TRUE(message.IsBust());
  EXPECT_STREQ(message.GetFieldText(dov::tag::kTargetLocationID), "MAN");
  EXPECT_STREQ(message.GetFieldText(dov::tag::kSymbol), "GE");

  // Beyond the executions nothing leaves.
  AnswerBust("31.25", "250");
  // 250 is more than the 200 executed, so the call returns 0. The half second that follows gives a
  // wrongly sent message time to arrive before the count is checked.
  EXPECT_EQ(m_doc->SendBustOnTheStreet(fromDialect), 0);
  m_loop.AdvanceMs(500);
  EXPECT_EQ(m_router->Received().size(), 2u);
}

TEST_F(OrderMessagesTest, TheThreeAccountChanges) {
  DotOrder *leg = AddOrder(31, "IBM", "ACC1", 0);
  // FakeBasket is handed no orders here. This one belongs to the basket by the AC that ends its
  // account, the same id as in Basket_AC_STA1.
  DotOrder *basketOrder = AddOrder(32, "BRK B", "ACC1.X.AC", 0);
  FakeSpread spread;
  spread.legs = {leg};
  m_dialogs.spread.result = 1;
  m_dialogs.spread.spread = &spread;
  m_dialogs.spread.account = "NEW1";
  m_doc->OnChangeSpreadAccount();
  FakeCross cross;
  cross.orders = {leg};
  ChangeCrossAccount(cross, "NEW2");
  FakeBasket basket;
  ChangeBasketAccount(basket, "NEW3");

  // Five messages: one text each for the spread, the cross and the basket, then the text and the
  // CUSTCHG element of order 32. The two changes of order 31 go to the recorder.
  ASSERT_TRUE(Received(5));
  const auto &got = m_router->Received();
  const std::string stamp = "KTW ABC xxxx R 031226 1030\n\nCC_LCL_MSG ";
  const std::string tail = "TABLE 0.0000 NOREP";
  // Blanks part the fields, so the symbol BRK B travels as BRK_B. The group lines carry sequence 0
  // and an eight-digit date, zeros for the spread; the order's own line has its sequence and a
  // six-digit date.
  const std::string texts[] = {"ABC 0 Spread_BAAAC_STA1 00000000 NEW1 NOEXCUST ",
                               "ABC 0 Cross_CAAAB_STA1 20260312 NEW2 NOEXCUST ",
                               "ABC 0 Basket_AC_STA1 20260312 NEW3 NOEXCUST ", "ABC 32 BRK_B 260312 NEW3 NOEXCUST "};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].destination, "AWY");
    EXPECT_EQ(got[i].type, 'L');
    // Prefix, length and tail together leave just the ten characters of the time unchecked.
    EXPECT_EQ(got[i].body.rfind(stamp + texts[i], 0), 0u) << got[i].body;
    // The time of the change ("hhmmss.cc ") sits before the fixed tail.
    EXPECT_EQ(got[i].body.size(), stamp.size() + texts[i].size() + 10 + tail.size()) << got[i].body;
    EXPECT_TRUE(got[i].body.ends_with(tail));
  }
  EXPECT_EQ(got[4].destination, "NYSE");
  EXPECT_EQ(got[4].type, 'X');
  const auto element = dov::XmlElement::Parse(got[4].body);
  ASSERT_NE(element, nullptr) << got[4].body;
  EXPECT_EQ(element->GetName(), "CUSTCHG");
  EXPECT_EQ(*element->GetAttribute("SEQ"), "32");
  EXPECT_EQ(*element->GetAttribute("SYM"), "BRK_B");
  EXPECT_EQ(*element->GetAttribute("DT"), "20260312");
  EXPECT_EQ(*element->GetAttribute("CU"), "NEW3");
  // The body goes on after the element with a blank and an x, and the parse above accepts that.
  EXPECT_TRUE(got[4].body.ends_with("REP=\"NOREP\"  /> x"));
  EXPECT_EQ(basketOrder->GetSequence(), 32);
  EXPECT_EQ(cross.customerText, "NEW2");
  EXPECT_EQ(m_changes.sent.size(), 2u); // the spread's leg, the cross's order
}

// The document's own wiring: a cross's account change tells the back
// office, then moves each order of the cross by the blotter's change.
TEST_F(AccountChangesThroughTheBlotterTest, CrossChangeSendsTheTextAndEachOrdersChange) {
  DotOrder *first = AddOrder(61, "IBM", "ACC1", 0);
  DotOrder *second = AddOrder(62, "GE", "ACC1", 0);
  FakeCross cross;
  cross.orders = {first, second};
  ChangeCrossAccount(cross, "NEW2");

  // Each order's change is the blotter's: its allocation element, then its
  // account-change text.
  const auto texts = [&] {
    // The messages are copied out, so a result stays valid while the router records more.
    std::vector<qel::tools::StationMessage> out;
    for (const auto &message : m_router->Received())
      if (message.destination == "AWY" && message.type == 'L')
        out.push_back(message);
    return out;
  };
  ASSERT_TRUE(RunUntil([&] { return texts().size() >= 3; })) << m_router->Received().size();
  // The wait ends at the third text; this extra time lets a surplus one show up in the exact count
  // below.
  m_loop.AdvanceMs(500);
  const auto got = texts();
  ASSERT_EQ(got.size(), 3u);
  size_t allocations = 0;
  for (const auto &message : m_router->Received())
    allocations += message.destination == "ALLOC" ? 1 : 0;
  EXPECT_EQ(allocations, 2u);
  EXPECT_EQ(
      got[0].body.rfind("KTW ABC xxxx R 031226 1030\n\nCC_LCL_MSG ABC 0 Cross_CAAAB_STA1 20260312 NEW2 NOEXCUST ", 0),
      0u)
      << got[0].body;
  EXPECT_NE(got[1].body.find("\nCC_LCL_MSG ABC 61 IBM 260312 NEW2 NOEXCUST "), std::string::npos) << got[1].body;
  EXPECT_NE(got[2].body.find("\nCC_LCL_MSG ABC 62 GE 260312 NEW2 NOEXCUST "), std::string::npos) << got[2].body;
  // The blotter's text ends in NOCOMMISSION, where the texts of the test above have 0.0000.
  EXPECT_TRUE(got[2].body.ends_with(" TABLE NOCOMMISSION NOREP")) << got[2].body;
}

// The stamp names the branch the trader works now: the router settings page
// moved it after start-up.
TEST_F(OrderMessagesTest, AccountChangeStampNamesTheCurrentBranch) {
  // SetUp configured the messages with ABC, so B2 in the stamp shows that the branch is not frozen
  // at that value. The basket's line after the stamp still says ABC.
  m_doc->SetHomeBranch("B2");
  ASSERT_EQ(m_doc->GetBranch(), "B2");
  FakeBasket basket;
  ChangeBasketAccount(basket, "NEW3");
  ASSERT_TRUE(Received(1));
  EXPECT_EQ(m_router->Received()[0].body.rfind("KTW B2 xxxx R 031226 1030\n\nCC_LCL_MSG ABC 0 Basket_AC_STA1 ", 0), 0u)
      << m_router->Received()[0].body;
}

TEST_F(OrderMessagesTest, StrategyCompletionNotice) {
  DotOrder *order = AddOrder(41, "IBM", "ACC1", 0);
  StrategyParentOf parent(order);
  m_doc->OnStrategyDoneNotice(nullptr, &parent, 2);
  m_doc->OnStrategyDoneNotice(nullptr, &parent, 4);
  ASSERT_TRUE(Received(1));
  // Two calls were made, with 2 and 4, and one notice is expected; a second would arrive within
  // this time.
  m_loop.AdvanceMs(500);
  ASSERT_EQ(m_router->Received().size(), 1u);
  const qel::tools::StationMessage &notice = m_router->Received()[0];
  EXPECT_EQ(notice.destination, "NOTICE");
  EXPECT_EQ(notice.type, 'X');
  const auto element = dov::XmlElement::Parse(notice.body);
  ASSERT_NE(element, nullptr) << notice.body;
  EXPECT_EQ(element->GetName(), "QelNotice");
  EXPECT_EQ(*element->GetAttribute("Type"), "STRATDONE");
  EXPECT_EQ(*element->GetAttribute("Br"), "VWAP1");
  EXPECT_EQ(*element->GetAttribute("Cust"), "ACC1");
  EXPECT_EQ(*element->GetAttribute("GrpID"), "FAAAB");
  EXPECT_EQ(*element->GetAttribute("Beep"), "1");
  EXPECT_NE(notice.body.find("Strategy completed for order " + order->GetOrderKey()), std::string::npos);
}

TEST_F(OrderMessagesTest, ReplayedOrdersOfTheStationMoveTheNextBasketId) {
  FakeBasketLists known;
  // Basket id AE is already taken at this station, so the next free id has to skip it.
  known.baskets.insert({"ABC", "STA1", "AE"});
  m_doc->Side().SetBasketCollection(&known);
  RecordingApplierHooks hooks;
  hooks.myBranches.insert("ABC");
  m_doc->Side().AddApplierHooks(hooks);
  // Both ids start behind the replayed ones, so a move is visible.
  dov::WriteIniString("Basket", "BasketID", "AC");
  dov::WriteIniString("Basket", "ListID", "NA");
  // The router replays the station's basket order AD and list order NC.
  const auto replay = [&](int sequence, const std::string &account, const std::string &station) {
    dov::RouterMessageHeader header;
    header.queue_name = "ORDERS";
    header.number = sequence;
    header.year = 26;
    header.month = 3;
    header.day = 12;
    header.hour = 10;
    header.minute = 30;
    header.type = 'X';
    // Date letters, branch and sequence make up the order's key; a new sequence in each replay
    // makes a new order.
    const std::string id = dov::EncodeDateLetters(2026, 3, 12) + "-ABC-" + std::to_string(sequence);
    m_doc->Appliers().ParseDovFix("<DOVFIX 35=\"D\" 11=\"" + id +
                                      "\" 54=\"1\" 38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"20\" "
                                      "59=\"0\" 115=\"" +
                                      account + "\" 116=\"TRADER1\" 60=\"20260312-10:00:00\" 11000=\"S-" + station +
                                      "\"/>",
                                  header, 0);
  };
  replay(51, "ACC1.X.AD", "STA1");
  ASSERT_EQ(m_doc->Desk().MainOrders().GetOrderCount(), 1);
  // AD is used by the replayed order and AE by the known basket, which leaves AF. List ids advance
  // under their own setting: NC gives ND.
  EXPECT_EQ(dov::GetIniString("Basket", "BasketID", "?"), "AF");
  replay(52, "ACC1.X.NC", "STA1");
  EXPECT_EQ(dov::GetIniString("Basket", "ListID", "?"), "ND");
  // Another station's order and a back-out order's three letters leave the
  // ids alone.
  replay(53, "ACC1.X.BA", "STA2");
  replay(54, "ACC1.X.AFB", "STA1");
  // Had BA counted, the id would have moved past it; had AFB been read as AF, the id would have
  // moved on from AF. All four orders are still booked.
  EXPECT_EQ(dov::GetIniString("Basket", "BasketID", "?"), "AF");
  EXPECT_EQ(m_doc->Desk().MainOrders().GetOrderCount(), 4);
  // The hooks are a local of this test while the document belongs to the fixture, so they are
  // taken out before they go out of scope.
  m_doc->Side().RemoveApplierHooks(hooks);
}

} // namespace
