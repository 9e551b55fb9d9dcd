/*
 * Drives QelBookController with in-memory orders and a station that records what it is asked to
 * send. Orders are plain fields that a test changes before calling the controller, which reads
 * them through BookOrderView and answers through BookStation. The station turns an answer into its
 * wire message, keeps destination, kind and text, and returns a scripted result, so routing, order
 * of sends and failure handling can all be checked. Message contents are checked by parsing the
 * recorded text again and reading single tags. The last group of tests checks FormatActPutOut,
 * which builds its element from an order, a record and a context without the station.
 */
#include "app/tools/deskbook/QelBookController.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/deskbook/ActPutOut.h"
#include "libdov/dialect/DovFix.h"

namespace qel {

namespace {

// The defaults make a principal stock buy of 100 with nothing executed, so a test sets just what
// it is about. In the cases below capacity 1 is agency, 2 principal and 3 riskless.
struct FakeOrder : BookOrderView {
  std::string name, branch = "ABC", route = "BOOK1", extra, cancelName;
  int32_t capacity = 2, quantity = 100, executed = 0, chainQuantity = 100, chainExecuted = 0, leaves = 100,
          pendingCancel = 0, executions = 0;
  bool stock = true, buy = true, extraR = false;
  // A negative markup stands for none; 0 is a real markup and is written into the message.
  double average = 0, price = 25.5, markup = -1;
  std::string trader = "JOE";
  // Links to other orders, not owned. They are null by default, so an order stands outside any
  // replacement chain until a test ties it in.
  FakeOrder *replaced = nullptr, *replacing = nullptr, *linkedBook = nullptr, *replacement = nullptr;

  std::string Name() override { return name; }
  std::string Branch() override { return branch; }
  int32_t Sequence() override { return 42; }
  std::string Route() override { return route; }
  int32_t Capacity() override { return capacity; }
  bool IsStock() override { return stock; }
  bool IsBuy() override { return buy; }
  double Price() override { return price; }
  double Markup() override { return markup; }
  std::string Trader() override { return trader; }
  int32_t OrderDate() override { return 20261217; }
  bool HasCustomerExtraR() override { return extraR; }
  BookOrderView *LinkedBookOrder() override { return linkedBook; }
  int32_t Quantity() override { return quantity; }
  int32_t ExecutedQuantity() override { return executed; }
  int32_t ChainQuantity() override { return chainQuantity; }
  int32_t ChainExecutedQuantity() override { return chainExecuted; }
  int32_t LeavesQuantity() override { return leaves; }
  int32_t PendingCancelQuantity() override { return pendingCancel; }
  double AveragePrice() override { return average; }
  int32_t ExecutionCount() override { return executions; }
  std::string CustomerExtra() override { return extra; }
  std::string CancelRequestName() override { return cancelName; }
  BookOrderView *ReplacedOrder() override { return replaced; }
  BookOrderView *ReplacingOrder() override { return replacing; }
  BookOrderView *Replacement() override { return replacement; }
};

struct Sent {
  // Book router with the credit-server refusal, without it, or (admin) the
  // order router.
  bool anyRefusal;
  bool admin;
  std::string destination;
  char type;
  std::string text;
};

// Holds plain pointers to orders owned by the fixture, so an entry must be replaced before use
// once its order is destroyed.
struct FakeStation : BookStation {
  std::map<std::string, FakeOrder *> orders;
  std::vector<Sent> sent;
  std::vector<std::string> shown;
  std::vector<int> results; // one per send; 1 once they run out
  std::optional<long long> position;
  std::vector<std::string> positionAsked;
  std::vector<BookOrderView *> loaded;

