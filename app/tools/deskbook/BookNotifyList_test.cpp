/*
 * Runs BookNotifyList against one fake desk that plays the book's orders and the station at once,
 * with a real QelBookController on the same fake. Requests are built as message text, stored with
 * the controller and listed as rows, or handed straight to the claim functions. The answers land
 * in the desk's records (sent, errors, cancelled, putOuts, rejects), which the tests read back by
 * position, so the order of sending is part of what is checked. Return codes put into
 * m_desk.results make a chosen send fail, while sends with no code left succeed. Loops over cases
 * share one desk, so they clear the records they count before acting.
 */
#include "app/tools/deskbook/BookNotifyList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tools/testing/FakeBookNotifyDesk.h"

namespace qel {

namespace {

using testing_deskbook::BookNotifyFakeDesk;
using testing_deskbook::BookNotifyFakeOrder;
using testing_deskbook::BookNotifyField;
using testing_deskbook::BookNotifyRequest;
using testing_deskbook::BookNotifySent;
using testing_deskbook::K;

// gtest builds a new fixture for each test, so row ids and the names already listed start afresh
// there. Inside one test they persist, which is why the case loops need a new request name for
// every row they list.
class BookNotifyListTest : public ::testing::Test {
protected:
  // Tests keep these references while adding further orders, so the desk has to leave earlier
  // orders at their addresses. The short name goes in here, while lookups and expected cells use
  // K(name).
  BookNotifyFakeOrder &Order(const std::string &name) { return m_desk.Add(name); }
  // Stores the request with the controller and lists it; the row's id.
  uint32_t List(BookNotifyFakeOrder &order, const std::string &text, BookNotifyFakeOrder *replaced = nullptr) {
    // Stored under the request's own tag 11, not the order's name: a cancel "cxl1" of "ord1" is
    // kept as "cxl1". The row points at this stored request, so the controller has to keep it for
    // as long as the row is used.
    BookRequest *request = m_controller.StoreRequest(order, text, BookNotifyField(text, 11), "BOOKRTR");
    // A change needs the text of the request it replaces, and that pointer is dereferenced
    // unchecked: list the replaced order before the change, or pass no replaced order.
    const bool added =
        m_list.AddItem(&order, request, replaced, replaced ? m_controller.FindRequest(replaced)->text : "", "09:35:12");
    // Row ids start at 1, so 0 can stand for "not added". Reading the id from the back relies on a
    // new row being appended.
    return added ? m_list.Rows().back().id : 0;
  }
  // Dereferences the lookup, so the id has to be that of a listed row; loops assert a nonzero id
  // before calling this.
  const BookNotifyRow &Row(uint32_t id) { return *m_list.FindRow(id); }
  // One text per message in sending order: the type letter, "@order " for an admin message or a
  // space otherwise, then the destination. A claim to the book router reads "L BOOKRTR;HOME".
  std::vector<std::string> Destinations() const {
    std::vector<std::string> out;
    for (const BookNotifySent &sent : m_desk.sent)
      out.push_back(std::string(1, sent.type) + (sent.admin ? "@order " : " ") + sent.destination);
    return out;
  }