  // Fixed texts that the tests look for in the messages: this key comes out as tag 5358 and the
  // time below as tag 60.
  std::string ClaimerKey() override { return "JOE_ABC"; }
  std::string NowText() override { return "20261217-09:30:00"; }
  BookOrderView *FindOrder(const std::string &name) override {
    const auto found = orders.find(name);
    return found == orders.end() ? nullptr : found->second;
  }
  // These four values show up in the offsetting order: DSK and BOOKQ in its destination, 7 as the
  // S-7 item of tag 11000, PRIN1 as tag 115.
  std::string StationBranch() override { return "DSK"; }
  std::string StationId() override { return "7"; }
  std::string BookQueue() override { return "BOOKQ"; }
  std::string PrincipalAccount() override { return "PRIN1"; }
  std::optional<long long> PositionQuantity(const std::string &account, BookOrderView &order) override {
    positionAsked.push_back(account + "/" + order.Name());
    return position;
  }
  void LoadStreetOrder(BookOrderView &bookOrder) override { loaded.push_back(&bookOrder); }
  // The message is recorded before its result is chosen, so a send that is told to fail still
  // counts in sent.
  int Send(bool anyRefusal, const std::string &destination, char type, const std::string &text, bool admin = false) {
    sent.push_back({anyRefusal, admin, destination, type, text});
    if (results.empty())
      return 1;
    // Results are used up from the front: {1, 0} lets the first send succeed and fails the second,
    // and later sends succeed again.
    const int result = results.front();
    results.erase(results.begin());
    return result;
  }
  // An answer that cannot be turned into a message gives the refusal code; it is not recorded and
  // uses up no scripted result.
  int Written(bool anyRefusal, const std::optional<RouterWireMessage> &m, bool admin = false) {
    return m ? Send(anyRefusal, m->destination, m->kind, m->text, admin) : kDeskBookRefused;
  }
  // The three ways of sending an answer build the same message and differ in the recorded flags:
  // this one marks the order router, while the confirmation clears anyRefusal. Tests tell from
  // those flags which way the controller chose.
  int SendDeskCrossOrder(const RouterBookAnswer &a) override { return Written(true, BookAnswerMessage(a), true); }
  int SendBookAnswer(const RouterBookAnswer &a) override { return Written(true, BookAnswerMessage(a)); }
  int SendBookConfirmation(const RouterBookAnswer &a) override { return Written(false, BookAnswerMessage(a)); }
  int SendBookClaim(const RouterBookClaim &c) override { return Written(true, BookClaimMessage(c)); }
  void ShowBookMessage(const std::string &text) override { shown.push_back(text); }
};

// Tag 41 is a15-ABC-1 whatever the id, so a test can tell an original id kept from the request
// from one that the controller removed or replaced.
std::string Request(const std::string &clOrdId) {
  return "<DOVFIX 11=\"" + clOrdId + "\" 55=\"IBM\" 54=\"1\" 38=\"100\" 40=\"2\" 44=\"25.5\" 41=\"a15-ABC-1\" />";
}

// Parses the text anew on each call. A tag that is not in the message reads as "", which is how
// the tests check that it was left out.
std::string Field(const std::string &text, int tag) {
  dov::CDovFix message;
  message.Parse(text, false);
  return message.GetFieldText(tag);
}

class QelBookControllerTest : public ::testing::Test {
protected:
  // Makes an order and registers it with the station under its name. Using a name again points the
  // station at the newer order, while the earlier one stays in the list.
  FakeOrder &Order(const std::string &name) {
    m_orders.emplace_back();
    FakeOrder &order = m_orders.back();
    order.name = name;
    m_station.orders[name] = &order;
    return order;
  }

  // A list, because adding an order must not move the earlier ones: tests, station and controller
  // keep references and pointers to them. A vector would invalidate these when it grows.
  std::list<FakeOrder> m_orders;
  FakeStation m_station;
  // Declared after the station because members are built in that order, and the controller is
  // given the station when it is built.
  QelBookController m_controller{m_station};
};

// Both keys get a duplicate: R1 is stored for two orders, and order a gets two requests. Each
// lookup must give the earliest match, yet the request with the repeated name is still found
// through its order, and the second request of a through its name.
TEST_F(QelBookControllerTest, RequestsAreIndexedByTheirFirstNameAndOrderOnly) {
  FakeOrder &a = Order("a"), &b = Order("b");
  BookRequest *first = m_controller.StoreRequest(a, "one", "R1", "S1");
  BookRequest *second = m_controller.StoreRequest(b, "two", "R1", "S2");
  BookRequest *third = m_controller.StoreRequest(a, "three", "R3", "S3");
  EXPECT_EQ(m_controller.FindRequestByName("R1"), first);
  EXPECT_EQ(m_controller.FindRequestByName("R3"), third);
  EXPECT_EQ(m_controller.FindRequest(&a), first);
  EXPECT_EQ(m_controller.FindRequest(&b), second);
  EXPECT_EQ(second->text, "two");
  EXPECT_EQ(second->sender, "S2");
  EXPECT_EQ(m_controller.FindRequestByName("none"), nullptr);
  EXPECT_EQ(m_controller.FindRequest(nullptr), nullptr);
}

// The X- item of the extra text names the book order and may stand before or after other items. An
// item naming an order that the station cannot find makes no link.
TEST_F(QelBookControllerTest, TheFirstLinkOfABookOrderIsKept) {
  Order("book");
  FakeOrder &first = Order("cross1"), &second = Order("cross2"), &stranger = Order("cross3"), &none = Order("cross4");
  first.extra = "S-7 X-book";
  second.extra = "X-book S-7";
  stranger.extra = "S-7 X-gone";
  none.extra = "S-7";
  // The two orders that make no link go first, to show that they do not take the place of cross1;
  // cross2 then comes too late to replace it.
  for (FakeOrder *order : {&stranger, &none, &first, &second})
    m_controller.LinkPrincipalOrder(*order);
  EXPECT_EQ(m_controller.LinkedOrderName("book"), "cross1");
  EXPECT_EQ(m_controller.LinkedOrderName("gone"), "");
}

// The orders come back in the sequence in which they were first remembered; remembering a again
// neither repeats nor moves it.
TEST_F(QelBookControllerTest, BookOrdersAreRememberedOnce) {
  FakeOrder &a = Order("a"), &b = Order("b");
  for (FakeOrder *order : {&a, &b, &a})
    m_controller.RememberOrder(*order);
  EXPECT_EQ(m_controller.BookOrders(), (std::vector<BookOrderView *>{&a, &b}));
}

// Without an order there is no branch or book to name, so the destination shrinks to plain HOME
// instead of starting with an empty part.
TEST_F(QelBookControllerTest, Destinations) {
  FakeOrder &a = Order("a");
  EXPECT_EQ(QelBookController::BranchHomeDestination(&a), "ABC;HOME");
  EXPECT_EQ(QelBookController::BookHomeDestination(&a), "BOOK1;HOME");
  EXPECT_EQ(QelBookController::BranchHomeDestination(nullptr), "HOME");
  EXPECT_EQ(QelBookController::BookHomeDestination(nullptr), "HOME");
  EXPECT_EQ(WrapBookUpdate("T"), "<BookUpdate>\r\nT\r\n</BookUpdate>");
}

TEST_F(QelBookControllerTest, CancelWithoutAStoredRequestIsRefusedAndLeavesNoText) {
  FakeOrder &a = Order("a");
  // Filled beforehand so that the test sees the text being cleared, not merely left alone, when
  // the call fails.
  std::string out = "old";
  EXPECT_EQ(m_controller.CreateCancelMessage(a, out), -1);
  EXPECT_EQ(out, "");
}

TEST_F(QelBookControllerTest, CancelAnswers) {
  struct Case {
    const char *what;
    int32_t pendingCancel;
    const char *cancelName;
    bool replacesPendingCancel;
    const char *msgType, *status, *clOrdId, *origClOrdId, *text;
  };
  // With a cancel pending, tag 11 becomes the cancel request's name and tag 41 the order's own
  // name; if that name is empty, both ids stay as the request has them. Without one, tag 41 goes
  // and the name c9 is ignored. An order that replaces one with a pending cancel gets a reject,
  // message type 9, instead of an execution report.
  const Case cases[] = {
      {"no pending cancel drops 41", 0, "c9", false, "8", "4", "a15-ABC-7", "", "Canceled"},
      {"pending cancel names the cancel request", 50, "a15-ABC-9", false, "8", "4", "a15-ABC-9", "a15-ABC-7",
       "Canceled"},
      {"pending cancel without its name keeps the ids", 50, "", false, "8", "4", "a15-ABC-7", "a15-ABC-1", "Canceled"},
      {"replacing a pending cancel is a reject", 0, "", true, "9", "8", "a15-ABC-7", "a15-ABC-1",
       "Cancel/Replace Reject"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Destroys the orders of the previous case; the Order calls below reuse both names and so
    // overwrite the station's pointers to them. The new controller starts without the requests
    // stored for those orders.
    m_orders.clear();
    QelBookController controller{m_station};
    FakeOrder &order = Order("a15-ABC-7"), &old = Order("a15-ABC-1");
    order.pendingCancel = c.pendingCancel;
    order.cancelName = c.cancelName;
    order.chainExecuted = 40;
    order.average = 25.25;
    // Set in all cases, but it has an effect only where the order is linked to the old one as its
    // replacement.
    old.pendingCancel = 30;
    if (c.replacesPendingCancel)
      order.replaced = &old;
    controller.StoreRequest(order, Request("a15-ABC-7"), "a15-ABC-7", "S");
    std::string out;
    // A positive result is success, as opposed to the -1 given when no request is stored.
    ASSERT_GT(controller.CreateCancelMessage(order, out), 0);
    EXPECT_EQ(Field(out, 35), c.msgType);
    EXPECT_EQ(Field(out, 39), c.status);
    EXPECT_EQ(Field(out, 150), c.status);
    EXPECT_EQ(Field(out, 11), c.clOrdId);
    EXPECT_EQ(Field(out, 41), c.origClOrdId);
    EXPECT_EQ(Field(out, 58), c.text);
    EXPECT_EQ(Field(out, 143), "BOOK1");
    EXPECT_EQ(Field(out, 5358), "JOE_ABC");
    EXPECT_EQ(Field(out, 60), "20261217-09:30:00");
    if (!c.replacesPendingCancel) {
      EXPECT_EQ(Field(out, 14), "40");
      EXPECT_EQ(Field(out, 151), "0");
      EXPECT_EQ(Field(out, 10043), "2");
    } else {
      // In FIX, 434 says what a reject answers, and 2 means a cancel/replace request.
      EXPECT_EQ(Field(out, 434), "2");
    }
  }
}

// The cancel of a replaced order is built from the replacement: its request, its route BOOK2 and
// its name in tag 11, with the replaced order's name in tag 41. The quantities are chosen mostly
// unequal so that the results show which of them went in.
TEST_F(QelBookControllerTest, AReplacedOrderIsAnsweredFromItsReplacementsRequest) {
  FakeOrder &order = Order("a15-ABC-7"), &next = Order("a15-ABC-8");
  order.quantity = 100;
  order.executed = 10;
  order.chainQuantity = 300;
  order.chainExecuted = 30;
  next.quantity = 150;
  next.chainExecuted = 20;
  next.route = "BOOK2";
  order.replacing = &next;
  m_controller.StoreRequest(order, Request("a15-ABC-7"), "a15-ABC-7", "S");
  m_controller.StoreRequest(next, Request("a15-ABC-8"), "a15-ABC-8", "S");
  std::string out;
  ASSERT_GT(m_controller.CreateCancelMessage(order, out), 0);
  EXPECT_EQ(Field(out, 58), "Replaced");
  EXPECT_EQ(Field(out, 39), "5");
  EXPECT_EQ(Field(out, 143), "BOOK2");
  EXPECT_EQ(Field(out, 151), "340"); // 150 + 10 + 300 - 100 - 20
  // The order's own executed chain quantity, not the 20 of its replacement.
  EXPECT_EQ(Field(out, 14), "30");
  EXPECT_EQ(Field(out, 11), "a15-ABC-8");
  EXPECT_EQ(Field(out, 41), "a15-ABC-7");

  // A replacement with nothing left, or whose request is damaged, gives the
  // order's own cancel.
  for (const char *damaged : {"", "<DOVFIX 11=\"broken"}) {
    SCOPED_TRACE(damaged);
    // Lookups give the first request stored for an order, so the intact one in the fixture's
    // controller would hide the damaged text; hence a new controller.
    QelBookController controller{m_station};
    controller.StoreRequest(order, Request("a15-ABC-7"), "a15-ABC-7", "S");
    controller.StoreRequest(next, damaged, "a15-ABC-8", "S");
    // The empty text also picks the case with nothing left. The broken text keeps 100 left, so
    // there its damage alone leads back to the order's own cancel.
    next.leaves = *damaged ? 100 : 0;
    ASSERT_GT(controller.CreateCancelMessage(order, out), 0);
    EXPECT_EQ(Field(out, 58), "Canceled");
    EXPECT_EQ(Field(out, 143), "BOOK1");
  }
}

// Sets up a book order of branch ABC and the principal cross order of branch XYZ that names it.
// Mirroring needs both the link and a stored request for the cross order, so both are made here.
class MirrorTest : public QelBookControllerTest {
protected:
  void SetUp() override {
    book = &Order("a15-ABC-7");
    cross = &Order("a15-XYZ-3");
    // Must be set before LinkPrincipalOrder below, which finds the book order's name in this text.
    cross->extra = "S-7 X-a15-ABC-7";
    cross->branch = "XYZ";
    cross->route = "BOOKQ";
    cross->executions = 2;
    m_controller.StoreRequest(*cross, Request("a15-XYZ-3"), "a15-XYZ-3", "S");
    m_controller.LinkPrincipalOrder(*cross);
  }
  FakeOrder *book = nullptr;
  FakeOrder *cross = nullptr;
  // Tag numbers and their texts, laid over the cross order's stored request when the report is
  // sent.
  const std::map<int, std::string> report{{58, "Filled"}, {39, "2"}, {150, "2"}, {31, "25.5"}, {32, "100"}};
};

TEST_F(MirrorTest, AReportGoesToTheCrossOrdersBranchThenWrappedToItsBook) {
  ASSERT_TRUE(m_controller.SendBookReport(*book, report));
  ASSERT_EQ(m_station.sent.size(), 2u);
  EXPECT_TRUE(m_station.sent[0].anyRefusal);
  EXPECT_EQ(m_station.sent[0].type, 'X');
  EXPECT_EQ(m_station.sent[0].destination, "XYZ;HOME");
  EXPECT_EQ(m_station.sent[1].destination, "BOOKQ;HOME");
  // The book gets the very text that the branch got, just wrapped, so the two cannot disagree.
  EXPECT_EQ(m_station.sent[1].text, WrapBookUpdate(m_station.sent[0].text));
  const std::string &text = m_station.sent[0].text;
  EXPECT_EQ(Field(text, 35), "8");
  EXPECT_EQ(Field(text, 58), "Filled");
  // The execution id is the cross order's name and its execution count, here 2.
  EXPECT_EQ(Field(text, 17), "a15-XYZ-3.2");
  EXPECT_EQ(Field(text, 151), ""); // absent in the report
  EXPECT_EQ(Field(text, 5358), "JOE_ABC");
}

TEST_F(MirrorTest, ACancelGoesBothWaysAndAConfirmedReplacementGetsItsOwnCross) {
  FakeOrder &next = Order("a15-ABC-8");
  book->replacement = &next;
  ASSERT_TRUE(m_controller.SendBookCancel(*book));
  ASSERT_EQ(m_station.sent.size(), 2u); // the replacement has no stored request
  // A cancel goes out as a confirmation, whereas a report goes out as an answer with anyRefusal
  // set.
  EXPECT_FALSE(m_station.sent[0].anyRefusal);
  EXPECT_EQ(m_station.sent[0].destination, "XYZ;HOME");
  EXPECT_EQ(Field(m_station.sent[0].text, 58), "Canceled");
  EXPECT_EQ(m_station.sent[1].text, WrapBookUpdate(m_station.sent[0].text));

  m_station.sent.clear();
  // The one difference from the first call: now that the replacement has a request, a third
  // message goes to the order router as its offsetting order, naming it in tag 11034.
  m_controller.StoreRequest(next, Request("a15-ABC-8"), "a15-ABC-8", "S");
  ASSERT_TRUE(m_controller.SendBookCancel(*book));
  ASSERT_EQ(m_station.sent.size(), 3u);
  EXPECT_TRUE(m_station.sent[2].admin);
  EXPECT_EQ(Field(m_station.sent[2].text, 11034), "a15-ABC-8");
}

// An order that has nothing to mirror gives false without a send and without a message to the
// user, unlike a send that fails.
TEST_F(MirrorTest, NothingIsMirroredWithoutAPrincipalCross) {
  struct Case {
    const char *what;
    void (*change)(FakeOrder &book, FakeOrder &cross);
  };
  // The link already exists from SetUp, so the case of the lost X- item shows that the cross
  // order's text is checked again when sending.
  const Case cases[] = {
      {"agency", [](FakeOrder &b, FakeOrder &) { b.capacity = 1; }},
      {"not a stock", [](FakeOrder &b, FakeOrder &) { b.stock = false; }},
      {"cross lost its X- item", [](FakeOrder &, FakeOrder &c) { c.extra = "S-7"; }},
      {"cross without a request", [](FakeOrder &, FakeOrder &c) { c.name = "other"; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Copies of both orders, put back after the case so that one change does not leak into the
    // next.
    FakeOrder savedBook = *book, savedCross = *cross;
    c.change(*book, *cross);
    // The changed name marks this case. The link holds a name, so the station is made to answer it
    // with another order that still carries the X- item but has no stored request.
    if (cross->name == "other") {
      m_station.orders.erase("a15-XYZ-3");
      m_station.orders["a15-XYZ-3"] = &Order("unrequested");
      m_station.orders["a15-XYZ-3"]->extra = "X-a15-ABC-7";
    }
    EXPECT_FALSE(m_controller.SendBookReport(*book, report));
    EXPECT_FALSE(m_controller.SendBookCancel(*book));
    EXPECT_TRUE(m_station.sent.empty());
    EXPECT_TRUE(m_station.shown.empty());
    *book = savedBook;
    *cross = savedCross;
    m_station.orders["a15-XYZ-3"] = cross;
  }
}

// A failed send to the branch ends the call before the book is tried. When just the book send
// fails, a report still returns true but a cancel returns false; either way one message is shown.
TEST_F(MirrorTest, SendFailures) {
  struct Case {
    const char *what;
    bool cancel;
    std::vector<int> results;
    bool result;
    size_t sends;
    const char *shown;
  };
  const Case cases[] = {
      {"report to the branch", false, {0}, false, 1, "Cannot send Report."},
      {"report to the book counts as sent", false, {1, 0}, true, 2, "Cannot send Report to BOOK."},
      {"cancel to the branch", true, {0}, false, 1, "Cannot send Cancel."},
      {"cancel to the book fails", true, {1, 0}, false, 2, "Cannot send Cancel to BOOK."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    m_station.sent.clear();
    m_station.shown.clear();
    m_station.results = c.results;
    EXPECT_EQ(c.cancel ? m_controller.SendBookCancel(*book) : m_controller.SendBookReport(*book, report), c.result);
    EXPECT_EQ(m_station.sent.size(), c.sends);
    EXPECT_EQ(m_station.shown, std::vector<std::string>{c.shown});
    for (const Sent &sent : m_station.sent)
      EXPECT_EQ(sent.anyRefusal, !c.cancel);
  }
}

class PrincipalCrossTest : public QelBookControllerTest {
protected:
  void SetUp() override {
    book = &Order("a15-ABC-7");
    // Differs from the 100 in the request, so that tag 38 shows the quantity is taken from the
    // order.
    book->quantity = 300;
  }
  std::string SendAndGetText() {
    m_station.sent.clear();
    if (!m_controller.SendPrincipalOrRisklessCrossNewOrder(*book, Request("a15-ABC-7")))
      return "";
    // EXPECT, because ASSERT returns without a value and cannot be used in a function that returns
    // a string. The next line therefore guards against an empty vector itself.
    EXPECT_EQ(m_station.sent.size(), 1u);
    return m_station.sent.empty() ? "" : m_station.sent[0].text;
  }
  FakeOrder *book = nullptr;
};

TEST_F(PrincipalCrossTest, TheOffsettingOrderGoesToTheOrderRouter) {
  const std::string text = SendAndGetText();
  ASSERT_FALSE(text.empty());
  EXPECT_TRUE(m_station.sent[0].admin);
  EXPECT_EQ(m_station.sent[0].type, 'X');
  EXPECT_EQ(m_station.sent[0].destination, "OFFSET;HOME;DSK;BOOKQ");
  EXPECT_EQ(Field(text, 35), "D");
  EXPECT_EQ(Field(text, 58), "Pending");
  // The request carries a tag 41, but the offsetting order is a new one and must not refer to an
  // earlier order.
  EXPECT_EQ(Field(text, 41), "");
  EXPECT_EQ(Field(text, 38), "300");
  // Skips the first four characters, which are not checked here. The rest is the station's branch
  // and the literal !SEQ! where other ids have their number.
  EXPECT_EQ(Field(text, 11).substr(4), "DSK-!SEQ!");
  EXPECT_EQ(Field(text, 11034), "a15-ABC-7");
  // The same form of text that LinkPrincipalOrder reads, so the order sent here can later be tied
  // to its book order.
  EXPECT_EQ(Field(text, 11000), "S-7 X-a15-ABC-7");
  EXPECT_EQ(Field(text, 115), "PRIN1");
  EXPECT_EQ(Field(text, 116), "JOE");
  EXPECT_EQ(Field(text, 47), "P");
  EXPECT_EQ(Field(text, 528), "P");
  EXPECT_EQ(Field(text, 55), "IBM"); // the rest of the request stays
}

TEST_F(PrincipalCrossTest, TheSideOfTheOffsettingOrder) {
  struct Case {
    const char *what;
    bool buy;
    int32_t capacity;
    std::optional<long long> position;
    const char *side;
  };
  // The side is the opposite of the customer's; in FIX 1 is buy, 2 sell and 5 sell short. For a
  // principal sale of 300, a position of 299 makes it short and 300 does not. An unknown position
  // counts as a plain sell, and riskless stays at 2 even with a position of 0.
  const Case cases[] = {
      {"customer sells", false, 2, std::nullopt, "1"},
      {"buy, no position entry", true, 2, std::nullopt, "2"},
      {"buy, position short of the quantity", true, 2, 299, "5"},
      {"buy, position covers the quantity", true, 2, 300, "2"},
      {"riskless never sells short", true, 3, 0, "2"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    book->buy = c.buy;
    book->capacity = c.capacity;
    m_station.position = c.position;
    EXPECT_EQ(Field(SendAndGetText(), 54), c.side);
  }
}

TEST_F(PrincipalCrossTest, TheRisklessMarkup) {
  struct Case {
    double markup;
    const char *tag, *extra;
  };
  // The markup goes both into tag 7502 and into an MU- item at the end of the extra text; with -1
  // both are left out.
  const Case cases[] = {
      {-1, "", "S-7 X-a15-ABC-7"},
      {0, "0", "S-7 X-a15-ABC-7 MU-0"},
      {0.02, "0.02", "S-7 X-a15-ABC-7 MU-0.02"},
  };
  book->capacity = 3;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.markup);
    book->markup = c.markup;
    const std::string text = SendAndGetText();
    EXPECT_EQ(Field(text, 7502), c.tag);
    EXPECT_EQ(Field(text, 11000), c.extra);
    EXPECT_EQ(Field(text, 528), "R");
  }
}

// An agency order, a customer extra R and a request that cannot be parsed are turned down
// silently. The user is told only when the send itself fails.
TEST_F(PrincipalCrossTest, RefusalsAndFailures) {
  book->capacity = 1;
  EXPECT_FALSE(m_controller.SendPrincipalOrRisklessCrossNewOrder(*book, Request("a15-ABC-7")));
  book->capacity = 2;
  book->extraR = true;
  EXPECT_FALSE(m_controller.SendPrincipalOrRisklessCrossNewOrder(*book, Request("a15-ABC-7")));
  book->extraR = false;
  EXPECT_FALSE(m_controller.SendPrincipalOrRisklessCrossNewOrder(*book, "<DOVFIX 11=\"broken"));
  EXPECT_TRUE(m_station.sent.empty());
  EXPECT_TRUE(m_station.shown.empty());
  m_station.results = {0};
  EXPECT_FALSE(m_controller.SendPrincipalOrRisklessCrossNewOrder(*book, Request("a15-ABC-7")));
  EXPECT_EQ(m_station.shown, std::vector<std::string>{"Cannot send principal new order HOME to DOV."});
}

// The ack goes to the cross order's branch, then wrapped to its book, and after that the station
// is asked to load the linked book order, not the cross order.
TEST_F(QelBookControllerTest, TheAckOfThePrincipalCrossOrder) {
  FakeOrder &book = Order("a15-ABC-7"), &cross = Order("a15-DSK-3");
  cross.branch = "DSK";
  cross.route = "BOOKQ";
  cross.chainExecuted = 0;
  cross.linkedBook = &book;
  ASSERT_TRUE(m_controller.SendPrincipalOrRisklessCrossOrderAck(&cross, Request("a15-DSK-3")));
  ASSERT_EQ(m_station.sent.size(), 2u);
  EXPECT_EQ(m_station.sent[0].destination, "OFFSET;DSK;HOME");
  EXPECT_EQ(m_station.sent[1].destination, "OFFSET;BOOKQ;HOME");
  EXPECT_EQ(m_station.sent[1].text, WrapBookUpdate(m_station.sent[0].text));
  const std::string &text = m_station.sent[0].text;
  EXPECT_EQ(Field(text, 35), "8");
  EXPECT_EQ(Field(text, 39), "0");
  EXPECT_EQ(Field(text, 58), "New Order");
  EXPECT_EQ(Field(text, 143), "BOOKQ");
  EXPECT_EQ(Field(text, 5358), "JOE_ABC");
  EXPECT_EQ(m_station.loaded, std::vector<BookOrderView *>{&book});

  // A failed branch send ends it; a failed book send is shown but counts.
  struct Case {
    std::vector<int> results;
    bool result;
    size_t loads;
  };
  const Case cases[] = {{{0}, false, 0}, {{1, 0}, true, 1}};
  for (const Case &c : cases) {
    m_station.results = c.results;
    m_station.loaded.clear();
    m_station.shown.clear();
    EXPECT_EQ(m_controller.SendPrincipalOrRisklessCrossOrderAck(&cross, Request("a15-DSK-3")), c.result);
    EXPECT_EQ(m_station.loaded.size(), c.loads);
    EXPECT_EQ(m_station.shown.size(), 1u);
  }
  // The scripted results are used up and sends would succeed again, so false here comes from the
  // null order and the empty request.
  EXPECT_FALSE(m_controller.SendPrincipalOrRisklessCrossOrderAck(nullptr, Request("a15-DSK-3")));
  EXPECT_FALSE(m_controller.SendPrincipalOrRisklessCrossOrderAck(&cross, ""));
}

// Stands in for the lookup of trade conditions passed through the context: T becomes @T.
std::string ConditionCode(char letter) { return std::string("@") + letter; }

class ActPutOutTest : public QelBookControllerTest {
protected:
  ActPutOutTest() {
    record.symbol = "BRK B";
    record.action = "SELL";
    record.quantity = 12345;
    // Exactly halfway between two cents and exact in binary, so the expected 412.12 fixes how the
    // name rounds to two decimals.
    record.price = 412.125;
    record.capacity = "Principal";
    record.report = true;
    record.contra = "GS";
    record.giveUp = "GU1";
    record.clearingFirm = "0123";
    record.contraGiveUp = "CG";
    record.contraClearingFirm = "0456";
  }
  // Makes a new order on each call. ABC42 in the results comes from the order's branch and
  // sequence fields, not from the DSK-42 in this name.
  std::string Format() { return FormatActPutOut(Order("a15-DSK-42"), &record, context); }
  ActPutOutRecord record;
  const ActPutOutContext context{"JOE", "7", 2026, 3, 5, ConditionCode};
};

TEST_F(ActPutOutTest, TheElementInOrder) {
  // The space of the symbol becomes an underscore in Name but stays in Symbol, and the empty Br is
  // still written.
  EXPECT_EQ(Format(), "<ActPutOut Tr=\"JOE\" Sta=\"7\" Name=\"BRK_B-S-12345-412.12\" Action=\"SELL\" "
                      "Symbol=\"BRK B\" TrdDt=\"03052026\" Rep=\"Y\" TrCond=\"0\" Contra=\"GS\" PrtyRl=\"M\" "
                      "Cap=\"P\" GU=\"GU1\" BrSeq=\"ABC42\" Clr=\"0123\" ContraGU=\"CG\" ContraClr=\"0456\" "
                      "CompID=\"0456\" Br=\"\" />");
  // Formatting also writes to the record: the sequence it puts into the element is stored there
  // for the caller.
  EXPECT_EQ(record.branchSequence, "ABC42");
  EXPECT_EQ(record.contraBranchSequence, "");
}

TEST_F(ActPutOutTest, OptionalAttributes) {
  record.relatedMarketCentre = " Q  ";
  record.tradeTime = "093015";
  record.capacity = "Riskless";
  // The empty condition is skipped; the others follow the leading 0, each with a space after it,
  // which gives "0 @T @Z ".
  record.tradeConditions = {"T", "", "Z"};
  record.clear = true;
  record.role = 2;
  record.clearingPrice = 1.5;
  record.tradeThrough = true;
  record.partyRole = true;
  record.contraCapacity = "Agency";
  const std::string text = Format();
  for (const char *part : {"RelatedMktCntr=\"Q\" ", "TrdTm=\"093015\" DtTm=\"03/05/2026 09:30:15\" ", "Rep=\"N\" ",
                           "TrCond=\"0 @T @Z \" ", "Clear=\"Y\" QSR=\"Y\" ClrPrc=\"1.500000\" ",
                           "TrdThruEx=\"Y\" PrtyRl=\"O\" Cap=\"R\" ", "ContraCap=\"A\" ", "ContraBrSeq=\"ABC42\" "})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  // The search is case-sensitive, so the ContraGU attribute does not match.
  EXPECT_EQ(text.find("AGU"), std::string::npos);
  EXPECT_EQ(record.contraBranchSequence, "ABC42");
  // The text None counts as no capacity, so the attribute is dropped rather than written with a
  // letter.
  record.contraCapacity = "None";
  EXPECT_EQ(Format().find("ContraCap"), std::string::npos);
}

TEST_F(ActPutOutTest, NoRecordAndValuesThatWouldBreakTheElement) {
  EXPECT_EQ(FormatActPutOut(Order("x"), nullptr, context), "");
  // A quote, an angle bracket or a control character in a value is not escaped: the whole element
  // is given up and the result is empty.
  for (const char *contra : {"G\"S", "G<S", "G>S", "G\nS", "G\x01S"}) {
    record.contra = contra;
    EXPECT_EQ(Format(), "") << contra;
  }
  record.contra = "A&B"; // stays raw
  EXPECT_NE(Format().find("Contra=\"A&B\""), std::string::npos);
}

} // namespace

} // namespace qel