  // Members are built in declaration order and the two below take references to the desk, the list
  // also to the controller. Moving the desk or the controller further down would hand out
  // references to objects not yet built.
  BookNotifyFakeDesk m_desk;
  QelBookController m_controller{m_desk};
  BookNotifyList m_list{m_controller, m_desk, m_desk};
};

// A new order and a list item are named after the order, a cancel and a change after their own
// request; the order name cell of the latter two is that of the order they act on.
TEST_F(BookNotifyListTest, RowsOfEachKindOfRequest) {
  BookNotifyFakeOrder &old = Order("ord1");
  List(old, BookNotifyRequest("D", "ord1"));
  // These two figures enter the quantity of both changes. For the price change it is 1500 + 100 -
  // 20 - 100 = 1480.
  old.executed = 20;
  old.chainQuantity = 100;
  BookNotifyFakeOrder &priceChange = Order("chg1");
  priceChange.replaced = &old;
  // The price text differs from the old order's 25.50, and that settles the status: this request
  // alters the quantity as well, yet its row reads as a change of price.
  priceChange.texts.priceText = "26";
  BookNotifyFakeOrder &quantityChange = Order("chg2");
  quantityChange.replaced = &old;
  // Its message is built with the name "clientkey" while the row has to show K("ord2"), which
  // proves that a new order's row is named from the book order and not from the message.
  BookNotifyFakeOrder &renamed = Order("ord2");
  BookNotifyFakeOrder &listItem = Order("ord3");

  // The name and orderName texts are short names, passed through K when compared; the status and
  // the quantity are compared as written.
  struct Case {
    BookNotifyFakeOrder *order;
    std::string text;
    BookNotifyFakeOrder *replaced;
    std::string name, status, quantity, orderName;
  } cases[] = {
      {&renamed, BookNotifyRequest("D", "clientkey"), nullptr, "ord2", "Pending New", "100", "ord2"},
      {&listItem, BookNotifyRequest("E", "ord3"), nullptr, "ord3", "Pending New List Item", "100", "ord3"},
      {&old, BookNotifyRequest("F", "cxl1", "60", "ord1"), nullptr, "cxl1", "Pending Cancel", "60", "ord1"},
      // New quantity: 50 + 100 - 20 - 100.
      {&quantityChange, BookNotifyRequest("G", "chg2", "50", "ord1"), &old, "chg2",
       "Pending Change Quantity from 100 to 30", "30", "ord1"},
      {&priceChange, BookNotifyRequest("G", "chg1", "1500", "ord1"), &old, "chg1",
       "Pending Change Price  from 25.50 to 26", "1480", "ord1"},
      // A change without the order it replaces has no status (and no menu).
      {&quantityChange, BookNotifyRequest("G", "chg3", "50", "ord1"), nullptr, "chg3", "", "100", "ord1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // "ord1" already has a row from its new order. The cancel still gets one of its own, because
    // rows are told apart by request name and not by order.
    const uint32_t id = List(*c.order, c.text, c.replaced);
    // Stops the test here when nothing was listed; Row would otherwise dereference a null pointer.
    ASSERT_NE(id, 0u);
    const BookNotifyRow &row = Row(id);
    EXPECT_EQ(row.cells[kBookNotifyRequestName], K(c.name));
    EXPECT_EQ(row.cells[kBookNotifyStatus], c.status);
    EXPECT_EQ(row.cells[kBookNotifyQuantity], c.quantity);
    EXPECT_EQ(row.cells[kBookNotifyOrderName], K(c.orderName));
    EXPECT_EQ(row.cells[kBookNotifyTime], "09:35:12");
    EXPECT_EQ(row.cells[kBookNotifyRoute], "BOOKRTR");
    EXPECT_EQ(row.cells[kBookNotifyInstr], "Buy");
    EXPECT_EQ(row.cells[kBookNotifyAccount], "ACC1");
  }
}

// Listed names are remembered apart from the rows, so removing a row does not free its name. If it
// did, the same request arriving again would show up as a new one.
TEST_F(BookNotifyListTest, ARequestNameIsListedOnceForTheWholeRun) {
  BookNotifyFakeOrder &order = Order("ord1");
  EXPECT_NE(List(order, BookNotifyRequest("D", "ord1")), 0u);
  EXPECT_EQ(List(order, BookNotifyRequest("D", "ord1")), 0u);
  EXPECT_EQ(m_list.Rows().size(), 1u);
  EXPECT_TRUE(m_list.RemoveItem(K("ord1")));
  // The row is already gone, so the second removal finds nothing and says so, although the name
  // itself is still remembered.
  EXPECT_FALSE(m_list.RemoveItem(K("ord1")));
  EXPECT_EQ(List(order, BookNotifyRequest("D", "ord1")), 0u);
  EXPECT_TRUE(m_list.Rows().empty());
}

// Unreadable message text, a missing order and a missing request are refused without a row. An
// unreadable quantity is milder: the row is listed and falls back to the order's figure.
TEST_F(BookNotifyListTest, WhatCannotBeReadIsNotListedOrKeepsTheOrdersFigure) {
  BookNotifyFakeOrder &order = Order("ord1");
  BookRequest garbage{"not a message", "BOOKRTR"};
  EXPECT_FALSE(m_list.AddItem(&order, &garbage, nullptr, "", "t"));
  EXPECT_FALSE(m_list.AddItem(nullptr, &garbage, nullptr, "", "t"));
  EXPECT_FALSE(m_list.AddItem(&order, nullptr, nullptr, "", "t"));
  // A cancel's quantity the readers refuse is logged; the row shows the
  // order's quantity rather than a wrapped or zero figure.
  for (const char *quantity : {"-5", "99999999999", "abc"}) {
    // The three texts stand for a negative number, one beyond the 32-bit range and one that is no
    // number. Each also becomes part of the request name, since a repeated name would not be
    // listed.
    SCOPED_TRACE(quantity);
    const uint32_t id = List(order, BookNotifyRequest("F", std::string("cxl") + quantity, quantity, "ord1"));
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Row(id).cells[kBookNotifyQuantity], "100");
    EXPECT_EQ(Row(id).cells[kBookNotifyStatus], "Pending Cancel");
  }
}

// The claim line is made from the order and the request alone, so no row is listed here. The
// request type picks the wording, and for a change the price decides between the reduction form
// and the "CHANGE THE PRICE" form.
TEST_F(BookNotifyListTest, ClaimLines) {
  BookNotifyFakeOrder &old = Order("ord1");
  old.sequence = 7;
  old.chainQuantity = 500;
  m_controller.StoreRequest(old, BookNotifyRequest("D", "ord1"), "ord1", "BOOKRTR");
  // Against the old chain quantity of 500, the new 300 gives the reduction of 200 in the
  // quantity-only line. The leaves of 250 are the 300 less the 50 already executed.
  BookNotifyFakeOrder &change = Order("chg1");
  change.replaced = &old;
  change.quantity = 300;
  change.chainQuantity = 300;
  change.leaves = 250;
  change.chainExecuted = 50;
  // Traced into the last line: month 3 and year 2027 become MAR27, the strike 120 is written with
  // two decimals as 120.00, and put gives PUT. The sequence is left at the desk's default, hence
  // 42 where the old order shows 7.
  BookNotifyFakeOrder &option = Order("opt1");
  option.texts.option = true;
  option.texts.symbol = "IBMO";
  option.texts.expiryMonth = 3;
  option.texts.expiryYear = 2027;
  option.texts.strike = 120;
  option.texts.put = true;
  option.texts.priceText = "1.25";

  struct Case {
    BookNotifyFakeOrder *order;
    std::string text, newPrice;
    double price;
    std::string line;
  } cases[] = {
      {&old, BookNotifyRequest("D", "ord1"), "25.50", 25.5, "[09:35] ABC 7     BUY 100    IBM 25.50 (BOOK1) JOE"},
      {&old, BookNotifyRequest("F", "cx1", "100", "ord1"), "25.50", 25.5,
       "[09:35] ABC 7    CXL BUY 100    IBM 25.50 (BOOK1) JOE"},
      // Quantity only: the reduction and the new leaves.
      {&change, BookNotifyRequest("G", "chg1", "300", "ord1"), "25.50", 25.5,
       "[09:35] ABC 7    CXL BUY 200    IBM LVS 250 25.50  JOE"},
      // Leaves: 300 + 0 + 500 - 100 - 50.
      {&change, BookNotifyRequest("G", "chg1", "300", "ord1"), "26", 26,
       "[09:35] <CHANGE THE PRICE> ABC 7 BUY 650 IBM from 25.50 To 26 JOE"},
      {&change, BookNotifyRequest("G", "chg1", "300", "ord1"), "MKT", 0,
       "[09:35] <CHANGE THE PRICE> ABC 7 BUY 650 IBM from  JOE"},
      {&option, BookNotifyRequest("D", "opt1"), "1.25", 1.25,
       "[09:35] ABC 42    BUY 100    IBMO MAR27 120.00 PUT 1.25 (BOOK1) JOE"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    // Cases share their orders, so price and price text are set anew for each. Raising the change
    // from 25.50 to 26 is what turns the same request from a reduction into a price change.
    c.order->texts.priceText = c.newPrice;
    c.order->price = c.price;
    BookRequest request{c.text, "BOOKRTR"};
    EXPECT_EQ(m_list.ClaimLine(*c.order, request), c.line);
  }
}

// One acceptance makes three messages in a fixed order: the claim to the book router, the ack to
// the order's branch, then the same ack wrapped for the book.
TEST_F(BookNotifyListTest, TheClaimThenTheAckToTheBranchAndTheBook) {
  // Capacity 1 gives A in tags 47 and 528, 2 gives P in both, and 3 gives P and R. A mark-up of -1
  // means none; 0.02 goes into tag 7502 and is appended to tag 11000 as "MU-0.02". A cancel with
  // capacity 0 is acknowledged as agency and carries leaves, which a new order's ack lacks.
  struct Case {
    std::string type;
    int32_t capacity;
    double markup;
    std::string rule80A, orderCapacity, riskless, extra, status, text, leaves;
  } cases[] = {
      {"D", 1, -1, "A", "A", "", "S-1", "0", "New Order", ""},
      {"D", 2, -1, "P", "P", "", "S-1", "0", "New Order", ""},
      {"D", 3, -1, "P", "R", "", "S-1", "0", "New Order", ""},
      {"D", 3, 0.02, "P", "R", "0.02", "S-1 MU-0.02", "0", "New Order", ""},
      {"F", 0, -1, "A", "A", "", "S-1", "6", "Cancel Pending", "100"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type + std::to_string(c.capacity) + std::to_string(c.markup));
    m_desk.sent.clear();
    // The name is made of type, capacity and a letter for the mark-up, so the two capacity 3 cases
    // get separate orders, "ordD3m" and "ordD3r".
    BookNotifyFakeOrder &order = Order("ord" + c.type + std::to_string(c.capacity) + (c.markup < 0 ? "m" : "r"));
    order.capacity = c.capacity;
    order.markup = c.markup;
    BookRequest request{BookNotifyRequest(c.type,
                                          "ord" + c.type + std::to_string(c.capacity) + (c.markup < 0 ? "m" : "r"),
                                          "100", "", "S-1"),
                        "BOOKRTR"};
    // Asserted rather than expected, like the destinations below, because the following checks
    // index into the sent messages.
    ASSERT_EQ(m_list.SendClaimMessage(&order, &request), BookClaimResult::kAcknowledged);
    ASSERT_EQ(Destinations(), (std::vector<std::string>{"L BOOKRTR;HOME", "X ABC;HOME", "X BOOKRTR;HOME"}));
    EXPECT_TRUE(m_desk.sent[0].text.starts_with("LCL_MSG_CLAIM [09:35] ABC 42"));
    const std::string &ack = m_desk.sent[1].text;
    EXPECT_EQ(m_desk.sent[2].text, WrapBookUpdate(ack));
    EXPECT_EQ(BookNotifyField(ack, 35), "8");
    EXPECT_EQ(BookNotifyField(ack, 39), c.status);
    EXPECT_EQ(BookNotifyField(ack, 150), c.status);
    EXPECT_EQ(BookNotifyField(ack, 58), c.text);
    EXPECT_EQ(BookNotifyField(ack, 151), c.leaves);
    EXPECT_EQ(BookNotifyField(ack, 47), c.rule80A);
    EXPECT_EQ(BookNotifyField(ack, 528), c.orderCapacity);
    EXPECT_EQ(BookNotifyField(ack, 7502), c.riskless);
    EXPECT_EQ(BookNotifyField(ack, 11000), c.extra);
    EXPECT_EQ(BookNotifyField(ack, 143), "BOOK1");
    EXPECT_EQ(BookNotifyField(ack, 5358), "JOE_DSK");
    EXPECT_EQ(BookNotifyField(ack, 60), "20261217-09:30:00");
  }
}

TEST_F(BookNotifyListTest, AChangesAckCarriesTheNewTotalAndLeaves) {
  BookNotifyFakeOrder &old = Order("ord1");
  // Set on the replaced order and left alone on the change, so the R and the mark-up found in the
  // ack can only have come from the old order.
  old.capacity = 3;
  old.markup = 0.01;
  old.executed = 40;
  BookNotifyFakeOrder &change = Order("chg1");
  change.replaced = &old;
  change.quantity = 80;
  change.chainExecuted = 40;
  BookRequest request{BookNotifyRequest("G", "chg1", "120", "ord1", ""), "BOOKRTR"};
  ASSERT_EQ(m_list.SendClaimMessage(&change, &request), BookClaimResult::kAcknowledged);
  const std::string &ack = m_desk.sent[1].text;
  EXPECT_EQ(BookNotifyField(ack, 39), "E");
  EXPECT_EQ(BookNotifyField(ack, 58), "Cancel/Replace Pending");
  // 80 + 40 + 100 - 100, less the 40 done.
  EXPECT_EQ(BookNotifyField(ack, 38), "120");
  EXPECT_EQ(BookNotifyField(ack, 151), "80");
  // The replaced order's capacity and mark-up.
  EXPECT_EQ(BookNotifyField(ack, 528), "R");
  // The request was built with an empty last argument, so the mark-up stands alone, without the
  // "S-1 " seen in front of it in the new order's ack.
  EXPECT_EQ(BookNotifyField(ack, 11000), "MU-0.01");
}

// A failed send ends the sequence and shows its own error text. The failed attempt is recorded
// too: {1, 0} leaves two messages, the claim and the branch ack, and the book's ack is not tried.
TEST_F(BookNotifyListTest, ClaimFailuresStopWhereTheyHappen) {
  struct Case {
    std::vector<int> results;
    bool fromDovFix;
    BookClaimResult result;
    size_t sends;
    std::string shown;
  } cases[] = {
      {{0}, true, BookClaimResult::kFailed, 1, "QEL: Error sending claim message"},
      {{1, 0},
       true,
       BookClaimResult::kFailed,
       2,
       "QEL: You are not hooked up to the server. Error sending customer branch an order ack."},
      {{1, 1, 0},
       true,
       BookClaimResult::kFailed,
       3,
       "QEL: You are not hooked up to the server. Error sending book an order ack."},
      {{}, false, BookClaimResult::kClaimedOnly, 1, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sends);
    m_desk.sent.clear();
    m_desk.errors.clear();
    m_desk.results = c.results;
    // Two cases expect one send, so the count alone would name the same order twice; the letter
    // keeps "o1d" and "o1n" apart.
    const std::string name = "o" + std::to_string(c.sends) + (c.fromDovFix ? "d" : "n");
    BookNotifyFakeOrder &order = Order(name);
    order.texts.fromDovFix = c.fromDovFix;
    BookRequest request{BookNotifyRequest("D", name), "BOOKRTR"};
    EXPECT_EQ(m_list.SendClaimMessage(&order, &request), c.result);
    EXPECT_EQ(m_desk.sent.size(), c.sends);
    EXPECT_EQ(m_desk.errors, c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown});
  }
  BookNotifyFakeOrder &order = Order("x");
  EXPECT_EQ(m_list.SendClaimMessage(&order, nullptr), BookClaimResult::kFailed);
  // A control character in a text of the claim line: nothing is sent.
  m_desk.sent.clear();
  order.texts.symbol = "IBM\nX";
  BookRequest newOrder{BookNotifyRequest("D", "x"), "BOOKRTR"};
  EXPECT_EQ(m_list.SendClaimMessage(&order, &newOrder), BookClaimResult::kFailed);
  EXPECT_TRUE(m_desk.sent.empty());
  // A request that cannot be parsed yields an empty claim line, which counts as a failure just
  // like the missing request above.
  BookRequest garbage{"garbage", "BOOKRTR"};
  EXPECT_EQ(m_list.SendClaimMessage(&order, &garbage), BookClaimResult::kFailed);
}

// Street orders are cancelled only after a fully acknowledged cancel or change, and only when the
// switch for that kind of request is on. A new order leaves them alone even with both switches on.
TEST_F(BookNotifyListTest, AcceptedCancelsAndChangesTakeTheirStreetOrdersWithThem) {
  BookNotifyFakeOrder &old = Order("ord1");
  BookNotifyFakeOrder &change = Order("chg1");
  change.replaced = &old;
  // Of the group only s1 may be cancelled: s2 has no leaves, s3 already has a cancel pending, and
  // the null entry has to be skipped without being touched.
  BookNotifyFakeOrder working = {}, done = {}, cancelling = {};
  working.name = "s1";
  done.name = "s2";
  done.leaves = -1;
  cancelling.name = "s3";
  cancelling.pendingCancel = 5;
  m_desk.groups[K("ord1")] = {&working, &done, &cancelling, nullptr};
  m_desk.groups[K("chg1")] = {&working};

  // The forwarded column sets extraR on the order, which keeps the street orders working even
  // though both switches are on.
  struct Case {
    BookNotifyFakeOrder *order;
    std::string text;
    bool onCancel, onChange, forwarded;
    std::vector<std::string> cancelled;
  } cases[] = {
      {&old, BookNotifyRequest("F", "c1", "100", "ord1"), true, false, false, {"s1"}},
      {&old, BookNotifyRequest("F", "c1", "100", "ord1"), false, true, false, {}},
      {&old, BookNotifyRequest("F", "c1", "100", "ord1"), true, true, true, {}},
      {&change, BookNotifyRequest("G", "chg1", "100", "ord1"), false, true, false, {"s1"}},
      {&change, BookNotifyRequest("G", "chg1", "100", "ord1"), true, false, false, {}},
      {&old, BookNotifyRequest("D", "ord1"), true, true, false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    m_desk.cancelled.clear();
    m_desk.autoCancelOnCancel = c.onCancel;
    m_desk.autoCancelOnChange = c.onChange;
    c.order->extraR = c.forwarded;
    BookRequest request{c.text, "BOOKRTR"};
    EXPECT_EQ(m_list.SendClaimMessage(c.order, &request), BookClaimResult::kAcknowledged);
    EXPECT_EQ(m_desk.cancelled, c.cancelled);
    // The same order serves several cases, so the flag is taken back before the next one.
    c.order->extraR = false;
  }
  // Nothing is cancelled when the ack did not reach both.
  m_desk.cancelled.clear();
  m_desk.autoCancelOnCancel = true;
  m_desk.results = {1, 1, 0};
  BookRequest request{BookNotifyRequest("F", "c1", "100", "ord1"), "BOOKRTR"};
  EXPECT_EQ(m_list.SendClaimMessage(&old, &request), BookClaimResult::kFailed);
  EXPECT_TRUE(m_desk.cancelled.empty());
}

// The capacity asked for is not always the one given: an order that is not stock, or has extraR
// set, ends as agency even when principal was asked. Principal and riskless acceptances send a
// principal cross, and a put-out is stored for plain principal only.
TEST_F(BookNotifyListTest, TheCapacityAnAcceptanceGives) {
  struct Case {
    std::string what;
    bool stock, forwarded;
    int32_t asked;
    bool realtime;
    int32_t capacity;
    double markup;
    bool principalCross, putOut;
  } cases[] = {
      {"agency", true, false, 1, false, 1, -1, false, false},
      {"principal", true, false, 2, false, 2, -1, true, true},
      {"riskless by hand", true, false, 3, false, 3, -1, true, false},
      {"riskless real time", true, false, 3, true, 3, 0.03, true, false},
      {"change/cancel on a new order", true, false, 0, false, 0, -1, false, false},
      {"option as principal", false, false, 2, false, 1, -1, false, false},
      {"forwarded as principal", true, true, 2, false, 1, -1, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    m_desk.sent.clear();
    m_desk.putOuts.clear();
    // The desk's count of orders grows with each case, which gives every case an order and a
    // request name not listed before.
    const std::string name = "cap" + std::to_string(m_desk.owned.size());
    BookNotifyFakeOrder &order = Order(name);
    order.stock = c.stock;
    order.extraR = c.forwarded;
    const uint32_t id = List(order, BookNotifyRequest("D", name));
    // The mark-up 0.03 is passed in all cases but is kept only for the riskless real-time one;
    // elsewhere the order's mark-up ends at -1, meaning none.
    const BookNotifyAcceptance accepted = m_list.AcceptSelected({id}, c.asked, c.realtime, 0.03);
    EXPECT_EQ(accepted.accepted, 1);
    EXPECT_EQ(order.capacity, c.capacity);
    EXPECT_EQ(order.markup, c.markup);
    // Among the messages of an acceptance the cross is the one marked admin; the claim and the
    // acks are not.
    bool crossSent = false;
    for (const BookNotifySent &sent : m_desk.sent)
      crossSent = crossSent || sent.admin;
    EXPECT_EQ(crossSent, c.principalCross);
    EXPECT_EQ(m_desk.putOuts.count(order.name), c.putOut ? 1u : 0u);
  }
}

// The step returned tells the window what to do next and depends on the kind of order, the
// capacity and whether the row is a new order: an accepted cancel counts as accepted but asks for
// no step.
TEST_F(BookNotifyListTest, WhatTheStreetSideGetsAfterAnAcceptance) {
  BookNotifyFakeOrder &stock = Order("stk");
  BookNotifyFakeOrder &option = Order("opt");
  option.stock = false;
  option.texts.option = true;
  BookNotifyFakeOrder &realtime = Order("rt");
  BookNotifyFakeOrder &buy = Order("xb");
  BookNotifyFakeOrder &sell = Order("xs");
  // The shared key is what ties the two sides together when only one of them is selected later.
  for (BookNotifyFakeOrder *side : {&buy, &sell}) {
    side->texts.crossSide = true;
    side->texts.crossKey = "X1";
  }
  const uint32_t stockRow = List(stock, BookNotifyRequest("D", "stk"));
  const uint32_t optionRow = List(option, BookNotifyRequest("D", "opt"));
  const uint32_t realtimeRow = List(realtime, BookNotifyRequest("D", "rt"));
  const uint32_t buyRow = List(buy, BookNotifyRequest("D", "xb"));
  // The id is dropped on purpose: the sell side has to be found through its partner, yet it must
  // be listed for its request to be claimed.
  List(sell, BookNotifyRequest("D", "xs"));
  const uint32_t cancelRow = List(stock, BookNotifyRequest("F", "cx", "100", "stk"));

  BookNotifyAcceptance a = m_list.AcceptSelected({stockRow}, 1, false, -1);
  EXPECT_EQ(a.step, BookNotifyStreetStep::kLoadStock);
  EXPECT_EQ(a.order, &stock);
  a = m_list.AcceptSelected({optionRow}, 1, false, -1);
  EXPECT_EQ(a.step, BookNotifyStreetStep::kLoadOption);
  a = m_list.AcceptSelected({realtimeRow}, 3, true, 0.01);
  EXPECT_EQ(a.step, BookNotifyStreetStep::kResetOrderBar);
  a = m_list.AcceptSelected({cancelRow}, 0, false, -1);
  EXPECT_EQ(a.step, BookNotifyStreetStep::kNone);
  EXPECT_EQ(a.accepted, 1);
  a = m_list.AcceptSelected({}, 1, false, -1);
  EXPECT_EQ(a.accepted, 0);

  // One side selected: both are claimed and the cross window gets both.
  m_desk.sent.clear();
  a = m_list.AcceptSelected({buyRow}, 1, false, -1);
  EXPECT_EQ(a.accepted, 2);
  EXPECT_EQ(a.step, BookNotifyStreetStep::kOpenCross);
  EXPECT_EQ(a.order, &buy);
  EXPECT_EQ(a.partner, &sell);
  // Three messages a side, the claim and two acks. The second claim at position 3 shows that the
  // buy side is finished before the sell side begins.
  ASSERT_EQ(m_desk.sent.size(), 6u);
  EXPECT_NE(m_desk.sent[0].text.find("LCL_MSG_CLAIM"), std::string::npos);
  EXPECT_NE(m_desk.sent[3].text.find("LCL_MSG_CLAIM"), std::string::npos);
}

// Asked as principal because that would otherwise add a cross and a put-out. Only the first send
// is set to fail, so a claim for the second row would have succeeded and been counted.
TEST_F(BookNotifyListTest, AFailedClaimStopsTheAcceptance) {
  BookNotifyFakeOrder &first = Order("o1");
  BookNotifyFakeOrder &second = Order("o2");
  const uint32_t a = List(first, BookNotifyRequest("D", "o1"));
  const uint32_t b = List(second, BookNotifyRequest("D", "o2"));
  m_desk.results = {0};
  const BookNotifyAcceptance accepted = m_list.AcceptSelected({a, b}, 2, false, -1);
  EXPECT_TRUE(accepted.failed);
  EXPECT_EQ(accepted.accepted, 0);
  EXPECT_EQ(accepted.step, BookNotifyStreetStep::kNone);
  // Only the failed claim went out: no principal cross, no put-out, and
  // the second row was not claimed behind it.
  EXPECT_EQ(m_desk.sent.size(), 1u);
  EXPECT_TRUE(m_desk.putOuts.empty());
  // Acceptance does not take rows out of the list, so a request whose claim failed can still be
  // answered from its row.
  EXPECT_EQ(m_list.Rows().size(), 2u);
}

// The choice starts from the default setting and is narrowed by the row: orders that are not
// stock, orders with extraR set and cancels come back as agency even when the default is
// principal.
TEST_F(BookNotifyListTest, TheDoubleClicksAcceptance) {
  BookNotifyFakeOrder &stock = Order("stk");
  BookNotifyFakeOrder &option = Order("opt");
  option.stock = false;
  BookNotifyFakeOrder &forwarded = Order("fwd");
  forwarded.extraR = true;
  stock.capacity = 2;
  BookNotifyFakeOrder &change = Order("chg");
  change.replaced = &stock;
  const uint32_t stockRow = List(stock, BookNotifyRequest("D", "stk"));
  const uint32_t optionRow = List(option, BookNotifyRequest("D", "opt"));
  const uint32_t forwardedRow = List(forwarded, BookNotifyRequest("D", "fwd"));
  const uint32_t changeRow = List(change, BookNotifyRequest("G", "chg", "100", "stk"), &stock);
  // This order has capacity 2 and the default is principal too, yet the cancel's row is expected
  // to give 1.
  const uint32_t cancelRow = List(stock, BookNotifyRequest("F", "cx", "100", "stk"));

  const BookNotifySettings principal{2, false, false, "0.01"};
  const BookNotifySettings realtime{1, true, false, "0.01"};
  // A default the file holds wrong accepts as agency.
  const BookNotifySettings wrong{7, false, false, "0.01"};
  struct Case {
    uint32_t row;
    BookNotifySettings settings;
    int32_t capacity;
    bool realtime, ask;
  } cases[] = {
      {stockRow, principal, 2, false, false},  {stockRow, realtime, 1, true, true},
      {optionRow, principal, 1, false, false}, {forwardedRow, principal, 1, false, false},
      {changeRow, principal, 2, false, false}, {cancelRow, principal, 1, false, false},
      {stockRow, wrong, 1, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    const std::optional<BookNotifyChoice> choice = m_list.DoubleClickChoice(c.row, c.settings);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->capacity, c.capacity);
    EXPECT_EQ(choice->realtime, c.realtime);
    EXPECT_EQ(choice->askMarkup, c.ask);
  }
  EXPECT_FALSE(m_list.DoubleClickChoice(9999, principal));
  // The row stays listed while its order leaves the book, so the id is still valid and it is the
  // order lookup that yields no choice.
  m_desk.orders.erase(K("opt"));
  EXPECT_FALSE(m_list.DoubleClickChoice(optionRow, principal));
}

// Refused text gives -2, which stays distinct from the -1 that stands for no mark-up. Blanks
// around the number and a missing leading zero are accepted. "1e-2" is refused although its value
// would be in range, and so is a number with anything trailing.
TEST(BookNotifyMarkup, OnlyZeroToFiveCentsIsAccepted) {
  struct Case {
    const char *text;
    double value;
  } cases[] = {{"0.05", 0.05}, {"0.00", 0}, {"0.01", 0.01}, {" .02 ", 0.02}, {"0.06", -2},
               {"abc", -2},    {"", -2},    {"-0.01", -2},  {"1e-2", -2},    {"0.01x", -2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ReadBookMarkup(c.text), c.value);
  }
}

// Status and symbol decide what is removed, while the settings decide what is checked or greyed.
// Reject and the commands that set the default stay on the menu of all these rows.
TEST_F(BookNotifyListTest, TheMenuOfARow) {
  BookNotifyFakeOrder &stock = Order("stk");
  BookNotifyFakeOrder &option = Order("opt");
  option.texts.optionCurrencyOrMultileg = true;
  BookNotifyFakeOrder &change = Order("chg");
  change.replaced = &stock;
  const uint32_t newRow = List(stock, BookNotifyRequest("D", "stk"));
  const uint32_t optionRow = List(option, BookNotifyRequest("D", "opt"));
  const uint32_t changeRow = List(change, BookNotifyRequest("G", "chg", "100", "stk"), &stock);
  const uint32_t cancelRow = List(stock, BookNotifyRequest("F", "cx", "100", "stk"));
  // The order knows what it replaces, but none is passed to AddItem, and the row's status is made
  // from that argument. Without a status there is no menu.
  const uint32_t noStatusRow = List(change, BookNotifyRequest("G", "chg2", "100", "stk"));

  const BookNotifySettings plain{1, false, true, "0.01"};
  // Despite its name the set holds the riskless commands too. Cancel and change rows lose all four
  // and keep the separate change/cancel acceptance; a change also loses "you are out".
  const std::set<int> principalAndAgency = {kBookAcceptAgency, kBookAcceptPrincipal, kBookAcceptRisklessManual,
                                            kBookAcceptRisklessRealtime};
  struct Case {
    uint32_t row;
    std::set<int> removed;
    bool submenu;
  } cases[] = {
      {newRow, {kBookAcceptChangeCancel, kBookYouAreOut}, false},
      {optionRow,
       {kBookAcceptChangeCancel, kBookYouAreOut, kBookAcceptPrincipal, kBookAcceptRisklessManual,
        kBookAcceptRisklessRealtime},
       true},
      {cancelRow, principalAndAgency, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    const std::optional<BookNotifyMenu> menu = m_list.MenuFor(c.row, plain);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->removed, c.removed);
    EXPECT_EQ(menu->removeRisklessSubmenu, c.submenu);
  }
  std::set<int> changeRemoved = principalAndAgency;
  changeRemoved.insert(kBookYouAreOut);
  EXPECT_EQ(m_list.MenuFor(changeRow, plain)->removed, changeRemoved);
  EXPECT_FALSE(m_list.MenuFor(noStatusRow, plain));

  // Riskless with real-time fill is checked as real time only while that fill is enabled;
  // otherwise the manual entry is checked and both real-time commands are greyed. The unknown
  // default 7 checks nothing, though a double click treats it as agency.
  struct Checks {
    BookNotifySettings settings;
    std::set<int> checked, greyed;
  } checks[] = {
      {{1, false, true, ""}, {kBookDefaultAgency}, {}},
      {{2, false, true, ""}, {kBookDefaultPrincipal}, {}},
      {{3, true, true, ""}, {kBookDefaultRisklessRealtime}, {}},
      {{3, true, false, ""}, {kBookDefaultRisklessManual}, {kBookAcceptRisklessRealtime, kBookDefaultRisklessRealtime}},
      {{3, false, true, ""}, {kBookDefaultRisklessManual}, {}},
      {{7, false, true, ""}, {}, {}},
  };
  for (const Checks &c : checks) {
    SCOPED_TRACE(c.settings.defaultAccept);
    const std::optional<BookNotifyMenu> menu = m_list.MenuFor(newRow, c.settings);
    EXPECT_EQ(menu->checked, c.checked);
    EXPECT_EQ(menu->greyed, c.greyed);
  }
}

// A row that is not a cancel is passed over and still counts as success, with nothing sent. A
// cancel gets two answers, pending and then canceled, and each goes to the branch before the book,
// making four messages.
TEST_F(BookNotifyListTest, YouAreOutAnswersCancelRequestsOnly) {
  BookNotifyFakeOrder &order = Order("ord1");
  order.chainQuantity = 70;
  order.pendingCancel = 70;
  order.cancelName = K("cx1");
  const uint32_t newRow = List(order, BookNotifyRequest("D", "ord1"));
  const uint32_t cancelRow = List(order, BookNotifyRequest("F", "cx1", "70", "ord1"));
  EXPECT_TRUE(m_list.YouAreOut({newRow}));
  EXPECT_TRUE(m_desk.sent.empty());

  EXPECT_TRUE(m_list.YouAreOut({cancelRow}));
  ASSERT_EQ(Destinations(), (std::vector<std::string>{"X ABC;HOME", "X BOOKRTR;HOME", "X ABC;HOME", "X BOOKRTR;HOME"}));
  const std::string &pending = m_desk.sent[0].text;
  EXPECT_EQ(BookNotifyField(pending, 39), "6");
  EXPECT_EQ(BookNotifyField(pending, 58), "Cancel Pending");
  EXPECT_EQ(BookNotifyField(pending, 151), "70");
  // The second answer closes the order: leaves drop from 70 to 0, tag 11 carries the cancel's name
  // and tag 41 the name of the order it cancels.
  const std::string &canceled = m_desk.sent[2].text;
  EXPECT_EQ(m_desk.sent[3].text, WrapBookUpdate(canceled));
  EXPECT_EQ(BookNotifyField(canceled, 39), "4");
  EXPECT_EQ(BookNotifyField(canceled, 58), "Canceled");
  EXPECT_EQ(BookNotifyField(canceled, 11), K("cx1"));
  EXPECT_EQ(BookNotifyField(canceled, 41), K("ord1"));
  EXPECT_EQ(BookNotifyField(canceled, 151), "0");
  EXPECT_EQ(BookNotifyField(canceled, 10043), "2");
  EXPECT_EQ(BookNotifyField(canceled, 5358), "JOE_DSK");
}

// The send counts show how far the first row got; the second is not started in any case. A failed
// pending answer is shown as an error box, a failed canceled answer as a book message. Rows stay
// listed after a failure, so the same ids serve all cases.
TEST_F(BookNotifyListTest, YouAreOutStopsAtTheFirstFailure) {
  BookNotifyFakeOrder &first = Order("o1");
  BookNotifyFakeOrder &second = Order("o2");
  List(first, BookNotifyRequest("D", "o1"));
  List(second, BookNotifyRequest("D", "o2"));
  const uint32_t a = List(first, BookNotifyRequest("F", "c1", "100", "o1"));
  const uint32_t b = List(second, BookNotifyRequest("F", "c2", "100", "o2"));
  struct Case {
    std::vector<int> results;
    size_t sends;
    std::string error, bookMessage;
  } cases[] = {
      {{0}, 1, "QEL: You are not hooked up to the server. Error sending customer branch an order ack.", ""},
      {{1, 1, 0}, 3, "", "Cannot send Cancel."},
      {{1, 1, 1, 0}, 4, "", "Cannot send Cancel to BOOK."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sends);
    m_desk.sent.clear();
    m_desk.errors.clear();
    m_desk.bookMessages.clear();
    m_desk.results = c.results;
    EXPECT_FALSE(m_list.YouAreOut({a, b}));
    EXPECT_EQ(m_desk.sent.size(), c.sends);
    EXPECT_EQ(m_desk.errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    EXPECT_EQ(m_desk.bookMessages,
              c.bookMessage.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.bookMessage});
  }
}

// Unlike "you are out", a reject answers new orders and cancels alike. The fourth part of a
// recorded reject names the request, the last one the order, and they differ for the cancel row.
TEST_F(BookNotifyListTest, RejectAnswersEachGatheredRowUntilTheBookIsNotReached) {
  BookNotifyFakeOrder &first = Order("o1");
  BookNotifyFakeOrder &second = Order("o2");
  const uint32_t a = List(first, BookNotifyRequest("D", "o1"));
  const uint32_t cancel = List(first, BookNotifyRequest("F", "c1", "100", "o1"));
  const uint32_t b = List(second, BookNotifyRequest("D", "o2"));
  EXPECT_TRUE(m_list.Reject({a, cancel, b}, "why"));
  ASSERT_EQ(m_desk.rejects.size(), 3u);
  EXPECT_EQ(m_desk.rejects[0], K("o1") + "|JOE_DSK|why|" + K("o1") + "|" + K("o1"));
  // The cancel row answers its own request.
  EXPECT_EQ(m_desk.rejects[1], K("o1") + "|JOE_DSK|why|" + K("c1") + "|" + K("o1"));
  m_desk.rejects.clear();
  // With the book not reached the first row is tried and the second is left alone, so one reject
  // is recorded and the result is false.
  m_desk.rejectResult = 2;
  EXPECT_FALSE(m_list.Reject({a, b}, "why"));
  EXPECT_EQ(m_desk.rejects.size(), 1u);
}

} // namespace

} // namespace qel
